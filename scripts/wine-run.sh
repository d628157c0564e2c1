#!/usr/bin/env bash
# Runs one Windows program under Wine in the project's prefix, bounded in time.
# Used by CTest as the cross-compiling emulator, and by the end-to-end tests to start the program.
# It ends in exec: a signal sent to its process id reaches timeout, which hands it on to Wine
# (a script waiting for its child would die alone and leave the program running).
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
exec timeout -k 10 "${PRESSLINE_TIMEOUT:-300}" "$WINELOADER" "$@"
