#!/usr/bin/env bash
# uncalled_functions.sh <build folder> [--check <listing>]
#
# Prints, demangled and sorted, one a line, every function defined in game/ that the program
# calvadrine never calls, as the link of `calvadrine_uncalled` finds them: the program linked
# with every object of the game library (compiled with one section per function) and with the
# sections that nothing references dropped (game/CMakeLists.txt; a build with the tests and
# lld). With --check it compares the list with the names the listing holds (lines "- `name`")
# and fails, naming them, on a function that is neither called nor listed and on a listed one
# that is called now or gone. docs/UNCALLED_FUNCTIONS.md says what counts as one function and
# what the listing cannot see; its section on the virtual functions that no call can reach is
# unreachable_virtuals.sh's and not read here.
set -euo pipefail
source "$(dirname "$0")/function_listing.sh"

parse_listing_arguments "$@"
archive=$build/game/libgame.a
program=$build/bin/calvadrine_uncalled
dropped_sections=$build/calvadrine_dropped_sections.txt
for file in "$archive" "$program" "$dropped_sections"; do
  [ -f "$file" ] || { echo "$file is missing: build the target calvadrine_uncalled in $build" >&2; exit 2; }
done
if [ "$program" -nt "$dropped_sections" ]; then
  echo "$dropped_sections is older than $program: link calvadrine_uncalled again" >&2
  exit 2
fi

archive=$(realpath "$archive")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C

# The game library's function sections, "<member> <section> <group flag>", and the ones the link
# dropped, "<member> <section>".
readelf -SW "$archive" | awk '
  /^File: / { member = $2; sub(/^.*\(/, "", member); sub(/\)$/, "", member); next }
  /^ *\[ *[0-9]+\] \.text\./ {
    sub(/^ *\[ *[0-9]+\] /, "")
    print member, $1, (index($7, "G") ? "G" : "-")
  }' > "$work/sections"
sed -n 's/^removing unused section .*libgame\.a(\([^)]*\)):(\(\.text\.[^)]*\))$/\1 \2/p' \
  "$dropped_sections" > "$work/dropped"

# A function's key is its symbol: the section name without the ".text." prefix (with its kind:
# "unlikely.", "startup.", "hot.", "exit.") and without a clone's or cold part's suffix.
# A function is uncalled when it has a dropped section and no kept one; a section of a comdat
# group (templates, inline functions) follows its group, which the link keeps or drops whole.
awk '
  function key(section) {
    sub(/^\.text\.((unlikely|startup|hot|exit)\.)?/, "", section)
    sub(/\..*$/, "", section)
    return section
  }
  FNR == NR { dropped[$1 " " $2] = 1; next }
  {
    k = key($2)
    if (k !~ /'"$game_symbol_pattern"'/) next
    if ($1 " " $2 in dropped) { gone[k] = 1; if ($3 == "G") groupGone[k] = 1 }
    else if ($3 == "G") groupSeen[k] = 1
    else kept[k] = 1
    if ($3 == "G" || k ~ /^_ZZ|_GLOBAL__N_|^_ZN[rVKRO]*4gameL/) inlinable[k] = 1
  }
  END {
    for (k in gone) {
      if (k in kept || (k in groupSeen && !(k in groupGone))) continue
      print k > (k in inlinable ? "'"$work/inlinable"'" : "'"$work/uncalled"'")
    }
    for (k in groupSeen) if (!(k in groupGone)) kept[k] = 1
    for (k in kept) print k > "'"$work/kept"'"
  }' "$work/dropped" "$work/sections"
touch "$work/uncalled" "$work/inlinable" "$work/kept"

# Of the template, inline and file-local ones, those that the compiler inlined somewhere count as
# called: their debug information entries say "inlined" (DW_AT_inline 1 or 3). Only the objects
# that name one of them are read.
if [ -s "$work/inlinable" ]; then
  mkdir "$work/objects"
  (cd "$work/objects" && ar x "$archive")
  grep -lF -f "$work/inlinable" "$work"/objects/*.o | xargs -r readelf --debug-dump=info \
    | awk '
      function flush() { if (subprogram && inlined && name in wanted) print name }
      FNR == NR { wanted[$1] = 1; next }
      /^ <[0-9a-f]+><[0-9a-f]+>: Abbrev Number/ {
        flush()
        subprogram = ($NF == "(DW_TAG_subprogram)"); inlined = 0; name = ""
        next
      }
      /DW_AT_linkage_name/ { name = $NF }
      /DW_AT_inline/ { inlined = ($4 == "1" || $4 == "3") }
      END { flush() }' "$work/inlinable" - | sort -u > "$work/inlined"
  sort -u "$work/inlinable" | comm -23 - "$work/inlined" >> "$work/uncalled"
fi

# Demangled; a function with a kept variant is called: a destructor may be called as a base while
# the deleting one, in the table of a class only ever made as a base, is dropped.
demangle < "$work/kept" > "$work/kept_names"
demangle < "$work/uncalled" | comm -23 - "$work/kept_names" > "$work/list"

print_or_check_list "$work/list" others "uncalled function" "called now"
