#!/usr/bin/env bash
# Builds a mutation driver natively with the address and undefined-behaviour sanitizers (Wine
# reports neither) and runs it.
#   run_sanitized.sh OUTPUT COMPILER-ARGUMENTS... [-- DRIVER-ARGUMENTS...]
# Exits 77, which CTest reports as a skip, when this machine has no native compiler, or no zlib
# headers for a driver that links zlib (scripts/install-deps.sh installs both).
set -u
out=$1
shift
compile=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  compile+=("$1")
  shift
done
[ $# -gt 0 ] && shift
if ! command -v g++ >/dev/null; then
  echo "skipped: no native g++ (Debian package g++)"
  exit 77
fi
if [[ " ${compile[*]} " == *" -lz "* ]] && [ ! -f /usr/include/zlib.h ]; then
  echo "skipped: no zlib headers (Debian package zlib1g-dev)"
  exit 77
fi
mkdir -p "$out.o"
flags=(-std=c++17 -O1 -g -fsanitize=address,undefined -fno-sanitize-recover=all)
# The sources compile side by side, then link with the other arguments (include folders go to both).
sources=() rest=() includes=()
for arg in "${compile[@]}"; do
  case $arg in
    *.cpp) sources+=("$arg") ;;
    -I*) includes+=("$arg") ;;
    *) rest+=("$arg") ;;
  esac
done
objects=()
pids=()
for src in "${sources[@]}"; do
  obj="$out.o/$(basename "${src%.cpp}").o"
  objects+=("$obj")
  g++ "${flags[@]}" "${includes[@]}" -c "$src" -o "$obj" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || exit 1; done
g++ "${flags[@]}" "${objects[@]}" "${rest[@]}" -o "$out" || exit 1
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 "$out" "$@"
