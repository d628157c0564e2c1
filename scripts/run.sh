#!/usr/bin/env bash
# Sets up, builds and starts Pressline (on your display, or on an Xvfb when there is none).
set -euo pipefail
# Install first: which Windows target this machine can run is decided once Wine is there.
"$(dirname "${BASH_SOURCE[0]}")/install-deps.sh"
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
"$PRESSLINE_ROOT/scripts/build.sh"
source "$PRESSLINE_ROOT/scripts/session.sh"
pressline_start_session
echo "Pressline runs on display $DISPLAY"
"$WINELOADER" "$PRESSLINE_BUILD/bin/pressapp.exe" "$@"
