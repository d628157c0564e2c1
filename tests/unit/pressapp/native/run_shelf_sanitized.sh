#!/usr/bin/env bash
# Builds the shelf-file reader natively with the address and undefined-behaviour sanitizers
# and runs the mutation driver over it. Skips when no native compiler is installed.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
src="$here/../../../../pressapp/formats"
out=${1:-/tmp}/shelffile_fuzz
if ! command -v g++ >/dev/null; then
  echo "skipped: no native g++"
  exit 0
fi
g++ -std=c++17 -O1 -g -fsanitize=address,undefined -fno-sanitize-recover=all -I"$src" \
  "$here/ShelfFileFuzz.cpp" "$src/ShelfFile.cpp" "$src/ObjectData.cpp" -o "$out" || exit 1
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 "$out"
