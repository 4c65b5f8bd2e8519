#!/usr/bin/env bash
# unreachable_virtuals.sh <build folder> [--check <listing>]
#
# Builds the program as one whole-program unit with clang in the build folder (the configuration
# CALVADRINE_WHOLE_PROGRAM_VTABLES, game/CMakeLists.txt; what it lacks is installed first) and
# prints, demangled and sorted, one a line, every function of namespace game that only the
# dropping of virtual-table slots that no call reaches removes from it: the virtual functions that
# no call can reach, though a table of a class the program makes holds them, and the functions
# that only those call. With --check it compares the list with the names of the listing's section
# on them and fails, naming them, on an unreachable function that the section does not name and
# on a named one that is reachable now or gone. docs/UNCALLED_FUNCTIONS.md says what the list
# holds; uncalled_functions.sh lists every other function that the program never calls.
set -euo pipefail
scripts=$(dirname "$0")
source "$scripts/common.sh"
source "$scripts/function_listing.sh"

parse_listing_arguments "$@"
# Configuring another build's folder for clang would throw that build away.
if [ -f "$build/CMakeCache.txt" ] && ! grep -qx 'CALVADRINE_WHOLE_PROGRAM_VTABLES:BOOL=ON' "$build/CMakeCache.txt"; then
  echo "$build holds another build: give $0 a folder of its own (build/vtables)" >&2
  exit 2
fi
llvm_version=14
CALVADRINE_PACKAGES+=(clang-$llvm_version lld-$llvm_version llvm-$llvm_version)
install_missing_packages >&2

# The build's own output goes to standard error, so that standard output is the list alone.
cmake -S "$scripts/.." -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang-$llvm_version \
  -DCMAKE_CXX_COMPILER=clang++-$llvm_version -DCALVADRINE_WHOLE_PROGRAM_VTABLES=ON \
  -DCALVADRINE_TESTS=OFF -DCALVADRINE_BENCH=OFF >&2
cmake --build "$build" --target calvadrine_whole_program >&2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C

# The link stops at the whole program as one bitcode module, its symbols not used outside it
# made internal. The elimination of dead globals runs over it twice: as the link's optimisation
# runs it, which also drops the table slots that no virtual call reaches, and with that part off.
# The game's functions that only the first drops are the list; one whose variant it keeps (a
# destructor kept as a base's while its deleting variant goes) is not. Lambdas and local classes
# go with their function (clang numbers the lambdas of a batch, so their names would not stay).
module=$build/bin/calvadrine_whole_program
opt-$llvm_version -passes=globaldce "$module" -o "$work/reached.bc"
opt-$llvm_version -passes=globaldce -enable-vfe=false "$module" -o "$work/tabled.bc"
game_functions() {
  llvm-nm-$llvm_version --defined-only "$1" | awk '$2 ~ /^[tTwW]$/ { print $3 }' \
    | grep -E "$game_symbol_pattern" | grep -v '^_ZZ' | sort -u
}
game_functions "$work/reached.bc" > "$work/reached"
game_functions "$work/tabled.bc" > "$work/tabled"
demangle < "$work/reached" > "$work/reached_names"
comm -13 "$work/reached" "$work/tabled" | demangle | comm -23 - "$work/reached_names" > "$work/list"

print_or_check_list "$work/list" virtuals "unreachable function" "reachable now"
