#!/usr/bin/env bash
# One long print job: 200 pages at 300 dpi arrive whole, as one document holding its pages in
# order, and no job file or page copy is left. (Many jobs at once: test_spoolgrab_reliability.sh.)
# e2e-needs: spoolgrab spoolmaker pressapp pressapp_eng
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/spool_lib.sh"

lpstat -p Pressline >/dev/null 2>&1 || e2e_fail "no CUPS queue \"Pressline\" (scripts/session.sh creates it)"
e2e_make_program_folder
e2e_reset_registry
spool_setup

# Taking in a page of 26 MB takes a while: the job's files go as its pages are taken in.
long_job_consumed() {
  local deadline=$((SECONDS + 240))
  until spool_all_consumed; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 1
  done
}
e2e_start_app
e2e_wait_main_window
started=$SECONDS
print_jobs 1 300 26:200
if ! long_job_consumed; then
  e2e_report_screen "the long job"
  e2e_fail "the long job is not taken in after 240 s: $(spool_job_files | wc -l) job files and" \
    "$(spool_page_files | wc -l) page copies are left"
fi
e2e_log "the long job was taken in within $((SECONDS - started)) s"
check_job 26 200 10

spool_end_app
spool_clean
e2e_finish
