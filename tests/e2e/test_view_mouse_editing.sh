#!/usr/bin/env bash
# Page editing by mouse in the running program: in an empty document the rectangle tool draws a
# rubber band while dragging and leaves a rectangle on the page; in a document made from an
# image the eraser whitens the square under it and the base point moves the image so that the
# pressed image point lies at the page's corner. Everything is checked on the window's pixels.
# e2e-needs: pressapp pressapp_eng
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_ids ID_DRAWINGTOOLS_RECTANGLE ID_DRAWINGTOOLS_ERASER ID_TOOLBAR_BASE_POINT

e2e_make_program_folder
e2e_reset_registry
convert -size 400x300 xc:red -depth 8 -type TrueColor -units PixelsPerInch -density 96 "$E2E_TMP/red.bmp" ||
  e2e_fail "cannot make the image"

# The page view of the active document: the pane child that is not the MDI client.
# pixel SHOT X Y: the colour as RRGGBB.
pixel() { convert "$E2E_TMP/$1.bmp" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }
# reds SHOT GEOMETRY: how many pure red pixels the area (WxH+X+Y) holds.
reds() { convert "$E2E_TMP/$1.bmp" -crop "$2" +repage txt: | grep -c "#FF0000"; }
# Leaves the program without saving.
mouse() { gt "mouse-$1" --hwnd "$VIEW" --x "$2" --y "$3" "${@:4}" >/dev/null || e2e_fail "mouse-$1 at $2,$3"; }

# --- An empty document and the rectangle tool -------------------------------------------------
e2e_start_app
e2e_wait_main_window
e2e_new_document
VIEW=$(e2e_find_view)
e2e_idle
gt send-command --hwnd "$E2E_APP_HWND" --id $ID_DRAWINGTOOLS_RECTANGLE --wait >/dev/null

e2e_shot "$VIEW" before
e2e_assert_eq "$(pixel before 60 40)" "FFFFFF" "the empty page is white where the rectangle goes"
mouse press 40 40
mouse move 80 70 --held
mouse move 120 100 --held
e2e_shot "$VIEW" band
e2e_assert_eq "$(pixel band 60 40)" "000000" "the rubber band inverts the page while dragging"
e2e_assert_eq "$(pixel band 80 70)" "FFFFFF" "the band is only an outline"
mouse release 120 100
e2e_idle
drawn() { e2e_shot "$VIEW" after && test "$(pixel after 60 40)" != FFFFFF; }
e2e_eventually 10 drawn || e2e_fail "no rectangle on the page after the release"
e2e_assert_ok "the rectangle's top edge is drawn" test "$(pixel after 60 40)" != "FFFFFF"
e2e_assert_ok "its left edge is drawn" test "$(pixel after 40 60)" != "FFFFFF"
e2e_assert_eq "$(pixel after 80 70)" "FFFFFF" "the rectangle is hollow"
e2e_assert_eq "$(pixel after 60 110)" "FFFFFF" "nothing below it"
e2e_close_app_discarding

# --- A document from an image: eraser and base point ------------------------------------------
e2e_start_app "$(e2e_winpath "$E2E_TMP/red.bmp")"
e2e_wait_main_window
e2e_eventually 30 e2e_has_view || e2e_fail "no document window for the image"
VIEW=$(e2e_find_view)
e2e_idle
e2e_shot "$VIEW" image
e2e_assert_eq "$(pixel image 150 100)" "FF0000" "the image is shown"
rows=$(reds image 1x300+5+0)
cols=$(reds image 400x1+0+5)
e2e_assert_ok "the image is at least 100 pixels high on the screen ($rows)" test "$rows" -ge 100
e2e_assert_ok "the image is at least 100 pixels wide on the screen ($cols)" test "$cols" -ge 100

gt send-command --hwnd "$E2E_APP_HWND" --id $ID_DRAWINGTOOLS_ERASER --wait >/dev/null
mouse move 60 60
mouse press 60 60
mouse release 60 60
mouse move 90 90
e2e_shot "$VIEW" erased
e2e_assert_eq "$(pixel erased 60 60)" "FFFFFF" "the eraser whitens the square it was pressed on"
e2e_assert_eq "$(pixel erased 20 20)" "FF0000" "and nothing far from it"

gt send-command --hwnd "$E2E_APP_HWND" --id $ID_TOOLBAR_BASE_POINT --wait >/dev/null
mouse move 30 20
mouse press 30 20
mouse release 30 20
mouse move 5000 5000
e2e_idle
moved() { e2e_shot "$VIEW" moved && test "$(reds moved 400x1+0+5)" -lt "$cols"; }
e2e_eventually 10 moved || e2e_fail "the image did not move"
# The pressed point went to the page's corner: the image lost 30 columns and 20 rows on the left
# and at the top (one more or less where a zoomed pixel is cut).
e2e_assert_match "$(( cols - $(reds moved 400x1+0+5) ))" "^(29|30|31)$" "columns gone to the left"
e2e_assert_match "$(( rows - $(reds moved 1x300+5+0) ))" "^(19|20|21)$" "rows gone to the top"
e2e_close_app_discarding

e2e_finish
