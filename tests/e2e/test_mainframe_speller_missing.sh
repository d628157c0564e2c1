#!/usr/bin/env bash
# The spelling-language command needs the spell-check server; when its class is not registered
# the program says so (message IDP_SPELLER_NOT_REGISTERED) and carries on.
# e2e-needs: pressapp pressapp_eng
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_make_program_folder
e2e_reset_registry
gt reg-delete 'HKLM\Software\Classes\CLSID\{826A9497-C74F-4C62-918E-4C32444D2C16}' >/dev/null 2>&1 || true
e2e_ids ID_SPELLING_SELECT_LANGUAGE
e2e_start_app
e2e_wait_main_window
gt post-message --hwnd "$E2E_APP_HWND" --msg 273 --wparam $ID_SPELLING_SELECT_LANGUAGE --lparam 0 >/dev/null ||
  e2e_fail "cannot send ID_SPELLING_SELECT_LANGUAGE"
box=$(gt wait-msgbox --pid "$E2E_APP_PID" --timeout 15000) || e2e_fail "no message box for a missing spell-check server"
text=$(e2e_field text <<<"$box")
e2e_assert_match "$text" "[Ss]pell" "the box speaks of the spell checker: $text"
e2e_assert_eq "$(e2e_field title <<<"$box")" "Pressline 1.10" "the box's caption is the program's name"
gt press --hwnd "$(e2e_field hwnd <<<"$box")" --button 1 >/dev/null || e2e_fail "cannot press OK"
e2e_close_app
e2e_finish
