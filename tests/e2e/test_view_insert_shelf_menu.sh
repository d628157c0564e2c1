#!/usr/bin/env bash
# The view's own commands in the running program: a picture inserted from a file lands at the
# window's corner and the next insert dialog opens in its folder, also in the next run; the
# context menu opened by the right button deletes the active picture and adds the next one to the
# collection shelf, and its Delete does nothing while no object is active or selected; in zoom-in
# mode the right button zooms out and shows no menu. An empty document shows its page at 1:1 from the client
# corner. Checked from outside: the view's pixels, the registry and the shelf file written at
# exit.
# e2e-needs: pressapp pressapp_eng
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_ids ID_EDIT_INSERT_IMAGE ID_ZOOM_IN ID_GROUPBAR_SELECT
IDOK=1
WM_RBUTTONDOWN=516
WM_RBUTTONUP=517
WM_CHAR=258
WM_KEYDOWN=256
VK_ESCAPE=27

e2e_make_program_folder
e2e_reset_registry
PICS="$E2E_TMP/My Pictures"
mkdir -p "$PICS"
convert -size 40x30 xc:'#FF0000' -type TrueColor BMP3:"$PICS/red.bmp" || e2e_fail "no red picture"
convert -size 30x20 xc:'#0000FF' -type TrueColor BMP3:"$PICS/blue.bmp" || e2e_fail "no blue picture"
PICS_WIN=$(e2e_winpath "$PICS")

# colour SHOT X Y: the colour of a pixel of the shot, as #RRGGBB.
colour() { convert "$E2E_TMP/$1.bmp" -format "%[hex:p{$2,$3}]" info: | sed 's/^/#/; s/^\(#......\).*/\1/'; }
# count SHOT COLOUR: how many pixels of the shot have the colour.
count() {
  convert "$E2E_TMP/$1.bmp" -fill black +opaque "$2" -fill white -opaque "$2" -colorspace Gray \
    -format "%[fx:int(mean*w*h+0.5)]" info:
}
# shows X Y COLOUR: a fresh shot has the colour at the point.
shows() { e2e_shot "$VIEW" now && [ "$(colour now "$1" "$2")" == "$3" ]; }
# Insert Image with NAME typed into the file dialog's name field. (A message box in the dialog's
# place has no file-name field, which fails the step.)
insert_image() {
  local hwnd
  gt send-command --hwnd "$E2E_APP_HWND" --id "$ID_EDIT_INSERT_IMAGE" >/dev/null
  hwnd=$(e2e_file_dialog "$1") || e2e_fail "no file dialog for Insert Image"
  gt wait-gone --hwnd "$hwnd" --timeout 30000 --fail-on-msgbox >/dev/null || e2e_fail "the file dialog stayed open for $1"
  e2e_idle
}
# The right button pressed and let go at a client point: the press is sent, the release posted,
# since the menu it opens runs until it is answered.
right_click() {
  gt mouse-press --hwnd "$VIEW" --x "$1" --y "$2" --right >/dev/null || e2e_fail "right press at $1,$2"
  gt post-message --hwnd "$VIEW" --msg $WM_RBUTTONUP --lparam $(($2 * 65536 + $1)) >/dev/null ||
    e2e_fail "right release at $1,$2"
}
# The context menu's window, once it shows.
context_menu() {
  local found
  found=$(gt wait-window --class '#32768' --image pressapp.exe --visible --timeout 20000) || return 1
  e2e_field hwnd <<<"$found"
}
# Answers the open menu with a key: a mnemonic character, or Escape.
menu_key() {
  if [ "$2" == Escape ]; then
    gt post-message --hwnd "$1" --msg $WM_KEYDOWN --wparam $VK_ESCAPE >/dev/null
  else
    gt post-message --hwnd "$1" --msg $WM_CHAR --wparam "$(printf '%d' "'$2")" >/dev/null
  fi
  gt wait-gone --hwnd "$1" --timeout 20000 >/dev/null || e2e_fail "the context menu stayed open after $2"
  e2e_idle
}
start() {
  e2e_start_app
  e2e_wait_main_window
  e2e_new_document
  VIEW=$(e2e_find_view)
  e2e_idle
}

# --- Insert Image: the red picture by its whole path, at the corner; the folder is kept --------
start
e2e_eventually 10 shows 20 15 '#FFFFFF' || e2e_fail "the new page is not white"
insert_image "$PICS_WIN\\red.bmp"
e2e_eventually 10 shows 20 15 '#FF0000' || e2e_fail "the red picture is not at the window's corner"
e2e_assert_eq "$(colour now 45 15)" '#FFFFFF' "the picture is 40 pixels wide"
e2e_assert_eq "$(e2e_reg_value "$E2E_PROGRAM_KEY\\Settings" GraphicInitialDir)" "$PICS_WIN\\" \
  "the picture's folder is kept, with its backslash"

# --- The context menu: Delete (mnemonic d) takes the active red picture --------------------------
right_click 20 15
MENU=$(context_menu) || e2e_fail "no context menu for the right button"
menu_key "$MENU" d
e2e_eventually 10 shows 20 15 '#FFFFFF' || e2e_fail "Delete in the context menu left the red picture"

# The next dialog opens in the pictures' folder: the bare name is found there.
insert_image "blue.bmp"
e2e_eventually 10 shows 15 10 '#0000FF' || e2e_fail "the blue picture by its bare name did not come"
e2e_assert_eq "$(colour now 35 10)" '#FFFFFF' "the blue picture is 30 pixels wide"

# Add to Collection (mnemonic l) of the active blue picture.
right_click 15 10
MENU=$(context_menu) || e2e_fail "no context menu the second time"
menu_key "$MENU" l
e2e_assert_eq "$(colour now 15 10)" '#0000FF' "the picture stays on the page"

# With nothing active or selected Delete is greyed: choosing it leaves the page alone (the greying
# itself is read in the unit test of the view, the menu's items cannot be read from another
# process under Wine). A click beside the picture in select mode deactivates it first.
deactivate() {
  gt send-command --hwnd "$E2E_APP_HWND" --id "$ID_GROUPBAR_SELECT" --wait >/dev/null
  e2e_idle
  gt mouse-press --hwnd "$VIEW" --x 200 --y 200 >/dev/null
  gt mouse-release --hwnd "$VIEW" --x 200 --y 200 >/dev/null
  e2e_idle
}
deactivate
right_click 200 200
MENU=$(context_menu) || e2e_fail "no context menu on the empty page"
gt post-message --hwnd "$MENU" --msg $WM_CHAR --wparam "$(printf '%d' "'d")" >/dev/null
e2e_idle
gt find-window --hwnd "$MENU" >/dev/null 2>&1 && menu_key "$MENU" Escape
e2e_shot "$VIEW" after
e2e_assert_eq "$(colour after 15 10)" '#0000FF' "a greyed Delete leaves the picture"
e2e_close_app_discarding

# The shelf file written at exit holds the blue picture.
SHELF="$E2E_PROGDIR/qpshelf.dat"
[ -f "$SHELF" ] || e2e_fail "no shelf file after exit"
entries=$(python3 - "$SHELF" <<'EOF'
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:5] == b"QPCOL", "tag"
pos, kinds = 12, []
while True:
    (n,) = struct.unpack_from("<i", data, pos)
    if n == 0:
        break
    kinds.append(struct.unpack_from("<i", data, pos + 4 + 4)[0])
    pos += 4 + n
    (l,) = struct.unpack_from("<i", data, pos)
    pos += 4 + l
print(" ".join(map(str, kinds)))
EOF
) || e2e_fail "the shelf file cannot be read"
e2e_assert_eq "$entries" "8" "one picture block (kind 8) on the shelf"

# --- The next run: the insert dialog still opens in the pictures' folder --------------------
start
insert_image "blue.bmp"
e2e_eventually 10 shows 10 10 '#0000FF' || e2e_fail "the bare name was not found in the next run"

# --- Zoom-in mode: the right button zooms out (the 30 x 20 picture shows 15 x 10) and opens no
# menu -------------------------------------------------------------------------------------------
deactivate
gt send-command --hwnd "$E2E_APP_HWND" --id "$ID_ZOOM_IN" --wait >/dev/null
e2e_idle
e2e_shot "$VIEW" zoomed && e2e_assert_eq "$(count zoomed '#0000FF')" 600 "the blue picture shows 30 x 20 at 1:1"
right_click 5 5
e2e_idle
halved() { e2e_shot "$VIEW" now && [ "$(count now '#0000FF')" == 150 ]; }
e2e_eventually 10 halved || e2e_fail "the right button did not zoom out to 1:2 in zoom-in mode"
e2e_assert_fails "no context menu in zoom-in mode" \
  gt wait-window --class '#32768' --image pressapp.exe --visible --timeout 1500
e2e_close_app_discarding

e2e_finish
