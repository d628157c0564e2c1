#!/usr/bin/env bash
# Records from a database and back in the running program. A page with a text field ("HHH") and a
# ticked check mark; Import Records opens a SQLite file through the wizard's database-file button,
# lists its table, previews it, refuses to pair fields of different types, pairs the field with the
# text column and the mark with the truth column, and imports its 3 rows after the page's record;
# the record-number bar and the record commands step through the 4 records (the page's pixels show
# each record's text and tick); the last record is edited; Export Records opens a second database
# through the wizard's data-source button (the data-source choice the program shows) and writes
# the 4 records into its table, checked with sqlite3 from outside.
# e2e-needs: pressapp pressapp_eng
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
# Two wizards step by step take longer than the program's usual bound on a loaded machine.
E2E_APP_TIMEOUT=${E2E_APP_TIMEOUT:-560}

e2e_ids ID_STYLEBAR_TEXT_FIELDS_MODE ID_DRAWINGTOOLS_CHECKMARK ID_GROUPBAR_SELECT ID_VIEW_DB_BAR ID_DB_RECORD_NUMBER \
  ID_DB_IMPORT_DATA ID_DB_EXPORT_DATA ID_DB_MOVE_FIRST ID_DB_MOVE_LAST ID_DB_MOVE_PREV \
  IDC_DBWIZ_OPEN_FILE IDC_DBWIZ_OPEN_ODBC IDC_DBWIZ_DB_NAME IDC_DBWIZ_TABLES IDC_DBWIZ_COLUMNS IDC_DBWIZ_VIEW_TABLE \
  IDC_DBWIZ_DOC_FIELDS IDC_DBWIZ_TABLE_COLUMNS IDC_DBWIZ_PAIRS IDC_DBWIZ_ADD_PAIR IDC_VIEWTABLE_STATUS \
  IDC_VIEWTABLE_LIST IDP_PAIR_TYPES_DIFFER
NEXT_BUTTON=12324    # the wizard's Next (ID_WIZNEXT)
FINISH_BUTTON=12325  # and Finish (ID_WIZFINISH)

command -v sqlite3 >/dev/null || e2e_fail "sqlite3 is missing (install-deps.sh installs it)"
[ -f "$ODBCSYSINI/odbcinst.ini" ] || e2e_fail "no ODBC configuration in $ODBCSYSINI (scripts/setup-odbc.sh)"

# The database the import reads (a file the wizard's file dialog offers: *.db) and the one the
# export writes, reached through a data source of its own.
DB_IN="$E2E_TMP/people.db"
DB_OUT="$E2E_TMP/outbox.db"
sqlite3 "$DB_IN" <<'SQL' || e2e_fail "cannot make $DB_IN"
CREATE TABLE people (name VARCHAR(40), city VARCHAR(40), member BOOLEAN, visits INTEGER);
INSERT INTO people VALUES ('Ann', 'Oslo', 1, 3);
INSERT INTO people VALUES ('Bartholomew', 'Rome', 0, 5);
INSERT INTO people VALUES ('Cy', 'Lima', 1, 7);
SQL
sqlite3 "$DB_OUT" "CREATE TABLE outbox (name VARCHAR(40), member BOOLEAN);" || e2e_fail "cannot make $DB_OUT"
# A user data source of this test beside the project's system ones.
export ODBCINI="$E2E_TMP/odbc.ini"
cat >"$ODBCINI" <<INI
[ZetaOutbox]
Description=Pressline records export
Driver=SQLite3
Database=$DB_OUT
Timeout=2000
INI

e2e_make_program_folder
e2e_reset_registry

mouse() { gt "mouse-$1" --hwnd "$2" --x "$3" --y "$4" >/dev/null || e2e_fail "mouse-$1 at $3,$4"; }
click() { mouse move "$1" "$2" "$3" && mouse press "$1" "$2" "$3" && mouse release "$1" "$2" "$3"; }
keys() { gt send-keys --hwnd "$VIEW" --keys "$1" >/dev/null || e2e_fail "cannot type $1"; }
command() { gt send-command --hwnd "$E2E_APP_HWND" --id "$1" --wait >/dev/null; e2e_idle; }
settle() { command "$ID_GROUPBAR_SELECT"; click "$VIEW" 400 400; e2e_idle; }

# moves INDEX: the keys that take a list to its item INDEX.
moves() {
  local keys="{HOME}" i
  for ((i = 0; i < $1; i++)); do keys+="{DOWN}"; done
  printf '%s' "$keys"
}
# wizard TITLE: waits for the wizard's sheet (on its first page, the data-source choice, titled
# TITLE); sets SHEET.
wizard() {
  local out
  out=$(gt wait-window --class '#32770' --title-contains "Data Source" --image pressapp.exe --visible \
    --timeout 30000) || e2e_fail "no wizard"
  SHEET=$(e2e_field hwnd <<<"$out")
  e2e_log "wizard: $(e2e_field title <<<"$out")"
  e2e_eventually 20 e2e_has_child "$SHEET" "$IDC_DBWIZ_OPEN_FILE" || e2e_fail "the wizard's first page has no file button"
  expect_title "$1"
}
sheet_title() { gt get-text --hwnd "$SHEET" | e2e_field text; }
titled() { [ "$(sheet_title)" == "$1" ]; }
# expect_title TITLE: the page that became active titles the sheet (not the page's own caption).
expect_title() { e2e_eventually 10 titled "$1" || e2e_fail "the wizard is titled \"$(sheet_title)\", not \"$1\""; }

# --- The form: a text field with "HHH" and a ticked mark -----------------------------------------
e2e_start_app
e2e_wait_main_window
e2e_new_document
VIEW=$(e2e_find_view)
e2e_idle
command "$ID_VIEW_DB_BAR"
command "$ID_STYLEBAR_TEXT_FIELDS_MODE"
click "$VIEW" 50 160
e2e_idle
keys "HHH"
e2e_idle
command "$ID_DRAWINGTOOLS_CHECKMARK"
click "$VIEW" 50 50
e2e_idle
settle

FIELD=300x16+51+161
TICK=10x10+55+55
# record_shows SHOT: the letters' dark pixels and whether the mark is ticked ("darks ticked").
record_shows() { e2e_shot "$VIEW" "$1" && echo "$(e2e_darks "$1" $FIELD) $([ "$(e2e_darks "$1" $TICK)" -gt 3 ] && echo 1 || echo 0)"; }
first() { [ "$(record_shows page0 | cut -d' ' -f2)" == 1 ] && [ "$(e2e_darks page0 $FIELD)" -gt 20 ]; }
e2e_eventually 10 first || e2e_fail "the field's letters or the tick are not on the page"

# --- Import through the database-file route --------------------------------------------------------
gt send-command --hwnd "$E2E_APP_HWND" --id "$ID_DB_IMPORT_DATA" >/dev/null
wizard "Import Records - Data Source"
e2e_press_when_enabled "$SHEET" "$IDC_DBWIZ_OPEN_FILE"
# No --fail-on-msgbox while the wizard is open: its own sheet is a dialog of the same class.
dialog=$(gt wait-window --class '#32770' --title Open --image pressapp.exe --visible --timeout 30000) ||
  e2e_fail "no file dialog for the database file"
dlg=$(e2e_field hwnd <<<"$dialog")
edit=$(gt list-children --hwnd "$dlg" | awk -F= '
  $1 == "hwnd" {h=$2} $1 == "class" {c=$2} $1 == "visible" && $2 == 1 && c == "Edit" {print h; exit}')
[ -n "$edit" ] || e2e_fail "the file dialog has no file-name field"
gt send-keys --hwnd "$edit" --direct --keys "$(e2e_winpath "$DB_IN")" >/dev/null
gt press --hwnd "$dlg" --button 1 >/dev/null
name_shown() { [[ $(gt get-text --hwnd "$(e2e_child "$SHEET" "$IDC_DBWIZ_DB_NAME")" | e2e_field text) == *people* ]]; }
e2e_eventually 20 name_shown || e2e_fail "the wizard does not show the opened database file"
e2e_press_when_enabled "$SHEET" "$NEXT_BUTTON"
e2e_press_when_enabled "$SHEET" "$NEXT_BUTTON"
# The table page lists the file's one table; choosing it lists its columns.
e2e_eventually 20 e2e_has_child "$SHEET" "$IDC_DBWIZ_TABLES" SysListView32 || e2e_fail "no table list"
expect_title "Import Records - Table"
e2e_pick_item "$SHEET" "$IDC_DBWIZ_TABLES" 0
e2e_eventually 20 e2e_enabled "$SHEET" "$IDC_DBWIZ_VIEW_TABLE" || e2e_fail "choosing the table does not enable its preview"

# The preview shows the table's 3 rows.
gt press --hwnd "$SHEET" --button "$IDC_DBWIZ_VIEW_TABLE" >/dev/null
preview=$(gt wait-window --class '#32770' --title-contains people --image pressapp.exe --visible \
  --timeout 30000) || e2e_fail "no table preview"
PREVIEW=$(e2e_field hwnd <<<"$preview")
loaded() {
  [ "$(gt list-children --hwnd "$PREVIEW" | awk -F= -v id="$IDC_VIEWTABLE_LIST" '
      $1 == "id" {i=$2} $1 == "visible" && i == id {print $2; exit}')" == 1 ]
}
e2e_eventually 20 loaded || e2e_fail "the preview's list does not appear"
e2e_assert_eq "$(gt get-text --hwnd "$(gt list-children --hwnd "$PREVIEW" | awk -F= -v id="$IDC_VIEWTABLE_STATUS" '
  $1 == "hwnd" {h=$2} $1 == "id" && $2 == id {print h; exit}')" | e2e_field text)" "Records read: 3" \
  "the preview read the table's rows"
gt close --hwnd "$PREVIEW" >/dev/null
gt wait-gone --hwnd "$PREVIEW" --timeout 20000 >/dev/null || e2e_fail "the preview does not close"

e2e_press_when_enabled "$SHEET" "$NEXT_BUTTON"
e2e_press_when_enabled "$SHEET" "$NEXT_BUTTON"
e2e_eventually 20 e2e_has_child "$SHEET" "$IDC_DBWIZ_DOC_FIELDS" SysListView32 || e2e_fail "no pairing page"
expect_title "Import Records - Fields"
# Document fields: Text0 (String), CheckMark0 (Boolean); columns: name, city, member, visits.
# The mark and the text column differ in type: refused with a message.
e2e_pick_item "$SHEET" "$IDC_DBWIZ_DOC_FIELDS" 1
e2e_pick_item "$SHEET" "$IDC_DBWIZ_TABLE_COLUMNS" 0
e2e_press_when_enabled "$SHEET" "$IDC_DBWIZ_ADD_PAIR"
box=$(gt wait-msgbox --image pressapp.exe --timeout 20000) || e2e_fail "pairing a mark with a text column was not refused"
expected=$(awk -F'"' '$1 ~ /IDP_PAIR_TYPES_DIFFER/ {print $2; exit}' "$PRESSLINE_ROOT/pressapp/res/strings.rc2")
e2e_assert_eq "$(e2e_field text <<<"$box")" "$expected" "the message of fields of different types"
gt press --hwnd "$(e2e_field hwnd <<<"$box")" --button 1 >/dev/null
# The text field with "name", the mark with "member" (third column, second once "name" is paired).
e2e_pick_item "$SHEET" "$IDC_DBWIZ_DOC_FIELDS" 0
e2e_pick_item "$SHEET" "$IDC_DBWIZ_TABLE_COLUMNS" 0
e2e_press_when_enabled "$SHEET" "$IDC_DBWIZ_ADD_PAIR"
e2e_idle
e2e_pick_item "$SHEET" "$IDC_DBWIZ_DOC_FIELDS" 0
e2e_pick_item "$SHEET" "$IDC_DBWIZ_TABLE_COLUMNS" 1
e2e_press_when_enabled "$SHEET" "$IDC_DBWIZ_ADD_PAIR"
e2e_press_when_enabled "$SHEET" "$NEXT_BUTTON"
e2e_press_when_enabled "$SHEET" "$FINISH_BUTTON"
gt wait-gone --hwnd "$SHEET" --timeout 30000 --fail-on-msgbox >/dev/null || e2e_fail "the wizard did not finish"
e2e_idle

# --- Stepping through the 4 records ------------------------------------------------------------
# at RECORD SHOT TICKED: the record box shows RECORD and the page the record's tick.
at() { [ "$(e2e_record_box)" == "$1" ] && [ "$(record_shows "$2" | cut -d' ' -f2)" == "$3" ]; }
e2e_eventually 20 at 0 rec0 1 || e2e_fail "after the import the page does not show record 0 (box '$(e2e_record_box)')"
hhh=$(e2e_darks rec0 $FIELD)
command "$ID_DB_MOVE_LAST"
e2e_eventually 10 at 3 rec3 1 || e2e_fail "the last record is not record 3 with a tick (box '$(e2e_record_box)')"
cy=$(e2e_darks rec3 $FIELD)
command "$ID_DB_MOVE_PREV"
e2e_eventually 10 at 2 rec2 0 || e2e_fail "record 2 does not show a clear mark (box '$(e2e_record_box)')"
bartholomew=$(e2e_darks rec2 $FIELD)
command "$ID_DB_MOVE_PREV"
e2e_eventually 10 at 1 rec1 1 || e2e_fail "record 1 does not show a tick (box '$(e2e_record_box)')"
ann=$(e2e_darks rec1 $FIELD)
e2e_log "letters' dark pixels: HHH $hhh, Ann $ann, Bartholomew $bartholomew, Cy $cy"
e2e_assert_ok "each record shows its own text (Bartholomew longest)" \
  test "$bartholomew" -gt "$ann" -a "$bartholomew" -gt "$cy" -a "$ann" -gt 5 -a "$cy" -gt 5 -a "$ann" -ne "$hhh"
command "$ID_DB_MOVE_FIRST"
e2e_eventually 10 at 0 again0 1 || e2e_fail "the first-record command does not show record 0"
e2e_assert_eq "$(e2e_darks again0 $FIELD)" "$hhh" "record 0 keeps its text"

# The last record edited: "Z" typed after its text, not saved by a move before the export.
command "$ID_DB_MOVE_LAST"
e2e_eventually 10 at 3 last 1 || e2e_fail "cannot go back to the last record"
command "$ID_STYLEBAR_TEXT_FIELDS_MODE"
click "$VIEW" 55 168
e2e_idle
keys "{END}Z"
e2e_idle
settle

# --- Export through the data-source route -------------------------------------------------------
gt send-command --hwnd "$E2E_APP_HWND" --id "$ID_DB_EXPORT_DATA" >/dev/null
wizard "Export Records - Data Source"
e2e_press_when_enabled "$SHEET" "$IDC_DBWIZ_OPEN_ODBC"
chooser=$(gt wait-window --class '#32770' --title "Select Data Source" --image pressapp.exe --visible --timeout 30000) ||
  e2e_fail "no data-source choice"
CHOOSER=$(e2e_field hwnd <<<"$chooser")
sources=$(gt list-children --hwnd "$CHOOSER")
list=$(awk -F= '$1 == "hwnd" {h=$2} $1 == "class" && $2 == "ListBox" {print h; exit}' <<<"$sources")
index=$(e2e_fields item <<<"$sources" | grep -n '^ZetaOutbox$' | cut -d: -f1)
[ -n "$list" ] && [ -n "$index" ] || e2e_fail "the data-source choice does not list ZetaOutbox: $(e2e_fields item <<<"$sources" | tr '\n' ' ')"
gt send-keys --hwnd "$list" --direct --keys "$(moves $((index - 1)))" >/dev/null
gt press --hwnd "$CHOOSER" --button 1 >/dev/null
name_is_outbox() { [[ $(gt get-text --hwnd "$(e2e_child "$SHEET" "$IDC_DBWIZ_DB_NAME")" | e2e_field text) == *outbox* ]]; }
e2e_eventually 20 name_is_outbox || e2e_fail "the wizard does not show the data source's database"
e2e_press_when_enabled "$SHEET" "$NEXT_BUTTON"
e2e_press_when_enabled "$SHEET" "$NEXT_BUTTON"
e2e_eventually 20 e2e_has_child "$SHEET" "$IDC_DBWIZ_TABLES" SysListView32 || e2e_fail "no table list"
expect_title "Export Records - Table"
e2e_pick_item "$SHEET" "$IDC_DBWIZ_TABLES" 0
e2e_press_when_enabled "$SHEET" "$NEXT_BUTTON"
e2e_press_when_enabled "$SHEET" "$NEXT_BUTTON"
e2e_eventually 20 e2e_has_child "$SHEET" "$IDC_DBWIZ_DOC_FIELDS" SysListView32 || e2e_fail "no pairing page"
expect_title "Export Records - Fields"
e2e_pick_item "$SHEET" "$IDC_DBWIZ_DOC_FIELDS" 0
e2e_pick_item "$SHEET" "$IDC_DBWIZ_TABLE_COLUMNS" 0
e2e_press_when_enabled "$SHEET" "$IDC_DBWIZ_ADD_PAIR"
e2e_idle
e2e_pick_item "$SHEET" "$IDC_DBWIZ_DOC_FIELDS" 0
e2e_pick_item "$SHEET" "$IDC_DBWIZ_TABLE_COLUMNS" 0
e2e_press_when_enabled "$SHEET" "$IDC_DBWIZ_ADD_PAIR"
e2e_press_when_enabled "$SHEET" "$NEXT_BUTTON"
e2e_press_when_enabled "$SHEET" "$FINISH_BUTTON"
gt wait-gone --hwnd "$SHEET" --timeout 30000 --fail-on-msgbox >/dev/null || e2e_fail "the export wizard did not finish"
rows() { sqlite3 -separator , "$DB_OUT" "SELECT name, member FROM outbox ORDER BY rowid" | tr '\n' ' '; }
written() { [ "$(rows)" == "HHH,1 Ann,1 Bartholomew,0 CyZ,1 " ]; }
e2e_eventually 20 written || e2e_mismatch "the rows the export wrote" "$(rows)" "HHH,1 Ann,1 Bartholomew,0 CyZ,1"
e2e_assert_eq "$(sqlite3 "$DB_IN" "SELECT COUNT(*) FROM people")" 3 "the import left its table as it was"

e2e_close_app_discarding
e2e_finish
