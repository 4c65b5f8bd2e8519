#!/usr/bin/env bash
# The soak: the game on a fresh copy of the demo for <ticks> ticks of seeded random input
# (soak_input.sh), its resident memory sampled. Prints the verdict, the game's messages and
# the memory samples: the first after about a minute of game time (1,800 ticks, estimated
# from the run's pace) and the last.
#   soak_run.sh <game program> <pristine demo folder> <ticks> <seed> [game arguments]
# SOAK_TIMEOUT (seconds, default 900), RSS_PERIOD (seconds, default 5) and SOAK_KEEP (a folder
# that receives the input script, the memory samples and the game's output) tune the run.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/sweep_game_run.sh"
program=$1 pristine=$2 ticks=$3 seed=$4
shift 4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$pristine" "$work/demo"
"$here/soak_input.sh" "$seed" "$ticks" >"$work/input.txt"
export RSS_LOG=$work/rss.txt
started=$SECONDS
run_checked_game "$program" "$work/demo" "$ticks" "$work/input.txt" "${SOAK_TIMEOUT:-900}" "$work" "$@"
seconds=$((SECONDS - started))
[ -n "${SOAK_KEEP:-}" ] && mkdir -p "$SOAK_KEEP" && cp "$work"/*.txt "$SOAK_KEEP"/

echo "$verdict soak of $ticks ticks, seed $seed, in $seconds s: ${messages:-no message}"
if [ -s "$RSS_LOG" ] && [ "$seconds" -gt 0 ]; then
  minute=$((seconds * 1800 / ticks))
  awk -v minute="$minute" -v ticks="$ticks" -v seconds="$seconds" '
    { t = $1; rss = $2 / 1024; if (!early && t >= minute) { early = rss; early_t = t }
      if (rss > peak) peak = rss; last = rss; last_t = t }
    END { if (!early) { early = last; early_t = last_t }
          printf "resident memory: %.1f MB near tick %d, %.1f MB near tick %d, peak %.1f MB\n",
                 early, early_t * ticks / seconds, last, last_t * ticks / seconds, peak }' "$RSS_LOG"
fi
[ "$verdict" = PASS ]
