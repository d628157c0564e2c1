#!/usr/bin/env bash
# Builds the byte-level codecs natively with the address and undefined-behaviour sanitizers
# and runs the mutation driver over them. Skips when no native compiler or zlib is installed.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
codec="$here/../../../../imaging/src/codec"
out=${1:-/tmp}/imaging_codec_fuzz
if ! command -v g++ >/dev/null || [ ! -f /usr/include/zlib.h ]; then
  echo "skipped: no native g++ or zlib headers"
  exit 0
fi
g++ -std=c++17 -O1 -g -fsanitize=address,undefined -fno-sanitize-recover=all -I"$codec" -I"$here/../../../../imaging/include" \
  "$here/CodecFuzz.cpp" "$codec"/*.cpp -lz -o "$out" || exit 1
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 "$out"
