#!/usr/bin/env bash
# Printing in the running program to the test queue (A4, 300 dpi, cups-pdf): a page image with a
# check mark and a text box put on it prints through Ctrl+P and the print dialog, and the preview
# shows the page. The printed PDF is read from outside: pages, paper size, and the pixels of the
# image and of the objects.
# e2e-needs: pressapp pressapp_eng
# e2e-prints
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_ids ID_STYLEBAR_TEXTMODE ID_DRAWINGTOOLS_CHECKMARK ID_GROUPBAR_SELECT
ID_FILE_PRINT_PREVIEW=57609
AFX_ID_PREVIEW_CLOSE=58112
for tool in pdfinfo pdftoppm convert lpstat; do command -v $tool >/dev/null || e2e_fail "$tool is missing"; done
QUEUE=${PRESSLINE_PRINT_QUEUE:-PresslineTest}
OUT=${PRESSLINE_PRINT_OUT:-/var/spool/pressline-print}
lpstat -p "$QUEUE" >/dev/null 2>&1 || e2e_fail "no print queue $QUEUE: scripts/session.sh adds it"
[ -d "$OUT" ] || e2e_fail "no output folder $OUT of the queue $QUEUE"

e2e_make_program_folder
e2e_reset_registry

mouse() { gt "mouse-$1" --hwnd "$VIEW" --x "$2" --y "$3" >/dev/null || e2e_fail "mouse-$1 at $2,$3"; }
click() { mouse move "$1" "$2"; mouse press "$1" "$2"; mouse release "$1" "$2"; e2e_idle; }
command() { gt send-command --hwnd "$E2E_APP_HWND" --id "$1" --wait >/dev/null || e2e_fail "command $1"; }

# pdf_field PDF NAME: a field of pdfinfo's report.
pdf_field() { pdfinfo "$1" 2>/dev/null | sed -n "s/^$2: *//p"; }
# min_gray PNG WxH+X+Y: the darkest grey level (0..1) in the area.
min_gray() { convert "$1" -crop "$2" +repage -colorspace Gray -format '%[fx:minima]' info:; }
# colour PNG X Y: the pixel's colour as RRGGBB.
colour() { convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }
bluish() { [[ $1 =~ ^([0-4][0-9A-F])([0-4][0-9A-F])([C-F][0-9A-F])$ ]]; }

# The page: A4 at 100 dpi, white, with a blue block from (100, 100) to (300, 200).
PAGE="$E2E_TMP/print_page_$$.png"
convert -size 827x1169 xc:white -fill '#0000FF' -draw 'rectangle 100,100 299,199' -units PixelsPerInch \
  -density 100 "$PAGE" || e2e_fail "cannot make the page"

e2e_start_app "$(e2e_winpath "$PAGE")"
e2e_wait_main_window
waited=0
until e2e_eventually 30 e2e_has_view; do waited=$((waited + 1)); [ $waited -lt 4 ] || e2e_fail "no document for the page"; done
VIEW=$(e2e_find_view)
e2e_idle

# A check mark on white paper near (300, 400) and a text box near (100, 600) of the client area.
command $ID_DRAWINGTOOLS_CHECKMARK
click 300 400
command $ID_STYLEBAR_TEXTMODE
click 100 600
gt send-keys --hwnd "$VIEW" --keys 'WWWW MMMM' >/dev/null
command $ID_GROUPBAR_SELECT

# --- The preview shows the page -------------------------------------------------------------
gt send-command --hwnd "$E2E_APP_HWND" --id $ID_FILE_PRINT_PREVIEW >/dev/null
preview=$(gt wait-window --title-contains 'Print Preview' --image pressapp.exe --visible --fail-on-msgbox --timeout 30000) ||
  e2e_fail "no print preview"
preview_hwnd=$(e2e_field hwnd <<<"$preview")
e2e_assert_match "$(gt list-children --hwnd "$preview_hwnd")" "text=Page 1 of 1" "the preview names its page"
gt wait-idle --hwnd "$preview_hwnd" --timeout 20000 >/dev/null
e2e_shot "$preview_hwnd" preview || e2e_fail "no screenshot of the preview"
blue=$(convert "$E2E_TMP/preview.bmp" -fill black +opaque '#0000FF' -fill white -opaque '#0000FF' -format '%[fx:mean]' info:)
e2e_assert_ok "the preview shows the blue block of the page image ($blue of its pixels)" \
  awk -v b="$blue" 'BEGIN {exit !(b > 0.002)}'
gt press --hwnd "$preview_hwnd" --button $AFX_ID_PREVIEW_CLOSE >/dev/null
gt wait-gone --hwnd "$preview_hwnd" --fail-on-msgbox --timeout 15000 >/dev/null || e2e_fail "the preview stayed open"

# --- Ctrl+P, the test queue chosen in the print dialog ----------------------------------------
touch "$E2E_TMP/gui.start"
e2e_print_to "$VIEW" "$QUEUE"

pdf=$(e2e_wait_printed "$QUEUE" "$OUT" "$E2E_TMP/gui.start") || e2e_fail "no printed PDF in $OUT"
e2e_log "printed: $pdf"
e2e_assert_eq "$(pdf_field "$pdf" Pages)" 1 "one printed page per document page"
e2e_assert_match "$(pdf_field "$pdf" 'Page size')" "^595(\.[0-9]+)? x 84[12](\.[0-9]+)? pts" "printed on A4"
pdftoppm -r 100 -f 1 -l 1 -png "$pdf" "$E2E_TMP/gui" || e2e_fail "pdftoppm cannot render the print"
png=$(ls "$E2E_TMP"/gui*.png | head -n1)
c=$(colour "$png" 200 150)
e2e_assert_ok "the page image's blue block where it lies on the page (got $c)" bluish "$c"
e2e_assert_eq "$(colour "$png" 500 150)" "FFFFFF" "white paper beside it"
e2e_assert_eq "$(colour "$png" 50 50)" "FFFFFF" "white paper above it"
dark=$(min_gray "$png" 140x140+250+350)
e2e_assert_ok "the check mark prints (darkest $dark)" awk -v d="$dark" 'BEGIN {exit !(d < 0.5)}'
dark=$(min_gray "$png" 300x100+60+580)
e2e_assert_ok "the text box prints (darkest $dark)" awk -v d="$dark" 'BEGIN {exit !(d < 0.5)}'
dark=$(min_gray "$png" 300x200+450+800)
e2e_assert_eq "$dark" "1" "nothing prints where the page holds nothing"

e2e_close_app_discarding
find "$OUT" -maxdepth 1 -name 'job_*.pdf' -newer "$E2E_TMP/gui.start" -delete
e2e_finish
