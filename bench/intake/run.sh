#!/usr/bin/env bash
# Intake benchmark: a print job of metafile pages at 300 dpi (A4, 26 MB a page decoded) handed to
# a running pressapp, measured in one run at SMALL (default 50) and at PAGES (default 500) pages, each in a fresh
# program: the intake's time per page, the time to show each page when paging through, and
# pressapp's peak resident memory (VmHWM of its Wine process).
# Goals: peak resident memory under 600 MB at PAGES pages and flat in the page count (the growth
# from SMALL to PAGES pages under 1 MB a page); each page shown within 300 ms; the intake's time
# per page no worse than 50 ms (2.5 s for 50 pages). Exit code 0 when every goal is met, 1 when
# one is missed, 2 on an error.
# It builds what it needs and starts its own session: do not run it while the end-to-end tests
# run in the same build folder.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
PRESSLINE_TARGETS="pressapp pressapp_eng bench_intake" "$root/scripts/build.sh" >/dev/null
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
  echo "peak_rss_mb=$(awk '/^VmHWM:/ {printf "%d", $2 / 1024}' "/proc/$linux_pid/status")"
  e2e_wine_to_files "$WINELOADER" taskkill.exe /f /pid "$E2E_APP_PID" >/dev/null 2>&1 || true
  e2e_wait_app_exit 30 || e2e_fail "pressapp.exe did not end"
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
check "each page shown within 300 ms" "$(field paging_max_ms <<<"$large") < 300"
check "intake per page no worse than 50 ms" "$(field intake_ms_per_page <<<"$large") <= 50"
exit $met
