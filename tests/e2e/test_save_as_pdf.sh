#!/usr/bin/env bash
# Save as PDF in the running program: a text box, a text field and a check mark made with the
# view's tools are saved by Ctrl+S through the file dialog; the PDF passes qpdf's check, holds
# the text, a fillable text field and a check box at the places the objects were put. Then the
# security page protects the document and the next save through the menu command is encrypted.
# e2e-needs: pressapp pressapp_eng ikpdf
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_ids ID_FILE_SAVE_AS_PDF ID_FILE_DOC_PROPERTIES ID_DRAWINGTOOLS_CHECKMARK ID_STYLEBAR_TEXTMODE \
  ID_STYLEBAR_TEXT_FIELDS_MODE ID_GROUPBAR_SELECT IDC_SEC_ENABLED IDC_SEC_OPEN_PASSWORD_ON IDC_SEC_OPEN_PASSWORD \
  IDC_SEC_OPEN_CONFIRM
IDOK=1
for tool in qpdf pdftotext; do command -v $tool >/dev/null || e2e_fail "$tool is missing"; done

e2e_make_program_folder
e2e_reset_registry

mouse() { gt "mouse-$1" --hwnd "$VIEW" --x "$2" --y "$3" "${@:4}" >/dev/null || e2e_fail "mouse-$1 at $2,$3"; }
click() { mouse move "$1" "$2"; mouse press "$1" "$2"; mouse release "$1" "$2"; e2e_idle; }
command() { gt send-command --hwnd "$E2E_APP_HWND" --id "$1" --wait >/dev/null || e2e_fail "command $1"; }
e2e_start_app
e2e_wait_main_window
e2e_new_document
VIEW=$(e2e_find_view)
e2e_idle

# A text box at (100, 120), a text field at (100, 220), a check mark at (300, 100): the
# screen's 96 dots per inch are the PDF's resolution units too.
command $ID_STYLEBAR_TEXTMODE
click 100 120
gt send-keys --hwnd "$VIEW" --keys 'Pressline box' >/dev/null
command $ID_STYLEBAR_TEXT_FIELDS_MODE
click 100 220
gt send-keys --hwnd "$VIEW" --keys 'Fill me' >/dev/null
command $ID_DRAWINGTOOLS_CHECKMARK
click 300 100
command $ID_GROUPBAR_SELECT

out_win="$(e2e_winpath "$E2E_TMP")\\plain.pdf"
gt send-keys --hwnd "$VIEW" --keys '^s' >/dev/null
text=$(e2e_save_pdf_dialog "$out_win") || e2e_fail "Save as PDF did not go through its dialog and questions"
e2e_assert_match "$text" "template" "the template question follows the save"
e2e_assert_match "$text" "open the PDF" "the question to open the PDF follows"
pdf="$E2E_TMP/plain.pdf"
e2e_assert_ok "Ctrl+S wrote the PDF" test -s "$pdf"
e2e_assert_ok "qpdf --check passes" qpdf --check "$pdf"
e2e_assert_match "$(pdftotext "$pdf" - 2>/dev/null)" "Pressline box" "the text box's text is in the page's text"
json=$(qpdf --json --json-key=acroform --json-key=qpdf "$pdf" 2>/dev/null)
# One line a field: its rectangle in points, kind, name, value.
fields=$(python3 - "$json" <<'PY'
import json, sys
doc = json.loads(sys.argv[1])
objects = doc["qpdf"][1]
for f in doc.get("acroform", {}).get("fields", []):
    rect = objects.get("obj:" + f["object"], {}).get("value", {}).get("/Rect", [])
    print(*[round(v) for v in rect], f.get("fieldtype"), f.get("fullname"), f.get("value"))
PY
)
e2e_log "fields: $fields"
e2e_assert_match "$fields" "/Tx Text[0-9]+ u:Fill me" "a text field holding its text"
e2e_assert_match "$fields" "/Btn CheckMark[0-9]+ /Yes" "a checked check box"
# The objects lie where they were put: the field's left edge at 100 px = 75 pt, the box's at
# 300 px = 225 pt; the field's top 120 px = 90 pt below the box's.
tx_x=$(awk '$5 == "/Tx" {print $1}' <<<"$fields")
btn_x=$(awk '$5 == "/Btn" {print $1}' <<<"$fields")
drop=$(awk '$5 == "/Btn" {b=$4} $5 == "/Tx" {t=$4} END {print b - t}' <<<"$fields")
e2e_assert_ok "the text field starts where it was put ($tx_x pt)" test "$tx_x" -ge 73 -a "$tx_x" -le 77
e2e_assert_ok "the check box starts where it was put ($btn_x pt)" test "$btn_x" -ge 223 -a "$btn_x" -le 227
e2e_assert_ok "the field lies 90 pt below the box ($drop pt)" test "$drop" -ge 88 -a "$drop" -le 92
e2e_assert_eq "$(qpdf --show-encryption "$pdf" 2>/dev/null | head -n1)" "File is not encrypted" "not encrypted"

# Protect it with an opening password on the security page, then save through the menu command.
gt send-command --hwnd "$E2E_APP_HWND" --id $ID_FILE_DOC_PROPERTIES >/dev/null
sheet=$(gt wait-window --class '#32770' --title 'Document Properties' --image pressapp.exe --visible --timeout 30000) ||
  e2e_fail "the document properties did not open"
sheet_hwnd=$(e2e_field hwnd <<<"$sheet")
# PSM_SETCURSEL: the second page.
gt post-message --hwnd "$sheet_hwnd" --msg WM_USER+101 --wparam 1 --lparam 0 >/dev/null
security_page() { gt list-children --hwnd "$sheet_hwnd" | grep -q "^id=$IDC_SEC_ENABLED\$"; }
e2e_eventually 10 security_page || e2e_fail "no security page"
child() {
  gt list-children --hwnd "$sheet_hwnd" | awk -F= -v id="$1" '$1 == "hwnd" {h=$2} $1 == "id" && $2 == id {print h; exit}'
}
# The space bar ticks a check box as a click does.
gt send-keys --hwnd "$(child $IDC_SEC_ENABLED)" --keys ' ' >/dev/null || e2e_fail "cannot switch the protection on"
gt send-keys --hwnd "$(child $IDC_SEC_OPEN_PASSWORD_ON)" --keys ' ' >/dev/null || e2e_fail "cannot ask for a password"
gt send-keys --hwnd "$(child $IDC_SEC_OPEN_PASSWORD)" --keys 'Secret7' >/dev/null
gt send-keys --hwnd "$(child $IDC_SEC_OPEN_CONFIRM)" --keys 'Secret7' >/dev/null
gt press --hwnd "$sheet_hwnd" --button $IDOK >/dev/null
gt wait-gone --hwnd "$sheet_hwnd" --fail-on-msgbox --timeout 15000 >/dev/null || e2e_fail "the sheet stayed open"

key=$(e2e_reg_value "$E2E_PROGRAM_KEY\\Settings" PasswordKey) || key=
e2e_assert_match "$key" "^[0-9a-fA-F]{40}$" "the password key of this installation: 20 bytes in the program's key"

out_win="$(e2e_winpath "$E2E_TMP")\\locked.pdf"
command_async() { gt send-command --hwnd "$E2E_APP_HWND" --id "$1" >/dev/null; }
command_async $ID_FILE_SAVE_AS_PDF
e2e_save_pdf_dialog "$out_win" >/dev/null || e2e_fail "the second Save as PDF did not go through its dialog and questions"
locked="$E2E_TMP/locked.pdf"
e2e_assert_ok "the protected PDF was written" test -s "$locked"
e2e_assert_fails "it does not open without the password" qpdf --check "$locked"
e2e_assert_ok "it opens with the password" qpdf --password=Secret7 --check "$locked"
e2e_assert_match "$(qpdf --password=Secret7 --show-encryption "$locked" 2>/dev/null)" "R = [0-9]" "encrypted"
e2e_assert_match "$(pdftotext -upw Secret7 "$locked" - 2>/dev/null)" "Pressline box" "the text decrypts"

e2e_close_app_discarding
e2e_finish
