#!/usr/bin/env bash
# The Options command of the running program: the sheet opens on the general page, a unit picked
# with the keyboard and a typed grid step are stored by OK into the "Options" record written at the
# close; the PDF page lists the page layouts of the PDF component and its OK fills "PDFOptions".
# e2e-needs: pressapp pressapp_eng
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

KEY=$E2E_PROGRAM_KEY
e2e_ids ID_OPTIONS IDC_OPTIONS_UNITS IDC_OPTIONS_GRID_X IDC_PDF_PAGE_LAYOUT

words() { local w out=""; for w in "$@"; do out+=$(printf '%02x%02x%02x%02x' $((w & 255)) $(((w >> 8) & 255)) $(((w >> 16) & 255)) $(((w >> 24) & 255))); done; echo "$out"; }

# child ID FIELD: the values of FIELD of the sheet's control ID, one a line (list-children prints
# one block of fields per child, blocks separated by an empty line).
child() {
  gt list-children --hwnd "$SHEET" | tr -d '\r' | awk -v id="$1" -v key="$2" 'BEGIN { RS = ""; FS = "\n" }
    { mine = 0; for (i = 1; i <= NF; ++i) if ($i == "id=" id) mine = 1
      if (mine) for (i = 1; i <= NF; ++i) if (index($i, key "=") == 1) print substr($i, length(key) + 2) }'
}
child_text_is() { [ "$(child "$1" text)" == "$2" ]; }
# expect_text ID TEXT LABEL: the control shows TEXT (polled: keys typed arrive through the queue).
expect_text() {
  if e2e_eventually 10 child_text_is "$1" "$2"; then e2e_pass "$3"; else e2e_mismatch "$3" "$(child "$1" text)" "'$2'"; fi
}

open_sheet() {
  gt send-command --hwnd "$E2E_APP_HWND" --id $ID_OPTIONS >/dev/null || e2e_fail "cannot send the Options command"
  local out
  out=$(gt wait-window --class '#32770' --title Options --image pressapp.exe --visible --fail-on-msgbox --timeout 30000) ||
    e2e_fail "the Options sheet did not appear"
  SHEET=$(e2e_field hwnd <<<"$out")
}

close_sheet_ok() {
  local why
  gt press --hwnd "$SHEET" --button 1 >/dev/null || e2e_fail "cannot press OK"
  why=$(gt wait-gone --hwnd "$SHEET" --timeout 30000 --fail-on-msgbox 2>&1 >/dev/null) ||
    e2e_fail "the sheet stayed open after OK: $why"
}

e2e_make_program_folder
e2e_reset_registry
e2e_start_app
e2e_wait_main_window

open_sheet
e2e_assert_eq "$(child $IDC_OPTIONS_UNITS item | tr '\n' '|')" "Inches|Millimetres|Points|" "units listed"
e2e_assert_eq "$(child $IDC_OPTIONS_GRID_X text)" "0.194" "default grid step in inches"
gt send-keys --hwnd "$(child $IDC_OPTIONS_UNITS hwnd)" --keys '{DOWN}' >/dev/null
expect_text $IDC_OPTIONS_GRID_X 4.93 "grid step shown in millimetres"
gt send-keys --hwnd "$(child $IDC_OPTIONS_GRID_X hwnd)" --keys '{END}{BS}{BS}{BS}{BS}10.5' >/dev/null
expect_text $IDC_OPTIONS_GRID_X 10.5 "typed grid step"
close_sheet_ok

open_sheet
# PSM_SETCURSEL: the second page.
gt post-message --hwnd "$SHEET" --msg WM_USER+101 --wparam 1 >/dev/null
pdf_page_open() { [ -n "$(child $IDC_PDF_PAGE_LAYOUT hwnd)" ]; }
e2e_eventually 10 pdf_page_open || e2e_fail "the PDF page did not open"
e2e_assert_eq "$(child $IDC_PDF_PAGE_LAYOUT item | tr '\n' '|')" \
  "Viewer's default|Single page|One column|Two columns, odd left|Two columns, odd right|" "page layouts listed"
gt send-keys --hwnd "$(child $IDC_PDF_PAGE_LAYOUT hwnd)" --keys '{DOWN}{DOWN}' >/dev/null
layout_is() { [ "$(child $IDC_PDF_PAGE_LAYOUT selected)" == 2 ]; }
if e2e_eventually 10 layout_is; then e2e_pass "page layout picked"
else e2e_mismatch "page layout picked" "$(child $IDC_PDF_PAGE_LAYOUT selected)" "'2'"; fi
close_sheet_ok

e2e_close_app
# 10.5 mm is 41338.58 text units; the vertical step went through "4.93" mm: 19409.
e2e_assert_eq "$(e2e_reg_value "$KEY\\Settings" Options | tr -d ' ' | tr 'A-F' 'a-f')" \
  "$(words 1 1 1 1 0 0 7 8 0 41338 19409 0 0 1)" "Options after OK"
e2e_assert_eq "$(e2e_reg_value "$KEY\\Settings" PDFOptions | tr -d ' ' | tr 'A-F' 'a-f')" \
  "$(words 1 0 1 1 1 1 2 0 0 0 0 0 0 1 1)" "PDFOptions after OK"

e2e_finish
