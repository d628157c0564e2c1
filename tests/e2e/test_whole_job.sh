#!/usr/bin/env bash
# A user's whole job, end to end, on the built programs in a fresh program folder and registry.
#
#   1. A printer driver leaves the three A4 metafile pages of print job "Whole Job" (spoolmaker);
#      spoolgrab hands them over to the running program, which opens them as one document of
#      three pages, each page its own colour.
#   2. On page 1 the user puts a text field and a check mark with the mouse and types a value
#      into the field.
#   3. Save as Template writes the native file; the document is closed (No to keeping changes:
#      the native file holds them) and opened again through File Open. The reopened document
#      shows the same pages and, with the select tool as before the save, the same page 1 pixel
#      for pixel; saving it again gives the same bytes.
#   4. Import Records: the wizard opens a SQLite database file, takes its table and pairs the
#      field with the text column and the mark with the truth column; its three rows follow the
#      page's own record. The user steps to record 2 (the second row: another text, no tick).
#   5. The security page of the document properties sets an opening password; Save as PDF
#      writes the document with its fields.
#   6. The document is printed to the test queue PresslineTest.
#   7. The document is mailed as PDF through the stand-in mail library (tests/standinmapi).
#
# Every output is read from outside: the native file's header (magic, version, template flag);
# the PDF with qpdf (--check, --json: the fields on page 1 holding record 2's values, the
# encryption) and pdfinfo (pages, A4); the printed PDF's pages, size and colours; the stand-in's
# record of the mail and its copy of the attachment, checked like the saved PDF.
# e2e-needs: pressapp pressapp_eng ikpdf spoolgrab spoolmaker standin_mapi
# e2e-prints
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/spool_lib.sh"
# The wizard and the saves step by step on a loaded machine: more than the program's usual bound.
E2E_APP_TIMEOUT=${E2E_APP_TIMEOUT:-560}

e2e_ids ID_FILE_OPEN ID_FILE_CLOSE ID_FILE_SAVE_AS_TEMPLATE ID_FILE_SAVE_AS_PDF ID_FILE_DOC_PROPERTIES \
  ID_FILE_SEND_BY_MAIL ID_STYLEBAR_TEXT_FIELDS_MODE ID_DRAWINGTOOLS_CHECKMARK ID_GROUPBAR_SELECT \
  ID_MULTIPAGE_TOOLS_NEXT ID_MULTIPAGE_TOOLS_PREVIOUS IDC_PAGES_TAB ID_VIEW_DB_BAR ID_DB_RECORD_NUMBER \
  ID_DB_IMPORT_DATA ID_DB_MOVE_FIRST ID_DB_MOVE_NEXT IDC_DBWIZ_OPEN_FILE IDC_DBWIZ_DB_NAME IDC_DBWIZ_TABLES \
  IDC_DBWIZ_DOC_FIELDS IDC_DBWIZ_TABLE_COLUMNS IDC_DBWIZ_ADD_PAIR IDC_SEC_ENABLED IDC_SEC_OPEN_PASSWORD_ON \
  IDC_SEC_OPEN_PASSWORD IDC_SEC_OPEN_CONFIRM IDC_MAIL_FORMAT
IDOK=1
IDNO=7
VIEW_PANE=59648
NEXT_BUTTON=12324    # the wizard's Next (ID_WIZNEXT)
FINISH_BUTTON=12325  # and Finish (ID_WIZFINISH)
CB_SETCURSEL=334
JOB=7                # spoolmaker's job number: its pages' red
PASSWORD=Job7Secret
TYPED="Typed by hand"
# pdfinfo's page size of A4, in points: the pages of a 96 dpi metafile come to 594.75 x 842.25.
A4='^59[45](\.[0-9]+)? x 84[12](\.[0-9]+)? pts \(A4\)$'
for tool in qpdf pdfinfo pdftoppm convert compare sqlite3 lpstat python3; do
  command -v $tool >/dev/null || e2e_fail "$tool is missing"
done
QUEUE=${PRESSLINE_PRINT_QUEUE:-PresslineTest}
PRINT_OUT=${PRESSLINE_PRINT_OUT:-/var/spool/pressline-print}
lpstat -p "$QUEUE" >/dev/null 2>&1 || e2e_fail "no print queue $QUEUE: scripts/session.sh adds it"
[ -d "$PRINT_OUT" ] || e2e_fail "no output folder $PRINT_OUT of the queue $QUEUE"
[ -f "$ODBCSYSINI/odbcinst.ini" ] || e2e_fail "no ODBC configuration in $ODBCSYSINI (scripts/setup-odbc.sh)"

# The records: the second row is the one the PDFs must show.
DB="$E2E_TMP/members.db"
sqlite3 "$DB" <<'SQL' || e2e_fail "cannot make $DB"
CREATE TABLE members (name VARCHAR(40), paid BOOLEAN);
INSERT INTO members VALUES ('Ada Lovelace', 1);
INSERT INTO members VALUES ('Grace Hopper', 0);
INSERT INTO members VALUES ('Alan Turing', 1);
SQL
RECORD2_NAME="Grace Hopper"

# --- helpers -----------------------------------------------------------------------------------
command() { gt send-command --hwnd "$E2E_APP_HWND" --id "$1" --wait >/dev/null || e2e_fail "command $1"; e2e_idle; }
command_async() { gt send-command --hwnd "$E2E_APP_HWND" --id "$1" >/dev/null || e2e_fail "command $1"; }
mouse() { gt "mouse-$1" --hwnd "$VIEW" --x "$2" --y "$3" >/dev/null || e2e_fail "mouse-$1 at $2,$3"; }
click() { mouse move "$1" "$2"; mouse press "$1" "$2"; mouse release "$1" "$2"; e2e_idle; }
# file_dialog TITLE-PART WINDOWS-PATH: the program's file dialog of that title gets the path and OK.
# (By its title: the wizard's sheet, open behind its file dialog, is a dialog of the same class.)
file_dialog() {
  local hwnd
  hwnd=$(e2e_file_dialog "$2" "$1") || e2e_fail "no file dialog \"$1\" with a file-name field"
  gt wait-gone --hwnd "$hwnd" --timeout 30000 >/dev/null || e2e_fail "the file dialog \"$1\" stayed open"
}
# The document windows of the main window, one title a line.
documents() { spool_document_titles "$E2E_APP_HWND"; }
# page_colours: "pages=N" and each page's colour, read in the active document (leaves page N shown).
page_colours() {
  gt page-pixels --hwnd "$(gt list-children --hwnd "$E2E_APP_HWND" | awk -F= -v v="$VIEW" '
      $1 == "hwnd" {h=$2} $1 == "parent" {p[h]=$2} END {print p[v]}')" --view $VIEW_PANE --tab $IDC_PAGES_TAB \
    --next $ID_MULTIPAGE_TOOLS_NEXT --previous $ID_MULTIPAGE_TOOLS_PREVIOUS | grep -E '^(pages|page|pixel)='
}
expected_colours() {
  printf 'pages=3\n'
  for page in 1 2 3; do printf 'page=%d\npixel=%02x%02x%02x\n' $page $((16 + 8 * JOB)) $((20 + page)) 200; done
}
first_page() { command $ID_MULTIPAGE_TOOLS_PREVIOUS; command $ID_MULTIPAGE_TOOLS_PREVIOUS; }
int_at() { od -An -t d4 -j "$2" -N 4 "$1" | tr -d ' '; }
pdf_field() { pdfinfo -upw "$PASSWORD" "$1" 2>/dev/null | sed -n "s/^$2: *//p"; }
# pdf_form PDF: one line a field of the protected PDF: page, type, name, value.
pdf_form() {
  qpdf --password="$PASSWORD" --json --json-key=acroform "$1" 2>/dev/null | python3 -c '
import json, sys
for f in json.load(sys.stdin).get("acroform", {}).get("fields", []):
    print(f.get("pageposfrom1"), f.get("fieldtype"), f.get("fullname"), f.get("value"))'
}
# check_pdf LABEL PDF: a protected PDF of the three pages whose fields hold record 2.
check_pdf() {
  local label=$1 pdf=$2 form
  e2e_assert_ok "$label: written" test -s "$pdf"
  e2e_assert_fails "$label: does not open without the password" qpdf --check "$pdf"
  e2e_assert_ok "$label: qpdf --check passes with the password" qpdf --password="$PASSWORD" --check "$pdf"
  e2e_assert_match "$(qpdf --password="$PASSWORD" --show-encryption "$pdf" 2>/dev/null)" "R = [3-6]" \
    "$label: encrypted by the standard security handler"
  e2e_assert_eq "$(pdf_field "$pdf" Pages)" 3 "$label: three pages"
  e2e_assert_match "$(pdf_field "$pdf" 'Page size')" "$A4" "$label: A4"
  form=$(pdf_form "$pdf")
  e2e_log "$label: fields: $(tr '\n' ';' <<<"$form")"
  e2e_assert_eq "$(wc -l <<<"$form")" 2 "$label: two fields"
  e2e_assert_ok "$label: the text field on page 1 holds record 2's text" \
    grep -qxE "1 /Tx Text[0-9]+ u:$RECORD2_NAME" <<<"$form"
  e2e_assert_ok "$label: the check box on page 1 is clear, as in record 2" \
    grep -qxE "1 /Btn CheckMark[0-9]+ /Off" <<<"$form"
}

# --- 1. The print job arrives ------------------------------------------------------------------
e2e_make_program_folder
e2e_reset_registry
cp "$E2E_BIN/standin_mapi.dll" "$E2E_PROGDIR/mapi32.dll" || e2e_fail "no standin_mapi.dll"
SENT="$E2E_PROGDIR/mapi_sent.txt"
spool_setup
WINEDLLOVERRIDES="mapi32=n;$WINEDLLOVERRIDES" e2e_start_app
e2e_wait_main_window
e2e_assert_eq "$(documents)" "" "1: the program starts without a document"
sm pages $JOB 3 96 >/dev/null || e2e_fail "spoolmaker cannot make the pages"
spool_run "Whole Job"
spool_wait_exit
e2e_eventually 30 spool_has_document "$E2E_APP_HWND" "Whole Job" || e2e_fail "1: no document \"Whole Job\""
job_consumed() { test -z "$(spool_job_files)$(spool_page_files)"; }
e2e_eventually 30 job_consumed || e2e_mismatch "1: the job's files are consumed" "$(spool_job_files) $(spool_page_files)" "none"
e2e_eventually 30 e2e_has_view || e2e_fail "1: no page view"
VIEW=$(e2e_find_view)
e2e_idle
e2e_assert_eq "$(page_colours)" "$(expected_colours)" "1: three pages, each the job's own page in order"
first_page

# --- 2. A text field and a check mark on page 1 -------------------------------------------------
command $ID_VIEW_DB_BAR
command $ID_STYLEBAR_TEXT_FIELDS_MODE
click 100 220
gt send-keys --hwnd "$VIEW" --keys "$TYPED" >/dev/null || e2e_fail "2: cannot type into the field"
e2e_idle
command $ID_DRAWINGTOOLS_CHECKMARK
click 300 100
command $ID_GROUPBAR_SELECT
click 600 400
e2e_shot "$VIEW" placed
# The mark and the typed letters are black where they were put; the page's colour is not.
TICK=10x10+305+105
LETTERS=200x16+101+221
e2e_assert_eq "$(e2e_darks placed 300x200+450+250)" 0 "2: the page itself holds no black"
e2e_assert_ok "2: the check mark is on the page" test "$(e2e_darks placed $TICK)" -gt 3
e2e_assert_ok "2: the typed text is on the page" test "$(e2e_darks placed $LETTERS)" -gt 20

# --- 3. The native file: saved, closed, opened again -------------------------------------------
NATIVE="$E2E_TMP/whole job.pdt"
command_async $ID_FILE_SAVE_AS_TEMPLATE
file_dialog Save "$(e2e_winpath "$E2E_TMP")\\whole job.pdt"
e2e_eventually 30 test -s "$NATIVE" || e2e_fail "3: Save as Template wrote no file"
e2e_assert_eq "$(head -c 3 "$NATIVE")" "RKD" "3: the native file begins with its magic letters"
e2e_assert_eq "$(int_at "$NATIVE" 4)" 2 "3: version 2"
e2e_assert_eq "$(int_at "$NATIVE" 48)" 1 "3: a template"
command_async $ID_FILE_CLOSE
e2e_assert_match "$(e2e_answer_box $IDNO)" "Whole Job" "3: closing asks about the changes to \"Whole Job\""
no_view() { ! e2e_has_view; }
e2e_eventually 30 no_view || e2e_fail "3: the document did not close"
e2e_assert_eq "$(documents)" "" "3: no document is open"
command_async $ID_FILE_OPEN
file_dialog Open "$(e2e_winpath "$NATIVE")"
e2e_eventually 30 e2e_has_view || e2e_fail "3: File Open showed no document"
VIEW=$(e2e_find_view)
e2e_idle
# The same tool and the same click as before the save: nothing selected.
command $ID_GROUPBAR_SELECT
click 600 400
e2e_shot "$VIEW" reopened
e2e_assert_eq "$(compare -metric AE "$E2E_TMP/placed.bmp" "$E2E_TMP/reopened.bmp" null: 2>&1)" 0 \
  "3: the reopened page 1 is the saved one, pixel for pixel"
e2e_assert_eq "$(page_colours)" "$(expected_colours)" "3: the reopened document has the three pages in order"
first_page
command_async $ID_FILE_SAVE_AS_TEMPLATE
file_dialog Save "$(e2e_winpath "$E2E_TMP")\\again.pdt"
e2e_eventually 30 test -s "$E2E_TMP/again.pdt" || e2e_fail "3: the second Save as Template wrote no file"
e2e_assert_ok "3: saving the reopened document gives the same bytes" cmp "$NATIVE" "$E2E_TMP/again.pdt"

# --- 4. Three records imported; record 2 shown ---------------------------------------------------
command_async $ID_DB_IMPORT_DATA
out=$(gt wait-window --class '#32770' --title-contains "Data Source" --image pressapp.exe --visible --timeout 30000) ||
  e2e_fail "4: no import wizard"
SHEET=$(e2e_field hwnd <<<"$out")
e2e_press_when_enabled "$SHEET" "$IDC_DBWIZ_OPEN_FILE"
file_dialog Open "$(e2e_winpath "$DB")"
name_shown() { [[ $(gt get-text --hwnd "$(e2e_child "$SHEET" "$IDC_DBWIZ_DB_NAME")" | e2e_field text) == *members* ]]; }
e2e_eventually 20 name_shown || e2e_fail "4: the wizard does not show the database file"
e2e_press_when_enabled "$SHEET" "$NEXT_BUTTON"
e2e_press_when_enabled "$SHEET" "$NEXT_BUTTON"
e2e_eventually 20 e2e_has_child "$SHEET" "$IDC_DBWIZ_TABLES" SysListView32 || e2e_fail "4: no table list"
e2e_pick_item "$SHEET" "$IDC_DBWIZ_TABLES" 0 "4: "
e2e_press_when_enabled "$SHEET" "$NEXT_BUTTON"
e2e_press_when_enabled "$SHEET" "$NEXT_BUTTON"
e2e_eventually 20 e2e_has_child "$SHEET" "$IDC_DBWIZ_DOC_FIELDS" SysListView32 || e2e_fail "4: no pairing page"
# The text field (first) with "name", then the mark (first of those left) with "paid".
e2e_pick_item "$SHEET" "$IDC_DBWIZ_DOC_FIELDS" 0 "4: "
e2e_pick_item "$SHEET" "$IDC_DBWIZ_TABLE_COLUMNS" 0 "4: "
e2e_press_when_enabled "$SHEET" "$IDC_DBWIZ_ADD_PAIR"
e2e_idle
e2e_pick_item "$SHEET" "$IDC_DBWIZ_DOC_FIELDS" 0 "4: "
e2e_pick_item "$SHEET" "$IDC_DBWIZ_TABLE_COLUMNS" 0 "4: "
e2e_press_when_enabled "$SHEET" "$IDC_DBWIZ_ADD_PAIR"
e2e_press_when_enabled "$SHEET" "$NEXT_BUTTON"
e2e_press_when_enabled "$SHEET" "$FINISH_BUTTON"
gt wait-gone --hwnd "$SHEET" --timeout 30000 --fail-on-msgbox >/dev/null || e2e_fail "4: the wizard did not finish"
e2e_idle
at_record() { [ "$(e2e_record_box)" == "$1" ]; }
e2e_eventually 20 at_record 0 || e2e_mismatch "4: the page's own record is shown after the import" "$(e2e_record_box)" "0"
command $ID_DB_MOVE_FIRST
command $ID_DB_MOVE_NEXT
command $ID_DB_MOVE_NEXT
e2e_eventually 10 at_record 2 || e2e_fail "4: the record box does not show record 2 ('$(e2e_record_box)')"
e2e_shot "$VIEW" record2
e2e_assert_ok "4: record 2 shows the mark clear" test "$(e2e_darks record2 $TICK)" -le 3
e2e_assert_ok "4: and its own text" test "$(e2e_darks record2 $LETTERS)" -gt 20 -a "$(e2e_darks record2 $LETTERS)" -ne "$(e2e_darks placed $LETTERS)"
e2e_assert_eq "$(sqlite3 "$DB" "SELECT COUNT(*) FROM members")" 3 "4: the import leaves its table as it was"

# --- 5. Protected, saved as PDF with its fields --------------------------------------------------
command_async $ID_FILE_DOC_PROPERTIES
sheet=$(gt wait-window --class '#32770' --title 'Document Properties' --image pressapp.exe --visible --timeout 30000) ||
  e2e_fail "5: the document properties did not open"
PROPS=$(e2e_field hwnd <<<"$sheet")
# PSM_SETCURSEL: the security page.
gt post-message --hwnd "$PROPS" --msg WM_USER+101 --wparam 1 --lparam 0 >/dev/null
e2e_eventually 10 e2e_has_child "$PROPS" "$IDC_SEC_ENABLED" || e2e_fail "5: no security page"
# The space bar ticks a check box as a click does.
gt send-keys --hwnd "$(e2e_child "$PROPS" $IDC_SEC_ENABLED)" --keys ' ' >/dev/null || e2e_fail "5: cannot protect"
gt send-keys --hwnd "$(e2e_child "$PROPS" $IDC_SEC_OPEN_PASSWORD_ON)" --keys ' ' >/dev/null || e2e_fail "5: no password"
gt send-keys --hwnd "$(e2e_child "$PROPS" $IDC_SEC_OPEN_PASSWORD)" --keys "$PASSWORD" >/dev/null
gt send-keys --hwnd "$(e2e_child "$PROPS" $IDC_SEC_OPEN_CONFIRM)" --keys "$PASSWORD" >/dev/null
gt press --hwnd "$PROPS" --button $IDOK >/dev/null
gt wait-gone --hwnd "$PROPS" --fail-on-msgbox --timeout 15000 >/dev/null || e2e_fail "5: the sheet stayed open"
PDF="$E2E_TMP/whole job.pdf"
command_async $ID_FILE_SAVE_AS_PDF
file_dialog Save "$(e2e_winpath "$E2E_TMP")\\whole job.pdf"
e2e_assert_match "$(e2e_answer_box $IDNO)" "template" "5: the save asks about a template too"
e2e_assert_match "$(e2e_answer_box $IDNO)" "open the PDF" "5: then whether to open the PDF"
check_pdf "5: the saved PDF" "$PDF"

# --- 6. Printed to the test queue -----------------------------------------------------------------
touch "$E2E_TMP/print.start"
e2e_print_to "$VIEW" "$QUEUE"
print=$(e2e_wait_printed "$QUEUE" "$PRINT_OUT" "$E2E_TMP/print.start") || e2e_fail "6: nothing printed"
e2e_log "6: printed $print"
e2e_assert_eq "$(pdfinfo "$print" 2>/dev/null | sed -n 's/^Pages: *//p')" 3 "6: three printed pages"
e2e_assert_match "$(pdfinfo "$print" 2>/dev/null | sed -n 's/^Page size: *//p')" "$A4" "6: printed on A4"
# Each printed page in its page's colour (within the rounding of the print path).
near() {
  local got=$1 want=$2 i
  for i in 0 2 4; do
    [ $(( 16#${got:i:2} - 16#${want:i:2} )) -le 12 ] && [ $(( 16#${want:i:2} - 16#${got:i:2} )) -le 12 ] || return 1
  done
}
for page in 1 2 3; do
  pdftoppm -r 20 -f $page -l $page -png "$print" "$E2E_TMP/printed$page" || e2e_fail "6: pdftoppm cannot render page $page"
  png=$(ls "$E2E_TMP"/printed$page*.png | head -n1)
  got=$(convert "$png" -format '%[hex:p{83,117}]' info: | cut -c1-6)
  want=$(printf '%02X%02X%02X' $((16 + 8 * JOB)) $((20 + page)) 200)
  e2e_assert_ok "6: printed page $page in its colour (got $got, the page's $want)" near "$got" "$want"
done
find "$PRINT_OUT" -maxdepth 1 -name 'job_*.pdf' -newer "$E2E_TMP/print.start" -delete

# --- 7. Mailed as PDF through the stand-in ----------------------------------------------------------
command_async $ID_FILE_SEND_BY_MAIL
out=$(gt wait-window --class '#32770' --image pressapp.exe --visible --timeout 30000) || e2e_fail "7: no document-or-page dialog"
which=$(e2e_field hwnd <<<"$out")
gt press --hwnd "$which" --button $IDOK >/dev/null
gt wait-gone --hwnd "$which" --timeout 30000 >/dev/null || e2e_fail "7: the document-or-page dialog stayed open"
out=$(gt wait-window --class '#32770' --image pressapp.exe --visible --timeout 30000) || e2e_fail "7: no mail dialog"
MAIL_DLG=$(e2e_field hwnd <<<"$out")
formats=$(gt list-children --hwnd "$MAIL_DLG" | awk -F= -v id="$IDC_MAIL_FORMAT" '
  $1 == "hwnd" {inside=0} $1 == "id" && $2 == id {inside=1} inside && $1 == "item" {print $2}' | paste -sd,)
e2e_assert_eq "${formats%%,*}" "PDF" "7: the mail dialog offers PDF first"
gt post-message --hwnd "$(e2e_child "$MAIL_DLG" "$IDC_MAIL_FORMAT")" --msg $CB_SETCURSEL --wparam 0 >/dev/null
gt wait-idle --hwnd "$MAIL_DLG" --timeout 10000 >/dev/null
gt press --hwnd "$MAIL_DLG" --button $IDOK >/dev/null
gt wait-gone --hwnd "$MAIL_DLG" --timeout 30000 >/dev/null || e2e_fail "7: the mail dialog stayed open"
sent() { [ -f "$SENT" ] && [ "$(grep -c '^delimiter=' "$SENT")" == 1 ]; }
e2e_eventually 30 sent || e2e_fail "7: the stand-in was handed no mail"
e2e_idle
sent_field() { sed -n "s/^$1=//p" "$SENT" | head -n1; }
name=$(sent_field names)
e2e_assert_match "$name" '^pp[0-9A-Fa-f]{1,4}\.pdf$' "7: one attachment, a PDF"
e2e_assert_eq "$(sent_field exists)" 1 "7: which existed when it was sent"
e2e_assert_eq "$(sent_field owner_class)" "$E2E_MAIN_CLASS" "7: owned by the main window"
attachment="$E2E_PROGDIR/sent_$name"
[ -s "$attachment" ] || e2e_fail "7: the stand-in kept no copy of $name"
check_pdf "7: the mailed PDF" "$attachment"

e2e_close_app_discarding
spool_clean
e2e_finish
