# Sourced by the sweep and soak runners: runs the game once, headless on the manual clock, in a
# demo folder, and judges the run. Passes when the game ends with status 0 (at the tick limit
# or by itself), within the time limit, without a sanitizer report.
#   run_checked_game <program> <demo folder> <ticks> <input script> <time limit s> <log folder> [game arguments]
# Sets `verdict` (PASS or the failure) and `messages` (the game's message boxes, counted,
# "|"-separated). With RSS_LOG set, samples the game's resident memory every RSS_PERIOD
# seconds (default 5) into that file as "<seconds> <VmRSS kB>" lines.
sweep_game_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

run_checked_game() {
  local program demo=$2 ticks=$3 input=$4 time_limit=$5 logs=$6
  program=$(realpath "$1")
  shift 6
  (
    # A lock folder of its own: the game runs once per user and lock folder, and runs go side by side.
    export XDG_RUNTIME_DIR=$logs
    export CALVADRINE_HEADLESS=1 CALVADRINE_MANUAL_CLOCK=1 CALVADRINE_TICK_LIMIT=$ticks CALVADRINE_INPUT_SCRIPT=$input
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$sweep_game_here/../../scripts/lsan.supp}
    cd "$demo" || exit 1
    timeout --kill-after=10 "$time_limit" "$program" "$@" >"$logs/out.txt" 2>"$logs/err.txt" &
    local watcher=$! started=$SECONDS game rss
    if [ -n "${RSS_LOG:-}" ]; then
      : >"$RSS_LOG"
      while kill -0 "$watcher" 2>/dev/null; do
        sleep "${RSS_PERIOD:-5}"
        game=$(pgrep -P "$watcher" | head -n 1)
        rss=$( [ -n "$game" ] && awk '/^VmRSS/ {print $2}' "/proc/$game/status" 2>/dev/null)
        [ -n "$rss" ] && echo "$((SECONDS - started)) $rss" >>"$RSS_LOG"
      done
    fi
    wait "$watcher"
  )
  local status=$?
  # A headless run prints every message box as "[caption] text".
  messages=$(grep -a '^\[' "$logs/err.txt" | sort | uniq -c | sed 's/^ *//' | paste -sd '|' -)
  verdict=PASS
  if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    verdict="FAIL (no end within $time_limit s)"
  elif grep -aq 'Sanitizer\|runtime error:' "$logs/err.txt"; then
    verdict="FAIL (sanitizer report)"
  elif [ "$status" -ne 0 ]; then
    verdict="FAIL (status $status)"
  fi
  if [ "$verdict" != PASS ]; then tail -n 60 "$logs/err.txt"; fi
  return 0
}

# The tick limit of a scripted run: 30 s (SWEEP_SETTLE_TICKS ticks) after its last input.
sweep_run_ticks() {
  awk -v settle="${SWEEP_SETTLE_TICKS:-900}" '/^[0-9]/ { if ($1 > last) last = $1 } END { print int(last * 3 / 100) + settle }' "$1"
}

# "<frame file> <md5>" for every frame captured in a folder, in frame order.
sweep_frame_sums() {
  local frame
  for frame in "$1"/frame_*.png; do
    [ -f "$frame" ] && echo "$(basename "$frame") $(md5sum <"$frame" | cut -c1-32)"
  done
}

# True when a captured frame is black: under one in a thousand of its bytes lit. The frames are
# 8-bit RGB PNGs; a filtered row of black pixels is all zeros whatever its filter, and so is
# every filtered byte of a black picture.
sweep_frame_black() {
  python3 - "$1" <<'PYTHON'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
at, idat, width = 8, b"", 0
while at < len(data):
    length, kind = struct.unpack(">I4s", data[at:at + 8])
    chunk = data[at + 8:at + 8 + length]
    if kind == b"IHDR": width = struct.unpack(">I", chunk[:4])[0]
    if kind == b"IDAT": idat += chunk
    at += 12 + length
rows = zlib.decompress(idat)
stride = width * 3 + 1
lit = sum(1 for i, byte in enumerate(rows) if byte and i % stride)
sys.exit(0 if lit * 1000 < len(rows) else 1)
PYTHON
}
