#!/usr/bin/env bash
# Without "pressapp.eng" in the program folder the start shows "Can't load resource DLL", makes no
# main window, and ends when the box is answered, before logging or writing WIN.INI.
# e2e-needs: pressapp pressapp_eng
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_make_program_folder --without pressapp.eng
[ ! -e "$E2E_PROGDIR/pressapp.eng" ] || e2e_fail "pressapp.eng was copied"
e2e_reset_registry
e2e_start_app
out=$(gt wait-msgbox --image pressapp.exe --timeout 30000) || e2e_fail "no message box from pressapp.exe"
e2e_assert_eq "$(e2e_field text <<<"$out")" "Can't load resource DLL" "the message"
e2e_assert_eq "$(e2e_fields button <<<"$out" | sed 's/^[0-9]*://' | tr '\n' ' ')" "OK " "the box offers OK only"
e2e_assert_fails "no main window while the box is shown" gt find-window --class "$E2E_MAIN_CLASS" --image pressapp.exe
e2e_assert_ok "press OK" gt press --hwnd "$(e2e_field hwnd <<<"$out")" --text OK
if e2e_wait_app_exit 30; then e2e_pass "the process ends"; else e2e_mismatch "the process ends" "still running" "ended"; fi
e2e_assert_fails "no main window was made" gt find-window --class "$E2E_MAIN_CLASS" --image pressapp.exe
[ ! -e "$E2E_PROGDIR/error.log" ] && e2e_pass "no error.log was written" ||
  e2e_mismatch "no error.log was written" "$(cat "$E2E_PROGDIR/error.log")" "no file"
got=$(e2e_ini_get win.ini Pressline EXEPATHLONG || echo missing)
[ "$got" != "$E2E_EXE_WIN" ] && e2e_pass "WIN.INI does not name the failed program" ||
  e2e_mismatch "WIN.INI does not name the failed program" "$got" "anything else"

e2e_finish
