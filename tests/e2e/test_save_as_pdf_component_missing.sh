#!/usr/bin/env bash
# Without the PDF writer registered, Save as PDF says so (message IDP_PDF_COMPONENT_MISSING),
# writes nothing, asks no further question and leaves the program running. The class is removed
# from the test's own Wine prefix (its sandbox's).
# e2e-needs: pressapp pressapp_eng
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_ids ID_FILE_NEW ID_FILE_SAVE_AS_PDF
IDOK=1
PDF_CLASS='HKLM\Software\Classes\CLSID\{F86BCC2D-C4B8-4738-864F-71441FE2937F}'
PDF_PROGID='HKLM\Software\Classes\Inkforge.ikPDFDocument'
gt reg-delete "$PDF_CLASS" >/dev/null 2>&1
gt reg-delete "$PDF_PROGID" >/dev/null 2>&1
e2e_assert_fails "the PDF writer is not registered in this prefix" gt reg-query "$PDF_PROGID"

e2e_make_program_folder
e2e_reset_registry
e2e_start_app
e2e_wait_main_window
gt send-command --hwnd "$E2E_APP_HWND" --id $ID_FILE_NEW >/dev/null
box=$(gt wait-msgbox --image pressapp.exe --timeout 30000) || e2e_fail "no new-document dialog"
gt press --hwnd "$(e2e_field hwnd <<<"$box")" --button $IDOK >/dev/null
e2e_idle

gt send-command --hwnd "$E2E_APP_HWND" --id $ID_FILE_SAVE_AS_PDF >/dev/null
dialog=$(gt wait-window --class '#32770' --title-contains 'Save' --image pressapp.exe --visible --timeout 30000) ||
  e2e_fail "no save dialog"
hwnd=$(e2e_field hwnd <<<"$dialog")
edit=$(gt list-children --hwnd "$hwnd" | awk -F= '$1 == "hwnd" {h=$2} $1 == "class" && $2 == "Edit" {print h; exit}')
out_win="$(e2e_winpath "$E2E_TMP")\\missing.pdf"
gt send-keys --hwnd "$edit" --keys "{HOME}+{END}{DEL}$out_win" >/dev/null
gt press --hwnd "$hwnd" --button $IDOK >/dev/null

box=$(gt wait-msgbox --image pressapp.exe --timeout 30000) || e2e_fail "no message for the missing PDF writer"
e2e_assert_match "$(e2e_field text <<<"$box")" "PDF writer is not installed" "the missing writer is named"
gt press --hwnd "$(e2e_field hwnd <<<"$box")" --button $IDOK >/dev/null
# The template question still follows the failed save; nothing offers to open a PDF (a box
# left open would fail the close below).
box=$(gt wait-msgbox --image pressapp.exe --timeout 30000) || e2e_fail "no template question"
e2e_assert_match "$(e2e_field text <<<"$box")" "template" "the template question follows"
gt press --hwnd "$(e2e_field hwnd <<<"$box")" --button 7 >/dev/null
e2e_assert_fails "no file was written" test -e "$E2E_TMP/missing.pdf"
e2e_close_app
e2e_finish
