# Helpers of the end-to-end tests, sourced by every tests/e2e/test_*.sh.
#
# A test makes a fresh program folder with copies of the built deliverables, resets the program's
# registry tree, starts pressapp.exe under Wine in the background, drives and inspects it with
# guitool.exe (tests/guitool) and checks the results with the e2e_assert_* functions, which print
# got and expected and let the test go on; e2e_finish ends the test with the verdict. Everything
# started and every temporary file is removed on exit.
#
# Each test runs in a sandbox of its own (scripts/test-sandbox.sh: an X display, a Wine prefix with
# its running wineserver, databases and, for a script with the line "# e2e-prints", print and fax
# queues); CTest passes PRESSLINE_ROOT and PRESSLINE_BUILD.

set -uo pipefail

E2E_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
PRESSLINE_ROOT=${PRESSLINE_ROOT:-$(cd "$E2E_LIB_DIR/../.." && pwd)}
export PRESSLINE_ROOT
# shellcheck source=../../scripts/wine-env.sh
source "$PRESSLINE_ROOT/scripts/wine-env.sh"

E2E_TEST=$(basename "$0" .sh)
E2E_BIN=$PRESSLINE_BUILD/bin
E2E_GUITOOL=$E2E_BIN/guitool.exe
E2E_REGISTRY_ROOT='HKCU\Software\Tesselby'
E2E_PROGRAM_KEY='HKCU\Software\Tesselby\Pressline 1.10'
E2E_MAIN_CLASS=PresslineMainFrame
# Files of the build that are never installed beside the program: stand-ins that tests place
# themselves where they need them.
E2E_NOT_DELIVERED=${E2E_NOT_DELIVERED:-"mapi32.dll standin_mapi.dll standin_mapi_partial.dll twain_32.dll standin_speller.dll standin_speller_partial.dll"}
E2E_FAILURES=0
E2E_JOBS=()
E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/pressline-e2e.XXXXXX")

e2e_log() { printf '%s: %s\n' "$E2E_TEST" "$*"; }

# e2e_ids NAME...: sets each NAME to its number in pressapp/res/resource.h, so that a script names
# the commands, controls, bars and messages it uses as the program does. A name resource.h does not
# define ends the test.
e2e_ids() {
  local name value
  for name in "$@"; do
    value=$(awk -v n="$name" '$1 == "#define" && $2 == n { print $3; exit }' "$PRESSLINE_ROOT/pressapp/res/resource.h")
    [[ $value =~ ^(0x[0-9A-Fa-f]+|[0-9]+)$ ]] || e2e_fail "pressapp/res/resource.h defines no number $name"
    printf -v "$name" '%d' "$((value))"
  done
}

# Ends the test at once: a precondition or a step without which the rest means nothing.
e2e_fail() {
  printf '%s: FAIL: %s\n' "$E2E_TEST" "$*" >&2
  exit 1
}

e2e_cleanup() {
  local status=$? job i
  for job in "${E2E_JOBS[@]}"; do
    kill -0 "$job" 2>/dev/null || continue
    kill "$job" 2>/dev/null
    for i in $(seq 1 100); do kill -0 "$job" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$job" 2>/dev/null
  done
  if [ -n "${E2E_KEEP:-}" ]; then
    e2e_log "kept $E2E_TMP"
  else
    rm -rf "$E2E_TMP"
  fi
  exit "$status"
}
trap e2e_cleanup EXIT

[ -n "${DISPLAY:-}" ] || e2e_fail "no X display: run the end-to-end tests through scripts/test.sh"
[ -f "$E2E_GUITOOL" ] || e2e_fail "$E2E_GUITOOL is missing: build the guitool target"

# --- guitool ---------------------------------------------------------------------------------

# Windows programs of the tests write into files, never straight into a pipe: a Wine process that
# starts one of Wine's own background processes (the desktop process among them) hands its
# stderr on to it, and a reader of that pipe would wait for that process to end.
e2e_wine_to_files() {
  local out err rc
  out=$(mktemp "$E2E_TMP/wine-out.XXXXXX")
  err=$(mktemp "$E2E_TMP/wine-err.XXXXXX")
  "$@" </dev/null >"$out" 2>"$err"
  rc=$?
  cat "$out"
  cat "$err" >&2
  rm -f "$out" "$err"
  return $rc
}

# Runs guitool.exe with the given arguments (see tests/guitool/guitool.h for the output form). Its
# waits end within 30 s; the bounds here only end a guitool that is itself stuck.
#
# A test sends hundreds of commands, and each Wine process costs about a tenth of a second of
# processor time to start: the commands go to one guitool per test ("guitool serve", started by
# e2e_start_guitool_server), which runs each as a process of its own would and writes its output
# into files. A command runs in a process of its own when there is no server, for "run" (it waits
# for a program, and may be sent while other commands go on), and for words the server's lines
# cannot carry (line breaks, bytes beyond ASCII, which Wine's command line would convert).
gt() {
  if [ -n "${E2E_GT_REQUESTS:-}" ] && [ ! -e "$E2E_TMP/gt.broken" ] && e2e_gt_servable "$@"; then
    e2e_gt_served "$@"
    return
  fi
  PRESSLINE_TIMEOUT=${E2E_GUITOOL_TIMEOUT:-60} e2e_wine_to_files "$PRESSLINE_ROOT/scripts/wine-run.sh" "$E2E_GUITOOL" "$@"
}

# e2e_gt_servable WORD...: the command may go to the server (not "run"; printable ASCII words).
e2e_gt_servable() {
  local LC_ALL=C word
  [ $# -gt 0 ] && [ "$1" != run ] || return 1
  for word in "$@"; do
    [[ $word == *[!\ -~]* ]] && return 1
  done
  return 0
}

# e2e_gt_served WORD...: one command through the test's guitool server.
e2e_gt_served() {
  local tag="$BASHPID.$RANDOM" out err request answer word rc
  out="$E2E_TMP/gt.$BASHPID.out"
  err="$E2E_TMP/gt.$BASHPID.err"
  request="$tag"$'\x1f'"Z:${out//\//\\}"$'\x1f'"Z:${err//\//\\}"$'\x1f'
  for word in "$@"; do request+="$word"$'\x1f'; done
  # A server that has gone would end this shell with SIGPIPE: the command then runs as a process.
  if ! (trap '' PIPE && printf '%s\n' "$request" >&"$E2E_GT_REQUESTS") 2>/dev/null; then
    touch "$E2E_TMP/gt.broken"
    gt "$@"
    return
  fi
  # The answer to this request; one left over from a request whose caller gave up is passed by.
  while :; do
    if ! IFS= read -r -t "${E2E_GUITOOL_TIMEOUT:-60}" -u "$E2E_GT_ANSWERS" answer; then
      # A server that is stuck or gone: the remaining commands run as processes of their own.
      touch "$E2E_TMP/gt.broken"
      printf '%s: the guitool server gave no answer to: %s\n' "$E2E_TEST" "$*" >&2
      kill "$E2E_GT_JOB" 2>/dev/null
      rm -f "$out" "$err"
      return 2
    fi
    [[ $answer == "$tag rc="* ]] && break
  done
  rc=${answer#"$tag rc="}
  cat "$out"
  cat "$err" >&2
  rm -f "$out" "$err"
  return "$rc"
}

# Starts the test's guitool server, reading requests from one pipe and answering on another.
e2e_start_guitool_server() {
  mkfifo "$E2E_TMP/gt.requests" "$E2E_TMP/gt.answers" || return 1
  PRESSLINE_TIMEOUT=1800 "$PRESSLINE_ROOT/scripts/wine-run.sh" "$E2E_GUITOOL" serve <"$E2E_TMP/gt.requests" \
    >"$E2E_TMP/gt.answers" 2>>"$E2E_TMP/gt.server-errors" &
  E2E_GT_JOB=$!
  E2E_JOBS+=("$E2E_GT_JOB")
  exec {E2E_GT_REQUESTS}>"$E2E_TMP/gt.requests" {E2E_GT_ANSWERS}<"$E2E_TMP/gt.answers"
}

# e2e_field KEY: the first value of KEY in guitool output on stdin, unescaped; status 1 when absent.
e2e_field() {
  local key=$1 line
  while IFS= read -r line; do
    if [[ $line == "$key="* ]]; then
      printf '%b' "${line#"$key="}"
      return 0
    fi
  done
  return 1
}

# e2e_fields KEY: every value of KEY, one a line.
e2e_fields() {
  local key=$1 line
  while IFS= read -r line; do
    [[ $line == "$key="* ]] && printf '%b\n' "${line#"$key="}"
  done
  return 0
}

# The Windows form of a Unix path, as the programs under Wine see it: drive C: inside the prefix,
# Z: (the root) for every other absolute path; winepath.exe for anything else.
e2e_winpath() {
  local path=$1
  case $path in
    "$WINEPREFIX/drive_c/"*) path=${path#"$WINEPREFIX/drive_c/"}; printf 'C:\\%s\n' "${path//\//\\}" ;;
    /*) printf 'Z:%s\n' "${path//\//\\}" ;;
    *) e2e_wine_to_files "$WINELOADER" winepath.exe -w "$1" 2>/dev/null | tr -d '\r' ;;
  esac
}

e2e_start_guitool_server || e2e_fail "cannot start the guitool server"

# --- assertions ------------------------------------------------------------------------------

e2e_pass() { printf '%s: ok: %s\n' "$E2E_TEST" "$1"; }

# A value in quotes, or in bash's $'...' form when it holds control characters.
e2e_show() {
  if [[ $1 =~ [[:cntrl:]] ]]; then printf '%q' "$1"; else printf "'%s'" "$1"; fi
}

e2e_mismatch() {
  local label=$1 got=$2 expected=$3
  E2E_FAILURES=$((E2E_FAILURES + 1))
  printf '%s: FAIL: %s\n  got:      %s\n  expected: %s\n' "$E2E_TEST" "$label" "$(e2e_show "$got")" "$expected" >&2
}

# e2e_assert_eq GOT EXPECTED LABEL
e2e_assert_eq() {
  if [ "$1" == "$2" ]; then e2e_pass "$3"; else e2e_mismatch "$3" "$1" "$(e2e_show "$2")"; fi
}

# e2e_assert_match GOT EXTENDED-REGEX LABEL
e2e_assert_match() {
  if [[ $1 =~ $2 ]]; then e2e_pass "$3"; else e2e_mismatch "$3" "$1" "a match of /$2/"; fi
}

# e2e_assert_ok LABEL COMMAND...: the command succeeds.
e2e_assert_ok() {
  local label=$1 out
  shift
  if out=$("$@" 2>&1); then e2e_pass "$label"; else e2e_mismatch "$label" "failure: $out" "success of: $*"; fi
}

# e2e_assert_fails LABEL COMMAND...: the command reports failure (a failed check, not an error).
e2e_assert_fails() {
  local label=$1 out rc
  shift
  out=$("$@" 2>&1)
  rc=$?
  if [ "$rc" -ne 0 ]; then e2e_pass "$label"; else e2e_mismatch "$label" "success: $out" "failure of: $*"; fi
}

# The longest wait of a test, in seconds: a wait that runs out says what it saw within seconds,
# never at the test's timeout.
E2E_MAX_WAIT=30
E2E_SCREENS=${E2E_SCREENS:-$PRESSLINE_BUILD/e2e-screens}

e2e_check_wait() {
  [[ $1 =~ ^[0-9]+$ ]] && [ "$1" -le "$E2E_MAX_WAIT" ] ||
    e2e_fail "a wait of $1 s: waits take 0 to $E2E_MAX_WAIT s"
}

# e2e_report_screen WHAT: after a wait for WHAT ran out, lists the visible windows (class, title,
# program) on stderr and keeps a screenshot of the whole screen, whose path it prints.
e2e_report_screen() {
  local line record= shot
  printf '%s: waited in vain for %s; visible windows:\n' "$E2E_TEST" "$1" >&2
  while IFS= read -r line; do
    if [ -n "$line" ]; then
      record+="${record:+ }$line"
    elif [ -n "$record" ]; then
      printf '  %s\n' "$record" >&2
      record=
    fi
  done < <(gt screen 2>&1; echo)
  mkdir -p "$E2E_SCREENS"
  shot="$E2E_SCREENS/$E2E_TEST-$(date +%H%M%S)-$$-$RANDOM.bmp"
  if gt screenshot --out "$(e2e_winpath "$shot")" >/dev/null 2>&1; then
    printf '%s: screenshot %s\n' "$E2E_TEST" "$shot" >&2
  else
    printf '%s: no screenshot could be taken\n' "$E2E_TEST" >&2
  fi
}

# e2e_eventually SECONDS COMMAND...: reruns the command until it succeeds or the time is up (at most
# 30 s); then shows the command's last output and the screen, and returns 1.
e2e_eventually() {
  local seconds=$1 deadline out
  shift
  e2e_check_wait "$seconds"
  deadline=$((SECONDS + seconds))
  until out=$("$@" 2>&1); do
    if [ "$SECONDS" -ge "$deadline" ]; then
      printf '%s: no success within %s s of: %s\n' "$E2E_TEST" "$seconds" "$*" >&2
      [ -z "$out" ] || printf '  last output: %s\n' "$(e2e_show "$out")" >&2
      e2e_report_screen "$*"
      return 1
    fi
    sleep 0.2
  done
}

# Ends the test: exit code 1 when any assertion failed.
e2e_finish() {
  if [ "$E2E_FAILURES" -ne 0 ]; then
    printf '%s: %d check(s) failed\n' "$E2E_TEST" "$E2E_FAILURES" >&2
    exit 1
  fi
  e2e_log "all checks passed"
  exit 0
}

# --- program folder, registry and profile ----------------------------------------------------

# e2e_make_program_folder [--name FOLDER] [--without FILE]...: a fresh folder with copies of the
# deliverables (pressapp.exe, pressapp.eng, the other programs and libraries, the Templates
# folder). Its path holds blanks and long names, so that its short form differs. Sets E2E_PROGDIR
# (Unix), E2E_PROGDIR_WIN and E2E_EXE_WIN (Windows paths of the folder and of pressapp.exe).
e2e_make_program_folder() {
  local without=() folder="Pressline Program Folder" file name skip n
  while [ $# -gt 0 ]; do
    case $1 in
      --name) folder=$2; shift 2 ;;
      --without) without+=("$2"); shift 2 ;;
      *) e2e_fail "e2e_make_program_folder: unknown argument $1" ;;
    esac
  done
  E2E_PROGDIR="$E2E_TMP/$folder"
  rm -rf "$E2E_PROGDIR"
  mkdir -p "$E2E_PROGDIR"
  [ -f "$E2E_BIN/pressapp.exe" ] || e2e_fail "$E2E_BIN/pressapp.exe is missing: build the pressapp target"
  for file in "$E2E_BIN"/pressapp.exe "$E2E_BIN"/*.eng "$E2E_BIN"/spoolgrab.exe "$E2E_BIN"/*.dll; do
    [ -f "$file" ] || continue
    name=$(basename "$file")
    skip=
    for n in $E2E_NOT_DELIVERED "${without[@]}"; do [ "$name" == "$n" ] && skip=1; done
    [ -n "$skip" ] || cp "$file" "$E2E_PROGDIR/"
  done
  if [ -d "$E2E_BIN/Templates" ]; then cp -r "$E2E_BIN/Templates" "$E2E_PROGDIR/"; fi
  E2E_PROGDIR_WIN=$(e2e_winpath "$E2E_PROGDIR")
  [ -n "$E2E_PROGDIR_WIN" ] || e2e_fail "winepath cannot convert $E2E_PROGDIR"
  E2E_EXE_WIN="$E2E_PROGDIR_WIN\\pressapp.exe"
}

# Removes the program's whole registry tree (HKCU\Software\Tesselby).
e2e_reset_registry() {
  gt reg-delete "$E2E_REGISTRY_ROOT" >/dev/null || e2e_fail "cannot reset $E2E_REGISTRY_ROOT"
}

# e2e_reg_value KEY VALUE: the value's data (DWORDs in decimal, binary as hex); status 1 when missing.
e2e_reg_value() {
  local out
  out=$(gt reg-query "$1" "$2" 2>/dev/null) || return 1
  e2e_field data <<<"$out"
}

# e2e_ini_get FILE SECTION KEY: a profile value (FILE may be win.ini); status 1 when missing.
e2e_ini_get() {
  local out
  out=$(gt ini-get "$1" "$2" "$3" 2>/dev/null) || return 1
  e2e_field value <<<"$out"
}

# e2e_ini_equals FILE SECTION KEY EXPECTED: for polling with e2e_eventually.
e2e_ini_equals() {
  local got
  got=$(e2e_ini_get "$1" "$2" "$3") && [ "$got" == "$4" ]
}

# --- the program -----------------------------------------------------------------------------

# e2e_start PROGRAM [ARGS...]: starts a Windows program (Unix path) in the background under Wine,
# in its own folder. Its output goes to $E2E_TMP/app.out.
e2e_start() {
  local program=$1
  shift
  (cd "$(dirname "$program")" && exec env PRESSLINE_TIMEOUT="${E2E_APP_TIMEOUT:-300}" \
    "$PRESSLINE_ROOT/scripts/wine-run.sh" "$program" "$@") </dev/null >>"$E2E_TMP/app.out" 2>&1 &
  E2E_APP_JOB=$!
  E2E_JOBS+=("$E2E_APP_JOB")
  E2E_APP_HWND=
  E2E_APP_PID=
  E2E_APP_EXIT=
}

# e2e_start_app [ARGS...]: starts pressapp.exe of the program folder.
e2e_start_app() {
  [ -n "${E2E_PROGDIR:-}" ] || e2e_fail "e2e_start_app before e2e_make_program_folder"
  e2e_start "$E2E_PROGDIR/pressapp.exe" "$@"
}

# e2e_wait_main_window [TIMEOUT_MS]: waits until the main window is visible, failing the test at
# once when a message box appears instead. Sets E2E_APP_HWND and E2E_APP_PID (Windows process id).
e2e_wait_main_window() {
  local out
  out=$(gt wait-window --class "$E2E_MAIN_CLASS" --image pressapp.exe --visible --fail-on-msgbox \
    --timeout "${1:-30000}") || e2e_fail "the main window of pressapp.exe did not appear"
  E2E_APP_HWND=$(e2e_field hwnd <<<"$out")
  E2E_APP_PID=$(e2e_field pid <<<"$out")
}

# e2e_wait_app_exit [SECONDS]: waits until the started program has ended; sets E2E_APP_EXIT.
e2e_wait_app_exit() {
  local seconds=${1:-30} deadline
  e2e_check_wait "$seconds"
  deadline=$((SECONDS + seconds))
  while kill -0 "$E2E_APP_JOB" 2>/dev/null; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      e2e_report_screen "the end of the started program"
      return 1
    fi
    sleep 0.1
  done
  wait "$E2E_APP_JOB"
  E2E_APP_EXIT=$?
  return 0
}

# The page view of the document window in front: the pane (the framework's first pane id) of the
# active document window, empty when there is none.
e2e_find_view() {
  gt list-children --hwnd "$E2E_APP_HWND" | awk -F= -v id=59648 '
    $1 == "hwnd" {h=$2} $1 == "class" {c=$2} $1 == "id" && $2 == id && c != "MDIClient" {print h; exit}'
}
e2e_has_view() { test -n "$(e2e_find_view)"; }

# File New answered with OK; waits until the new document's window shows its page view.
e2e_new_document() {
  local box
  e2e_ids ID_FILE_NEW
  gt send-command --hwnd "$E2E_APP_HWND" --id "$ID_FILE_NEW" >/dev/null
  box=$(gt wait-msgbox --image pressapp.exe --timeout 30000) || e2e_fail "no new-document dialog"
  gt press --hwnd "$(e2e_field hwnd <<<"$box")" --button 1 >/dev/null
  e2e_eventually 30 e2e_has_view || e2e_fail "no document window after New"
}

# Closes the main window, answers No when asked to keep the changes, and waits until the program
# has ended.
e2e_close_app_discarding() {
  gt close --hwnd "$E2E_APP_HWND" >/dev/null || e2e_fail "cannot close the main window"
  # Answered and gone before the wait below watches for boxes: a box still on the screen a moment
  # after its button would count as a new one.
  e2e_answer_box 7 20000 >/dev/null || true
  gt wait-exit --pid "$E2E_APP_PID" --timeout 30000 --fail-on-msgbox >/dev/null ||
    e2e_fail "pressapp.exe did not end"
  e2e_wait_app_exit 30 || e2e_fail "the Wine process of pressapp.exe did not end"
}

# Closes the main window (WM_CLOSE) and waits until the program has ended; a message box on the
# way fails the test.
e2e_close_app() {
  gt close --hwnd "$E2E_APP_HWND" >/dev/null || e2e_fail "cannot close the main window"
  gt wait-exit --pid "$E2E_APP_PID" --timeout 30000 --fail-on-msgbox >/dev/null ||
    e2e_fail "pressapp.exe did not end after its main window was closed"
  e2e_wait_app_exit 30 || e2e_fail "the Wine process of pressapp.exe did not end"
}

# --- driving the running program --------------------------------------------------------------

# Waits until the program has handled the input queued for it.
e2e_idle() { gt wait-idle --hwnd "$E2E_APP_HWND" --timeout 20000 >/dev/null; }

# e2e_shot WINDOW NAME: the window's client area as $E2E_TMP/NAME.bmp.
e2e_shot() { gt screenshot --hwnd "$1" --client --out "$(e2e_winpath "$E2E_TMP")\\$2.bmp" >/dev/null; }
# e2e_darks NAME GEOMETRY: how many black pixels the area (WxH+X+Y) of the shot NAME holds.
e2e_darks() { convert "$E2E_TMP/$1.bmp" -crop "$2" +repage txt: | grep -c "#000000"; }

# e2e_child WINDOW ID [CLASS]: the visible descendant with that control id (and class).
e2e_child() {
  gt list-children --hwnd "$1" | awk -F= -v id="$2" -v cls="${3:-}" '
    $1 == "hwnd" {h=$2} $1 == "class" {c=$2} $1 == "id" {i=$2}
    $1 == "visible" && $2 == 1 && i == id && (cls == "" || c == cls) {print h; exit}'
}
e2e_has_child() { test -n "$(e2e_child "$@")"; }
# e2e_enabled WINDOW ID: the control is there, visible and enabled.
e2e_enabled() {
  gt list-children --hwnd "$1" | awk -F= -v id="$2" '
    $1 == "id" {i=$2} $1 == "visible" {v=$2} $1 == "enabled" && i == id && v == 1 && $2 == 1 {found=1}
    END {exit !found}'
}
# e2e_press_when_enabled WINDOW ID: waits for the button, then presses it.
e2e_press_when_enabled() {
  e2e_eventually 20 e2e_enabled "$1" "$2" || e2e_fail "button $2 is not enabled"
  gt press --hwnd "$1" --button "$2" >/dev/null || e2e_fail "cannot press button $2"
}

# e2e_file_dialog NAME [TITLE-PART]: the program's next dialog is a file dialog: NAME goes into its
# file-name field (the first visible edit), in place of what it held, and its Open or Save button
# is pressed. Prints the dialog's window handle; status 1 when no dialog with a file-name field
# came. Without TITLE-PART a message box in its place ends the wait at once; with it, the dialog
# is the one whose title holds that text (a dialog open behind it is left alone).
e2e_file_dialog() {
  local found hwnd edit
  if [ -n "${2:-}" ]; then
    found=$(gt wait-window --class '#32770' --title-contains "$2" --image pressapp.exe --visible --timeout 30000)
  else
    found=$(gt wait-window --class '#32770' --image pressapp.exe --visible --fail-on-msgbox --timeout 30000)
  fi || return 1
  hwnd=$(e2e_field hwnd <<<"$found")
  edit=$(gt list-children --hwnd "$hwnd" | awk -F= '
    $1 == "hwnd" {h=$2} $1 == "class" {c=$2} $1 == "visible" && $2 == 1 && c == "Edit" {print h; exit}')
  [ -n "$edit" ] || return 1
  gt send-keys --hwnd "$edit" --direct --keys "{END}$(printf '{BS}%.0s' $(seq 80))" >/dev/null || return 1
  gt send-keys --hwnd "$edit" --direct --keys "$1" >/dev/null || return 1
  gt press --hwnd "$hwnd" --button 1 >/dev/null || return 1
  echo "$hwnd"
}

# e2e_save_pdf_dialog PATH: the Save as PDF file dialog answered with PATH (Windows form), then No
# to keeping the document as a template and No to opening the PDF; prints the two questions.
# Status 1 when the dialog or a question did not come.
e2e_save_pdf_dialog() {
  e2e_file_dialog "$1" >/dev/null || return 1
  e2e_answer_box 7 || return 1
  e2e_answer_box 7 || return 1
}

# e2e_answer_box BUTTON [TIMEOUT-MS]: presses a button of the program's next message box (waiting
# for it 30 s unless told) and waits until the box is gone; prints the box's text. Status 1 when
# no box came.
e2e_answer_box() {
  local box
  box=$(gt wait-msgbox --image pressapp.exe --timeout "${2:-30000}") || return 1
  e2e_field text <<<"$box"
  gt press --hwnd "$(e2e_field hwnd <<<"$box")" --button "$1" >/dev/null
  gt wait-gone --hwnd "$(e2e_field hwnd <<<"$box")" --timeout 30000 >/dev/null
}

# e2e_pick_item SHEET LIST INDEX [PREFIX]: item INDEX of the sheet's list view LIST made the
# focused, selected one, as the arrow keys do; a failure's message begins with PREFIX.
e2e_pick_item() {
  local list keys="{HOME}" i
  list=$(e2e_child "$1" "$2" SysListView32)
  [ -n "$list" ] || e2e_fail "${4:-}no list $2 on the wizard page"
  for ((i = 0; i < $3; i++)); do keys+="{DOWN}"; done
  gt send-keys --hwnd "$list" --direct --keys "$keys" >/dev/null || e2e_fail "${4:-}cannot select in list $2"
  e2e_idle
}

# The text of the record bar's record box (its edit control) in the main window.
e2e_record_box() {
  [ -n "${ID_DB_RECORD_NUMBER:-}" ] || e2e_ids ID_DB_RECORD_NUMBER
  gt get-text --hwnd "$(gt list-children --hwnd "$E2E_APP_HWND" | awk -F= -v id="$ID_DB_RECORD_NUMBER" '
    $1 == "hwnd" {h=$2} $1 == "class" {c=$2} $1 == "id" && $2 == id && c == "Edit" {print h; exit}')" | e2e_field text
}

# --- printed output ---------------------------------------------------------------------------

# e2e_print_to VIEW QUEUE: Ctrl+P in the view, the queue chosen in the print dialog's printer list
# and OK pressed; waits until the dialog is gone.
e2e_print_to() {
  local dialog hwnd combo index
  gt send-keys --hwnd "$1" --keys '^p' >/dev/null
  dialog=$(gt wait-window --class '#32770' --title-contains 'Print' --image pressapp.exe --visible --fail-on-msgbox \
    --timeout 30000) || e2e_fail "no print dialog"
  hwnd=$(e2e_field hwnd <<<"$dialog")
  combo=$(e2e_child "$hwnd" 1139 ComboBox)
  [ -n "$combo" ] || e2e_fail "the print dialog has no printer list"
  # The list's items follow its other fields in the dialog's list of children.
  index=$(gt list-children --hwnd "$hwnd" | awk -F= -v q="$2" '
    $1 == "hwnd" {inside=0} $1 == "id" && $2 == 1139 {inside=1} inside && $1 == "item" {if ($2 == q) {print n; exit} n++}')
  [ -n "$index" ] || e2e_fail "the print dialog does not offer $2"
  # CB_SETCURSEL, then CBN_SELCHANGE to the dialog, as a choice with the mouse sends it.
  gt post-message --hwnd "$combo" --msg 334 --wparam "$index" >/dev/null
  gt post-message --hwnd "$hwnd" --msg 273 --wparam $(((1 << 16) | 1139)) --lparam $((combo)) >/dev/null
  gt wait-idle --hwnd "$hwnd" --timeout 10000 >/dev/null
  gt press --hwnd "$hwnd" --button 1 >/dev/null
  gt wait-gone --hwnd "$hwnd" --fail-on-msgbox --timeout 15000 >/dev/null || e2e_fail "the print dialog stayed open"
}

# e2e_printed QUEUE FOLDER MARKER: the PDF cups-pdf wrote into FOLDER for a job newer than the
# marker file, once QUEUE holds no job; status 1 while there is none.
e2e_printed() {
  [ -z "$(lpstat -o "$1" 2>/dev/null)" ] || return 1
  local file
  file=$(find "$2" -maxdepth 1 -name 'job_*.pdf' -newer "$3" | head -n1)
  [ -n "$file" ] && [ -s "$file" ] && echo "$file"
}
# e2e_wait_printed QUEUE FOLDER MARKER: waits up to two minutes for that PDF and prints its path.
e2e_wait_printed() {
  local rounds=0
  until e2e_eventually 30 e2e_printed "$@" >/dev/null; do
    rounds=$((rounds + 1))
    [ $rounds -lt 4 ] || return 1
  done
  e2e_printed "$@"
}
