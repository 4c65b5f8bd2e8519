#!/usr/bin/env bash
# The whole bad-input sweep: every file of the demo, missing and cut in half, each run by
# sweep_run.sh on a fresh copy. Prints a line per run, then the failed runs again and a count
# with the wall time; fails when a run fails.
#   tests/demo/sweep_all.sh [build folder, default build/check]
# SWEEP_JOBS runs side by side (default 3); SWEEP_MATCH (an extended regular expression) keeps
# only the files it matches; SWEEP_TICKS, SWEEP_TIMEOUT and SWEEP_INPUT go to every run.
# Run it from a sanitizer build (./check's) so that a bad read is reported, not just survived.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build/check}" && pwd)
pristine=$(mktemp -d)
trap 'rm -rf "$pristine"' EXIT
"$build/bin/calvadrine_demo" "$pristine/demo" >/dev/null || { echo "cannot write the demo"; exit 1; }

started=$SECONDS
results=$pristine/results.txt
(cd "$pristine/demo" && find . -type f | sed 's|^\./||' | sort) | grep -E -- "${SWEEP_MATCH:-.}" |
  while read -r file; do printf '%s\n%s\n' "missing $file" "half $file"; done |
  xargs -P "${SWEEP_JOBS:-3}" -L 1 "$here/sweep_run.sh" "$build/bin/calvadrine" "$pristine/demo" | tee "$results"

runs=$(grep -c '^\(PASS\|FAIL\)' "$results")
failed=$(grep -c '^FAIL' "$results")
# The runs' lines interleave with the failures' logs; the failed runs once more, together.
grep '^FAIL' "$results"
echo "sweep: $runs runs, $failed failed, in $((SECONDS - started)) s"
[ "$runs" -gt 0 ] && [ "$failed" -eq 0 ]
