#!/usr/bin/env bash
# One bad-input run: a fresh copy of the demo with one file missing or cut in half, the game
# driven by sweep_input.txt (New game, the opening skipped, a walk and a talk) to a tick
# limit. Prints one line: the verdict, the file, the damage, the run's wall time and the game's
# messages.
#   sweep_run.sh <game program> <pristine demo folder> <missing|half> <file relative to the demo>
# SWEEP_TICKS (default 450), SWEEP_TIMEOUT (seconds, default 480) and SWEEP_INPUT (an input
# script, default sweep_input.txt) tune the run.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/sweep_game_run.sh"
program=$1 pristine=$2 damage=$3 file=$4
input=$(realpath "${SWEEP_INPUT:-$here/sweep_input.txt}")

[ -f "$pristine/$file" ] || { echo "FAIL $file $damage: no such file in $pristine"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$pristine" "$work/demo"
target="$work/demo/$file"
case "$damage" in
  missing) rm -f "$target" ;;
  half) truncate -s $(($(stat -c %s "$target") / 2)) "$target" ;;
  *) echo "FAIL $file: unknown damage '$damage'"; exit 1 ;;
esac

started=$SECONDS
run_checked_game "$program" "$work/demo" "${SWEEP_TICKS:-450}" "$input" "${SWEEP_TIMEOUT:-480}" "$work"
echo "$verdict $file $damage in $((SECONDS - started)) s: ${messages:-no message}"
[ "$verdict" = PASS ]
