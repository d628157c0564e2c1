#!/usr/bin/env bash
# Runs one Windows program under Wine in the project's prefix, bounded in time.
# Used by CTest as the cross-compiling emulator. The prefix runs with WINEDEBUG=-all, so a
# program that Wine cannot start says nothing by itself: a failing run names its exit code and
# how long it ran.
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
started=$(date +%s%N)
timeout -k 10 "${PRESSLINE_TIMEOUT:-300}" "$WINELOADER" "$@"
rc=$?
if [ "$rc" -ne 0 ]; then
  ms=$(( ($(date +%s%N) - started) / 1000000 ))
  echo "wine-run: $(basename "$1") ended with exit code $rc after $ms ms" >&2
fi
exit "$rc"
