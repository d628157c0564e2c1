#!/usr/bin/env bash
# The start shows one main window of class "PresslineMainFrame", an overlapped window whose class
# icon is icon 128 of the program file (16 by 16 and 32 by 32 pixels, 16 and 256 colours).
# e2e-needs: pressapp pressapp_eng
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_make_program_folder
e2e_reset_registry
out=$(gt res-icon --exe "$E2E_EXE_WIN" --id 128) || e2e_fail "pressapp.exe has no icon group 128"
images=$(paste -d' ' <(e2e_fields width <<<"$out") <(e2e_fields height <<<"$out") <(e2e_fields bitcount <<<"$out") |
  awk '{printf "%sx%s/%s\n", $1, $2, $3}' | sort -V | tr '\n' ' ')
e2e_assert_eq "$images" "16x16/4 16x16/8 32x32/4 32x32/8 " "icon 128 of pressapp.exe: 16 and 32 pixels, 16 and 256 colours"

e2e_start_app
e2e_wait_main_window
out=$(gt find-window --class "$E2E_MAIN_CLASS" --image pressapp.exe --all)
e2e_assert_eq "$(e2e_fields hwnd <<<"$out" | wc -l)" "1" "one main window"
e2e_assert_eq "$(e2e_field visible <<<"$out")" "1" "the main window is visible"
style=$(e2e_field style <<<"$out")
e2e_assert_eq "$(printf '0x%08x' $((style & 0x00CF0000)))" "0x00cf0000" "the main window is an overlapped window"
e2e_assert_ok "the main window shows icon 128 of pressapp.exe" \
  gt window-icon --hwnd "$E2E_APP_HWND" --exe "$E2E_EXE_WIN" --id 128
e2e_close_app
e2e_assert_fails "no main window after the exit" gt find-window --class "$E2E_MAIN_CLASS" --image pressapp.exe

e2e_finish
