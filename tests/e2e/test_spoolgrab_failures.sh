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

# --- a main window that is not handed the job ----------------------------------------------------
# A main window is there, but the record cannot reach it: the clipboard is held by another
# program, or the window's program ends without answering the hand-over message. Either way the
# job file and the page copies stay for another try and a box says where they are.
# sm_background OUT ARGS...: spoolmaker in the background, its output into OUT; its job in SM_JOB.
sm_background() {
  local out=$1
  shift
  PRESSLINE_TIMEOUT=60 "$PRESSLINE_ROOT/scripts/wine-run.sh" "$SPOOL_MAKER" "$@" </dev/null >"$out" 2>&1 &
  SM_JOB=$!
  E2E_JOBS+=("$SM_JOB")
}
has_field() { grep -q "^$2=" "$1"; }
mute_main_gone() { ! gt find-window --class "$E2E_MAIN_CLASS" >/dev/null 2>&1; }
# check_kept LABEL: the box names the kept job file, which lists the three page copies, all there.
check_kept() {
  local label=$1 out box text job
  out=$(gt wait-msgbox --image spoolgrab.exe --timeout 30000) || e2e_fail "$label: no error box from spoolgrab"
  box=$(e2e_field hwnd <<<"$out")
  text=$(e2e_field text <<<"$out")
  job=$(spool_job_files)
  e2e_assert_eq "$(wc -l <<<"$job")" 1 "$label: one job file is kept"
  e2e_assert_eq "$text" "The print job could not be handed over to Pressline. Its pages are kept in the job file $SPOOL_TEMP_WIN$job." \
    "$label: the box says where the job is kept"
  e2e_assert_eq "$(e2e_ini_get "$SPOOL_TEMP_WIN$job" Pages Count)" 3 "$label: the job file lists its three pages"
  e2e_assert_eq "$(spool_page_files | tr '\n' ' ')" "~emf101.emf ~emf102.emf ~emf103.emf " "$label: the page copies stay"
  gt press --hwnd "$box" --button 1 >/dev/null || e2e_fail "cannot press OK"
  spool_wait_exit
  spool_assert_untouched
}

# The clipboard is held: the user's text on it stays as it was.
spool_clean
sm_background "$E2E_TMP/mute.out" mute-main 60
mute_job=$SM_JOB
e2e_eventually 30 has_field "$E2E_TMP/mute.out" hwnd || e2e_fail "no stand-in main window"
gt clipboard-set --format CF_TEXT --text "kept by the user" >/dev/null || e2e_fail "cannot put text on the clipboard"
spool_make_job
# Held long enough for spoolgrab's tries on a slow machine; it lets go by itself.
sm_background "$E2E_TMP/hold.out" hold-clipboard 20
hold_job=$SM_JOB
e2e_eventually 30 has_field "$E2E_TMP/hold.out" held || e2e_fail "the clipboard could not be held"
spool_run "My Job"
check_kept "clipboard held"
hold_ended() { ! kill -0 "$hold_job" 2>/dev/null; }
e2e_eventually 30 hold_ended || e2e_fail "the clipboard is still held"
e2e_assert_eq "$(gt clipboard-get --format CF_TEXT | e2e_field text)" "kept by the user" \
  "clipboard held: the user's clipboard text is unchanged"
e2e_assert_ok "clipboard held: the stand-in main window was never sent the job" kill -0 "$mute_job"
gt close --hwnd "$(e2e_field hwnd <"$E2E_TMP/mute.out")" >/dev/null
e2e_eventually 30 mute_main_gone || e2e_fail "the first stand-in main window did not close"

# The main window's program ends without answering.
spool_clean
sm_background "$E2E_TMP/mute2.out" mute-main 60
e2e_eventually 30 has_field "$E2E_TMP/mute2.out" hwnd || e2e_fail "no second stand-in main window"
spool_make_job
spool_run "My Job"
check_kept "no answer"
e2e_assert_ok "no answer: the stand-in main window's program has ended" mute_main_gone
spool_clean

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
