#!/usr/bin/env bash
# Sets up, builds and runs every test (unit tests and end-to-end tests under Wine and Xvfb).
set -euo pipefail
# Install first: which Windows target this machine can run is decided once Wine is there.
"$(dirname "${BASH_SOURCE[0]}")/install-deps.sh"
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
"$PRESSLINE_ROOT/scripts/build.sh"
# The shipped form is 32-bit. Where this machine tests the 64-bit build (it cannot run Wine's
# 32-bit loader), the shipped programs and libraries are still compiled and linked for i686 into
# build/i686, so a change that breaks the 32-bit build fails the run here too.
if [ "$PRESSLINE_TARGET" != i686 ]; then
  echo "Compiling and linking the shipped programs and libraries for 32-bit as well (build/i686)"
  PRESSLINE_TARGET=i686 PRESSLINE_BUILD="$PRESSLINE_ROOT/build/i686" PRESSLINE_CMAKE_ARGS=-DPRESSLINE_TESTS=OFF \
    "$PRESSLINE_ROOT/scripts/build.sh"
fi

# Every test runs in a sandbox of its own (scripts/test-sandbox.sh: its own X server, Wine prefix,
# program folder, databases and printers), so they run side by side, as many as the machine has
# cores. A test that fails is run once more and both runs stay in the log: now and then Wine fails
# to start a program or loses a window event on a loaded machine, while a fault of the program
# fails both runs. A test that passed only at its second run is named at the end.
jobs=${PRESSLINE_TEST_JOBS:-$(nproc)}
"$PRESSLINE_ROOT/scripts/prepare-tests.sh" "$jobs"
stamp=$PRESSLINE_BUILD/sandboxes.start
mkdir -p "$PRESSLINE_BUILD/sandboxes" && touch "$stamp"
log=$PRESSLINE_BUILD/ctest-output.log
cd "$PRESSLINE_BUILD"
rc=0
ctest --output-on-failure --repeat until-pass:2 -j "$jobs" --resource-spec-file "$PRESSLINE_BUILD/test-resources.json" \
  "$@" 2>&1 | tee "$log" || rc=$?


# A test that ran out of time was killed with its sandbox's script: stop what its sandbox started.
for box in "$PRESSLINE_BUILD"/sandboxes/test.*; do
  [ -d "$box" ] || continue
  WINEPREFIX=$box/prefix wineserver -k >/dev/null 2>&1 || true
  [ ! -f "$box/pids" ] || kill $(cat "$box/pids") 2>/dev/null || true
  rm -rf "$box"
done

# Tests whose first run failed and whose second passed: a fault that comes and goes is still one.
again=$(awk '
  match($0, /Test +#[0-9]+: [^ ]+ /) {
    name = substr($0, RSTART, RLENGTH); sub(/^Test +#[0-9]+: /, "", name); sub(/ $/, "", name)
    if ($0 ~ /\*\*\*/) failed[name] = 1; else if ($0 ~ / Passed /) passed[name] = 1
  }
  END { for (n in failed) if (n in passed) print n }' "$log" | sort)
if [ -n "$again" ]; then
  echo
  echo "Passed only at the second run (see both runs above; follow them up):"
  sed 's/^/  /' <<<"$again"
fi

# The sandboxes link the prepared prefix's binaries instead of copying them: none may have changed.
changed=$(find "$PRESSLINE_TEST_PREFIX" -type f -newer "$stamp" \( -name '*.dll' -o -name '*.exe' -o -name '*.sys' \
  -o -name '*.drv' -o -name '*.nls' -o -name '*.tlb' -o -name '*.ocx' -o -name '*.cpl' -o -name '*.acm' -o -name '*.ax' \
  -o -name '*.ds' -o -name '*.com' -o -name '*.msstyles' \) | head -5)
if [ -n "$changed" ]; then
  echo "A test wrote into a file the sandboxes share with $PRESSLINE_TEST_PREFIX:" >&2
  sed 's/^/  /' <<<"$changed" >&2
  rm -rf "$PRESSLINE_TEST_PREFIX"
  rc=1
fi
exit "$rc"
