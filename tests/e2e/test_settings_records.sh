#!/usr/bin/env bash
# The general options record "Options" (56 bytes) is read whole when the main frame is made and
# written whole when it closes: a stored value shorter than the record fills only its own length
# (the rest keeps the defaults), a missing or longer one gives the defaults; "CharStep" and the
# window placement are written at the close.
# e2e-needs: pressapp pressapp_eng
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

KEY=$E2E_PROGRAM_KEY
e2e_make_program_folder

# int32 little-endian words as the hex the registry helper prints
words() { local w out=""; for w in "$@"; do out+=$(printf '%02x%02x%02x%02x' $((w & 255)) $(((w >> 8) & 255)) $(((w >> 16) & 255)) $(((w >> 24) & 255))); done; echo "$out"; }
# the defaults: field 0 to 13
DEFAULTS=(1 1 1 0 0 0 7 8 0 19444 19444 0 0 1)

# stored value (hex, or "missing") | expected "Options" after one start and close
while read -r stored expected; do
  e2e_reset_registry
  [ "$stored" == missing ] || gt reg-set "$KEY\\Settings" Options binary "$stored" >/dev/null
  e2e_start_app
  e2e_wait_main_window
  e2e_close_app
  got=$(e2e_reg_value "$KEY\\Settings" Options | tr -d ' ' | tr 'A-F' 'a-f')
  e2e_assert_eq "$got" "$expected" "Options stored as '$stored'"
done <<EOF_CASES
missing $(words "${DEFAULTS[@]}")
$(words 0 0 0 2) $(words 0 0 0 2 0 0 7 8 0 19444 19444 0 0 1)
$(words 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1) $(words "${DEFAULTS[@]}")
$(words 0 0 1 1 3 0 5 2 0 1000 2000 1 0 0) $(words 0 0 1 1 3 0 5 2 0 1000 2000 1 0 0)
EOF_CASES

e2e_assert_eq "$(e2e_reg_value "$KEY\\Settings" CharStep)" 20000 "CharStep written at the close"
placement=$(e2e_reg_value "$KEY\\Settings" WINDOWPLACEMENT | tr -d ' ')
e2e_assert_eq "${#placement}" 88 "WINDOWPLACEMENT is the 44-byte record"

e2e_finish
