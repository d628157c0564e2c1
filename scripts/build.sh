#!/usr/bin/env bash
# Configures and builds every deliverable and test program into build/<target>/.
# PRESSLINE_TARGETS="a b" builds only those CMake targets (for work on one area).
set -euo pipefail
"$(dirname "${BASH_SOURCE[0]}")/install-deps.sh"
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
# A compiler cache keyed on paths relative to the checkout: a rebuild, another checkout or a CI
# clone on the same machine reuses what was compiled before.
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$PRESSLINE_ROOT" CCACHE_NOHASHDIR=1
  # Sources built with a precompiled header are cached only with these.
  export CCACHE_SLOPPINESS=pch_defines,time_macros
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# PRESSLINE_CMAKE_ARGS: further settings of the configuration (-DPRESSLINE_TESTS=OFF builds only
# what ships).
# shellcheck disable=SC2086
cmake -S "$PRESSLINE_ROOT" -B "$PRESSLINE_BUILD" -G Ninja "${launcher[@]}" \
  -DCMAKE_TOOLCHAIN_FILE="$PRESSLINE_ROOT/cmake/mingw.cmake" -DPRESSLINE_TARGET="$PRESSLINE_TARGET" \
  ${PRESSLINE_CMAKE_ARGS:-} >/dev/null
if [ -n "${PRESSLINE_TARGETS:-}" ]; then
  # shellcheck disable=SC2086
  cmake --build "$PRESSLINE_BUILD" -j "${PRESSLINE_BUILD_JOBS:-$(nproc)}" --target $PRESSLINE_TARGETS
else
  cmake --build "$PRESSLINE_BUILD" -j "${PRESSLINE_BUILD_JOBS:-$(nproc)}"
fi
