#!/usr/bin/env bash
# Clipboard and dropped files in the running program, driven by mouse and keys: a rectangle copied
# with Ctrl+C and pasted with Ctrl+V lands at the window's corner; a band-selected pair copied in one
# document is pasted into a second document keeping its layout; text put on the clipboard by another
# program is pasted into a new text box; files dropped on a document window from outside make a
# picture of the image, report the file of no known kind, and leave the document file to the main
# frame, which refuses a damaged one and opens a real one as a document of its own. The clipboard
# is read from outside, the page from the window's pixels.
# e2e-needs: pressapp pressapp_eng
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_ids ID_FILE_NEW ID_DRAWINGTOOLS_RECTANGLE ID_GROUPBAR_SELECT ID_STYLEBAR_TEXTMODE IDP_UNSUPPORTED_FILE
AFX_IDW_PANE_FIRST=59648
IDOK=1
IDNO=7
OBJECT_FORMAT="Steorra Applications Transparent Objects"
SELECTION_FORMAT="Steorra Applications Transparent Objects Fmt 2"

e2e_make_program_folder
e2e_reset_registry
convert -size 40x30 xc:blue -depth 8 -type TrueColor -units PixelsPerInch -density 96 "$E2E_TMP/blue.bmp" ||
  e2e_fail "cannot make the image"
printf 'not a picture\n' >"$E2E_TMP/notes.txt"
printf 'no document yet\n' >"$E2E_TMP/letter.pdt"

# The page views, one hwnd a line: the pane children that are not the MDI client.
views() {
  gt list-children --hwnd "$E2E_APP_HWND" | awk -F= -v id=$AFX_IDW_PANE_FIRST '
    $1 == "hwnd" {h=$2} $1 == "class" {c=$2} $1 == "id" && $2 == id && c != "MDIClient" {print h}'
}
view_count() { views | wc -l; }
# new_document: makes an empty document and sets VIEW to its page view.
new_document() {
  local before; before=$(views)
  gt send-command --hwnd "$E2E_APP_HWND" --id $ID_FILE_NEW >/dev/null
  local box; box=$(gt wait-msgbox --image pressapp.exe --timeout 30000) || e2e_fail "no new-document dialog"
  gt press --hwnd "$(e2e_field hwnd <<<"$box")" --button $IDOK >/dev/null
  local n=$(( $(wc -w <<<"$before") + 1 ))
  e2e_eventually 30 test "$(view_count)" -ge $n || e2e_fail "no document window after New"
  VIEW=$(views | grep -vxF -f <(printf '%s\n' $before) | head -n1)
  [ -n "$VIEW" ] || e2e_fail "the new page view is not found"
  e2e_idle
}
# inked SHOT GEOMETRY: the bounds WxH+X+Y of the pixels that are not white in the area (WxH+X+Y).
inked() {
  convert "$E2E_TMP/$1.bmp" -crop "$2" +repage -fuzz 1% -format "%@" info: 2>/dev/null | grep -v "^0x0"
}
# count SHOT GEOMETRY COLOUR: how many pixels of the colour (as txt: writes it) the area holds.
count() { convert "$E2E_TMP/$1.bmp" -crop "$2" +repage txt: | grep -c "$3"; }
dark() { convert "$E2E_TMP/$1.bmp" -crop "$2" +repage -threshold 50% txt: | grep -c "#000000"; }
mouse() { gt "mouse-$1" --hwnd "$VIEW" --x "$2" --y "$3" "${@:4}" >/dev/null || e2e_fail "mouse-$1 at $2,$3"; }
keys() { gt send-keys --hwnd "$VIEW" --keys "$1" >/dev/null || e2e_fail "keys $1"; }
tool() { gt send-command --hwnd "$E2E_APP_HWND" --id "$1" --wait >/dev/null; }
# clip_int FORMAT OFFSET: the little-endian int32 at the offset of the clipboard's block.
clip_int() {
  local hex; hex=$(gt clipboard-get --format "$1" | e2e_field hex) || return 1
  local b=${hex:$(( $2 * 2 )):8}
  echo $(( 16#${b:6:2}${b:4:2}${b:2:2}${b:0:2} ))
}
quit_app() {
  gt close --hwnd "$E2E_APP_HWND" >/dev/null || e2e_fail "cannot close the main window"
  while e2e_answer_box $IDNO 10000 >/dev/null; do :; done
  gt wait-exit --pid "$E2E_APP_PID" --timeout 30000 --fail-on-msgbox >/dev/null ||
    e2e_fail "pressapp.exe did not end"
  e2e_wait_app_exit 30 || e2e_fail "the Wine process of pressapp.exe did not end"
}

e2e_start_app
e2e_wait_main_window

# --- One object: copy and paste inside a document ---------------------------------------------
new_document
FIRST=$VIEW
tool $ID_DRAWINGTOOLS_RECTANGLE
mouse press 150 120
mouse move 190 150 --held
mouse move 230 180 --held
mouse release 230 180
e2e_idle
e2e_shot "$FIRST" drawn
e2e_assert_eq "$(inked drawn 140x110+0+0)" "" "nothing near the window's corner before the paste"
keys '^c'
e2e_eventually 10 gt clipboard-get --format "$OBJECT_FORMAT" >/dev/null || e2e_fail "nothing copied"
e2e_assert_eq "$(clip_int "$OBJECT_FORMAT" 4)" "1" "the clipboard holds a rectangle's block"
keys '^v'
e2e_idle
pasted() { e2e_shot "$FIRST" pasted && test -n "$(inked pasted 140x110+0+0)"; }
e2e_eventually 10 pasted || e2e_fail "no rectangle at the window's corner after the paste"
e2e_assert_match "$(inked pasted 140x110+0+0)" "^(7[89]|8[0-9])x(5[89]|6[0-9])\+[0-3]\+[0-3]$" \
  "the copy is as large as the rectangle and lies at the corner"
e2e_assert_match "$(inked pasted 120x90+140+110)" "^(7[89]|8[0-9])x(5[89]|6[0-9])\+" "the rectangle stays"

# --- A selection: copy in one document, paste in another ----------------------------------------
tool $ID_GROUPBAR_SELECT
mouse press 300 250
mouse move 150 150 --held
mouse move 2 2 --held
mouse release 2 2
e2e_idle
keys '^c'
e2e_eventually 10 gt clipboard-get --format "$SELECTION_FORMAT" >/dev/null || e2e_fail "no selection copied"
e2e_assert_eq "$(clip_int "$SELECTION_FORMAT" 0)" "2" "the selection block holds both rectangles"
e2e_assert_ok "only the selection format is on the clipboard" \
  bash -c "! gt clipboard-get --format '$OBJECT_FORMAT' >/dev/null 2>&1"
new_document
SECOND=$VIEW
e2e_shot "$SECOND" empty
e2e_assert_eq "$(inked empty 300x250+0+0)" "" "the second document starts empty"
keys '^v'
e2e_idle
group() { e2e_shot "$SECOND" group && test -n "$(inked group 300x250+0+0)"; }
e2e_eventually 10 group || e2e_fail "nothing pasted into the second document"
# The pair spans (0, 0) to (230, 180) in the first window; in the second its corner is the
# window's corner, its size the same (selection marks may add a few pixels).
e2e_assert_match "$(inked group 300x250+0+0)" "^2(2[89]|3[0-9])x1(7[89]|8[0-9])\+[0-3]\+[0-3]$" \
  "the pair keeps its layout from the second window's corner"
e2e_assert_eq "$(inked group 50x40+90+70)" "" "the gap between the two stays empty"

# --- Text from another program, pasted into a new text box -------------------------------------
gt clipboard-set --format CF_TEXT --text "Pasted words" >/dev/null || e2e_fail "cannot put text on the clipboard"
tool $ID_STYLEBAR_TEXTMODE
mouse press 40 220
mouse release 40 220
e2e_idle
e2e_shot "$SECOND" textbox
before=$(dark textbox 220x30+35+212)
keys '^v'
e2e_idle
typed() { e2e_shot "$SECOND" text && test "$(dark text 220x30+35+212)" -gt $(( before + 40 )); }
e2e_eventually 10 typed || e2e_fail "the pasted text is not shown (dark pixels $before before)"

# --- Files dropped from outside --------------------------------------------------------------------
# On the window in front: the screenshots show the screen.
gt drop-files --hwnd "$SECOND" --x 300 --y 40 "$(e2e_winpath "$E2E_TMP/notes.txt")" \
  "$(e2e_winpath "$E2E_TMP/blue.bmp")" "$(e2e_winpath "$E2E_TMP/letter.pdt")" >/dev/null ||
  e2e_fail "cannot drop the files"
box=$(gt wait-msgbox --image pressapp.exe --timeout 30000) || e2e_fail "the file of no known kind is not reported"
expected=$(sed -n 's/.*IDP_UNSUPPORTED_FILE *"\(.*\)"/\1/p' "$PRESSLINE_ROOT/pressapp/res/strings.rc2")
e2e_assert_eq "$(e2e_field text <<<"$box")" "$(printf "${expected//%s/notes.txt}")" \
  "the report names the file without its folder"
gt press --hwnd "$(e2e_field hwnd <<<"$box")" --button $IDOK >/dev/null
# The document file goes on to the main frame; this one is no native file, so it is refused with a
# message and no document is made of it.
box=$(gt wait-msgbox --image pressapp.exe --timeout 30000) || e2e_fail "the document file is not opened or refused"
e2e_log "the main frame's answer to the document file: $(e2e_field text <<<"$box")"
e2e_assert_ok "the refusal names the document file" grep -qi "letter.pdt" <<<"$(e2e_field text <<<"$box")"
gt press --hwnd "$(e2e_field hwnd <<<"$box")" --button $IDOK >/dev/null
e2e_idle
e2e_assert_fails "no other message box" gt wait-msgbox --image pressapp.exe --timeout 2000
pictured() { e2e_shot "$SECOND" dropped && test "$(count dropped 60x50+290+30 '#0000FF')" -gt 0; }
e2e_eventually 10 pictured || e2e_fail "no picture where the image was dropped"
e2e_assert_match "$(convert "$E2E_TMP/dropped.bmp" -crop 80x70+280+20 +repage -fill white +opaque '#0000FF' \
  -format '%@' info:)" "^40x30\+(19|20|21)\+(19|20|21)$" "the picture has the image's size, its corner at the drop point"
e2e_assert_eq "$(view_count)" "2" "neither the image nor the document file became a document"

# A real native file dropped on the page opens as a document of its own.
gt drop-files --hwnd "$SECOND" --x 300 --y 120 "$(e2e_winpath "$PRESSLINE_ROOT/tests/data/pressapp/every-kind.pdt")" \
  >/dev/null || e2e_fail "cannot drop the native file"
e2e_eventually 30 test "$(view_count)" -eq 3 || e2e_fail "the dropped native file did not open as a document"
e2e_assert_fails "no message box for the native file" gt wait-msgbox --image pressapp.exe --timeout 2000

quit_app
e2e_finish
