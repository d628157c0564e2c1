#!/usr/bin/env bash
# The start keeps its settings under HKCU\Software\Tesselby\Pressline 1.10. "FirstLaunch"=1 at that
# root makes it delete the "Settings" section (with the bar state below it) and write
# "FirstLaunch"=0; with "FirstLaunch" missing or 0 the section stays.
# e2e-needs: pressapp pressapp_eng
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

KEY=$E2E_PROGRAM_KEY
e2e_make_program_folder

# A start on an empty registry makes the program's key.
e2e_reset_registry
e2e_assert_fails "no program key before the first start" gt reg-query "$KEY"
e2e_start_app
e2e_wait_main_window
e2e_assert_ok "the program key exists after the start" gt reg-query "$KEY"
e2e_close_app
e2e_assert_ok "the program key exists after the exit" gt reg-query "$KEY"

# FirstLaunch before the start | marker values in "Settings" afterwards | FirstLaunch afterwards
while read -r first expected_marker expected_first; do
  e2e_reset_registry
  [ "$first" == missing ] || gt reg-set "$KEY" FirstLaunch dword "$first" >/dev/null
  gt reg-set "$KEY\\Settings" E2EMarker sz "set by the test" >/dev/null
  gt reg-set "$KEY\\Settings\\BarState" E2EMarker dword 7 >/dev/null
  e2e_start_app
  e2e_wait_main_window
  for when in running "after exit"; do
    [ "$when" == running ] || e2e_close_app
    got=$(e2e_reg_value "$KEY\\Settings" E2EMarker || echo gone)
    e2e_assert_eq "$got" "$([ "$expected_marker" == stays ] && echo "set by the test" || echo gone)" \
      "FirstLaunch=$first, $when: value in Settings $expected_marker"
    got=$(e2e_reg_value "$KEY\\Settings\\BarState" E2EMarker || echo gone)
    e2e_assert_eq "$got" "$([ "$expected_marker" == stays ] && echo 7 || echo gone)" \
      "FirstLaunch=$first, $when: value in Settings\\BarState $expected_marker"
    got=$(e2e_reg_value "$KEY" FirstLaunch || echo missing)
    e2e_assert_eq "$got" "$expected_first" "FirstLaunch=$first, $when: FirstLaunch afterwards"
  done
done <<'EOF_CASES'
1 gone 0
0 stays 0
missing stays missing
EOF_CASES

# After the reset the settings are kept again: FirstLaunch is 0 from then on.
e2e_reset_registry
gt reg-set "$KEY" FirstLaunch dword 1 >/dev/null
e2e_start_app
e2e_wait_main_window
e2e_close_app
gt reg-set "$KEY\\Settings" E2EMarker sz "second run" >/dev/null
e2e_start_app
e2e_wait_main_window
e2e_assert_eq "$(e2e_reg_value "$KEY\\Settings" E2EMarker || echo gone)" "second run" "the start after a reset keeps Settings"
e2e_close_app

e2e_finish
