#!/usr/bin/env bash
# Several objects at once in the running program: rectangles drawn with the rectangle tool are
# selected by a band and a Ctrl+click in select mode, lined up and spaced with the group bar's
# commands and put on the grid; Tab makes one of them active, Ctrl+Alt+arrow moves it and Delete
# deletes one after the other; a moved rectangle goes back and forth with Ctrl+Z and Ctrl+Y.
# An empty document shows its page at 1:1 at the screen's 96 dots per inch from the client
# corner, so page pixels are client pixels; the grid step is set to 30 pixels (31250 document
# units of 1e-5 inch). Everything is checked on the view window's pixels.
# e2e-needs: pressapp pressapp_eng
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_ids ID_DRAWINGTOOLS_RECTANGLE ID_GROUPBAR_SELECT ID_GROUPBAR_ALIGN_TOP ID_GROUPBAR_ALIGN_LEFT \
  ID_GROUPBAR_SPACE_HORZ ID_EDIT_ALIGN_TO_GRID

e2e_make_program_folder
e2e_reset_registry
# The general options record with a grid of 31250 units on both axes, snapping off.
words() { local w out=""; for w in "$@"; do out+=$(printf '%02x%02x%02x%02x' $((w & 255)) $(((w >> 8) & 255)) $(((w >> 16) & 255)) $(((w >> 24) & 255))); done; echo "$out"; }
gt reg-set "$E2E_PROGRAM_KEY\\Settings" Options binary "$(words 1 1 1 0 0 0 7 8 0 31250 31250 0 0 1)" >/dev/null ||
  e2e_fail "cannot store the options"

# inks SHOT GEOMETRY: how many pixels of the area (WxH+X+Y) are not white.
inks() { convert "$E2E_TMP/$1.bmp" -crop "$2" +repage txt: | grep -v '^#' | grep -vc "#FFFFFF"; }
mouse() { gt "mouse-$1" --hwnd "$VIEW" --x "$2" --y "$3" "${@:4}" >/dev/null || e2e_fail "mouse-$1 at $2,$3"; }
command() { gt send-command --hwnd "$E2E_APP_HWND" --id "$1" --wait >/dev/null || e2e_fail "command $1"; e2e_idle; }
keys() { gt send-keys --hwnd "$VIEW" --keys "$1" >/dev/null || e2e_fail "keys $1"; e2e_idle; }
drag() { mouse press "$1" "$2"; mouse move "$3" "$4" --held; mouse release "$3" "$4"; e2e_idle; }
# shown NAME GEOMETRY...: polls until a fresh shot NAME has ink in each area; fails the test after
# 10 seconds.
shown() {
  local name=$1 g
  shift
  ready() { e2e_shot "$VIEW" "$name" || return 1; for g in "$@"; do [ "$(inks "$name" "$g")" -gt 0 ] || return 1; done; }
  e2e_eventually 10 ready || e2e_fail "$name: nothing drawn in one of $*"
}

e2e_start_app
e2e_wait_main_window
e2e_new_document
VIEW=$(e2e_find_view)
e2e_idle

# --- Three rectangles: A (40,40)-(80,70), B (130,90)-(150,150), C (250,50)-(330,80) ------------
command $ID_DRAWINGTOOLS_RECTANGLE
drag 40 40 80 70
drag 130 90 150 150
drag 250 50 330 80
shown drawn 20x1+50+40 1x20+140+110 20x1+280+50
e2e_assert_eq "$(inks drawn 300x6+35+0)" 0 "nothing above the rectangles"

# --- Select mode: a band over A and B, Ctrl+click on C, then the tops lined up ----------------
command $ID_GROUPBAR_SELECT
mouse press 20 20
mouse move 100 100 --held
mouse move 160 160 --held
mouse release 160 160
e2e_idle
mouse press 290 65 --ctrl
mouse release 290 65
e2e_idle
command $ID_GROUPBAR_ALIGN_TOP
# B's top edge comes up from 90 to A's and C's 40; B is still 60 high.
shown aligned 1x10+140+40 1x10+140+95
e2e_assert_eq "$(inks aligned 10x1+138+90)" 0 "B's old top edge is gone"
e2e_assert_eq "$(inks aligned 10x20+138+115)" 0 "B's old lower part is gone"
e2e_assert_ok "B's top edge is at A's" test "$(inks aligned 6x1+137+40)" -gt 0
e2e_assert_ok "C's top edge comes up from 50 to 40" test "$(inks aligned 20x1+280+40)" -gt 0

# --- Equal spacing: the frame is 40..330, the widths 40, 20 and 80: B's left edge goes from 130
# to 80 + (290 - 140) / 2 = 155 ------------------------------------------------------------------
command $ID_GROUPBAR_SPACE_HORZ
shown spaced 3x20+154+60
e2e_assert_eq "$(inks spaced 1x20+130+60)" 0 "B's old left edge is gone"
e2e_assert_ok "B's right edge is at 175" test "$(inks spaced 3x20+174+60)" -gt 0
e2e_assert_ok "A stays" test "$(inks spaced 1x15+40+48)" -gt 0
e2e_assert_ok "C stays" test "$(inks spaced 3x15+328+48)" -gt 0

# --- Align to grid (30 pixels): left edges down to their column, bottom edges to the next row:
# A (40,40)-(80,70) goes to (30,60)-(70,90) --------------------------------------------------------
command $ID_EDIT_ALIGN_TO_GRID
shown gridded 1x15+30+68 15x3+45+88
e2e_assert_eq "$(inks gridded 1x15+40+68)" 0 "A's old left edge is gone"
e2e_assert_eq "$(inks gridded 15x1+45+40)" 0 "A's old top edge is gone"
e2e_assert_eq "$(inks gridded 15x1+45+70)" 0 "A's old bottom edge is gone"

# --- Keys: Tab makes A and then B the active object, Ctrl+Alt+Right moves B a pixel a press,
# Delete takes the active rectangle and gives the next one the focus, until none is left ------
keys "{TAB}{TAB}"
keys "^%{RIGHT}^%{RIGHT}^%{RIGHT}^%{RIGHT}^%{RIGHT}"
# B (150,60)-(170,120) goes 5 pixels to the right.
shown keyed 3x20+174+80
e2e_assert_eq "$(inks keyed 3x20+149+80)" 0 "B's old left edge is gone"
e2e_assert_ok "A has not moved" test "$(inks keyed 1x15+30+68)" -gt 0
keys "{DEL}"
gone() { e2e_shot "$VIEW" deleted && [ "$(inks deleted 30x70+150+55)" -eq 0 ]; }
e2e_eventually 10 gone || e2e_fail "Delete left B on the page"
e2e_assert_ok "A stays" test "$(inks deleted 1x15+30+68)" -gt 0
e2e_assert_ok "C stays" test "$(inks deleted 20x3+260+59)" -gt 0
keys "{DEL}"
keys "{DEL}"
empty() { e2e_shot "$VIEW" empty && [ "$(inks empty 330x80+25+50)" -eq 0 ]; }
e2e_eventually 10 empty || e2e_fail "Delete did not take C and then A"
e2e_close_app_discarding

# --- A new rectangle moved by the mouse; Ctrl+Z puts it back, Ctrl+Y moves it again -----------
e2e_start_app
e2e_wait_main_window
e2e_new_document
VIEW=$(e2e_find_view)
e2e_idle
command $ID_DRAWINGTOOLS_RECTANGLE
drag 40 40 100 80
shown created 20x1+60+40
# The active rectangle follows a drag by its inside: 100 pixels to the right.
mouse press 70 60
mouse move 120 60 --held
mouse move 170 60 --held
mouse release 170 60
e2e_idle
shown moved 20x1+160+40
e2e_assert_eq "$(inks moved 20x1+60+40)" 0 "the old place is clear after the move"
keys "^z"
shown undone 20x1+60+40
e2e_assert_eq "$(inks undone 20x1+160+40)" 0 "Ctrl+Z takes the move back"
keys "^y"
shown redone 20x1+160+40
e2e_assert_eq "$(inks redone 20x1+60+40)" 0 "Ctrl+Y moves it again"
e2e_close_app_discarding

e2e_finish
