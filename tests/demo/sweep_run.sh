#!/usr/bin/env bash
# One bad-input run: a fresh copy of the demo with one file missing or cut in half, the game
# driven by sweep_input.txt (New game, the opening skipped, a walk and a talk) to a tick
# limit. Prints one line: the verdict, the file, the damage and the game's messages.
#   sweep_run.sh <game program> <pristine demo folder> <missing|half> <file relative to the demo>
# SWEEP_TICKS (default 450) and SWEEP_TIMEOUT (seconds, default 480) tune the run.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/sweep_game_run.sh"
program=$1 pristine=$2 damage=$3 file=$4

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

run_checked_game "$program" "$work/demo" "${SWEEP_TICKS:-450}" "$here/sweep_input.txt" "${SWEEP_TIMEOUT:-480}" "$work"
echo "$verdict $file $damage: ${messages:-no message}"
[ "$verdict" = PASS ]
