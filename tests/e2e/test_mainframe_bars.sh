#!/usr/bin/env bash
# The main frame's bars and settings: the first start hides the multipage and database bars;
# the close writes "Options" with the default bytes, "CharStep" 20000, the bar-state keys and
# the window placement; a later start restores the saved bar layout, and a maximised placement
# starts maximised. The temporary folder "QPT_Temp" exists while the program runs and is gone
# after it ends.
# e2e-needs: pressapp pressapp_eng
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

KEY=$E2E_PROGRAM_KEY
e2e_make_program_folder
e2e_reset_registry

# id of a child window -> its visibility
bar_visible() { gt list-children --hwnd "$E2E_APP_HWND" | awk -F= -v id="$1" '
  $1 == "hwnd" {cur=""} $1 == "id" {cur=$2} $1 == "visible" {if (cur == id) {print $2; exit}}'; }
temp_dirs() { find "$WINEPREFIX/drive_c/users" -maxdepth 6 -type d -name QPT_Temp 2>/dev/null; }
e2e_ids IDR_MAINFRAME IDR_MULTIPAGEBAR IDR_DATABASEBAR ID_VIEW_MULTIPAGE_TOOLS_BAR
words() { local w out=""; for w in "$@"; do out+=$(printf '%02x%02x%02x%02x' $((w & 255)) $(((w >> 8) & 255)) $(((w >> 16) & 255)) $(((w >> 24) & 255))); done; echo "$out"; }

e2e_start_app
e2e_wait_main_window
e2e_assert_eq "$(bar_visible $IDR_MAINFRAME)" 1 "the main bar shows at the first start"
e2e_assert_eq "$(bar_visible $IDR_MULTIPAGEBAR)" 0 "the multipage bar is hidden at the first start"
e2e_assert_eq "$(bar_visible $IDR_DATABASEBAR)" 0 "the database bar is hidden at the first start"
e2e_assert_eq "$(bar_visible 59393)" 1 "the status bar shows"
e2e_assert_match "$(temp_dirs)" "QPT_Temp" "QPT_Temp exists while the program runs"
# The multipage bar is shown through its view command, so the next start must restore it.
gt send-command --hwnd "$E2E_APP_HWND" --id $ID_VIEW_MULTIPAGE_TOOLS_BAR --wait >/dev/null
e2e_assert_eq "$(bar_visible $IDR_MULTIPAGEBAR)" 1 "the view command shows the multipage bar"
e2e_close_app
e2e_assert_eq "$(temp_dirs)" "" "QPT_Temp is gone after the exit"

got=$(e2e_reg_value "$KEY\\Settings" Options | tr -d ' ' | tr 'A-F' 'a-f')
e2e_assert_eq "$got" "$(words 1 1 1 0 0 0 7 8 0 19444 19444 0 0 1)" "Options holds the default bytes"
e2e_assert_eq "$(e2e_reg_value "$KEY\\Settings" CharStep)" 20000 "CharStep 20000"
pdf=$(e2e_reg_value "$KEY\\Settings" PDFOptions | tr -d ' ' | tr 'A-F' 'a-f')
e2e_assert_eq "$pdf" "$(words 1 0 1 1 1 1 0 0 0 0 0 0 0 1 1)" "PDFOptions holds its defaults"
pdf2=$(e2e_reg_value "$KEY\\Settings" PDFOptions2 | tr -d ' ' | tr 'A-F' 'a-f')
e2e_assert_eq "$pdf2" "$(words 1 2 0 0 0 0 0 0 0 0 0 0)" "PDFOptions2 holds its defaults"
e2e_assert_ok "the bar state is saved" gt reg-query "$KEY\\Settings\\BarState-Summary" Bars
e2e_assert_ok "each bar has its key" gt reg-query "$KEY\\Settings\\BarState-Bar0" BarID
placement=$(e2e_reg_value "$KEY\\Settings" WINDOWPLACEMENT | tr -d ' ')
e2e_assert_eq "${#placement}" 88 "WINDOWPLACEMENT is the 44-byte record"

# A maximised placement (show command 3) starts maximised; the saved bar layout comes back.
gt reg-set "$KEY\\Settings" WINDOWPLACEMENT binary "${placement:0:16}03000000${placement:24}" >/dev/null
e2e_start_app
e2e_wait_main_window
out=$(gt find-window --class "$E2E_MAIN_CLASS" --image pressapp.exe)
style=$(e2e_field style <<<"$out")
e2e_assert_eq "$(printf '0x%08x' $((style & 0x01000000)))" "0x01000000" "a maximised placement starts maximised"
e2e_assert_eq "$(bar_visible $IDR_MULTIPAGEBAR)" 1 "the multipage bar shown before the close is restored"
e2e_assert_eq "$(bar_visible $IDR_DATABASEBAR)" 0 "the database bar stays hidden"
e2e_close_app

e2e_finish
