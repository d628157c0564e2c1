#!/usr/bin/env bash
# With the spell-check server registered from the program folder (whose path holds a blank),
# the spelling-language command opens the server's options dialog, which closes again and
# leaves the program running; unregistering removes the class again.
# e2e-needs: pressapp pressapp_eng spellhost
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

CLSID_KEY='HKLM\Software\Classes\CLSID\{826A9497-C74F-4C62-918E-4C32444D2C16}'

regsvr32() {
  e2e_wine_to_files "$PRESSLINE_ROOT/scripts/wine-run.sh" regsvr32 /s "$@"
}

e2e_make_program_folder
e2e_reset_registry
server_win="$E2E_PROGDIR_WIN\\spellhost.dll"
regsvr32 "$server_win" || e2e_fail "regsvr32 cannot register $server_win"
# Unregistered again however the test ends; the test's own exit status is kept for lib.sh.
trap 'status=$?; regsvr32 /u "$server_win" >/dev/null 2>&1; (exit "$status"); e2e_cleanup' EXIT

short=$(e2e_field path <<<"$(gt short-path "$server_win")") || e2e_fail "no short path of $server_win"
e2e_assert_eq "$(e2e_reg_value "$CLSID_KEY\\InprocServer32" '')" "$short" "the class names the library's short path"
e2e_assert_eq "$(e2e_reg_value "$CLSID_KEY\\InprocServer32" ThreadingModel)" "Apartment" "apartment threading"

e2e_ids ID_SPELLING_SELECT_LANGUAGE
e2e_start_app
e2e_wait_main_window
gt post-message --hwnd "$E2E_APP_HWND" --msg 273 --wparam $ID_SPELLING_SELECT_LANGUAGE --lparam 0 >/dev/null ||
  e2e_fail "cannot send ID_SPELLING_SELECT_LANGUAGE"
options=$(gt wait-window --class '#32770' --title 'Spelling Options' --image pressapp.exe --visible \
  --fail-on-msgbox --timeout 30000) || e2e_fail "the spelling options did not open"
hwnd=$(e2e_field hwnd <<<"$options")
e2e_pass "ID_SPELLING_SELECT_LANGUAGE opens the spelling options"
gt press --hwnd "$hwnd" --button 2 >/dev/null || e2e_fail "cannot press Cancel"
gt wait-gone --hwnd "$hwnd" --fail-on-msgbox --timeout 15000 >/dev/null || e2e_fail "the options dialog stayed open"
e2e_pass "the options dialog closes"
e2e_close_app

regsvr32 /u "$server_win" || e2e_fail "regsvr32 /u failed"
e2e_assert_fails "unregistration removes the class" gt reg-query "$CLSID_KEY"
e2e_finish
