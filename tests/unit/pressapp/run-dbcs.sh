#!/usr/bin/env bash
# Runs a Windows test program under ANSI code page 932 (Japanese, double-byte), in a Wine
# prefix and wineserver of its own: every process of one wineserver shares the locale the
# server started with. The prefix is copied once from the project's prefix.
# Usage: run-dbcs.sh program.exe [arguments]
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/../../../scripts/wine-env.sh"

base_prefix=$WINEPREFIX
export WINEPREFIX=$PRESSLINE_BUILD/wineprefix-dbcs
# Tells the double-byte tests to fail, not skip, when the code page is not 932.
export PRESSLINE_REQUIRE_DBCS=1

if [ ! -f "$WINEPREFIX/.pressline-prefix-v1" ]; then
  WINEPREFIX=$base_prefix "$PRESSLINE_ROOT/scripts/setup-prefix.sh"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.pressline-prefix-v1" ]; then
      rm -rf "$WINEPREFIX.tmp"
      cp -a "$base_prefix" "$WINEPREFIX.tmp"
      rm -rf "$WINEPREFIX"
      mv "$WINEPREFIX.tmp" "$WINEPREFIX"
    fi
  ) 9>"$WINEPREFIX.lock"
fi

# The locale goes to the Wine commands only: Wine needs no installed Linux locale to choose
# code page 932, but a shell would warn about the missing one.
dbcs=(env LC_ALL=ja_JP.UTF-8)
# Start the prefix's background processes detached from our output first: the test runner
# would otherwise wait for them to close the pipes they inherited.
pressline_start_wine_background "${dbcs[@]}"
rc=0
timeout -k 10 "${PRESSLINE_TIMEOUT:-300}" "${dbcs[@]}" "$WINELOADER" "$@" || rc=$?
wineserver -k >/dev/null 2>&1 || true
exit $rc
