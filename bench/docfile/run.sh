#!/usr/bin/env bash
# Native file benchmark: save of a 50-page A4 300-dpi document whose pages are unchanged against
# copying its file (goal: within 3x), reopening it against reading the file's bytes (within 3x),
# and the memory the save takes above the document's own (goal: at most one page image).
# Usage: bench/docfile/run.sh [runs] [pages]   (PRESSLINE_BUILD selects the build; built first;
# BENCH_STAGES=1 also times the steps of a save and an open one by one)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$root/scripts/wine-env.sh"
PRESSLINE_TARGETS="bench_docfile pressapp_eng" "$root/scripts/build.sh" >/dev/null
source "$root/scripts/session.sh"
pressline_start_session
trap 'pressline_stop_session' EXIT
"$root/scripts/wine-run.sh" "$PRESSLINE_BUILD/bin/bench_docfile.exe" "${1:-3}" "${2:-50}"
