#!/usr/bin/env bash
# The native template file in the running program: a rectangle drawn in a new document is saved
# with Save as Template into the templates folder, which the templates bar then lists; the file
# opened from the command line shows the rectangle where it was drawn; a template named
# template1 opens as the start template. A save killed while it writes a document of many pages
# leaves the old file or the new one, never a part of one.
# e2e-needs: pressapp pressapp_eng
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_ids ID_DRAWINGTOOLS_RECTANGLE ID_FILE_SAVE_AS_TEMPLATE

e2e_make_program_folder
e2e_reset_registry
TEMPLATES="$E2E_PROGDIR/Templates"
mkdir -p "$TEMPLATES"

pixel() { convert "$E2E_TMP/$1.bmp" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }
mouse() { gt "mouse-$1" --hwnd "$VIEW" --x "$2" --y "$3" "${@:4}" >/dev/null || e2e_fail "mouse-$1 at $2,$3"; }
# save_as_template WINDOWS-PATH: Save as Template, the path typed into the file dialog.
save_as_template() {
  gt send-command --hwnd "$E2E_APP_HWND" --id $ID_FILE_SAVE_AS_TEMPLATE >/dev/null
  e2e_file_dialog "$1" >/dev/null || e2e_fail "no file dialog for Save as Template"
}
# int32 at OFFSET of FILE, little-endian.
int_at() { od -An -t d4 -j "$2" -N 4 "$1" | tr -d ' '; }

# --- Save as Template --------------------------------------------------------------------------
e2e_start_app
e2e_wait_main_window
e2e_new_document
VIEW=$(e2e_find_view)
e2e_idle
gt send-command --hwnd "$E2E_APP_HWND" --id $ID_DRAWINGTOOLS_RECTANGLE --wait >/dev/null
mouse press 40 40
mouse move 120 100 --held
mouse release 120 100
e2e_idle
e2e_shot "$VIEW" drawn
e2e_assert_ok "the rectangle is drawn" test "$(pixel drawn 60 40)" != "FFFFFF"

FORM="$TEMPLATES/form.pdt"
save_as_template "$(e2e_winpath "$TEMPLATES")\\form.pdt"
e2e_eventually 30 test -s "$FORM" || e2e_fail "Save as Template wrote no file"
e2e_assert_eq "$(head -c 3 "$FORM")" "RKD" "the file begins with the magic letters"
e2e_assert_eq "$(int_at "$FORM" 4)" "2" "version 2"
e2e_assert_eq "$(int_at "$FORM" 48)" "1" "the template flag is set"
e2e_assert_eq "$(int_at "$FORM" $((48 + 40 + 2720)))" "3" "the first record is the rectangle"
e2e_assert_eq "$(int_at "$FORM" $((48 + 40 + 2720 + 4)))" "60" "with the rectangle's length"
e2e_assert_eq "$(ls "$TEMPLATES" | grep -vc '\.pdt$')" "0" "no temporary file is left beside it"
e2e_close_app_discarding

# --- Open it again -------------------------------------------------------------------------------
e2e_start_app "$(e2e_winpath "$FORM")"
e2e_wait_main_window
e2e_eventually 30 e2e_has_view || e2e_fail "no document window for the template"
VIEW=$(e2e_find_view)
e2e_idle
e2e_shot "$VIEW" reopened
e2e_assert_eq "$(pixel reopened 60 40)" "$(pixel drawn 60 40)" "the rectangle's top edge is where it was"
e2e_assert_eq "$(pixel reopened 40 60)" "$(pixel drawn 40 60)" "its left edge too"
e2e_assert_eq "$(pixel reopened 80 70)" "FFFFFF" "and it is hollow"
e2e_close_app_discarding

# --- The start template --------------------------------------------------------------------------
cp "$FORM" "$TEMPLATES/template1.pdt"
e2e_start_app
e2e_wait_main_window
e2e_eventually 30 e2e_has_view || e2e_fail "the start template made no document"
VIEW=$(e2e_find_view)
e2e_idle
e2e_shot "$VIEW" start
e2e_assert_eq "$(pixel start 60 40)" "$(pixel drawn 60 40)" "the start template shows the rectangle"
e2e_close_app_discarding
rm -f "$TEMPLATES/template1.pdt"

# --- A save killed while it writes ------------------------------------------------------------------
# A document of 50 A4 pages of noise, which does not compress: slow to write, so the kill meets
# the save mid-way.
convert -size 1240x1754 xc: +noise Random -depth 8 -units PixelsPerInch -density 150 "$E2E_TMP/page.png" ||
  e2e_fail "cannot make the page"
convert $(for i in $(seq 50); do echo "$E2E_TMP/page.png"; done) -compress lzw "$E2E_TMP/pages.tif" ||
  e2e_fail "cannot make the pages"
BIG="$TEMPLATES/big.pdt"
printf 'the old file' >"$BIG"
e2e_start_app "$(e2e_winpath "$E2E_TMP/pages.tif")"
# The pages are read before the main window shows: that takes longer than one wait.
waited=0
until main=$(gt wait-window --class "$E2E_MAIN_CLASS" --image pressapp.exe --visible --timeout 30000 2>/dev/null); do
  waited=$((waited + 1))
  [ $waited -lt 6 ] || e2e_fail "the main window did not appear for the pages"
done
E2E_APP_HWND=$(e2e_field hwnd <<<"$main")
E2E_APP_PID=$(e2e_field pid <<<"$main")
waited=0
until e2e_eventually 30 e2e_has_view; do waited=$((waited + 1)); [ $waited -lt 4 ] || e2e_fail "no document for the pages"; done
gt wait-idle --hwnd "$E2E_APP_HWND" --timeout 30000 >/dev/null
save_as_template "$(e2e_winpath "$TEMPLATES")\\big.pdt"
# Overwriting asks first; the save then writes its temporary file beside the target.
writing() {
  local box
  if box=$(gt wait-msgbox --image pressapp.exe --timeout 200 2>/dev/null); then
    gt press --hwnd "$(e2e_field hwnd <<<"$box")" --button 6 >/dev/null
  fi
  ls "$TEMPLATES" | grep -qi '\.tmp$'
}
waited=0
until e2e_eventually 30 writing; do waited=$((waited + 1)); [ $waited -lt 4 ] || e2e_fail "the save wrote no temporary file"; done
# The program's own process (the child of the time limit that runs it) dies at once.
for pid in $(ps -o pid= --ppid "$E2E_APP_JOB"); do kill -KILL "$pid" 2>/dev/null; done
e2e_wait_app_exit 30 || e2e_fail "the killed program did not end"
e2e_assert_eq "$(cat "$BIG")" "the old file" "a save killed mid-way leaves the old file whole"
e2e_finish
