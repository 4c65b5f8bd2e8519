#!/usr/bin/env bash
# The whole bad-input sweep: every file of the demo, missing and cut in half, each run by
# sweep_run.sh on a fresh copy. Prints a line per run and a count; fails when a run fails.
#   tests/demo/sweep_all.sh [build folder, default build/check]
# SWEEP_JOBS runs side by side (default 3); SWEEP_TICKS and SWEEP_TIMEOUT go to every run.
# Run it from a sanitizer build (./check's) so that a bad read is reported, not just survived.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build/check}" && pwd)
pristine=$(mktemp -d)
trap 'rm -rf "$pristine"' EXIT
"$build/bin/calvadrine_demo" "$pristine/demo" >/dev/null || { echo "cannot write the demo"; exit 1; }

results=$pristine/results.txt
(cd "$pristine/demo" && find . -type f | sed 's|^\./||' | sort) |
  while read -r file; do printf '%s\n%s\n' "missing $file" "half $file"; done |
  xargs -P "${SWEEP_JOBS:-3}" -L 1 "$here/sweep_run.sh" "$build/bin/calvadrine" "$pristine/demo" | tee "$results"

runs=$(grep -c '^\(PASS\|FAIL\)' "$results")
failed=$(grep -c '^FAIL' "$results")
echo "sweep: $runs runs, $failed failed"
[ "$failed" -eq 0 ]
