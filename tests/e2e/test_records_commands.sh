#!/usr/bin/env bash
# Records in the running program: a text field and a check mark on the page; New Record gives a
# second, empty record; the values typed into each record come back when the record-number bar's
# buttons step between them, the bar's box showing the record index; clicking and typing into the
# box changes nothing; the records survive a save as native (template) file and its reopening. Everything
# is checked on the view window's pixels and the box's text.
# e2e-needs: pressapp pressapp_eng
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_ids ID_STYLEBAR_TEXT_FIELDS_MODE ID_DRAWINGTOOLS_CHECKMARK ID_GROUPBAR_SELECT ID_VIEW_DB_BAR ID_DB_INSERT_RECORD \
  ID_DB_RECORD_NUMBER ID_FILE_SAVE_AS_TEMPLATE

e2e_make_program_folder
e2e_reset_registry

mouse() { gt "mouse-$1" --hwnd "$2" --x "$3" --y "$4" >/dev/null || e2e_fail "mouse-$1 at $3,$4"; }
click() { mouse move "$1" "$2" "$3" && mouse press "$1" "$2" "$3" && mouse release "$1" "$2" "$3"; }
keys() { gt send-keys --hwnd "$VIEW" --keys "$1" >/dev/null || e2e_fail "cannot type $1"; }
command() { gt send-command --hwnd "$E2E_APP_HWND" --id "$1" --wait >/dev/null; e2e_idle; }
# No object active: the selection tool's click on an empty place, so that no handles or editing
# marks are in the pictures.
settle() { command "$ID_GROUPBAR_SELECT"; click "$VIEW" 400 400; e2e_idle; }

# The record box (the bar's edit control 33012): sets BOX, BAR and the button centres PREV and
# NEXT beside it, and Y, their height, in the bar's client area (called again outside a wait,
# which runs it in a subshell).
find_box() {
  local found
  found=$(gt list-children --hwnd "$E2E_APP_HWND" | awk -F= -v id="$ID_DB_RECORD_NUMBER" '
    $1 == "hwnd" {h=$2} $1 == "parent" {p=$2} $1 == "class" {c=$2}
    $1 == "rect" && c == "Edit" && i == id {r=$2; gsub(",", " ", r); print h, p, r; exit} $1 == "id" {i=$2}')
  [ -n "$found" ] || return 1
  local left top right bottom
  read -r BOX BAR left top right bottom <<<"$found"
  # The buttons are 23 pixels wide; the box sits 2 pixels inside its 56-pixel separator.
  PREV=$((left - 2 - 12))
  NEXT=$((right + 2 + 11))
  Y=$(((top + bottom) / 2))
}
box_text() { gt get-text --hwnd "$BOX" | e2e_field text; }
box_shows() { [ "$(box_text)" == "$1" ]; }
bar_click() { click "$BAR" "$1" "$Y"; e2e_idle; }

# The field's letters and the check mark's tick.
FIELD=40x16+51+161
TICK=10x10+55+55

e2e_start_app
e2e_wait_main_window
e2e_new_document
VIEW=$(e2e_find_view)
e2e_idle
command "$ID_VIEW_DB_BAR"
e2e_eventually 10 find_box || e2e_fail "the record-number bar has no record box"
find_box
e2e_eventually 10 box_shows 0 || e2e_fail "the box shows '$(box_text)' for the first record, not 0"

# Record 0: "HHH" in the field, the mark ticked.
command "$ID_STYLEBAR_TEXT_FIELDS_MODE"
click "$VIEW" 50 160
e2e_idle
keys "HHH"
e2e_idle
command "$ID_DRAWINGTOOLS_CHECKMARK"
click "$VIEW" 50 50
e2e_idle
settle
first() { e2e_shot "$VIEW" first && test "$(e2e_darks first $FIELD)" -gt 20 && test "$(e2e_darks first $TICK)" -gt 3; }
e2e_eventually 10 first || e2e_fail "the field's letters or the tick are not on the page"
three=$(e2e_darks first $FIELD)

# Record 1, new and empty; "H" typed into the field, the mark left clear.
command "$ID_DB_INSERT_RECORD"
e2e_eventually 10 box_shows 1 || e2e_fail "the box shows '$(box_text)' after New Record, not 1"
# An empty field shows only its small empty-line mark.
empty() { e2e_shot "$VIEW" empty && test "$(e2e_darks empty $FIELD)" -lt $((three * 2 / 3)) && test "$(e2e_darks empty $TICK)" -eq 0; }
e2e_eventually 10 empty || e2e_fail "the new record does not show an empty field and a clear mark (field $(e2e_darks empty $FIELD) of $three, tick $(e2e_darks empty $TICK))"
command "$ID_STYLEBAR_TEXT_FIELDS_MODE"
click "$VIEW" 60 170
e2e_idle
keys "H"
e2e_idle
settle
second() { e2e_shot "$VIEW" second && test "$(e2e_darks second $FIELD)" -gt 5 && test "$(e2e_darks second $FIELD)" -lt "$three"; }
e2e_eventually 10 second || e2e_fail "the letter typed into the second record is not on the page"
one=$(e2e_darks second $FIELD)

# shows_record INDEX LETTER-DARKS TICKED: the box and the page show that record.
shows_record() {
  box_shows "$1" || return 1
  e2e_shot "$VIEW" "record$1" || return 1
  [ "$(e2e_darks "record$1" $FIELD)" -eq "$2" ] || return 1
  if [ "$3" == 1 ]; then test "$(e2e_darks "record$1" $TICK)" -gt 3; else test "$(e2e_darks "record$1" $TICK)" -eq 0; fi
}
bar_click "$PREV"
e2e_eventually 10 shows_record 0 "$three" 1 || e2e_fail "the previous-record button does not show record 0 again"
bar_click "$PREV"
e2e_eventually 10 shows_record 0 "$three" 1 || e2e_fail "previous on the first record changed the record"
bar_click "$NEXT"
e2e_eventually 10 shows_record 1 "$one" 0 || e2e_fail "the next-record button does not show record 1 again"
bar_click "$NEXT"
e2e_eventually 10 shows_record 1 "$one" 0 || e2e_fail "next on the last record changed the record"

# The box only shows: a click into it leaves the focus elsewhere, so digits typed then (at the
# window that has the focus) go nowhere.
click "$BOX" 5 5
e2e_idle
focus=$(gt focus --hwnd "$BOX" | e2e_field hwnd)
e2e_assert_ok "the focus is not in the record box after a click into it" test "$focus" != "$BOX"
[ "$focus" != 0x0 ] && gt send-keys --hwnd "$focus" --keys "05" >/dev/null
e2e_idle
e2e_assert_eq "$(box_text)" "1" "typing into the record box changes nothing"
e2e_eventually 10 shows_record 1 "$one" 0 || e2e_fail "typing into the record box changed the page"

# --- Saved as native file and opened again -------------------------------------------------------
FILE="$E2E_TMP/records.pdt"
gt send-command --hwnd "$E2E_APP_HWND" --id "$ID_FILE_SAVE_AS_TEMPLATE" >/dev/null
e2e_file_dialog "$(e2e_winpath "$E2E_TMP")\\records.pdt" >/dev/null || e2e_fail "no file dialog for Save as Template"
e2e_eventually 30 test -s "$FILE" || e2e_fail "Save as Template wrote no file"
e2e_idle
e2e_close_app_discarding

e2e_start_app "$(e2e_winpath "$FILE")"
e2e_wait_main_window
e2e_eventually 30 e2e_has_view || e2e_fail "no document window for the saved file"
VIEW=$(e2e_find_view)
e2e_idle
e2e_eventually 10 find_box || e2e_fail "the record-number bar has no record box after the restart"
find_box
e2e_eventually 10 shows_record 1 "$one" 0 || e2e_fail "the reopened file does not show record 1 as it was saved"
bar_click "$PREV"
e2e_eventually 10 shows_record 0 "$three" 1 || e2e_fail "the reopened file lost record 0"
e2e_close_app_discarding

e2e_finish
