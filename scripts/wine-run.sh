#!/usr/bin/env bash
# Runs one Windows program under Wine in the project's prefix, bounded in time.
# Used by CTest as the cross-compiling emulator.
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
exec timeout -k 10 "${PRESSLINE_TIMEOUT:-300}" "$WINELOADER" "$@"
