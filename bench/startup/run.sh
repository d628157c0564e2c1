#!/usr/bin/env bash
# Start-up benchmark: the time from process start to the visible main window, pressapp.exe against
# a bare Win32 window program started the same way, median of several runs (RUNS, default 9), in
# one run; prints the ratio. Goal: pressapp under 1.5 times the bare window. Exit code 0 when the
# goal is met, 1 when it is missed, 2 on an error. Beside them it times the floor: a program that
# builds pressapp's recorded window tree (the bars and controls the start shows) with nothing
# behind it, so the ratio splits into what the windows cost and what pressapp adds.
# It builds what it needs, starts its own session, and uses the program's registry and WIN.INI:
# do not run it while the end-to-end tests run in the same build folder.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
PRESSLINE_TARGETS="pressapp pressapp_eng guitool bench_bare_window bench_floor_window bench_startup" "$root/scripts/build.sh"
source "$root/scripts/session.sh"
pressline_start_session own
source "$root/tests/e2e/lib.sh"

e2e_make_program_folder
cp "$E2E_BIN/bench_bare_window.exe" "$E2E_BIN/bench_floor_window.exe" "$E2E_PROGDIR/"
e2e_reset_registry
e2e_ids IDR_MAINFRAME
PRESSLINE_TIMEOUT=1800 "$root/scripts/wine-run.sh" "$E2E_BIN/bench_startup.exe" --runs "${RUNS:-9}" --goal 1.5 \
  --subject "$E2E_EXE_WIN" PresslineMainFrame \
  --peer "$E2E_PROGDIR_WIN\\bench_bare_window.exe" PresslineBenchBareWindow \
  --floor "$E2E_PROGDIR_WIN\\bench_floor_window.exe" "$E2E_PROGDIR_WIN\\startup-window-tree.txt" \
  --menu "$E2E_PROGDIR_WIN\\pressapp.eng" "$IDR_MAINFRAME" </dev/null
