#!/usr/bin/env bash
# The whole bad-input sweep: every file of the demo, missing and cut in half, each played by the
# scripted runs of tests/demo/runs/ that read it, on a fresh copy (sweep_run.sh).
#   tests/demo/sweep_all.sh [build folder, default build/check]
# First every scripted run plays the pristine demo, keeping its frames' sums and the files it
# read. Then each file, missing and then cut in half, is played by the runs that read it, the
# shortest first, at most SWEEP_RUNS_PER_FILE of them (default 1; 0 for all); a file that no run
# reads is listed as not read. Prints a line per run, then a table of every file and damage with
# its class, the failed runs again, and a count with the wall time; fails when a run fails.
# SWEEP_JOBS runs side by side (default 3); SWEEP_MATCH (an extended regular expression) keeps
# only the files it matches; SWEEP_RUN_MATCH only the runs it matches; SWEEP_KEEP a folder that
# receives the last frame of each changed or still run; SWEEP_TIMEOUT, SWEEP_CAPTURE_STEP,
# SWEEP_SETTLE_TICKS and SWEEP_STILL_SECONDS go to every run (sweep_run.sh).
# Run it from a sanitizer build (./check's) so that a bad read is reported, not just survived.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build/check}" && pwd)
pristine=$(mktemp -d)
trap 'rm -rf "$pristine"' EXIT
"$build/bin/calvadrine_demo" "$pristine/demo" >/dev/null || { echo "cannot write the demo"; exit 1; }
export SWEEP_RUNS=$pristine/runs
jobs=${SWEEP_JOBS:-3}
started=$SECONDS

runs=$(cd "$here/runs" && ls ./*.txt | sed 's|^\./||; s|\.txt$||' | grep -E -- "${SWEEP_RUN_MATCH:-.}")
echo "$runs" | sed 's|^|none - |' |
  xargs -r -P "$jobs" -L 1 "$here/sweep_run.sh" "$build/bin/calvadrine" "$pristine/demo" | tee "$pristine/pristine.txt"

# The runs that read each file, the shortest first.
files=$(cd "$pristine/demo" && find . -type f | sed 's|^\./||' | sort | grep -E -- "${SWEEP_MATCH:-.}")
plan=$pristine/plan.txt
: >"$plan"
: >"$pristine/unread.txt"
for file in $files; do
  readers=$(for run in $runs; do
    grep -qxF -- "$file" "$SWEEP_RUNS/$run/reads.txt" 2>/dev/null && echo "$(cat "$SWEEP_RUNS/$run/ticks.txt") $run"
  done | sort -n | cut -d' ' -f2)
  [ "${SWEEP_RUNS_PER_FILE:-1}" -gt 0 ] && readers=$(head -n "${SWEEP_RUNS_PER_FILE:-1}" <<<"$readers")
  if [ -z "$readers" ]; then
    echo "$file" >>"$pristine/unread.txt"
    continue
  fi
  for damage in missing half; do
    for run in $readers; do echo "$damage $file $run" >>"$plan"; done
  done
done
results=$pristine/results.txt
xargs -r -P "$jobs" -L 1 "$here/sweep_run.sh" "$build/bin/calvadrine" "$pristine/demo" <"$plan" | tee "$results"

echo
echo "| file | damage | run | class |"
echo "|---|---|---|---|"
grep -E '^(PASS|FAIL)' "$results" | sed -E 's/^(PASS|FAIL[^)]*\)?) ([^ ]+) ([^ ]+) ([^ ]+) in [0-9]+ s: ([^:]+):.*/| \2 | \3 | \4 | \5 |/' | sort
sed 's/.*/| & | missing, half | none | not read |/' "$pristine/unread.txt"

total=$(grep -c '^\(PASS\|FAIL\)' "$pristine/pristine.txt" "$results" | awk -F: '{ n += $2 } END { print n }')
failed=$(cat "$pristine/pristine.txt" "$results" | grep -c '^FAIL')
echo
cat "$pristine/pristine.txt" "$results" | grep '^FAIL'
echo "sweep: $total runs, $failed failed, in $((SECONDS - started)) s"
[ "$total" -gt 0 ] && [ "$failed" -eq 0 ]
