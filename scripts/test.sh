#!/usr/bin/env bash
# Sets up, builds and runs every test (unit tests and end-to-end tests under Wine and Xvfb).
set -euo pipefail
# Install first: which Windows target this machine can run is decided once Wine is there.
"$(dirname "${BASH_SOURCE[0]}")/install-deps.sh"
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
"$PRESSLINE_ROOT/scripts/build.sh"
# The shipped form is 32-bit. Where this machine tests the 64-bit build (it cannot run Wine's
# 32-bit loader), the whole tree is still compiled and linked for i686 into build/i686, so a
# change that breaks the 32-bit build fails the run here too.
if [ "$PRESSLINE_TARGET" != i686 ]; then
  echo "Compiling and linking the 32-bit build as well (build/i686)"
  PRESSLINE_TARGET=i686 PRESSLINE_BUILD="$PRESSLINE_ROOT/build/i686" "$PRESSLINE_ROOT/scripts/build.sh"
fi
source "$PRESSLINE_ROOT/scripts/session.sh"
# The tests always get an X server of their own, whatever display the caller has.
pressline_start_session own
cd "$PRESSLINE_BUILD"
# One test at a time by default: the GUI tests share one desktop, clipboard and registry, and a
# window or message box of one test must never be taken for another's. A test that fails is run
# once more and both runs stay in the log: now and then Wine fails to start a program or loses a
# window event on a loaded machine, while a fault of the program fails both runs.
ctest --output-on-failure --repeat until-pass:2 -j "${PRESSLINE_TEST_JOBS:-1}" "$@"
