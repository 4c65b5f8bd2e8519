#!/usr/bin/env bash
# The whole bad-input sweep: every file of the demo, missing and cut in half, and the files of the
# table below damaged inside, each played by the scripted runs of tests/demo/runs/ that read it, on
# a fresh copy (sweep_run.sh).
#   tests/demo/sweep_all.sh [build folder, default build/check]
# First every scripted run plays the pristine demo, keeping its frames' sums and the files it
# read. Then each file, missing and then cut in half, and each damage of the table is played by
# the runs that read its file, the shortest first, at most SWEEP_RUNS_PER_FILE of them (default 1;
# 0 for all); a file that no run reads is listed as not read. A file missing or cut in half is to
# be told; each damage of the table says whether it is told or plays untold. Prints a line per
# run, then a table of every file and damage with its class, the failed runs again, and a count
# with the wall time; fails when a run fails.
# SWEEP_JOBS runs side by side (default 3); SWEEP_MATCH (an extended regular expression) keeps
# only the files it matches; SWEEP_DAMAGE_MATCH only the damages it matches (say "^(missing|half)$"
# for the files missing and cut, "^[^mh]" for the damages inside); SWEEP_RUN_MATCH only the runs
# it matches; SWEEP_KEEP a folder that receives the last frame of each changed or still run;
# SWEEP_TIMEOUT, SWEEP_CAPTURE_STEP, SWEEP_SETTLE_TICKS and SWEEP_STILL_SECONDS go to every run
# (sweep_run.sh).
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

# The damages inside files: a file of the demo, a damage that calvadrine_damage does to it, one
# field a reader trusts, and what the game is to do with it: "told", a damage the reader refuses or
# trims, named in the game's box, or "plays", one within what the reader reads, played untold.
# Told: the interface package's directory count; msoul.res's event records (type 1), NPC table
# (type 22) and scene table (type 24), a type nothing keeps or a byte short of their last record,
# and the first section of RiZiri.res of a type nothing keeps; every model's first action ending
# at frame -1; every lit scene's first light at intensity -1; pictures one pixel wide (the title's
# member of the interface package and the battle display's windows, built at every new game).
# Played: the lit scenes' first light warm (a red of 1.5); the first hero's battle model's, the
# slime's and the walking body's first action with its loop section starting outside its frames
# (-1, -2); the victory jingle and the interface's click ending in half a sample or holding none.
inside="
image/ui.qxo                       count           told
resource/msoul.res                 type:1          told
resource/msoul.res                 type:24         told
resource/msoul.res                 short:1         told
resource/msoul.res                 short:22        told
resource/msoul.res                 short:24        told
resource/RiZiri.res                type            told
creature/Elder.MCB                 frames          told
creature/Walk01.MCB                frames          told
creature/Walk02.MCB                frames          told
creature/Walk03.MCB                frames          told
creature/Well.MCB                  frames          told
creature/battle/m001.mcb           frames          told
creature/battle/m004.mcb           frames          told
creature/battle/Slime.MCB          frames          told
creature/battle/weapon/_m004W.mcb  frames          told
creature/battle/weapon/_SlimeW.mcB frames          told
scenes/a004.SB                     light           told
scenes/a013.SB                     light           told
image/ui.qxo                       size:if_m00.bmp told
image/levelup0.bmp                 size            told
image/bifvgx.bmp                   size            told
image/bift.bmp                     size            told
image/bif0700.bmp                  size            told
image/bif50100.bmp                 size            told
scenes/a004.SB                     warm            plays
scenes/a013.SB                     warm            plays
creature/battle/m001.mcb           loop:-1         plays
creature/battle/m001.mcb           loop:-2         plays
creature/battle/Slime.MCB          loop:-2         plays
creature/Walk01.MCB                loop:-1         plays
waves/victory.wav                  sample          plays
waves/victory.wav                  empty           plays
waves/if001.wav                    sample          plays
waves/if001.wav                    empty           plays
"

# The runs that read a file, the shortest first, at most SWEEP_RUNS_PER_FILE of them.
readers_of() {
  local readers
  readers=$(for run in $runs; do
    grep -qxF -- "$1" "$SWEEP_RUNS/$run/reads.txt" 2>/dev/null && echo "$(cat "$SWEEP_RUNS/$run/ticks.txt") $run"
  done | sort -n | cut -d' ' -f2)
  [ "${SWEEP_RUNS_PER_FILE:-1}" -gt 0 ] && readers=$(head -n "${SWEEP_RUNS_PER_FILE:-1}" <<<"$readers")
  echo "$readers"
}

# Every file and damage the sweep plays, "<file> <damage> <told|plays>", then the plan:
# "<damage> <file> <run> <told|plays>" for each run that reads the file; "<file> <damage>" of a
# file that no run reads goes to unread.txt.
plan=$pristine/plan.txt
: >"$plan"
: >"$pristine/unread.txt"
files=$(cd "$pristine/demo" && find . -type f | sed 's|^\./||' | sort)
{
  for file in $files; do printf '%s missing told\n%s half told\n' "$file" "$file"; done
  grep -v '^$' <<<"$inside"
} | while read -r file damage expect; do
  grep -qE -- "${SWEEP_MATCH:-.}" <<<"$file" && grep -qE -- "${SWEEP_DAMAGE_MATCH:-.}" <<<"$damage" || continue
  readers=$(readers_of "$file")
  # A file of the table that the demo does not hold is played once, to fail.
  [ -f "$pristine/demo/$file" ] || readers=-
  if [ -z "$readers" ]; then
    echo "$file $damage" >>"$pristine/unread.txt"
    continue
  fi
  for run in $readers; do echo "$damage $file $run $expect" >>"$plan"; done
done
results=$pristine/results.txt
xargs -r -P "$jobs" -L 1 "$here/sweep_run.sh" "$build/bin/calvadrine" "$pristine/demo" <"$plan" | tee "$results"

echo
echo "| file | damage | run | class |"
echo "|---|---|---|---|"
grep -E '^(PASS|FAIL)' "$results" | sed -E 's/^(PASS|FAIL[^)]*\)?) ([^ ]+) ([^ ]+) ([^ ]+) in [0-9]+ s: ([^:]+):.*/| \2 | \3 | \4 | \5 |/' | sort
awk '{ damages[$1] = (damages[$1] == "" ? "" : damages[$1] ", ") $2 }
     END { for (file in damages) print "| " file " | " damages[file] " | none | not read |" }' "$pristine/unread.txt" | sort

total=$(grep -c '^\(PASS\|FAIL\)' "$pristine/pristine.txt" "$results" | awk -F: '{ n += $2 } END { print n }')
failed=$(cat "$pristine/pristine.txt" "$results" | grep -c '^FAIL')
echo
cat "$pristine/pristine.txt" "$results" | grep '^FAIL'
echo "sweep: $total runs, $failed failed, in $((SECONDS - started)) s"
[ "$total" -gt 0 ] && [ "$failed" -eq 0 ]
