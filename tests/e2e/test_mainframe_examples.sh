#!/usr/bin/env bash
# The five example commands start the example player "dfplay.exe" in the program's "Samples"
# folder with "exampleN.dmf /M /H:ms /t:" and a quoted title; a missing player is not reported.
# e2e-needs: pressapp pressapp_eng e2e_arg_recorder
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_ids ID_EXAMPLES_1 ID_EXAMPLES_2 ID_EXAMPLES_3 ID_EXAMPLES_4 ID_EXAMPLES_5
e2e_make_program_folder
e2e_reset_registry
e2e_start_app
e2e_wait_main_window

# No player yet: nothing happens and no message box appears.
gt send-command --hwnd "$E2E_APP_HWND" --id $ID_EXAMPLES_1 --wait >/dev/null || e2e_fail "ID_EXAMPLES_1 not taken"
e2e_assert_fails "no message box for a missing player" gt wait-msgbox --pid "$E2E_APP_PID" --timeout 1500

mkdir -p "$E2E_PROGDIR/Samples"
cp "$E2E_BIN/e2e_arg_recorder.exe" "$E2E_PROGDIR/Samples/dfplay.exe"
for n in 1 2 3 4 5; do
  rm -f "$E2E_PROGDIR/Samples/started.txt"
  command=ID_EXAMPLES_$n
  gt send-command --hwnd "$E2E_APP_HWND" --id "${!command}" --wait >/dev/null || e2e_fail "$command not taken"
  e2e_eventually 20 test -s "$E2E_PROGDIR/Samples/started.txt"
  args=$(head -n1 "$E2E_PROGDIR/Samples/started.txt" | tr -d '\r')
  cwd=$(sed -n 2p "$E2E_PROGDIR/Samples/started.txt" | tr -d '\r')
  e2e_assert_match "$args" "example$n\\.dmf /M /H:ms /t:\"[^\"]+\"\$" "example $n: parameters"
  e2e_assert_eq "${cwd%\\}" "$E2E_PROGDIR_WIN\\Samples" "example $n: working folder"
done

e2e_close_app
e2e_finish
