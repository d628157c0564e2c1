#!/usr/bin/env bash
# Page view benchmark: full repaint of an A4 300-dpi page in a 1280 x 1024 window at 1:1 and
# 1:4 against a plain StretchDIBits of the same image in the same run. Goal: within 1.5x at
# 1:1, no slower at 1:4.
# Usage: bench/view/run.sh [runs]   (PRESSLINE_BUILD selects the build; it is built first)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$root/scripts/wine-env.sh"
PRESSLINE_TARGETS="bench_view pressapp_eng" "$root/scripts/build.sh" >/dev/null
source "$root/scripts/session.sh"
pressline_start_session own
trap 'pressline_stop_session' EXIT
"$root/scripts/wine-run.sh" "$PRESSLINE_BUILD/bin/bench_view.exe" "${1:-9}"
