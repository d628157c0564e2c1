#!/usr/bin/env bash
# Prepares what every test's sandbox (scripts/test-sandbox.sh) starts from: the Wine prefix the
# sandboxes copy ($PRESSLINE_TEST_PREFIX, with the program's COM servers registered), the ODBC
# configuration, the print system with the common queues and those of SLOTS printer slots, and
# the CTest resource file that hands the slots out ($PRESSLINE_BUILD/test-resources.json).
# Usage: prepare-tests.sh SLOTS
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
slots=${1:?usage: prepare-tests.sh SLOTS}
trap pressline_stop_session EXIT
export WINEPREFIX=$PRESSLINE_TEST_PREFIX
# The display first: Wine's desktop process lives on the display of the first program of a
# wineserver, and setting the prefix up may already start one.
pressline_start_display own
"$PRESSLINE_ROOT/scripts/setup-odbc.sh"
pressline_start_cups
pressline_add_printer_slots "$slots"
"$PRESSLINE_ROOT/scripts/setup-prefix.sh"
# The sandboxes copy the prefix: its wineserver must have ended and written the registry.
timeout 120 wineserver -w || wineserver -k || true

{
  printf '{"version": {"major": 1, "minor": 0}, "local": [{"printers": ['
  for ((n = 1; n <= slots; n++)); do
    printf '%s{"id": "%d", "slots": 1}' "$([ "$n" -gt 1 ] && echo ', ')" "$n"
  done
  printf ']}]}\n'
} >"$PRESSLINE_BUILD/test-resources.json"
