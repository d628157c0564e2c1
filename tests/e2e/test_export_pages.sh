#!/usr/bin/env bash
# Export in the running program: a page of one colour with a rectangle drawn on it exported as
# PNG, JPEG, BMP and EMF, a document of three pages exported whole as one TIFF file, and its
# bare page images saved with Save Images As. The files are read from outside: the exported
# pages carry the rectangle, the saved page images do not.
# e2e-needs: pressapp pressapp_eng
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_ids ID_DRAWINGTOOLS_RECTANGLE ID_FILE_EXPORT_TO ID_FILE_SAVE_IMAGE_AS
IDOK=1

e2e_make_program_folder
e2e_reset_registry
OUT="$E2E_TMP/out"
mkdir -p "$OUT"
OUT_WIN=$(e2e_winpath "$OUT")

# The next dialog of the program (not a message box); its window handle.
next_dialog() {
  local found
  found=$(gt wait-window --class '#32770' --image pressapp.exe --visible --fail-on-msgbox --timeout 30000) ||
    e2e_fail "no $1"
  e2e_field hwnd <<<"$found"
}
# Presses OK in the dialog and waits until it is gone.
press_ok() {
  gt press --hwnd "$1" --button $IDOK >/dev/null
  gt wait-gone --hwnd "$1" --timeout 30000 >/dev/null || e2e_fail "the dialog $1 stayed open"
}
# The file dialog gets WINDOWS-PATH typed as the file name and OK; waits until it is gone.
choose_file() {
  local hwnd
  hwnd=$(e2e_file_dialog "$1") || e2e_fail "no file dialog for $1"
  gt wait-gone --hwnd "$hwnd" --timeout 30000 >/dev/null || e2e_fail "the file dialog $hwnd stayed open"
}
# Starts the program on an image file and draws a rectangle on its first page.
open_and_draw() {
  e2e_start_app "$(e2e_winpath "$1")"
  e2e_wait_main_window
  local waited=0
  until e2e_eventually 30 e2e_has_view; do waited=$((waited + 1)); [ $waited -lt 3 ] || e2e_fail "no document for $1"; done
  VIEW=$(e2e_find_view)
  e2e_idle
  gt send-command --hwnd "$E2E_APP_HWND" --id $ID_DRAWINGTOOLS_RECTANGLE --wait >/dev/null
  gt mouse-press --hwnd "$VIEW" --x 40 --y 40 >/dev/null
  gt mouse-move --hwnd "$VIEW" --x 120 --y 100 --held >/dev/null
  gt mouse-release --hwnd "$VIEW" --x 120 --y 100 >/dev/null
  e2e_idle
}
# Export command for a one-page document: straight to the file dialog.
export_to() {
  gt send-command --hwnd "$E2E_APP_HWND" --id $ID_FILE_EXPORT_TO >/dev/null
  choose_file "$OUT_WIN\\$1"
}
# Frames of an image file.
pages() { identify -format "%n\n" "$1" | head -1; }
# Colours of frame N of an image file.
colours() { identify -format "%k\n" "$1[$2]"; }
# The darkest grey of an image, 0 to 1.
darkest() { convert "$1" -colorspace Gray -format "%[fx:minima]" info:; }

# A page image of one colour, A4 at 100 dpi, and three such pages in one TIFF file.
convert -size 827x1169 xc:'#0080FF' -units PixelsPerInch -density 100 "$E2E_TMP/blue.png" || e2e_fail "no page"
convert -size 827x1169 -units PixelsPerInch -density 100 xc:'#0080FF' xc:'#FF8000' xc:'#00A000' \
  "$E2E_TMP/three.tif" || e2e_fail "no pages"

# --- One page, every single-page format ---------------------------------------------------------
open_and_draw "$E2E_TMP/blue.png"
export_to page.png
e2e_eventually 30 test -s "$OUT/page.png" || e2e_fail "no PNG file"
e2e_assert_eq "$(identify -format %m "$OUT/page.png")" "PNG" "a PNG file"
# The blue image covers the paper; the black rectangle lies on top.
e2e_assert_ok "the exported page shows the rectangle" \
  awk -v d="$(darkest "$OUT/page.png")" 'BEGIN { exit !(d == 0) }'
e2e_assert_eq "$(colours "$OUT/page.png" 0)" "2" "and nothing else but the image"
e2e_assert_eq "$(convert "$OUT/page.png" -format '%[pixel:p{1,1}]' info:)" "srgb(0,128,255)" \
  "the page image at the top left"
e2e_assert_eq "$(e2e_reg_value "$E2E_PROGRAM_KEY\\Settings" ExportDir)" "$OUT_WIN\\" "the folder is kept as ExportDir"

export_to page.jpg
jpeg=$(next_dialog "JPEG quality dialog")
press_ok "$jpeg"
e2e_eventually 30 test -s "$OUT/page.jpg" || e2e_fail "no JPEG file"
e2e_assert_eq "$(identify -format %m "$OUT/page.jpg")" "JPEG" "a JPEG file"
e2e_assert_ok "the JPEG page shows the black rectangle" \
  awk -v d="$(darkest "$OUT/page.jpg")" 'BEGIN { exit !(d < 0.2) }'

export_to page.bmp
e2e_eventually 30 test -s "$OUT/page.bmp" || e2e_fail "no BMP file"
e2e_assert_match "$(identify -format %m "$OUT/page.bmp")" "^BMP" "a BMP file"
e2e_assert_eq "$(compare -metric AE "$OUT/page.png" "$OUT/page.bmp" null: 2>&1)" "0" "the same pixels as the PNG"

export_to page.emf
e2e_eventually 30 test -s "$OUT/page.emf" || e2e_fail "no EMF file"
e2e_assert_eq "$(od -An -c -j 40 -N 4 "$OUT/page.emf" | tr -d ' ')" "EMF" "an enhanced metafile"
e2e_assert_eq "$(ls "$OUT" | grep -ci '\.tmp$')" "0" "no temporary file is left"
e2e_close_app_discarding

# --- Three pages: the whole document as TIFF, then the bare page images ---------------------------
open_and_draw "$E2E_TMP/three.tif"
gt send-command --hwnd "$E2E_APP_HWND" --id $ID_FILE_EXPORT_TO >/dev/null
# Which pages: the whole document is the first choice.
press_ok "$(next_dialog "document-or-page dialog")"
choose_file "$OUT_WIN\\all.tif"
press_ok "$(next_dialog "TIFF options dialog")"
e2e_eventually 30 test -s "$OUT/all.tif" || e2e_fail "no TIFF file"
e2e_assert_eq "$(pages "$OUT/all.tif")" "3" "every page in one file"
e2e_assert_eq "$(colours "$OUT/all.tif" 0)" "$(($(colours "$OUT/all.tif" 1) + 1))" \
  "the rectangle on the first page only"
e2e_assert_eq "$(convert "$OUT/all.tif[2]" -format '%[pixel:p{1,1}]' info:)" "srgb(0,160,0)" "the third page's image"

gt send-command --hwnd "$E2E_APP_HWND" --id $ID_FILE_SAVE_IMAGE_AS >/dev/null
choose_file "$OUT_WIN\\scan.tif"
press_ok "$(next_dialog "TIFF options dialog")"
e2e_eventually 30 test -s "$OUT/scan.tif" || e2e_fail "no page images saved"
e2e_assert_eq "$(pages "$OUT/scan.tif")" "3" "every page image in one file"
e2e_assert_eq "$(identify -format '%w %h' "$OUT/scan.tif[0]")" "827 1169" "the page image's own size"
e2e_assert_eq "$(colours "$OUT/scan.tif" 0)" "1" "the bare image, without the rectangle"
e2e_assert_eq "$(compare -metric AE "$E2E_TMP/three.tif[1]" "$OUT/scan.tif[1]" null: 2>&1)" "0" \
  "the second page image as it was opened"
e2e_assert_eq "$(ls "$OUT" | grep -ci '\.tmp$')" "0" "no temporary file is left"
e2e_close_app_discarding
e2e_finish
