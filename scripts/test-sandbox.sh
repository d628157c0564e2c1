#!/usr/bin/env bash
# Runs one test in a sandbox of its own, so that tests can run side by side:
#   - an X server of its own (Wine's clipboard, desktop and focus belong to the display);
#   - a Wine prefix made from the prepared one ($PRESSLINE_TEST_PREFIX, see
#     scripts/prepare-tests.sh) with its own wineserver, registry, WIN.INI and temporary folder;
#   - a program folder of its own: the build's bin/ linked anew, where a test program keeps its
#     error log and shelf file; every argument naming a file of bin/ is turned into its copy;
#   - an ODBC configuration of its own, over its own copy of the test databases;
#   - with a CTest "printers" resource, the print and fax queues of that slot and their folders.
# Usage: test-sandbox.sh [--locale LOCALE] COMMAND [ARGUMENT...]
#   A COMMAND ending in .exe runs under Wine. With --locale every Wine process of the sandbox
#   runs in that locale (its ANSI code page follows it; all processes of one wineserver share it).
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"

locale=
while [ $# -gt 0 ]; do
  case $1 in
    --locale) locale=$2; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "usage: test-sandbox.sh [--locale LOCALE] COMMAND [ARGUMENT...]" >&2; exit 2; }

template=$PRESSLINE_TEST_PREFIX
if [ ! -f "$template/.pressline-prefix-v1" ]; then
  echo "test-sandbox: no prepared Wine prefix in $template: run scripts/test.sh (or scripts/prepare-tests.sh)" >&2
  exit 1
fi
mkdir -p "$PRESSLINE_BUILD/sandboxes"
box=$(mktemp -d "$PRESSLINE_BUILD/sandboxes/test.XXXXXX")

sandbox_end() {
  local status=$?
  [ -n "${WINEPREFIX:-}" ] && wineserver -k >/dev/null 2>&1
  local p
  for p in "${_pressline_pids[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${_pressline_pids[@]}"; do wait "$p" 2>/dev/null; done
  if [ -n "${E2E_KEEP:-}" ]; then echo "test-sandbox: kept $box" >&2; else rm -rf "$box"; fi
  exit "$status"
}
trap sandbox_end EXIT
trap 'exit 143' TERM INT HUP

# --- the Wine prefix ----------------------------------------------------------------------------
# The system's binaries are linked, not copied (a prefix holds some 700 MB of them, and no run
# writes into them); every other file (registry, WIN.INI, printer drivers, the user's folders) is
# a copy of the sandbox's own. scripts/test.sh checks after the run that the linked files are
# untouched.
export WINEPREFIX=$box/prefix
mkdir -p "$WINEPREFIX"
linked=(-name '*.dll' -o -name '*.exe' -o -name '*.sys' -o -name '*.drv' -o -name '*.nls' -o -name '*.tlb'
        -o -name '*.ocx' -o -name '*.cpl' -o -name '*.acm' -o -name '*.ax' -o -name '*.ds' -o -name '*.com'
        -o -name '*.msstyles')
(cd "$template" && find . -mindepth 1 ! \( -type f \( "${linked[@]}" \) \) -print0 |
  tar --null --no-recursion -cf - -T - | tar -C "$WINEPREFIX" -xf -) || { echo "test-sandbox: cannot copy the prefix" >&2; exit 1; }
(cd "$template" && find . -type f \( "${linked[@]}" \) -print0 | xargs -0 -r cp -l --parents -t "$WINEPREFIX") ||
  { echo "test-sandbox: cannot link the prefix's binaries" >&2; exit 1; }
# The user's shell folders point at the Linux home: here they are folders of the sandbox.
for link in "$WINEPREFIX"/drive_c/users/*/*; do
  if [ -L "$link" ]; then rm -f "$link" && mkdir -p "$link"; fi
done

# --- the program folder and the databases -------------------------------------------------------
bin=$box/bin
mkdir -p "$bin"
(cd "$PRESSLINE_BUILD/bin" && find . -type f \( -name '*.exe' -o -name '*.dll' -o -name '*.eng' -o -name '*.debug' \) -print0 |
  xargs -0 -r cp -l --parents -t "$bin") || { echo "test-sandbox: cannot link the build's programs" >&2; exit 1; }
if [ -d "$PRESSLINE_BUILD/bin/Templates" ]; then cp -r "$PRESSLINE_BUILD/bin/Templates" "$bin/"; fi
if [ -d "$ODBCSYSINI" ]; then
  odbc=$box/odbc
  cp -r "$ODBCSYSINI" "$odbc"
  sed -i "s|$ODBCSYSINI/|$odbc/|g" "$odbc"/*.ini
  export ODBCSYSINI=$odbc ODBCINI=$odbc/odbc.ini
fi

# --- the printers -------------------------------------------------------------------------------
# CTest hands a test with the resource "printers" one slot (scripts/prepare-tests.sh makes the
# queues of every slot before the run); without it the test prints on the common queues.
for ((g = 0; g < ${CTEST_RESOURCE_GROUP_COUNT:-0}; g++)); do
  var=CTEST_RESOURCE_GROUP_${g}_PRINTERS
  if [ -n "${!var:-}" ]; then
    slot=$(sed -n 's/^id:\([^,]*\),.*/\1/p' <<<"${!var}")
    pressline_printer_slot "$slot"
  fi
done

# --- the session --------------------------------------------------------------------------------
pressline_run_cupsd
export TMPDIR=$box/tmp
mkdir -p "$TMPDIR"
pressline_start_display own || exit 1
# What to stop should this script be killed before its end (scripts/test.sh stops what is left).
echo "${_pressline_pids[*]}" >"$box/pids"
wine_env=()
[ -z "$locale" ] || wine_env=(env LC_ALL="$locale")
"${wine_env[@]}" wineserver -p >/dev/null 2>&1
pressline_start_wine_background "${wine_env[@]}"
if [ -f "$bin/guitool.exe" ]; then
  "${wine_env[@]}" "$WINELOADER" "$bin/guitool.exe" hold-desktop </dev/null >/dev/null 2>&1 &
  _pressline_pids+=($!)
  echo "${_pressline_pids[*]}" >"$box/pids"
fi

# --- the test -----------------------------------------------------------------------------------
args=()
for arg in "$@"; do
  case $arg in
    "$PRESSLINE_BUILD/bin/"*) args+=("$bin/${arg#"$PRESSLINE_BUILD/bin/"}") ;;
    *) args+=("$arg") ;;
  esac
done
if [[ ${args[0]} == *.exe ]]; then
  args=("${wine_env[@]}" "$PRESSLINE_ROOT/scripts/wine-run.sh" "${args[@]}")
fi
"${args[@]}" &
test_pid=$!
wait "$test_pid"
