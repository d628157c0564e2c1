# Sourced: starts what the Windows programs need for this shell (an X display, one
# long-lived wineserver, the print system) and stops it again when the shell exits.
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
_pressline_pids=()

# pressline_start_display [own]: the caller's display when there is one, otherwise an Xvfb of this
# session's own. With "own" (the tests) always the Xvfb: on a desktop, or beside another program's
# windows, focus and stacking are not the tests' to decide, and their windows would pop up there.
pressline_start_display() {
  if [ "${1:-}" != own ] && [ -n "${DISPLAY:-}" ] && [ -z "${CI:-}" ] && [ -z "${PRESSLINE_XVFB:-}" ] &&
     xdpyinfo >/dev/null 2>&1; then
    return 0
  fi
  local fdfile; fdfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
  _pressline_pids+=($!)
  local i
  for i in $(seq 1 100); do
    [ -s "$fdfile" ] && break
    sleep 0.1
  done
  local number; number=$(head -n1 "$fdfile" | tr -d '[:space:]')
  rm -f "$fdfile"
  if [ -z "$number" ]; then
    echo "Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$number"
}

# Wine sees printers only through a running cupsd.
pressline_run_cupsd() {
  if ! lpstat -r >/dev/null 2>&1 || lpstat -r 2>/dev/null | grep -q 'not running'; then
    if [ -x /usr/sbin/cupsd ]; then
      /usr/sbin/cupsd >/dev/null 2>&1 || true
      local i
      for i in $(seq 1 50); do lpstat -r 2>/dev/null | grep -q 'is running' && break; sleep 0.1; done
    fi
  fi
}

pressline_start_cups() {
  pressline_run_cupsd
  # The virtual printer "Pressline" that spoolgrab opens: a local queue on cups-pdf.
  if ! lpstat -p Pressline >/dev/null 2>&1 && command -v lpadmin >/dev/null 2>&1; then
    lpadmin -p Pressline -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd >/dev/null 2>&1 || true
  fi
  pressline_add_test_printer
}

# The printer the print tests print on: "PresslineTest", A4 at 300 dpi, on a cups-pdf instance of its
# own (cups-pdf reads cups-pdf-<instance>.conf for the URI cups-pdf:/<instance>) that writes each job
# as job_<id>-<title>.pdf into PRESSLINE_PRINT_OUT, a folder the tests clear and read. Beside it the
# fax printer the fax tests send to, "PresslineFax", made the same way with its own folder
# PRESSLINE_FAX_OUT: with both, the local printers are more than one.
PRESSLINE_PRINT_QUEUE=PresslineTest
PRESSLINE_PRINT_OUT=${PRESSLINE_PRINT_OUT:-/var/spool/pressline-print}
PRESSLINE_FAX_QUEUE=PresslineFax
PRESSLINE_FAX_OUT=${PRESSLINE_FAX_OUT:-/var/spool/pressline-fax}
export PRESSLINE_PRINT_QUEUE PRESSLINE_PRINT_OUT PRESSLINE_FAX_QUEUE PRESSLINE_FAX_OUT
pressline_add_test_printer() {
  pressline_add_pdf_queue "$PRESSLINE_PRINT_QUEUE" "$PRESSLINE_PRINT_OUT"
  pressline_add_pdf_queue "$PRESSLINE_FAX_QUEUE" "$PRESSLINE_FAX_OUT"
}

# Tests that run side by side print on queues of their own: slot N of the CTest resource
# "printers" is a pair of queues "PresslineTest-B-N" and "PresslineFax-B-N", each writing into a
# folder of its own, where B names the build (the builds of two checkouts may test at once).
# pressline_printer_slot N: the queues and folders of slot N become the test's.
pressline_printer_slot() {
  local slot
  slot=$(printf '%s' "$PRESSLINE_BUILD" | md5sum | cut -c1-6)-$1
  PRESSLINE_PRINT_QUEUE=PresslineTest-$slot
  PRESSLINE_PRINT_OUT=/var/spool/pressline-print-$slot
  PRESSLINE_FAX_QUEUE=PresslineFax-$slot
  PRESSLINE_FAX_OUT=/var/spool/pressline-fax-$slot
  export PRESSLINE_PRINT_QUEUE PRESSLINE_PRINT_OUT PRESSLINE_FAX_QUEUE PRESSLINE_FAX_OUT
}
# pressline_add_printer_slots N: the queues of slots 1 to N. A Wine session knows only the queues
# that existed when its wineserver started, and adding one while another test prints makes device
# contexts fail for a moment: all of them are made before the tests start.
pressline_add_printer_slots() {
  local n
  for ((n = 1; n <= $1; n++)); do
    (pressline_printer_slot "$n" && pressline_add_test_printer)
  done
}

# pressline_add_pdf_queue QUEUE FOLDER: a local queue on a cups-pdf instance named as the queue,
# A4 at 300 dpi, writing each job as a PDF into FOLDER.
pressline_add_pdf_queue() {
  command -v lpadmin >/dev/null 2>&1 || return 0
  [ -d /etc/cups ] && [ -w /etc/cups ] || return 0
  local queue=$1 out=$2
  local conf=/etc/cups/cups-pdf-$queue.conf
  mkdir -p "$out" && chmod 1777 "$out"
  printf 'Out %s\nAnonDirName %s\nLabel 1\nUserPrefix\n' "$out" "$out" >"$conf.new" &&
    { cmp -s "$conf.new" "$conf" || mv "$conf.new" "$conf"; }
  rm -f "$conf.new"
  if ! lpstat -p "$queue" >/dev/null 2>&1; then
    lpadmin -p "$queue" -E -v "cups-pdf:/$queue" \
      -P /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd -o PageSize=A4 -o Resolution=300dpi >/dev/null 2>&1 || true
  fi
}

# pressline_start_session [own]: "own" goes to pressline_start_display.
pressline_start_session() {
  # The display first: Wine's desktop process lives on the display of the first program of a
  # wineserver, and setting the prefix up may already start one.
  pressline_start_display "$@"
  "$PRESSLINE_ROOT/scripts/setup-odbc.sh"
  "$PRESSLINE_ROOT/scripts/setup-prefix.sh"
  pressline_start_cups
  wineserver -p >/dev/null 2>&1 || true
  # Start Wine's background processes (services, explorer) now, detached from our output:
  # a test runner would otherwise wait for them to close the pipes they inherited.
  pressline_start_wine_background
  # Keep one client on Wine's desktop for the whole session: the desktop process ends after its
  # last client and the next program starts it again, handing on its stderr (a test's pipe).
  if [ -f "$PRESSLINE_BUILD/bin/guitool.exe" ]; then
    "$WINELOADER" "$PRESSLINE_BUILD/bin/guitool.exe" hold-desktop </dev/null >/dev/null 2>&1 &
    _pressline_pids+=($!)
  fi
  trap pressline_stop_session EXIT
}

pressline_stop_session() {
  wineserver -k >/dev/null 2>&1 || true
  local p
  for p in "${_pressline_pids[@]}"; do kill "$p" 2>/dev/null || true; done
}
