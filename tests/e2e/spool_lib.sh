# Helpers of the print-capture end-to-end tests (test_spoolgrab_*.sh), sourced after lib.sh.
# The spool files that a printer driver would leave are made by spoolmaker.exe (tests/spoolmaker)
# in the temporary folder of the prefix, with chosen creation times.

SPOOL_MAKER=$E2E_BIN/spoolmaker.exe
[ -f "$SPOOL_MAKER" ] || e2e_fail "$SPOOL_MAKER is missing: build the spoolmaker target"

sm() {
  PRESSLINE_TIMEOUT=60 e2e_wine_to_files "$PRESSLINE_ROOT/scripts/wine-run.sh" "$SPOOL_MAKER" "$@"
}

# Sets SPOOL_TEMP_WIN and SPOOL_TEMP (the temporary folder, Windows and Unix) and removes what
# earlier runs left there: spool files, page copies and job files.
spool_setup() {
  SPOOL_TEMP_WIN=$(sm temp | e2e_field temp) || e2e_fail "spoolmaker cannot name the temporary folder"
  SPOOL_TEMP=$(e2e_wine_to_files "$WINELOADER" winepath.exe -u "$SPOOL_TEMP_WIN" 2>/dev/null | tr -d '\r')
  [ -d "$SPOOL_TEMP" ] || e2e_fail "no Unix folder for $SPOOL_TEMP_WIN: '$SPOOL_TEMP'"
  SPOOL_TEMP=${SPOOL_TEMP%/}
  spool_clean
}

spool_clean() {
  rm -f "$SPOOL_TEMP"/~emf*.tmp "$SPOOL_TEMP"/~emf*.emf
  find "$SPOOL_TEMP" -maxdepth 1 -regextype posix-extended -regex '.*/[0-9a-f]{8}\.INI' -delete
}

# The spool files of one job: three younger than an hour, one two hours old, one dated an hour
# ahead (a clock change). Their checksums go to $E2E_TMP/spool.md5.
spool_make_job() {
  local entry
  for entry in "~emf101.tmp 60" "~emf102.tmp 120" "~emf103.tmp 600" "~emf100.tmp 7200" "~emf104.tmp -3600"; do
    # shellcheck disable=SC2086
    sm spool $entry >/dev/null || e2e_fail "spoolmaker cannot make $entry"
  done
  (cd "$SPOOL_TEMP" && md5sum ~emf*.tmp) >"$E2E_TMP/spool.md5"
}

# The job files in the temporary folder, one a line.
spool_job_files() {
  find "$SPOOL_TEMP" -maxdepth 1 -regextype posix-extended -regex '.*/[0-9a-f]{8}\.INI' -printf '%f\n'
}

# The page copies in the temporary folder, one a line, sorted.
spool_page_files() {
  find "$SPOOL_TEMP" -maxdepth 1 -name '~emf*.emf' -printf '%f\n' | sort
}

# Checks that the spool files are all there, unchanged.
spool_assert_untouched() {
  local out
  out=$(cd "$SPOOL_TEMP" && md5sum -c --quiet "$E2E_TMP/spool.md5" 2>&1)
  e2e_assert_eq "$out" "" "the spool files are untouched"
}

# spool_run ARGS...: runs spoolgrab.exe of the program folder in the background with the
# command-line words given; its Wine job in SPOOL_JOB.
spool_run() {
  (cd "$E2E_PROGDIR" && exec env PRESSLINE_TIMEOUT=120 "$PRESSLINE_ROOT/scripts/wine-run.sh" \
    "$E2E_PROGDIR/spoolgrab.exe" "$@") </dev/null >>"$E2E_TMP/spoolgrab.out" 2>&1 &
  SPOOL_JOB=$!
  E2E_JOBS+=("$SPOOL_JOB")
}

# spool_wait_exit: waits for the spoolgrab run; its exit code must be 0.
spool_wait_exit() {
  local i
  for i in $(seq 1 600); do kill -0 "$SPOOL_JOB" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$SPOOL_JOB" 2>/dev/null && e2e_fail "spoolgrab.exe did not end"
  wait "$SPOOL_JOB"
  e2e_assert_eq "$?" 0 "spoolgrab.exe exits with 0"
}

# spool_document_windows HWND: the MDI document windows of the main window HWND, "hwnd<TAB>title"
# lines.
spool_document_windows() {
  local out client
  out=$(gt list-children --hwnd "$1") || return 1
  client=$(awk -F= '$1=="hwnd"{h=$2} $1=="class" && $2=="MDIClient"{print h}' <<<"$out" | head -n1)
  [ -n "$client" ] || return 1
  awk -F= -v client="$client" '$1=="hwnd"{h=$2} $1=="parent"{p=$2}
    $1=="text" && p==client {sub(/^text=/, ""); print h "\t" $0}' <<<"$out"
}

# spool_document_titles HWND: the texts of the MDI document windows of the main window HWND.
spool_document_titles() {
  local windows
  windows=$(spool_document_windows "$1") || return 1
  cut -f2- <<<"$windows"
}

# spool_has_document HWND TITLE: for polling.
spool_has_document() {
  spool_document_titles "$1" | grep -qxF "$2"
}

# --- jobs printed by spoolmaker (test_spoolgrab_reliability.sh, test_spoolgrab_long_job.sh) -----
# Each page is a metafile filled with a colour that names its job and page (spoolmaker's
# PageColour: red from the job, green from the page).

# The number of pages of job N: 1 to 12, each count at least once among the first twenty jobs.
pages_of() { echo $(( ($1 * 7) % 12 + 1 )); }

# job_specs JOB...: "JOB:COUNT" for each job.
job_specs() { local job; for job in "$@"; do echo "$job:$(pages_of "$job")"; done; }

# print_jobs WAIT DPI JOB:COUNT...: the printer prints the jobs (see spoolmaker print) with
# spoolgrab.exe of the program folder; every capture run must end with exit code 0.
print_jobs() {
  local wait=$1 dpi=$2 out
  shift 2
  out=$(PRESSLINE_TIMEOUT=300 e2e_wine_to_files "$PRESSLINE_ROOT/scripts/wine-run.sh" "$SPOOL_MAKER" print \
    "$(e2e_winpath "$E2E_PROGDIR/spoolgrab.exe")" "$dpi" "$wait" "$@") ||
    e2e_fail "spoolmaker cannot print the jobs $* (exit code $?)"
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

# check_job N [COUNT [EVERY]]: one document titled "Job N" with exactly COUNT pages (by default
# the job's), each the job's own page in order (with EVERY, every EVERYth page and the last).
check_job() {
  local job=$1 count=${2:-$(pages_of "$1")} every=${3:-1} hwnd out
  e2e_ids ID_MULTIPAGE_TOOLS_NEXT ID_MULTIPAGE_TOOLS_PREVIOUS IDC_PAGES_TAB
  hwnd=$(spool_document_windows "$E2E_APP_HWND" | awk -F'\t' -v t="Job $job" '$2==t{print $1}')
  e2e_assert_eq "$(wc -w <<<"$hwnd")" 1 "one document titled \"Job $job\""
  out=$(gt page-pixels --hwnd "$hwnd" --view 59648 --tab "$IDC_PAGES_TAB" --next "$ID_MULTIPAGE_TOOLS_NEXT" \
    --previous "$ID_MULTIPAGE_TOOLS_PREVIOUS" --every "$every") || e2e_fail "cannot read the pages of \"Job $job\""
  e2e_assert_eq "$(e2e_field pages <<<"$out")" "$count" "\"Job $job\" has its $count pages"
  e2e_assert_eq "$(grep -E '^(page|pixel)=' <<<"$out")" "$(expected_pixels "$job" "$count" "$every")" \
    "\"Job $job\" shows its own pages in order"
}

# Every job file and page copy has been taken in.
spool_all_consumed() { test -z "$(spool_job_files)$(spool_page_files)"; }

# Ends the program at once, without the closing questions (its documents are new and unsaved).
spool_end_app() {
  e2e_wine_to_files "$WINELOADER" taskkill.exe /f /pid "$E2E_APP_PID" >/dev/null 2>&1
  gt wait-exit --pid "$E2E_APP_PID" --timeout 30000 >/dev/null || e2e_fail "pressapp.exe did not end"
  e2e_wait_app_exit 30 || e2e_fail "the Wine process of pressapp.exe did not end"
}
