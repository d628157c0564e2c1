#!/usr/bin/env bash
# The start registers the clipboard formats "Steorra Applications Transparent Objects",
# "Steorra Applications Transparent Objects Fmt 2" and "Pressline GetFiles".
# Under Wine a registration outlives the process that made it, so the test first forgets them.
# e2e-needs: pressapp pressapp_eng
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

FORMATS=("Steorra Applications Transparent Objects" "Steorra Applications Transparent Objects Fmt 2"
  "Pressline GetFiles")
e2e_make_program_folder
e2e_reset_registry
for format in "${FORMATS[@]}"; do
  gt format-forget "$format" >/dev/null || e2e_fail "cannot undo the registration of \"$format\""
done
e2e_start_app
e2e_wait_main_window
for format in "${FORMATS[@]}"; do
  e2e_eventually 20 gt format-registered "$format"
  e2e_assert_ok "\"$format\" is registered" gt format-registered "$format"
done
e2e_close_app

e2e_finish
