#!/usr/bin/env bash
# Intake benchmark: a print job of metafile pages at 300 dpi (A4, 26 MB a page decoded) handed to
# a running pressapp, measured in one run at SMALL (default 50) and at PAGES (default 500) pages, each in a fresh
# program: the intake's time per page, the time to show each page when paging through, and
# pressapp's peak resident memory (VmHWM of its Wine process). Then the same document is saved as
# a native file (Save as Template) and as PDF, the peak reset before each save, so each save's
# own peak is measured.
# Goals: peak resident memory under 600 MB at PAGES pages and flat in the page count (the growth
# from SMALL to PAGES pages under 1 MB a page), while the job arrives and while each save runs;
# each page shown within 300 ms; the intake's time per page no worse than 50 ms (2.5 s for 50
# pages). Exit code 0 when every goal is met, 1 when
# one is missed, 2 on an error.
# It builds what it needs and starts its own session: do not run it while the end-to-end tests
# run in the same build folder.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
PRESSLINE_TARGETS="pressapp pressapp_eng ikpdf guitool bench_intake" "$root/scripts/build.sh" >/dev/null
source "$root/scripts/session.sh"
pressline_start_session own
source "$root/tests/e2e/lib.sh"
pages=${PAGES:-500}
small_pages=${SMALL:-50}
# The intake of hundreds of pages outlasts the usual limit of a started program.
export E2E_APP_TIMEOUT=${E2E_APP_TIMEOUT:-14400}

# The Linux process of this prefix's pressapp.exe: of the processes naming it (the starting
# scripts and Wine's loader among them), the one holding the most memory.
app_process() {
  local pid best="" most=-1 rss
  for pid in $(pgrep -f 'pressapp\.exe' || true); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" || continue
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
    if [ -n "$rss" ] && [ "$rss" -gt "$most" ]; then
      most=$rss
      best=$pid
    fi
  done
  [ -n "$best" ] && echo "$best"
}

# One run: a fresh pressapp takes a job of $1 pages and pages through $2 of them; prints the
# helper's figures and peak_rss_mb.
measure() {
  e2e_make_program_folder
  e2e_reset_registry
  e2e_start_app
  e2e_wait_main_window
  local linux_pid out
  linux_pid=$(app_process) || e2e_fail "no Linux process for pressapp.exe"
  out=$(PRESSLINE_TIMEOUT=7200 "$root/scripts/wine-run.sh" "$E2E_BIN/bench_intake.exe" "$1" "$2" </dev/null) ||
    e2e_fail "bench_intake failed: $out"
  echo "$out" | tr -d '\r'
  echo "peak_rss_mb=$(peak_mb "$linux_pid")"
  save_measure save_native $ID_FILE_SAVE_AS_TEMPLATE "$E2E_TMP/bench.pdt"
  save_measure save_pdf $ID_FILE_SAVE_AS_PDF "$E2E_TMP/bench.pdf"
  e2e_wine_to_files "$WINELOADER" taskkill.exe /f /pid "$E2E_APP_PID" >/dev/null 2>&1 || true
  e2e_wait_app_exit 30 || e2e_fail "pressapp.exe did not end"
}

e2e_ids ID_FILE_SAVE_AS_TEMPLATE ID_FILE_SAVE_AS_PDF
IDOK=1
IDNO=7

peak_mb() { awk '/^VmHWM:/ {printf "%d", $2 / 1024}' "/proc/$1/status"; }
# The peak resident memory starts again from what the process holds now.
reset_peak() { echo 5 >"/proc/$1/clear_refs" || e2e_fail "cannot reset the peak of process $1"; }

# Runs COMMAND... until it succeeds, for at most SECONDS (longer than the tests' 30 s: a save of
# hundreds of pages takes minutes).
poll() {
  local seconds=$1 deadline
  shift
  deadline=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.5
  done
}

# save COMMAND PATH: opens the save dialog of COMMAND and saves to PATH (Unix); answers No to any
# question that follows (the PDF save asks about a template and about opening the PDF) and
# returns when the file is there and the program has nothing left to ask.
save() {
  local dialog hwnd edit box
  gt send-command --hwnd "$E2E_APP_HWND" --id "$1" >/dev/null || e2e_fail "command $1"
  dialog=$(gt wait-window --class '#32770' --image pressapp.exe --visible --fail-on-msgbox --timeout 30000) ||
    e2e_fail "no file dialog for command $1"
  hwnd=$(e2e_field hwnd <<<"$dialog")
  edit=$(gt list-children --hwnd "$hwnd" | awk -F= '
    $1 == "hwnd" {h=$2} $1 == "class" {c=$2} $1 == "visible" && $2 == 1 && c == "Edit" {print h; exit}')
  [ -n "$edit" ] || e2e_fail "the file dialog has no file-name field"
  gt send-keys --hwnd "$edit" --direct --keys "{END}$(printf '{BS}%.0s' $(seq 120))" >/dev/null
  gt send-keys --hwnd "$edit" --direct --keys "$(e2e_winpath "$2")" >/dev/null
  gt press --hwnd "$hwnd" --button $IDOK >/dev/null || e2e_fail "cannot press Save"
  poll 3600 test -s "$2" || e2e_fail "the save wrote no $2"
  # Questions after the save: each answered No until none comes within 5 s of the last.
  while box=$(gt wait-msgbox --image pressapp.exe --timeout 5000 2>/dev/null); do
    gt press --hwnd "$(e2e_field hwnd <<<"$box")" --button $IDNO >/dev/null
  done
  poll 600 gt wait-idle --hwnd "$E2E_APP_HWND" --timeout 20000 || e2e_fail "the program stays busy after the save"
}

# save_measure NAME COMMAND PATH: one save with its own peak; prints NAME_peak_rss_mb and
# NAME_file_kb. (Its time is not measured: the dialog and the questions are part of it.)
save_measure() {
  reset_peak "$linux_pid"
  save "$2" "$3"
  echo "$1_peak_rss_mb=$(peak_mb "$linux_pid")"
  echo "$1_file_kb=$(($(stat -c %s "$3") / 1024))"
  rm -f "$3"
}

field() { awk -F= -v k="$1" '$1 == k {print $2}'; }
small=$(measure "$small_pages" "$((small_pages - 1))")
large=$(measure "$pages" "$((pages - 1))")
echo "pages: $small_pages"; echo "$small" | sed 's/^/  /'
echo "pages: $pages"; echo "$large" | sed 's/^/  /'

rss_small=$(field peak_rss_mb <<<"$small")
rss_large=$(field peak_rss_mb <<<"$large")
growth=$(echo "($rss_large - $rss_small) / ($pages - $small_pages)" | bc -l)
printf "peak resident memory growth: %.2f MB a page (%d MB at %d pages, %d MB at %d pages)\n" \
  "$growth" "$rss_small" "$small_pages" "$rss_large" "$pages"
met=0
check() {  # description, condition
  if [ "$(echo "$2" | bc -l)" = 1 ]; then echo "goal met: $1"; else echo "goal MISSED: $1"; met=1; fi
}
check "peak resident memory at $pages pages under 600 MB" "$rss_large < 600"
check "peak resident memory flat (growth under 1 MB a page)" "$growth < 1"
for kind in save_native save_pdf; do
  check "peak resident memory while the $kind of $pages pages runs under 600 MB" \
    "$(field ${kind}_peak_rss_mb <<<"$large") < 600"
  check "$kind peak flat (growth under 1 MB a page)" \
    "($(field ${kind}_peak_rss_mb <<<"$large") - $(field ${kind}_peak_rss_mb <<<"$small")) / ($pages - $small_pages) < 1"
done
check "each page shown within 300 ms" "$(field paging_max_ms <<<"$large") < 300"
check "intake per page no worse than 50 ms" "$(field intake_ms_per_page <<<"$large") <= 50"
exit $met
