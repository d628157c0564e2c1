#!/usr/bin/env bash
# Printing from the command line, as the shell's "print to" verb starts the program:
# pressapp.exe /pt DOCUMENT PRINTER DRIVER PORT prints every page of the document on the named
# printer (the test queue: A4, 300 dpi, cups-pdf) without showing a print dialog or any other box,
# and ends by itself. The printed PDF is read from outside: pages, paper size, and each page's
# picture where the document has it.
# e2e-needs: pressapp pressapp_eng
# e2e-prints
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_ids ID_FILE_SAVE_AS_TEMPLATE
IDNO=7
for tool in pdfinfo pdftoppm convert lpstat; do command -v $tool >/dev/null || e2e_fail "$tool is missing"; done
QUEUE=${PRESSLINE_PRINT_QUEUE:-PresslineTest}
OUT=${PRESSLINE_PRINT_OUT:-/var/spool/pressline-print}
lpstat -p "$QUEUE" >/dev/null 2>&1 || e2e_fail "no print queue $QUEUE: scripts/session.sh adds it"
[ -d "$OUT" ] || e2e_fail "no output folder $OUT of the queue $QUEUE"

e2e_make_program_folder
e2e_reset_registry

pdf_field() { pdfinfo "$1" 2>/dev/null | sed -n "s/^$2: *//p"; }
colour() { convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }
bluish() { [[ $1 =~ ^([0-4][0-9A-F])([0-4][0-9A-F])([C-F][0-9A-F])$ ]]; }
reddish() { [[ $1 =~ ^([C-F][0-9A-F])([0-4][0-9A-F])([0-4][0-9A-F])$ ]]; }

# --- A document of two pages, saved as a native file ---------------------------------------------
# Two A4 pages at 100 dpi: a blue block at (100, 100)-(300, 200) on the first, a red block at
# (400, 700)-(600, 800) on the second.
PAGES="$E2E_TMP/two pages.tif"
convert -size 827x1169 \( xc:white -fill '#0000FF' -draw 'rectangle 100,100 299,199' \) \
  \( xc:white -fill '#FF0000' -draw 'rectangle 400,700 599,799' \) -depth 8 -type TrueColor \
  -units PixelsPerInch -density 100 -compress lzw "$PAGES" || e2e_fail "cannot make the pages"
e2e_start_app "$(e2e_winpath "$PAGES")"
e2e_wait_main_window
waited=0
until e2e_eventually 30 e2e_has_view; do waited=$((waited + 1)); [ $waited -lt 4 ] || e2e_fail "no document for the pages"; done
e2e_idle
DOC="$E2E_TMP/printed.pdt"
gt send-command --hwnd "$E2E_APP_HWND" --id $ID_FILE_SAVE_AS_TEMPLATE >/dev/null
dialog_hwnd=$(e2e_file_dialog "$(e2e_winpath "$DOC")") || e2e_fail "no file dialog for Save as Template"
gone=$(gt wait-gone --hwnd "$dialog_hwnd" --fail-on-msgbox --timeout 15000 2>&1) || e2e_fail "the file dialog stayed open: $gone"
e2e_eventually 30 test -s "$DOC" || e2e_fail "the document was not saved"
gt close --hwnd "$E2E_APP_HWND" >/dev/null || e2e_fail "cannot close the main window"
if box=$(gt wait-msgbox --image pressapp.exe --timeout 10000); then
  gt press --hwnd "$(e2e_field hwnd <<<"$box")" --button $IDNO >/dev/null
fi
e2e_wait_app_exit 30 || e2e_fail "pressapp.exe did not end"

# --- /pt: printed on the named printer without a dialog --------------------------------------------
# The shell's verb passes the printer, its driver and its port; Wine names a CUPS queue's port so.
touch "$E2E_TMP/cmdline.start"
run=$(gt run --timeout 30000 --fail-on-msgbox -- "$(e2e_winpath "$E2E_PROGDIR/pressapp.exe")" /pt \
  "$(e2e_winpath "$DOC")" "$QUEUE" winspool "CUPS:$QUEUE") ||
  e2e_fail "pressapp.exe /pt did not end by itself without a box: $run"
e2e_pass "pressapp.exe /pt ended by itself without a print dialog or a message box"
e2e_assert_eq "$(gt find-window --image pressapp.exe 2>/dev/null | e2e_field hwnd)" "" "no window of the program is left"

pdf=$(e2e_wait_printed "$QUEUE" "$OUT" "$E2E_TMP/cmdline.start") || e2e_fail "no printed PDF from $QUEUE in $OUT"
e2e_log "printed: $pdf"
e2e_assert_eq "$(pdf_field "$pdf" Pages)" 2 "one printed page per document page"
e2e_assert_match "$(pdf_field "$pdf" 'Page size')" "^595(\.[0-9]+)? x 84[12](\.[0-9]+)? pts" "printed on A4"
pdftoppm -r 100 -png "$pdf" "$E2E_TMP/cmdline" || e2e_fail "pdftoppm cannot render the print"
pngs=("$E2E_TMP"/cmdline*.png)
e2e_assert_eq "${#pngs[@]}" 2 "two rendered pages"
c=$(colour "${pngs[0]}" 200 150)
e2e_assert_ok "page 1: the blue block where it lies on the page (got $c)" bluish "$c"
e2e_assert_eq "$(colour "${pngs[0]}" 500 750)" "FFFFFF" "page 1: white where page 2 has its block"
c=$(colour "${pngs[1]}" 500 750)
e2e_assert_ok "page 2: the red block where it lies on the page (got $c)" reddish "$c"
e2e_assert_eq "$(colour "${pngs[1]}" 200 150)" "FFFFFF" "page 2: white where page 1 has its block"

find "$OUT" -maxdepth 1 -name 'job_*.pdf' -newer "$E2E_TMP/cmdline.start" -delete
e2e_finish
