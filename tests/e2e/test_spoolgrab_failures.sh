#!/usr/bin/env bash
# spoolgrab without a main program to hand to (WIN.INI [Pressline] EXEPATHLONG missing, no main
# window): the job file stays, complete, the page copies are deleted and the error box names the
# missing program. Without the printer "Pressline": the system-modal "OpenPrinter() error!" and
# nothing is left behind. The spool files stay untouched throughout; the exit code is 0.
# e2e-needs: spoolgrab spoolmaker pressapp pressapp_eng
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/spool_lib.sh"

lpstat -p Pressline >/dev/null 2>&1 || e2e_fail "no CUPS queue \"Pressline\" (scripts/session.sh creates it)"
e2e_make_program_folder
spool_setup
gt find-window --class "$E2E_MAIN_CLASS" >/dev/null 2>&1 && e2e_fail "a pressapp main window is open already"

# box_topmost OUTPUT: 1 when the box of guitool's OUTPUT is topmost (system-modal), else 0.
box_topmost() {
  echo $(( ($(e2e_field exstyle <<<"$1") & 0x8) != 0 ))
}

# --- no program to hand the job to -------------------------------------------------------------
sm profile-set Pressline EXEPATHLONG || e2e_fail "cannot remove EXEPATHLONG from WIN.INI"
e2e_assert_fails "EXEPATHLONG is missing" e2e_ini_get win.ini Pressline EXEPATHLONG
spool_make_job
spool_run "My Job"
out=$(gt wait-msgbox --image spoolgrab.exe --timeout 30000) || e2e_fail "no error box from spoolgrab"
box=$(e2e_field hwnd <<<"$out")
e2e_assert_eq "$(e2e_field text <<<"$out")" "Required version of Pressline not found on your computer." "error box text"
e2e_assert_eq "$(e2e_field title <<<"$out")" "Pressline" "error box caption"
e2e_assert_eq "$(e2e_fields button <<<"$out")" "1:OK" "error box has one OK button"
e2e_assert_eq "$(box_topmost "$out")" 0 "error box is not system-modal"

# The box comes after the clean-up: what it leaves is there to see while it is open.
e2e_assert_eq "$(spool_page_files)" "" "the page copies are deleted"
jobs=$(spool_job_files)
e2e_assert_eq "$(wc -l <<<"$jobs")" 1 "one job file is kept"
job_win="$SPOOL_TEMP_WIN$jobs"
e2e_assert_eq "$(e2e_ini_get "$job_win" Device DeviceName)" "Pressline" "[Device] DeviceName"
e2e_assert_eq "$(e2e_ini_get "$job_win" Document Name)" "My Job" "[Document] Name"
for key in Resolution Orientation PaperSize; do
  e2e_assert_match "$(e2e_ini_get "$job_win" Document "$key")" '^-?[0-9]+$' "[Document] $key from the printer"
done
e2e_assert_eq "$(e2e_ini_get "$job_win" Pages Count)" 3 "[Pages] Count: the three recent spool files"
pages=$(for i in 0 1 2; do e2e_ini_get "$job_win" Pages "File$i"; echo; done | sort | tr '\n' ' ')
e2e_assert_eq "$pages" "${SPOOL_TEMP_WIN}~emf101.emf ${SPOOL_TEMP_WIN}~emf102.emf ${SPOOL_TEMP_WIN}~emf103.emf " \
  "[Pages] File0 to File2 name the copies of the recent spool files"
e2e_assert_fails "no File3" e2e_ini_get "$job_win" Pages File3
e2e_assert_eq "$(gt clipboard-formats | e2e_fields name | grep -cxF 'Pressline GetFiles')" 0 \
  "no record is left on the clipboard"

gt press --hwnd "$box" --button 1 >/dev/null || e2e_fail "cannot press OK"
spool_wait_exit
e2e_assert_eq "$(spool_job_files)" "$jobs" "the job file is still there after the run"
spool_assert_untouched

# --- no printer "Pressline" ---------------------------------------------------------------------
# A CUPS server that cannot be reached shows Wine no printers for this one run; the next Wine
# process that loads the print spooler finds the queue again.
spool_clean
spool_make_job
CUPS_SERVER=/nonexistent/cups.sock spool_run "My Job"
out=$(gt wait-msgbox --image spoolgrab.exe --timeout 30000) || e2e_fail "no OpenPrinter box from spoolgrab"
box=$(e2e_field hwnd <<<"$out")
e2e_assert_eq "$(e2e_field text <<<"$out")" "OpenPrinter() error!" "printer box text"
e2e_assert_eq "$(e2e_field title <<<"$out")" "Pressline" "printer box caption"
e2e_assert_eq "$(box_topmost "$out")" 1 "printer box is system-modal (topmost)"
gt press --hwnd "$box" --button 1 >/dev/null || e2e_fail "cannot press OK"
spool_wait_exit
e2e_assert_eq "$(spool_job_files)" "" "no job file is left"
e2e_assert_eq "$(spool_page_files)" "" "no page copy is made"
spool_assert_untouched

spool_clean
e2e_finish
