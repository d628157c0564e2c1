#!/usr/bin/env bash
# A successful start writes the program's path to WIN.INI [Pressline]: "EXEPATH" in its short form
# (GetShortPathName) and "EXEPATHLONG" in full, and rewrites both after the program was moved.
# e2e-needs: pressapp pressapp_eng
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

for folder in "Pressline Program Folder" "Moved Pressline Folder"; do
  e2e_make_program_folder --name "$folder"
  short=$(gt short-path "$E2E_EXE_WIN" | e2e_field path)
  [ -n "$short" ] && [ "$short" != "$E2E_EXE_WIN" ] || e2e_fail "no distinct short form of $E2E_EXE_WIN: '$short'"
  e2e_reset_registry
  e2e_start_app
  e2e_wait_main_window
  # The profile is written at the very end of the start, after the window is shown.
  e2e_eventually 30 e2e_ini_equals win.ini Pressline EXEPATHLONG "$E2E_EXE_WIN"
  e2e_assert_eq "$(e2e_ini_get win.ini Pressline EXEPATHLONG)" "$E2E_EXE_WIN" "$folder: EXEPATHLONG is the full path"
  e2e_assert_eq "$(e2e_ini_get win.ini Pressline EXEPATH)" "$short" "$folder: EXEPATH is the short path"
  e2e_close_app
done

e2e_finish
