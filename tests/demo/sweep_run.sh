#!/usr/bin/env bash
# One bad-input run: a fresh copy of the demo with one file missing, cut in half or damaged inside
# (or, with the damage "none", as it is), the game driven by an input script to a tick limit.
# Prints one line: the verdict, the file, the damage, the run, its wall time, its class and the
# game's messages.
#   sweep_run.sh <game program> <pristine demo folder> <missing|half|none|inside damage> <file> [run [told|plays]]
# An inside damage is one that calvadrine_damage (beside the game program; without arguments it
# lists them) does to the file; a file it cannot damage that way fails the run, classed "not
# damaged".
# Without a run: sweep_input.txt (New game, the opening skipped, a walk and a talk), or
# SWEEP_INPUT, to SWEEP_TICKS (default 450) ticks; the verdict is the run's alone.
# With a run (a script of tests/demo/runs/, by name without ".txt"), the run goes on until 30 s
# (SWEEP_SETTLE_TICKS) after its last input, with "S" for a run named software_* and "H" for one
# named second_hero_* (the hero choice its test gives it), its frames
# captured every SWEEP_CAPTURE_STEP (default 15) ticks. The damage "none" is the pristine run:
# it keeps its frames' sums and the files it read (found by their access times) in
# SWEEP_RUNS/<run>/. A damaged run is then classed against it, by what the damage is to do:
# "told" (the default), a damage the game refuses or trims, named in its box, or "plays", one
# within what the reader reads, which the game plays untold.
#   told       the game's box named the file (a missing one perhaps without its extension), as
#              the damage is to be told;
#   unchanged  every frame as in the pristine run;
#   plays      frames differ and no box named the file, as a damage that plays is to play;
#   CHANGED    frames differ and no box named the file, of a damage to be told (a player sees a
#              change he is not told);
#   TOLD       the game's box named the file, of a damage that plays (a file refused that the
#              game is to read as it stands);
#   BLACK      the last frame black where the pristine one is not;
#   STILL      the last SWEEP_STILL_SECONDS (default 8) s of frames alike where the pristine
#              run's were not: no screen that takes the player's input, to be looked at.
# Crashes, sanitizer reports and runs past SWEEP_TIMEOUT (default 480 s) fail as before; TOLD,
# BLACK and STILL fail too.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/sweep_game_run.sh"
program=$1 pristine=$2 damage=$3 file=$4 run=${5:-} expect=${6:-told}
damage_tool=$(dirname "$(realpath "$program")")/calvadrine_damage

[ -f "$pristine/$file" ] || [ "$damage" = none ] || { echo "FAIL $file $damage: no such file in $pristine"; exit 1; }
[ "$expect" = told ] || [ "$expect" = plays ] || { echo "FAIL $file $damage: told or plays, not $expect"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$pristine" "$work/demo"
target="$work/demo/$file"
case "$damage" in
  missing) rm -f "$target" ;;
  half) truncate -s $(($(stat -c %s "$target") / 2)) "$target" ;;
  none) ;;
  *)
    if ! refusal=$(cd "$work/demo" && "$damage_tool" "$damage" "$file" 2>&1); then
      echo "FAIL $file $damage${run:+ $run} in 0 s: not damaged: $refusal"
      exit 1
    fi
    ;;
esac

started=$SECONDS
if [ -z "$run" ]; then
  run_checked_game "$program" "$work/demo" "${SWEEP_TICKS:-450}" "$(realpath "${SWEEP_INPUT:-$here/sweep_input.txt}")" \
    "${SWEEP_TIMEOUT:-480}" "$work"
  echo "$verdict $file $damage in $((SECONDS - started)) s: ${messages:-no message}"
  [ "$verdict" = PASS ]
  exit
fi

input=$here/runs/$run.txt
arguments=()
[[ $run == software_* ]] && arguments=(S)
[[ $run == second_hero_* ]] && arguments=(H)
step=${SWEEP_CAPTURE_STEP:-15}
ticks=$(sweep_run_ticks "$input")
export CALVADRINE_CAPTURE_DIR=$work/frames CALVADRINE_CAPTURE_FRAMES=$(seq -s, "$step" "$step" "$ticks")
# Access times set in the past: whatever the run reads is stamped anew (relatime updates them).
find "$work/demo" -type f -exec touch -a -d 2000-01-01 {} +
run_checked_game "$program" "$work/demo" "$ticks" "$input" "${SWEEP_TIMEOUT:-480}" "$work" "${arguments[@]}"
sweep_frame_sums "$work/frames" >"$work/frames.txt"
reference=${SWEEP_RUNS:?SWEEP_RUNS names the folder of the pristine runs}/$run
if [ "$damage" = none ]; then
  mkdir -p "$reference"
  cp "$work/frames.txt" "$reference/frames.txt"
  (cd "$work/demo" && find . -type f -newerat 2001-01-01 | sed 's|^\./||' | sort) >"$reference/reads.txt"
  echo "$ticks" >"$reference/ticks.txt"
  last=$(tail -n 1 "$work/frames.txt" | cut -d' ' -f1)
  if [ -n "$last" ] && sweep_frame_black "$work/frames/$last"; then touch "$reference/ends_black"; fi
  echo "$verdict $file $damage $run in $((SECONDS - started)) s: $(wc -l <"$reference/reads.txt") files read: ${messages:-no message}"
  [ "$verdict" = PASS ]
  exit
fi

# The box names the file as the game looked for it: a file found nowhere may be named without its
# extension, which the lookup tries in turn.
shown=$(tr / '\\' <<<"$file")
if grep -aqiF -e "Error to load $shown!" -e "Error to load ${shown%.*}!" "$work/err.txt"; then
  class=told
  if [ "$expect" = plays ]; then
    class=TOLD
    [ "$verdict" = PASS ] && verdict="FAIL (told, where it plays)"
  fi
elif cmp -s "$work/frames.txt" "$reference/frames.txt"; then
  class=unchanged
elif [ "$expect" = plays ]; then
  class=plays
else
  class=CHANGED
fi
last=$(tail -n 1 "$work/frames.txt" | cut -d' ' -f1)
still=$((${SWEEP_STILL_SECONDS:-8} * 30 / step))
if [ "$verdict" = PASS ] && [ -n "$last" ]; then
  if sweep_frame_black "$work/frames/$last" && [ ! -e "$reference/ends_black" ]; then
    class=BLACK verdict="FAIL (black at the end)"
  elif [ "$(tail -n "$still" "$work/frames.txt" | cut -d' ' -f2 | sort -u | wc -l)" -eq 1 ] &&
       [ "$(tail -n "$still" "$reference/frames.txt" | cut -d' ' -f2 | sort -u | wc -l)" -gt 1 ]; then
    class=STILL verdict="FAIL (still at the end)"
    [ -n "${SWEEP_KEEP:-}" ] && mkdir -p "$SWEEP_KEEP" && cp "$work/frames/$last" "$SWEEP_KEEP/$(tr / _ <<<"$file").$damage.$run.png"
  fi
fi
[ "$class" = CHANGED ] && [ -n "${SWEEP_KEEP:-}" ] && mkdir -p "$SWEEP_KEEP" &&
  cp "$work/frames/$last" "$SWEEP_KEEP/$(tr / _ <<<"$file").$damage.$run.png"
echo "$verdict $file $damage $run in $((SECONDS - started)) s: $class: ${messages:-no message}"
[ "$verdict" = PASS ]
