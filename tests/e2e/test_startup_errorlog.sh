#!/usr/bin/env bash
# Each start deletes "error.log" in the program folder and logs "Start application": the file then
# holds exactly "d.m.yyyy  h:m:s\r\nStart application\r\n\r\n" with the UTC time of the start
# (no leading zeros, two blanks before the time), also after a clean exit.
# e2e-needs: pressapp pressapp_eng
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_make_program_folder
log="$E2E_PROGDIR/error.log"
printf '1.1.2000  0:0:0\r\nAn entry of an earlier run\r\n\r\n' >"$log"
e2e_reset_registry

before=$(date -u +%s)
e2e_start_app
e2e_wait_main_window
after=$(date -u +%s)

check_log() {
  local when=$1 dateline d mo y h mi s stamp
  [ -f "$log" ] || { e2e_mismatch "$when: error.log exists" "no file" "$log"; return; }
  dateline=$(head -n 1 "$log" | tr -d '\r')
  # Day, month, hour, minute and second without leading zeros.
  local n='(0|[1-9][0-9]?)'
  e2e_assert_match "$dateline" "^$n\.$n\.[0-9]{4}  $n:$n:$n\$" "$when: the date line has the form d.m.yyyy  h:m:s"
  if [[ $dateline =~ ^([0-9]+)\.([0-9]+)\.([0-9]+)\ \ ([0-9]+):([0-9]+):([0-9]+)$ ]]; then
    d=${BASH_REMATCH[1]} mo=${BASH_REMATCH[2]} y=${BASH_REMATCH[3]}
    h=${BASH_REMATCH[4]} mi=${BASH_REMATCH[5]} s=${BASH_REMATCH[6]}
    stamp=$(date -u -d "$y-$mo-$d $h:$mi:$s" +%s 2>/dev/null || echo 0)
    # Whole seconds on both sides: the entry may fall in the second before the first reading.
    if [ "$stamp" -ge $((before - 1)) ] && [ "$stamp" -le $((after + 1)) ]; then
      e2e_pass "$when: the entry carries the UTC time of the start"
    else
      e2e_mismatch "$when: the entry carries the UTC time of the start" "$dateline" \
        "a UTC time between $(date -u -d "@$before" '+%-d.%-m.%Y  %-H:%-M:%-S') and $(date -u -d "@$after" '+%-d.%-m.%Y  %-H:%-M:%-S')"
    fi
  fi
  local expected got
  printf -v expected '%s\r\nStart application\r\n\r\n' "$dateline"
  got=$(cat "$log"; printf x)
  e2e_assert_eq "${got%x}" "$expected" "$when: error.log holds exactly the start entry"
}

check_log "running"
e2e_close_app
check_log "after exit"

e2e_finish
