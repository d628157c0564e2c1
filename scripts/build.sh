#!/usr/bin/env bash
# Configures and builds every deliverable and test program into build/<target>/.
# PRESSLINE_TARGETS="a b" builds only those CMake targets (for work on one area).
set -euo pipefail
"$(dirname "${BASH_SOURCE[0]}")/install-deps.sh"
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
cmake -S "$PRESSLINE_ROOT" -B "$PRESSLINE_BUILD" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$PRESSLINE_ROOT/cmake/mingw.cmake" -DPRESSLINE_TARGET="$PRESSLINE_TARGET" >/dev/null
if [ -n "${PRESSLINE_TARGETS:-}" ]; then
  # shellcheck disable=SC2086
  cmake --build "$PRESSLINE_BUILD" -j "${PRESSLINE_BUILD_JOBS:-$(nproc)}" --target $PRESSLINE_TARGETS
else
  cmake --build "$PRESSLINE_BUILD" -j "${PRESSLINE_BUILD_JOBS:-$(nproc)}"
fi
