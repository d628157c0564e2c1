#!/usr/bin/env bash
# Sets up, builds and runs every test (unit tests and end-to-end tests under Wine and Xvfb).
set -euo pipefail
# Install first: which Windows target this machine can run is decided once Wine is there.
"$(dirname "${BASH_SOURCE[0]}")/install-deps.sh"
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
"$PRESSLINE_ROOT/scripts/build.sh"
source "$PRESSLINE_ROOT/scripts/session.sh"
pressline_start_session
cd "$PRESSLINE_BUILD"
# One test at a time by default: the GUI tests share one desktop, clipboard and registry, and a
# window or message box of one test must never be taken for another's.
ctest --output-on-failure -j "${PRESSLINE_TEST_JOBS:-1}" "$@"
