#!/usr/bin/env bash
# Mail and fax in the running program. A document of three page images is mailed through the
# stand-in mail library (tests/standinmapi, copied beside the program as "mapi32.dll" and loaded
# with the DLL override mapi32=n), which records what it is handed and keeps a copy of each file
# as it found it at send time: the whole document as PDF and as TIFF, one page offering every
# format, a failed send (message 61842). An attachment that cannot be written (its option dialog
# cancelled; a bitmap beyond the file size the process may write) sends nothing, says why and
# leaves no temporary file. A library without the send function (61841) and no library at all
# (61840) are reported. The document is faxed to the second queue "PresslineFax", chosen from
# the local printers by the stored "FaxDriverName", and the fax's PDF is read from outside.
# e2e-needs: pressapp pressapp_eng ikpdf standin_mapi standin_mapi_partial
# e2e-prints
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_ids ID_FILE_SEND_BY_MAIL ID_FILE_SEND_BY_FAX IDC_MAIL_FORMAT IDC_FAX_PRINTER IDC_SELECT_DOCUMENT \
  IDC_SELECT_PAGE AFX_IDP_FAILED_MAPI_LOAD
IDOK=1
IDCANCEL=2
CB_SETCURSEL=334
BM_SETCHECK=241
for tool in qpdf pdfinfo identify convert lpstat; do command -v $tool >/dev/null || e2e_fail "$tool is missing"; done
FAX_QUEUE=${PRESSLINE_FAX_QUEUE:-PresslineFax}
FAX_OUT=${PRESSLINE_FAX_OUT:-/var/spool/pressline-fax}
PRINT_QUEUE=${PRESSLINE_PRINT_QUEUE:-PresslineTest}
lpstat -p "$FAX_QUEUE" >/dev/null 2>&1 || e2e_fail "no fax queue $FAX_QUEUE: scripts/session.sh adds it"
lpstat -p "$PRINT_QUEUE" >/dev/null 2>&1 || e2e_fail "no print queue $PRINT_QUEUE: scripts/session.sh adds it"
[ -d "$FAX_OUT" ] || e2e_fail "no output folder $FAX_OUT of the queue $FAX_QUEUE"
OVERRIDES="mapi32=n;$WINEDLLOVERRIDES"

# The user's temporary folder of the prefix, where the mail command writes its files.
USER_TEMP_WIN=$(e2e_wine_to_files "$WINELOADER" cmd.exe /c echo %TEMP% 2>/dev/null | tr -d '\r')
USER_TEMP=$(e2e_wine_to_files "$WINELOADER" winepath.exe -u "$USER_TEMP_WIN" 2>/dev/null | tr -d '\r')
[ -d "$USER_TEMP" ] || e2e_fail "the user's temporary folder ($USER_TEMP_WIN) is not at $USER_TEMP"
pp_files() { (cd "$USER_TEMP" && ls -1 pp* 2>/dev/null | sort); }

# Three page images, A4 at 50 dpi, in three colours.
PAGES="$E2E_TMP/three.tif"
convert -size 413x584 -units PixelsPerInch -density 50 xc:'#0080FF' xc:'#FF8000' xc:'#00A000' "$PAGES" ||
  e2e_fail "cannot make the pages"

# The next dialog of the program; its window handle.
next_dialog() {
  local found
  found=$(gt wait-window --class '#32770' --image pressapp.exe --visible --timeout 30000) || e2e_fail "no $1"
  e2e_field hwnd <<<"$found"
}
press() {
  gt press --hwnd "$1" --button "$2" >/dev/null
  gt wait-gone --hwnd "$1" --timeout 30000 >/dev/null || e2e_fail "the dialog $1 stayed open"
}
# The child control ID of a dialog: its window handle.
control() {
  gt list-children --hwnd "$1" | awk -F= -v id="$2" '$1 == "hwnd" {h=$2} $1 == "id" && $2 == id {print h; exit}'
}
# The items of the combo box ID of a dialog, one a line.
combo_items() {
  gt list-children --hwnd "$1" | awk -F= -v id="$2" '
    $1 == "hwnd" {inside=0} $1 == "id" && $2 == id {inside=1} inside && $1 == "item" {print $2}'
}
combo_text() {
  gt list-children --hwnd "$1" | awk -F= -v id="$2" '$1 == "id" && $2 == id {inside=1} inside && $1 == "text" {print $2; exit}'
}
# pick_item DIALOG ID INDEX: the combo box's entry INDEX is chosen.
pick_item() {
  gt post-message --hwnd "$(control "$1" "$2")" --msg $CB_SETCURSEL --wparam "$3" >/dev/null
  gt wait-idle --hwnd "$1" --timeout 10000 >/dev/null
}
# The next message box: prints its text and presses OK.
# mail PAGES FORMAT: Send by Mail; PAGES "document" or "page" in the document-or-page dialog, the
# format's index in the mail dialog, OK. Leaves the next dialog (an option dialog) to the caller.
mail() {
  gt send-command --hwnd "$E2E_APP_HWND" --id $ID_FILE_SEND_BY_MAIL >/dev/null
  local which
  which=$(next_dialog "document-or-page dialog")
  if [ "$1" == page ]; then
    gt post-message --hwnd "$(control "$which" $IDC_SELECT_DOCUMENT)" --msg $BM_SETCHECK --wparam 0 >/dev/null
    gt post-message --hwnd "$(control "$which" $IDC_SELECT_PAGE)" --msg $BM_SETCHECK --wparam 1 >/dev/null
  fi
  press "$which" $IDOK
  MAIL_DIALOG=$(next_dialog "mail dialog")
  MAIL_FORMATS=$(combo_items "$MAIL_DIALOG" $IDC_MAIL_FORMAT | paste -sd,)
  pick_item "$MAIL_DIALOG" $IDC_MAIL_FORMAT "$2"
  press "$MAIL_DIALOG" $IDOK
}
# start_with LIBRARY [LIMIT_KB]: a fresh program folder with LIBRARY (or none) as its "mapi32.dll",
# started on the three pages; with LIMIT_KB the program may write no file beyond that size (a write
# past it fails rather than ends the process).
start_with() {
  e2e_make_program_folder
  e2e_reset_registry
  if [ -n "$1" ]; then cp "$E2E_BIN/$1" "$E2E_PROGDIR/mapi32.dll" || e2e_fail "no $1"; fi
  SENT="$E2E_PROGDIR/mapi_sent.txt"
  if [ -n "${2:-}" ]; then
    trap '' XFSZ
    ulimit -S -f "$2"
  fi
  WINEDLLOVERRIDES=$OVERRIDES E2E_APP_TIMEOUT=590 e2e_start_app "$(e2e_winpath "$PAGES")"
  if [ -n "${2:-}" ]; then
    ulimit -S -f unlimited
    trap - XFSZ
  fi
  e2e_wait_main_window
  local waited=0
  until e2e_eventually 30 e2e_has_view; do waited=$((waited + 1)); [ $waited -lt 3 ] || e2e_fail "no document"; done
  e2e_idle
}
# sent_field N KEY: the value of KEY in the Nth record of the stand-in (from 1).
sent_field() {
  awk -v n="$1" -v k="$2" 'BEGIN {r=1} /^$/ {r++; next} r == n && index($0, k "=") == 1 {print substr($0, length(k) + 2); exit}' "$SENT"
}
sent_count() { [ -f "$SENT" ] && grep -c '^delimiter=' "$SENT" || echo 0; }
records_are() { [ "$(sent_count)" == "$1" ]; }
# check_sent N EXTENSION: the Nth send handed over one file, named as a new "pp" file of the user's
# temporary folder with EXTENSION, that existed then, with the main window as owner; the file and
# its "pp" file are gone now. Sets ATTACHMENT to the stand-in's copy.
check_sent() {
  local n=$1 ext=$2 name path unix
  e2e_assert_eq "$(sent_field "$n" delimiter)" ";" "send $n: the delimiter"
  name=$(sent_field "$n" names)
  path=$(sent_field "$n" paths)
  e2e_assert_match "$name" "^pp[0-9A-Fa-f]{1,4}\\.$ext\$" "send $n: one attachment, a pp file with the extension $ext"
  e2e_assert_eq "$path" "$USER_TEMP_WIN\\$name" "send $n: in the user's temporary folder"
  e2e_assert_eq "$(sent_field "$n" exists)" "1" "send $n: the attachment exists when it is sent"
  e2e_assert_match "$(sent_field "$n" size)" "^[1-9][0-9]*$" "send $n: and is not empty"
  e2e_assert_eq "$(sent_field "$n" owner_class)" "$E2E_MAIN_CLASS" "send $n: owned by the main window"
  e2e_assert_eq "$(sent_field "$n" capture)" "1" "send $n: which holds the mouse"
  unix="$USER_TEMP/$name"
  e2e_eventually 30 test ! -e "$unix" || e2e_mismatch "send $n: the attachment is deleted" "$unix exists" "gone"
  e2e_assert_eq "$(pp_files)" "$PP_BEFORE" "send $n: no temporary file of the command is left"
  ATTACHMENT="$E2E_PROGDIR/sent_$name"
  [ -s "$ATTACHMENT" ] || e2e_fail "send $n: the stand-in kept no copy of $name"
}

# --- The stand-in sends ---------------------------------------------------------------------------
PP_BEFORE=$(pp_files)
start_with standin_mapi.dll

# The whole document as PDF: the mail dialog offers the multi-page formats only.
mail document 0
e2e_eventually 30 records_are 1 || e2e_fail "the PDF was not sent"
e2e_idle
e2e_assert_eq "$MAIL_FORMATS" "PDF,TIFF" "the whole document offers PDF and TIFF"
check_sent 1 pdf
e2e_assert_ok "the PDF attachment passes qpdf --check" qpdf --check "$ATTACHMENT"
e2e_assert_eq "$(pdfinfo "$ATTACHMENT" | sed -n 's/^Pages: *//p')" "3" "the PDF holds every page"

# The whole document as TIFF, through the TIFF options dialog.
mail document 1
press "$(next_dialog "TIFF options dialog")" $IDOK
e2e_eventually 30 records_are 2 || e2e_fail "the TIFF was not sent"
e2e_idle
check_sent 2 tif
e2e_assert_eq "$(identify -format '%n\n' "$ATTACHMENT" | head -n1)" "3" "the TIFF holds every page"
e2e_assert_eq "$(convert "$ATTACHMENT[2]" -format '%[pixel:p{10,10}]' info:)" "srgb(0,160,0)" \
  "its third page is the third page image"

# One page: every format is offered; as PNG it holds the page shown (the first).
mail page 5
e2e_eventually 30 records_are 3 || e2e_fail "the PNG was not sent"
e2e_idle
e2e_assert_eq "$MAIL_FORMATS" "PDF,TIFF,Bitmap,PCX,JPEG,PNG,Enhanced Windows Metafile" "one page offers every format"
check_sent 3 png
e2e_assert_eq "$(identify -format '%m %n' "$ATTACHMENT")" "PNG 1" "one PNG page"
e2e_assert_eq "$(convert "$ATTACHMENT" -format '%[pixel:p{10,10}]' info:)" "srgb(0,128,255)" "the page shown"

# A send the mail library reports as failed (result 2) shows message 61842.
echo 2 >"$E2E_PROGDIR/mapi_result.txt"
mail page 0
e2e_assert_eq "$(e2e_answer_box $IDOK)" "The mail could not be sent." "a failed send is reported"
e2e_assert_eq "$(sent_count)" "4" "it was handed over"
e2e_idle
e2e_assert_eq "$(pp_files)" "$PP_BEFORE" "no temporary file is left after a failed send"
rm -f "$E2E_PROGDIR/mapi_result.txt"

# The JPEG quality dialog cancelled: nothing is written, nothing sent, nothing said.
mail page 4
press "$(next_dialog "JPEG quality dialog")" $IDCANCEL
e2e_idle
e2e_assert_eq "$(gt wait-msgbox --image pressapp.exe --timeout 2000 2>/dev/null | e2e_field text)" "" \
  "a cancelled attachment says nothing"
e2e_assert_eq "$(sent_count)" "4" "a cancelled attachment is not sent"
e2e_assert_eq "$(pp_files)" "$PP_BEFORE" "no temporary file is left after a cancel"

# --- Fax: the second queue, chosen by the stored name -----------------------------------------------
gt reg-set "$E2E_PROGRAM_KEY\\Settings" FaxDriverName sz "${FAX_QUEUE,,}" >/dev/null ||
  e2e_fail "cannot store FaxDriverName"
touch "$E2E_TMP/fax.start"
gt send-command --hwnd "$E2E_APP_HWND" --id $ID_FILE_SEND_BY_FAX >/dev/null
fax=$(next_dialog "fax dialog")
printers=$(combo_items "$fax" $IDC_FAX_PRINTER)
e2e_assert_ok "the fax dialog lists more than one printer" test "$(wc -l <<<"$printers")" -ge 2
e2e_assert_eq "$(grep -cx "$PRINT_QUEUE" <<<"$printers")" "1" "the print test queue among them"
e2e_assert_eq "$(combo_text "$fax" $IDC_FAX_PRINTER)" "$FAX_QUEUE" "the stored fax printer is chosen, letter case aside"
press "$fax" $IDOK
fax_pdf=$(e2e_wait_printed "$FAX_QUEUE" "$FAX_OUT" "$E2E_TMP/fax.start") || e2e_fail "no fax in $FAX_OUT"
e2e_log "faxed: $fax_pdf"
e2e_assert_eq "$(pdfinfo "$fax_pdf" | sed -n 's/^Pages: *//p')" "3" "the fax holds every page"
e2e_assert_match "$(pdfinfo "$fax_pdf" | sed -n 's/^Page size: *//p')" "^595(\.[0-9]+)? x 84[12](\.[0-9]+)? pts" "on A4"
pdftoppm -r 20 -f 3 -l 3 -png "$fax_pdf" "$E2E_TMP/fax" || e2e_fail "pdftoppm cannot render the fax"
third=$(ls "$E2E_TMP"/fax*.png | head -n1)
e2e_assert_match "$(convert "$third" -format '%[hex:p{20,20}]' info: | cut -c1-6)" "^[0-3][0-9A-F][89A][0-9A-F][0-3][0-9A-F]$" \
  "its third page is the green page image"
e2e_assert_eq "$(e2e_reg_value "$E2E_PROGRAM_KEY\\Settings" FaxDriverName)" "$FAX_QUEUE" "the chosen printer is stored"
e2e_assert_eq "$(find "${PRESSLINE_PRINT_OUT:-/var/spool/pressline-print}" -maxdepth 1 -name 'job_*.pdf' -newer "$E2E_TMP/fax.start" | wc -l)" \
  "0" "nothing went to the other printer"
find "$FAX_OUT" -maxdepth 1 -name 'job_*.pdf' -newer "$E2E_TMP/fax.start" -delete
e2e_close_app

# --- A mail library without the send function ------------------------------------------------------
start_with standin_mapi_partial.dll
mail page 5
e2e_assert_eq "$(e2e_answer_box $IDOK)" "The installed mail system (MAPI32.DLL) cannot send documents." \
  "a library without the send function is reported"
e2e_idle
e2e_assert_eq "$(sent_count)" "0" "nothing is sent"
e2e_assert_eq "$(pp_files)" "$PP_BEFORE" "no temporary file is left"
e2e_close_app

# --- No mail library, and a process that may not write files beyond 256 KB ---------------------------
# The bitmap of a page (700 KB) is larger than that, its PNG much smaller.
start_with "" 256
mail page 2
e2e_assert_match "$(e2e_answer_box $IDOK)" "cannot be written" "the bitmap writer says why it failed"
e2e_assert_eq "$(e2e_answer_box $IDOK)" "The attachment could not be written, so no mail was sent." \
  "an attachment that could not be written is not sent, and the user is told"
e2e_idle
e2e_assert_eq "$(pp_files)" "$PP_BEFORE" "no temporary file is left after the failed write"
mail page 5
e2e_assert_eq "$(e2e_answer_box $IDOK)" "The mail system (MAPI32.DLL) could not be loaded." "no mail library is reported"
e2e_idle
e2e_assert_eq "$(sent_count)" "0" "nothing is sent"
e2e_assert_eq "$(pp_files)" "$PP_BEFORE" "no temporary file is left"
e2e_close_app
e2e_finish
