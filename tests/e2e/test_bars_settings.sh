#!/usr/bin/env bash
# The text-style and drawing-tools bars keep their settings between runs: the first start shows
# 12 points and the 32x32 eraser; a point size and eraser size chosen before the program closes
# are stored in "TEXTSTYLEBARSETTINGS" and "DRAWINGTOOLSBARSETTINGS" with the shown face in
# "LastFontName"; at the next start the eraser size comes back, while the size list shows the
# frame's default 12 points again.
# e2e-needs: pressapp pressapp_eng
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

KEY=$E2E_PROGRAM_KEY
CB_SETCURSEL=0x014E
WM_COMMAND=0x0111
CBN_SELCHANGE=1
e2e_ids ID_COMBO_ERASE_SIZE ID_COMBO_FONT_SIZE ID_COMBO_FONT_NAME
e2e_make_program_folder
e2e_reset_registry

# id of a descendant window of the main window -> its hwnd
child() { gt list-children --hwnd "$E2E_APP_HWND" | awk -F= -v id="$1" '
  $1 == "hwnd" {cur=$2} $1 == "id" {if ($2 == id) {print cur; exit}}'; }
text_of() { e2e_field text <<<"$(gt get-text --hwnd "$1")"; }
words() { local w out=""; for w in "$@"; do out+=$(printf '%02x%02x%02x%02x' $((w & 255)) $(((w >> 8) & 255)) $(((w >> 16) & 255)) $(((w >> 24) & 255))); done; echo "$out"; }
# choose COMBO_ID INDEX: selects an entry and tells the combo's parent, as a user's choice does.
choose() {
  local combo parent
  combo=$(child "$1")
  gt post-message --hwnd "$combo" --msg $CB_SETCURSEL --wparam "$2" >/dev/null
  parent=$(gt list-children --hwnd "$E2E_APP_HWND" | awk -F= -v h="$combo" '
    $1 == "hwnd" {cur=$2} $1 == "parent" {if (cur == h) {print $2; exit}}')
  [ -n "$parent" ] || parent=$E2E_APP_HWND
  gt post-message --hwnd "$parent" --msg $WM_COMMAND --wparam $((($CBN_SELCHANGE << 16) | $1)) --lparam "$((combo))" >/dev/null
  gt wait-idle --hwnd "$E2E_APP_HWND" >/dev/null
}

e2e_start_app
e2e_wait_main_window
e2e_assert_eq "$(text_of "$(child $ID_COMBO_ERASE_SIZE)")" "32x32" "the eraser list starts on 32x32"
e2e_assert_eq "$(text_of "$(child $ID_COMBO_FONT_SIZE)")" "12" "the size list starts on 12 points"
face=$(text_of "$(child $ID_COMBO_FONT_NAME)")
e2e_assert_match "$face" "." "the face list shows a face"
choose $ID_COMBO_ERASE_SIZE 4
choose $ID_COMBO_FONT_SIZE 8
e2e_assert_eq "$(text_of "$(child $ID_COMBO_ERASE_SIZE)")" "8x8" "8x8 chosen"
e2e_assert_eq "$(text_of "$(child $ID_COMBO_FONT_SIZE)")" "20" "20 points chosen"
e2e_close_app

got=$(e2e_reg_value "$KEY\\Settings" DRAWINGTOOLSBARSETTINGS | tr -d ' ' | tr 'A-F' 'a-f')
e2e_assert_eq "$got" "$(words 0 0 4)" "DRAWINGTOOLSBARSETTINGS holds black, width 0 and 8x8"
got=$(e2e_reg_value "$KEY\\Settings" TEXTSTYLEBARSETTINGS | tr -d ' ' | tr 'A-F' 'a-f')
e2e_assert_eq "$got" "$(words 0 8 0 0 0 0)" "TEXTSTYLEBARSETTINGS holds 20 points, alignment and orientation 0, ANSI"
e2e_assert_eq "$(e2e_reg_value "$KEY\\Settings" LastFontName)" "$face" "LastFontName holds the shown face"

e2e_start_app
e2e_wait_main_window
e2e_assert_eq "$(text_of "$(child $ID_COMBO_ERASE_SIZE)")" "8x8" "the eraser size survives the restart"
e2e_assert_eq "$(text_of "$(child $ID_COMBO_FONT_SIZE)")" "12" "the frame's default style shows 12 points again"
e2e_close_app
e2e_finish
