# Shared by uncalled_functions.sh and unreachable_virtuals.sh: their arguments, the symbols of
# namespace game, the demangling into the listing's names and the check against
# docs/UNCALLED_FUNCTIONS.md. Each script checks its own sections of the listing: the
# virtual functions that no call can reach are under one heading, read by
# unreachable_virtuals.sh; every other section is read by uncalled_functions.sh.

unreachable_virtuals_heading='## Virtual functions that no call can reach'

# parse_listing_arguments "$@": sets build and listing (empty without --check).
parse_listing_arguments() {
  local usage="usage: $0 <build folder> [--check <listing>]"
  listing=
  if [ $# -eq 3 ] && [ "$2" = --check ]; then
    listing=$3
  elif [ $# -ne 1 ]; then
    echo "$usage" >&2
    exit 2
  fi
  build=$1
}

# Symbols (mangled) of game code: functions, and the guard, table and thunk names around them.
game_symbol_pattern='^_Z(T[hvc][0-9n_]*)?Z?N[rVKRO]*4game'

# demangle < symbols > names: one line per function, standard types written as in the source
# (default allocators, deleters, comparators and extents left out), a thunk named as its function.
demangle() {
  c++filt \
    | sed -e 's/std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >/std::string/g' \
          -e 's/std::basic_string_view<char, std::char_traits<char> >/std::string_view/g' \
          -e 's/std::basic_\([io]\?stream\)<char, std::char_traits<char> >/std::\1/g' \
          -e ':a' -e 's/, std::\(allocator\|default_delete\)<[^<>]*\(<[^<>]*>[^<>]*\)*> >/>/; ta' \
          -e 's/, std::less<[^<>]*>>/>/g' \
          -e 's/, 18446744073709551615ul>/>/g' \
          -e 's/^non-virtual thunk to //; s/^virtual thunk to //' \
    | sort -u
}

# listed_names <listing> <virtuals|others>: the names (lines "- `name`") of the listing's
# section on the virtual functions no call reaches, or of all its other sections; sorted.
listed_names() {
  awk -v heading="$unreachable_virtuals_heading" -v want="$2" '
    /^## / { virtuals = ($0 == heading) }
    (want == "virtuals") == virtuals' "$1" \
    | sed -n 's/^- `\(.*\)`.*$/\1/p' | sort -u
}

# print_or_check_list <list> <virtuals|others> <kind> <changed>: prints the list; with a listing
# (--check), fails instead, naming them, on a function of the list that those sections of the
# listing do not name ("<Kind> not listed in ...") and on a named one that the list lacks
# ("Listed in ... but <changed> or gone"). The callers sort with LC_ALL=C.
print_or_check_list() {
  local list=$1 sections=$2 kind=$3 changed=$4
  if [ -z "$listing" ]; then
    cat "$list"
    return 0
  fi
  local listed unlisted stale
  listed=$(mktemp)
  listed_names "$listing" "$sections" > "$listed"
  unlisted=$(comm -23 "$list" "$listed")
  stale=$(comm -13 "$list" "$listed")
  rm -f "$listed"
  if [ -n "$unlisted" ] || [ -n "$stale" ]; then
    [ -z "$unlisted" ] || sed "s|^|${kind^} not listed in $listing: |" <<< "$unlisted" >&2
    [ -z "$stale" ] || sed "s|^|Listed in $listing but $changed or gone: |" <<< "$stale" >&2
    exit 1
  fi
  echo "${kind^}s: all $(wc -l < "$list") listed in $listing"
}
