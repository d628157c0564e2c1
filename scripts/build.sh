#!/usr/bin/env bash
# Configures and builds every deliverable and test program into build/.
set -euo pipefail
"$(dirname "${BASH_SOURCE[0]}")/install-deps.sh"
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
cmake -S "$PRESSLINE_ROOT" -B "$PRESSLINE_BUILD" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$PRESSLINE_ROOT/cmake/mingw.cmake" -DPRESSLINE_TARGET="$PRESSLINE_TARGET" >/dev/null
cmake --build "$PRESSLINE_BUILD" -j "$(nproc)"
