#!/usr/bin/env bash
# Print jobs under load. Each page is a metafile filled with a colour that names its job and page.
# Twenty jobs of 1 to 12 pages come one after another, then five jobs whose capture runs are
# started while the ones before them still run, as a printer hands on jobs printed at the same
# moment. Every job arrives as a document of its own titled with its name, holding exactly its
# pages in order: none lost, none twice, none mixed; no job file or page copy is left. Before all
# that, two hand-overs fail for want of a program to hand to, and the user's clipboard text stays
# as it was each time. (One long job: test_spoolgrab_long_job.sh.)
# e2e-needs: spoolgrab spoolmaker pressapp pressapp_eng
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/spool_lib.sh"

lpstat -p Pressline >/dev/null 2>&1 || e2e_fail "no CUPS queue \"Pressline\" (scripts/session.sh creates it)"
e2e_make_program_folder
e2e_reset_registry
spool_setup
rm -f "$SPOOL_TEMP/PresslineSpool.lst"
gt find-window --class "$E2E_MAIN_CLASS" >/dev/null 2>&1 && e2e_fail "a pressapp main window is open already"

# --- hand-overs that fail leave the user's clipboard alone --------------------------------------
sm profile-set Pressline EXEPATHLONG || e2e_fail "cannot remove EXEPATHLONG from WIN.INI"
for attempt in 1 2; do
  text="the user's own text $attempt"
  gt clipboard-set --format CF_TEXT --text "$text" >/dev/null || e2e_fail "cannot put text on the clipboard"
  sm pages "$attempt" 2 96 >/dev/null || e2e_fail "spoolmaker cannot make the pages"
  spool_run "Lost Job $attempt"
  out=$(gt wait-msgbox --image spoolgrab.exe --timeout 30000) || e2e_fail "no error box from spoolgrab"
  e2e_assert_eq "$(e2e_field text <<<"$out")" "Required version of Pressline not found on your computer." \
    "failed hand-over $attempt: the error box"
  e2e_assert_eq "$(gt clipboard-get --format CF_TEXT | e2e_field text)" "$text" \
    "failed hand-over $attempt: the clipboard text is unchanged"
  gt press --hwnd "$(e2e_field hwnd <<<"$out")" --button 1 >/dev/null || e2e_fail "cannot press OK"
  spool_wait_exit
done
spool_clean

# --- twenty jobs one after another, then five at the same moment --------------------------------
e2e_start_app
e2e_wait_main_window
print_jobs 1 96 $(job_specs $(seq 1 20))
print_jobs 0 96 $(job_specs $(seq 21 25))

e2e_eventually 30 spool_all_consumed
e2e_assert_eq "$(spool_job_files)" "" "every job file is consumed"
e2e_assert_eq "$(spool_page_files)" "" "every page copy is consumed"
e2e_assert_eq "$(spool_document_titles "$E2E_APP_HWND" | sort -V | tr '\n' ' ')" "$(printf 'Job %d ' $(seq 1 25))" \
  "twenty-five documents, one a job"
for job in $(seq 1 25); do check_job "$job"; done

spool_end_app
spool_clean
e2e_finish
