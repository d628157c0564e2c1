#!/usr/bin/env bash
# spoolgrab "My Job" with three spool files younger than an hour, one two hours old and one dated
# in the future: pressapp opens a new document titled "My Job"; the job file and the page copies
# are consumed and the spool files stay as they were. Once with pressapp running, once with it
# closed, when spoolgrab starts the program that WIN.INI [Pressline] EXEPATHLONG names. Without a
# document name (empty command line) the program drops the job and the page copies stay.
# e2e-needs: spoolgrab spoolmaker pressapp pressapp_eng
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/spool_lib.sh"

e2e_make_program_folder
e2e_reset_registry
spool_setup

# Polled: the job file and the page copies are gone.
job_consumed() { test -z "$(spool_job_files)$(spool_page_files)"; }
job_file_consumed() { test -z "$(spool_job_files)"; }

# One job handed to the running program whose main window is $1.
check_handover() {
  local main=$1 label=$2
  e2e_eventually 30 spool_has_document "$main" "My Job"
  e2e_assert_eq "$(spool_document_titles "$main")" "My Job" "$label: one new document titled \"My Job\""
  e2e_eventually 30 job_consumed
  e2e_assert_eq "$(spool_job_files)" "" "$label: the job file is consumed"
  e2e_assert_eq "$(spool_page_files)" "" "$label: the page copies are consumed"
  spool_assert_untouched
  e2e_assert_eq "$(cd "$SPOOL_TEMP" && ls ~emf*.tmp | tr '\n' ' ')" \
    "~emf100.tmp ~emf101.tmp ~emf102.tmp ~emf103.tmp ~emf104.tmp " "$label: no spool file is removed"
}

# --- pressapp running: the record goes straight to its window ---------------------------------
e2e_start_app
e2e_wait_main_window
spool_make_job
spool_run "My Job"
spool_wait_exit
check_handover "$E2E_APP_HWND" "running"
e2e_assert_eq "$(gt find-window --class "$E2E_MAIN_CLASS" --all | e2e_fields hwnd | wc -l)" 1 \
  "running: no second program is started"
# The hand-over record stays on the clipboard: 268 bytes, count 1, entry size 260, the job file.
gt clipboard-get --format "Pressline GetFiles" --out "$(e2e_winpath "$E2E_TMP")\\record.bin" >/dev/null ||
  e2e_fail "no hand-over record on the clipboard"
e2e_assert_eq "$(stat -c %s "$E2E_TMP/record.bin")" 268 "the record is 268 bytes"
e2e_assert_eq "$(od -An -tx1 -N8 "$E2E_TMP/record.bin" | tr -d ' \n')" 0100000004010000 "count 1, entry size 260"
job=$(dd if="$E2E_TMP/record.bin" bs=1 skip=8 count=260 2>/dev/null | tr -d '\0')
e2e_assert_eq "$job" "$SPOOL_TEMP_WIN${job##*\\}" "the entry is a file of the temporary folder"
e2e_assert_match "${job##*\\}" '^[0-9a-f]{8}\.INI$' "the job file is named by the tick count"
e2e_assert_eq "$(dd if="$E2E_TMP/record.bin" bs=1 skip=$((8 + ${#job})) 2>/dev/null | tr -d '\0' | wc -c)" 0 \
  "the rest of the record is zero"
# An empty command line gives an empty document name: the job file is consumed, no document is
# made and the page copies stay.
spool_clean
spool_make_job
spool_run
spool_wait_exit
e2e_eventually 30 job_file_consumed
e2e_assert_eq "$(spool_job_files)" "" "no name: the job file is consumed"
e2e_assert_eq "$(spool_page_files | tr '\n' ' ')" "~emf101.emf ~emf102.emf ~emf103.emf " "no name: the page copies stay"
e2e_assert_eq "$(spool_document_titles "$E2E_APP_HWND")" "My Job" "no name: no further document"

# The document is new and unsaved: end the program without the closing questions.
e2e_wine_to_files "$WINELOADER" taskkill.exe /f /pid "$E2E_APP_PID" >/dev/null 2>&1
gt wait-exit --pid "$E2E_APP_PID" --timeout 30000 >/dev/null || e2e_fail "pressapp.exe did not end"
e2e_wait_app_exit 30 || e2e_fail "the Wine process of pressapp.exe did not end"

# --- pressapp not running: started from EXEPATHLONG (written by the run above) ----------------
e2e_assert_eq "$(e2e_ini_get win.ini Pressline EXEPATHLONG)" "$E2E_EXE_WIN" "EXEPATHLONG names the program"
spool_clean
spool_make_job
spool_run "My Job"
out=$(gt wait-window --class "$E2E_MAIN_CLASS" --image pressapp.exe --fail-on-msgbox --timeout 30000) ||
  e2e_fail "spoolgrab did not start pressapp"
main=$(e2e_field hwnd <<<"$out")
pid=$(e2e_field pid <<<"$out")
spool_wait_exit
check_handover "$main" "started"
e2e_wine_to_files "$WINELOADER" taskkill.exe /f /pid "$pid" >/dev/null 2>&1
gt wait-exit --pid "$pid" --timeout 30000 >/dev/null || e2e_fail "the started pressapp.exe did not end"

spool_clean
e2e_finish
