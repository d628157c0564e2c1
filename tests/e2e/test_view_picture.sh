#!/usr/bin/env bash
# A picture over the page in the running program: a 40 x 30 picture inserted from a file lies at
# the page's corner; Rotate Image with 90 degrees typed into the rotation dialog turns it to
# 30 x 40, and Undo turns it back; dragging its lower right corner makes it 80 x 60; Save as PDF
# puts it on the PDF page as an image of its own pixels at its place and size, and it prints there
# on the test queue (A4, 300 dpi, cups-pdf). Checked from outside: the view's pixels, the saved
# PDF with qpdf, pdfimages and pdftoppm, and the printed PDF with pdftoppm.
# e2e-needs: pressapp pressapp_eng ikpdf
# e2e-prints
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_ids ID_EDIT_INSERT_IMAGE ID_EDIT_ROTATE_IMAGE ID_EDIT_UNDO
IDOK=1
for tool in qpdf pdfimages pdftoppm convert lpstat; do command -v $tool >/dev/null || e2e_fail "$tool is missing"; done
QUEUE=${PRESSLINE_PRINT_QUEUE:-PresslineTest}
OUT=${PRESSLINE_PRINT_OUT:-/var/spool/pressline-print}
lpstat -p "$QUEUE" >/dev/null 2>&1 || e2e_fail "no print queue $QUEUE: scripts/session.sh adds it"

e2e_make_program_folder
e2e_reset_registry
convert -size 40x30 xc:'#FF0000' -type TrueColor BMP3:"$E2E_TMP/red.bmp" || e2e_fail "no red picture"

command() { gt send-command --hwnd "$E2E_APP_HWND" --id "$1" "${@:2}" >/dev/null || e2e_fail "command $1"; }
# red_box IMAGE: the size and place of the red in the image, as WxH+X+Y.
red_box() { convert "$1" -fill white +opaque '#FF0000' -format '%@' info:; }
# shows WxH+X+Y: a fresh shot of the view has its red there.
shows() { e2e_shot "$VIEW" now && [ "$(red_box "$E2E_TMP/now.bmp")" == "$1" ]; }
# expect WxH+X+Y WHAT: the view comes to show its red there.
expect() { e2e_eventually 10 shows "$1" || e2e_fail "$2: the red is $(red_box "$E2E_TMP/now.bmp"), not $1"; e2e_pass "$2"; }

e2e_start_app
e2e_wait_main_window
e2e_new_document
VIEW=$(e2e_find_view)
e2e_idle

# --- Inserted, it is the active object at the page's corner ------------------------------------
command "$ID_EDIT_INSERT_IMAGE"
dialog=$(e2e_file_dialog "$(e2e_winpath "$E2E_TMP/red.bmp")") || e2e_fail "no file dialog for Insert Image"
gt wait-gone --hwnd "$dialog" --timeout 30000 --fail-on-msgbox >/dev/null || e2e_fail "the file dialog stayed open"
e2e_idle
expect 40x30+0+0 "the picture lies at the page's corner"

# --- A quarter turn through the rotation dialog, then Undo -----------------------------------
command "$ID_EDIT_ROTATE_IMAGE"
found=$(gt wait-window --class '#32770' --title Rotate --image pressapp.exe --visible --fail-on-msgbox --timeout 30000) ||
  e2e_fail "no rotation dialog"
ROTATE=$(e2e_field hwnd <<<"$found")
angle=$(e2e_child "$ROTATE" 1001 Edit)
[ -n "$angle" ] || e2e_fail "the rotation dialog has no angle field"
gt send-keys --hwnd "$angle" --direct --keys "{END}{BS}{BS}{BS}{BS}{BS}{BS}90" >/dev/null || e2e_fail "cannot type the angle"
gt press --hwnd "$ROTATE" --button $IDOK >/dev/null
gt wait-gone --hwnd "$ROTATE" --timeout 30000 --fail-on-msgbox >/dev/null || e2e_fail "the rotation dialog stayed open"
e2e_idle
expect 30x40+0+0 "a quarter turn makes the picture 30 x 40"
command "$ID_EDIT_UNDO" --wait
e2e_idle
expect 40x30+0+0 "Undo turns it back"

# --- Its lower right corner dragged from (39, 29) to (79, 59), the picture still active ------
for step in "move 39 29" "press 39 29" "move 59 44" "move 79 59" "release 79 59"; do
  set -- $step
  gt "mouse-$1" --hwnd "$VIEW" --x "$2" --y "$3" >/dev/null || e2e_fail "mouse-$1 at $2,$3"
done
e2e_idle
expect 80x60+0+0 "the dragged corner makes it 80 x 60"

# --- Saved as PDF: an image at its place and size ----------------------------------------------
out_win="$(e2e_winpath "$E2E_TMP")\\picture.pdf"
gt send-keys --hwnd "$VIEW" --keys '^s' >/dev/null
e2e_save_pdf_dialog "$out_win" >/dev/null || e2e_fail "Save as PDF did not go through its dialog and questions"
pdf="$E2E_TMP/picture.pdf"
e2e_assert_ok "Ctrl+S wrote the PDF" test -s "$pdf"
e2e_assert_ok "qpdf --check passes" qpdf --check "$pdf"
images=$(pdfimages -list "$pdf" 2>/dev/null | awk 'NR > 2 {print $4 "x" $5}' | tr '\n' ' ')
e2e_assert_eq "$images" "40x30 " "one image on the page, of the picture's own 40 x 30 pixels"
# The screen's 96 dots per inch are the PDF's resolution too.
pdftoppm -r 96 -f 1 -l 1 -png "$pdf" "$E2E_TMP/page" || e2e_fail "pdftoppm cannot render the PDF"
png=$(ls "$E2E_TMP"/page*.png | head -n1)
box=$(red_box "$png")
e2e_log "the picture on the PDF page: $box"
e2e_assert_match "$box" "^(79|80|81)x(59|60|61)\+[0-2]\+[0-2]$" "the PDF shows the picture 80 x 60 at the page's corner"

# --- Printed: the same place and size on paper ---------------------------------------------------
touch "$E2E_TMP/print.start"
e2e_print_to "$VIEW" "$QUEUE"
printed=$(e2e_wait_printed "$QUEUE" "$OUT" "$E2E_TMP/print.start") || e2e_fail "nothing printed"
pdftoppm -r 96 -f 1 -l 1 -png "$printed" "$E2E_TMP/printed" || e2e_fail "pdftoppm cannot render the print"
png=$(ls "$E2E_TMP"/printed*.png | head -n1)
box=$(red_box "$png")
e2e_log "the picture on paper: $box"
e2e_assert_match "$box" "^(79|80|81)x(59|60|61)\+[0-2]\+[0-2]$" "the picture prints 80 x 60 at the page's corner"
e2e_close_app_discarding

e2e_finish
