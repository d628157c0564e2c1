#!/usr/bin/env bash
# The page-image commands in the running program: each one changes the page shown in the view,
# and Undo Image Change gives back the very pixels shown before. The dialog commands are
# answered in their dialog. Everything is checked on screenshots of the view.
# e2e-needs: pressapp pressapp_eng
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_ids ID_IMAGE_FLIP ID_IMAGE_REVERSE ID_IMAGE_INVERT ID_IMAGE_ROTATE_90 ID_IMAGE_ROTATE_180 \
  ID_IMAGE_ROTATE_270 ID_IMAGE_ROTATE_ANY_ANGLE ID_IMAGE_BRIGHTNESS ID_IMAGE_CONTRAST ID_IMAGE_UNDO

e2e_make_program_folder
e2e_reset_registry
# Red with a blue block in the top-left corner and a grey band at the bottom: every flip and
# turn moves the block, every colour change touches each colour.
convert -size 200x150 xc:red -fill blue -draw "rectangle 0,0 59,39" -fill "#808080" -draw "rectangle 0,130 199,149" \
  -depth 8 -type TrueColor -units PixelsPerInch -density 96 "$E2E_TMP/page.bmp" || e2e_fail "cannot make the image"

# differ A B: how many pixels of two screenshots differ.
differ() { compare -metric AE "$E2E_TMP/$1.bmp" "$E2E_TMP/$2.bmp" null: 2>&1 | cut -d' ' -f1; }
# answer TITLE VALUE: types the value into the open dialog's field and presses OK.
answer() {
  local dialog hwnd edit
  dialog=$(gt wait-window --class '#32770' --title "$1" --image pressapp.exe --visible --timeout 30000) ||
    e2e_fail "no $1 dialog"
  hwnd=$(e2e_field hwnd <<<"$dialog")
  edit=$(gt list-children --hwnd "$hwnd" | awk -F= '
    $1 == "hwnd" {h=$2} $1 == "class" {c=$2} $1 == "visible" && $2 == 1 && c == "Edit" {print h; exit}')
  [ -n "$edit" ] || e2e_fail "the $1 dialog has no value field"
  gt send-keys --hwnd "$edit" --direct --keys "{END}{BS}{BS}{BS}{BS}{BS}{BS}$2" >/dev/null
  gt press --hwnd "$hwnd" --button 1 >/dev/null
  gt wait-gone --hwnd "$hwnd" --timeout 20000 >/dev/null || e2e_fail "the $1 dialog stayed open"
}

e2e_start_app "$(e2e_winpath "$E2E_TMP/page.bmp")"
e2e_wait_main_window
e2e_eventually 30 e2e_has_view || e2e_fail "no document window for the image"
VIEW=$(e2e_find_view)
e2e_idle
e2e_shot "$VIEW" base

# NAME ID [DIALOG-TITLE VALUE]
check() {
  local name=$1 id=$2
  if [ $# -gt 2 ]; then
    gt send-command --hwnd "$E2E_APP_HWND" --id "$id" >/dev/null
    answer "$3" "$4"
  else
    gt send-command --hwnd "$E2E_APP_HWND" --id "$id" --wait >/dev/null || e2e_fail "$name: no answer"
  fi
  e2e_idle
  changed() { e2e_shot "$VIEW" "$name" && test "$(differ base "$name")" != 0; }
  e2e_eventually 10 changed || e2e_fail "$name: the page shown did not change"
  e2e_pass "$name changes the page shown ($(differ base "$name") pixels)"
  gt send-command --hwnd "$E2E_APP_HWND" --id "$ID_IMAGE_UNDO" --wait >/dev/null || e2e_fail "$name: undo"
  e2e_idle
  restored() { e2e_shot "$VIEW" "$name-undone" && test "$(differ base "$name-undone")" = 0; }
  e2e_eventually 10 restored || e2e_fail "$name: undo left $(differ base "$name-undone") pixels changed"
  e2e_pass "$name is undone pixel for pixel"
}

check flip "$ID_IMAGE_FLIP"
check mirror "$ID_IMAGE_REVERSE"
check invert "$ID_IMAGE_INVERT"
check rotate90 "$ID_IMAGE_ROTATE_90"
check rotate180 "$ID_IMAGE_ROTATE_180"
check rotate270 "$ID_IMAGE_ROTATE_270"
check brightness "$ID_IMAGE_BRIGHTNESS" Brightness 30
check contrast "$ID_IMAGE_CONTRAST" Contrast -40
check rotate-any "$ID_IMAGE_ROTATE_ANY_ANGLE" Rotate 10

e2e_close_app_discarding
e2e_finish
