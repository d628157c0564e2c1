#!/usr/bin/env bash
# Print jobs under load. Each page is a metafile filled with a colour that names its job and page
# (spoolmaker's PageColour: red from the job, green from the page). Twenty jobs of 1 to 12 pages
# come one after another, then five jobs whose capture runs are started while the ones before
# them still run, as a printer hands on jobs printed at the same moment. Every job arrives as a
# document of its own titled with its name, holding exactly its pages in order: none lost, none
# twice, none mixed; no job file or page copy is left. Then, in a program started afresh, one job
# of 200 pages at 300 dpi arrives whole. Before all that, two hand-overs fail for want of a program to hand to, and the
# user's clipboard text stays as it was each time.
# e2e-needs: spoolgrab spoolmaker pressapp pressapp_eng
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/spool_lib.sh"

e2e_ids ID_MULTIPAGE_TOOLS_NEXT ID_MULTIPAGE_TOOLS_PREVIOUS IDC_PAGES_TAB
VIEW_PANE=59648

lpstat -p Pressline >/dev/null 2>&1 || e2e_fail "no CUPS queue \"Pressline\" (scripts/session.sh creates it)"
e2e_make_program_folder
e2e_reset_registry
spool_setup
rm -f "$SPOOL_TEMP/PresslineSpool.lst"
gt find-window --class "$E2E_MAIN_CLASS" >/dev/null 2>&1 && e2e_fail "a pressapp main window is open already"
CAPTURE_WIN=$(e2e_winpath "$E2E_PROGDIR/spoolgrab.exe")

# The number of pages of job N: 1 to 12, each count at least once among the first twenty jobs.
pages_of() { echo $(( ($1 * 7) % 12 + 1 )); }

# job_specs JOB...: "JOB:COUNT" for each job.
job_specs() { local job; for job in "$@"; do echo "$job:$(pages_of "$job")"; done; }

# print_jobs WAIT DPI JOB:COUNT...: the printer prints the jobs (see spoolmaker print); every
# capture run must end with exit code 0.
print_jobs() {
  local wait=$1 dpi=$2 out
  shift 2
  out=$(PRESSLINE_TIMEOUT=300 e2e_wine_to_files "$PRESSLINE_ROOT/scripts/wine-run.sh" "$SPOOL_MAKER" print \
    "$CAPTURE_WIN" "$dpi" "$wait" "$@") || e2e_fail "spoolmaker cannot print the jobs $* (exit code $?)"
  e2e_assert_eq "$(grep -c ' exit=0$' <<<"$out")" "$#" "jobs $1 to ${!#}: every capture run ends with 0"
}

# expected_pixels JOB COUNT [EVERY]: the colours spoolmaker fills job JOB's pages with, as
# page-pixels reads them: "page=P" and "pixel=RRGGBB" for every EVERYth page and the last.
expected_pixels() {
  local page every=${3:-1}
  for page in $(seq 1 "$2"); do
    if [ $(( (page - 1) % every )) -eq 0 ] || [ "$page" -eq "$2" ]; then
      printf 'page=%d\npixel=%02x%02x%02x\n' "$page" $((16 + 8 * $1)) $((20 + page)) 200
    fi
  done
}

# The MDI document windows of the main window: "hwnd<TAB>title" lines.
document_windows() {
  local out client
  out=$(gt list-children --hwnd "$E2E_APP_HWND") || return 1
  client=$(awk -F= '$1=="hwnd"{h=$2} $1=="class" && $2=="MDIClient"{print h}' <<<"$out" | head -n1)
  awk -F= -v client="$client" '$1=="hwnd"{h=$2} $1=="parent"{p=$2}
    $1=="text" && p==client {sub(/^text=/, ""); print h "\t" $0}' <<<"$out"
}

# check_job N [COUNT [EVERY]]: one document titled "Job N" with exactly COUNT pages (by default
# the job's), each the job's own page in order (with EVERY, every EVERYth page and the last).
check_job() {
  local job=$1 count=${2:-$(pages_of "$1")} every=${3:-1} hwnd out
  hwnd=$(document_windows | awk -F'\t' -v t="Job $job" '$2==t{print $1}')
  e2e_assert_eq "$(wc -w <<<"$hwnd")" 1 "one document titled \"Job $job\""
  out=$(gt page-pixels --hwnd "$hwnd" --view $VIEW_PANE --tab "$IDC_PAGES_TAB" --next "$ID_MULTIPAGE_TOOLS_NEXT" \
    --previous "$ID_MULTIPAGE_TOOLS_PREVIOUS" --every "$every") || e2e_fail "cannot read the pages of \"Job $job\""
  e2e_assert_eq "$(e2e_field pages <<<"$out")" "$count" "\"Job $job\" has its $count pages"
  e2e_assert_eq "$(grep -E '^(page|pixel)=' <<<"$out")" "$(expected_pixels "$job" "$count" "$every")" \
    "\"Job $job\" shows its own pages in order"
}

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

all_consumed() { test -z "$(spool_job_files)$(spool_page_files)"; }
e2e_eventually 30 all_consumed
e2e_assert_eq "$(spool_job_files)" "" "every job file is consumed"
e2e_assert_eq "$(spool_page_files)" "" "every page copy is consumed"
e2e_assert_eq "$(document_windows | cut -f2 | sort -V | tr '\n' ' ')" "$(printf 'Job %d ' $(seq 1 25))" \
  "twenty-five documents, one a job"
for job in $(seq 1 25); do check_job "$job"; done

# --- one long job: 200 pages at 300 dpi ----------------------------------------------------------
# Taking in a page of 26 MB takes a while: the job's files go as its pages are taken in.
long_job_consumed() {
  local deadline=$((SECONDS + 240))
  until all_consumed; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 1
  done
}
# In a program of its own. The documents above are new and unsaved: the program is ended without
# the closing questions.
end_app() {
  e2e_wine_to_files "$WINELOADER" taskkill.exe /f /pid "$E2E_APP_PID" >/dev/null 2>&1
  gt wait-exit --pid "$E2E_APP_PID" --timeout 30000 >/dev/null || e2e_fail "pressapp.exe did not end"
  e2e_wait_app_exit 30 || e2e_fail "the Wine process of pressapp.exe did not end"
}
end_app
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

end_app
spool_clean
e2e_finish
