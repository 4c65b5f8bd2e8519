#!/usr/bin/env bash
# Writes a seeded random input script for the soak: keys (movement held for a while, Enter,
# Escape, Space, Tab, the arrows), mouse moves, clicks, double clicks and the title's menu
# choices, one action every 0.1 to 1.5 s of game time. The same seed writes the same script.
#   soak_input.sh <seed> <ticks> > script
# The title's Quit button is never clicked, so the game plays until the run's tick limit.
set -euo pipefail
seed=$1 ticks=$2
RANDOM=$seed
end_ms=$((ticks * 100 / 3))

# n: a number in [low, high], from two draws of bash's generator (15 bits each).
draw() { n=$(((RANDOM << 15 | RANDOM) % ($2 - $1 + 1) + $1)); }

press() {  # <ms> <vk> <hold ms>
  echo "$1 key_down $2"
  echo "$(($1 + $3)) key_up $2"
}
click() {  # <ms> <button> <x> <y>
  echo "$1 mouse_move $3 $4"
  echo "$(($1 + 30)) mouse_down $2 $3 $4"
  echo "$(($1 + 90)) mouse_up $2 $3 $4"
}

movement_keys=(0x57 0x41 0x53 0x44)            # W A S D
other_keys=(0x0D 0x1B 0x20 0x09 0x25 0x26 0x27 0x28)  # Enter Escape Space Tab and the arrows
title_buttons_y=(327 364 401)                  # New game, Load, Settings (not Quit, at 438)

actions() {
  local ms=2000 key x y
  while [ "$ms" -lt "$end_ms" ]; do
    draw 0 9
    case $n in
      0 | 1 | 2)
        draw 0 3; key=${movement_keys[$n]}
        draw 200 3000; press "$ms" "$key" "$n"
        ;;
      3 | 4) draw 0 7; press "$ms" "${other_keys[$n]}" 80 ;;
      5) draw 0 639; x=$n; draw 0 479; echo "$ms mouse_move $x $n" ;;
      6 | 7)
        draw 0 639; x=$n; draw 0 479; y=$n
        # Keep off the title's Quit button.
        if [ "$x" -ge 30 ] && [ "$x" -le 226 ] && [ "$y" -ge 414 ] && [ "$y" -le 462 ]; then y=$((y - 120)); fi
        draw 0 3
        if [ "$n" -eq 0 ]; then click "$ms" right "$x" "$y"; else click "$ms" left "$x" "$y"; fi
        ;;
      8) draw 0 639; x=$n; draw 0 399; echo "$ms double_click left $x $n" ;;
      9) draw 0 2; click "$ms" left 100 "${title_buttons_y[$n]}" ;;
    esac
    draw 100 1500
    ms=$((ms + n))
  done
}

echo "# soak input, seed $seed, $ticks ticks"
# The player reads events in time order; a held key's release falls among later actions.
# The actions are drawn in this shell (a subshell would seed its generator afresh).
unsorted=$(mktemp)
trap 'rm -f "$unsorted"' EXIT
actions >"$unsorted"
sort -n -s -k1,1 "$unsorted"
