#!/usr/bin/env bash
# A document of three pages opened from the command line: its window shows the pages bar with
# three tabs; next and previous move the selected tab; deleting pages (answering Yes) takes
# tabs away, and at one page the bar hides.
# e2e-needs: pressapp pressapp_eng
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_ids ID_MULTIPAGE_TOOLS_DEL ID_MULTIPAGE_TOOLS_NEXT ID_MULTIPAGE_TOOLS_PREVIOUS IDD_PAGESBAR IDC_PAGES_TAB
IDYES=6

e2e_make_program_folder
e2e_reset_registry
convert -size 40x30 xc:red xc:green xc:blue -depth 8 -type TrueColor -units PixelsPerInch -density 96 \
  "$E2E_TMP/three pages.tif" || e2e_fail "cannot make the TIFF"

# The field of one child window (by id) of the main window.
child_field() { gt list-children --hwnd "$E2E_APP_HWND" | awk -F= -v id="$1" -v key="$2" '
  $1 == "hwnd" {cur=""} $1 == "id" {cur=$2} $1 == key {if (cur == id) {print $2; exit}}'; }
tabs() { echo "$(child_field $IDD_PAGESBAR visible) $(child_field $IDC_PAGES_TAB item_count) $(child_field $IDC_PAGES_TAB selected)"; }
delete_page() {
  gt send-command --hwnd "$E2E_APP_HWND" --id $ID_MULTIPAGE_TOOLS_DEL >/dev/null
  local box
  box=$(gt wait-msgbox --image pressapp.exe --timeout 30000) || e2e_fail "no question before deleting"
  e2e_assert_match "$box" "delete the current page" "the question comes before the page goes"
  gt press --hwnd "$(e2e_field hwnd <<<"$box")" --button $IDYES >/dev/null
  gt wait-gone --hwnd "$(e2e_field hwnd <<<"$box")" --timeout 30000 >/dev/null
}

e2e_start_app "$(e2e_winpath "$E2E_TMP/three pages.tif")"
e2e_wait_main_window
pages_bar_shown() { test "$(child_field $IDD_PAGESBAR visible)" = 1; }
e2e_eventually 30 pages_bar_shown || e2e_fail "the pages bar did not show"
e2e_assert_eq "$(tabs)" "1 3 0" "three tabs, the first selected"

gt send-command --hwnd "$E2E_APP_HWND" --id $ID_MULTIPAGE_TOOLS_NEXT --wait >/dev/null
gt send-command --hwnd "$E2E_APP_HWND" --id $ID_MULTIPAGE_TOOLS_NEXT --wait >/dev/null
e2e_assert_eq "$(tabs)" "1 3 2" "next twice selects the last tab"
gt send-command --hwnd "$E2E_APP_HWND" --id $ID_MULTIPAGE_TOOLS_PREVIOUS --wait >/dev/null
e2e_assert_eq "$(tabs)" "1 3 1" "previous selects the middle tab"

delete_page
e2e_assert_eq "$(tabs)" "1 2 0" "deleting the middle page shows the one before it"
delete_page
e2e_assert_eq "$(child_field $IDD_PAGESBAR visible)" 0 "one page left: the bar hides"

# The changed document asks about saving on the way out; No ends the program.
e2e_close_app_discarding

e2e_finish
