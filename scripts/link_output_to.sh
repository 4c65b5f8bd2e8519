#!/usr/bin/env bash
# link_output_to.sh <file> <link command...>: runs a link and writes what it prints into the file,
# which is then newer than the link's output.
set -eu
out=$1
shift
"$@" > "$out"
touch "$out"
