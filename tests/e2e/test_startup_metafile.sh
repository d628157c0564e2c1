#!/usr/bin/env bash
# A metafile named on the command line opens as a new document holding the rendered page, as
# File Open makes one from a metafile; it is not read as a native document.
# e2e-needs: pressapp pressapp_eng spoolmaker
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/spool_lib.sh"

e2e_ids ID_MULTIPAGE_TOOLS_NEXT ID_MULTIPAGE_TOOLS_PREVIOUS IDC_PAGES_TAB
e2e_make_program_folder
e2e_reset_registry
spool_setup
# Page 3 of job 2, filled with the colour spoolmaker gives it.
sm pages 2 3 96 >/dev/null || e2e_fail "spoolmaker cannot make the metafile"
cp "$SPOOL_TEMP/~emf3_2.tmp" "$E2E_TMP/Page Three.EMF"
spool_clean

e2e_start_app "$(e2e_winpath "$E2E_TMP/Page Three.EMF")"
e2e_wait_main_window
e2e_eventually 30 e2e_has_view
child=$(gt list-children --hwnd "$E2E_APP_HWND" | awk -F= '
  $1=="hwnd"{h=$2} $1=="class" && $2=="MDIClient"{c=h} $1=="parent" && c!="" && $2==c {print h; exit}')
[ -n "$child" ] || e2e_fail "no document window"
out=$(gt page-pixels --hwnd "$child" --view 59648 --tab "$IDC_PAGES_TAB" --next "$ID_MULTIPAGE_TOOLS_NEXT" \
  --previous "$ID_MULTIPAGE_TOOLS_PREVIOUS") || e2e_fail "cannot read the document's page"
e2e_assert_eq "$(e2e_field pages <<<"$out")" 1 "one page"
e2e_assert_eq "$(e2e_field pixel <<<"$out")" "$(printf '%02x%02x%02x' $((16 + 8 * 2)) $((20 + 3)) 200)" \
  "the page shows the metafile"
e2e_close_app_discarding
e2e_finish
