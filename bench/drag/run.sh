#!/usr/bin/env bash
# Object drag benchmark: a rectangle dragged across an A4 300-dpi page in a 1280 x 1024 window at
# 1:1, the median time of one mouse move with its repaint against the median of one plain
# StretchDIBits of the whole client area in the same run. Goal: within 1.2x.
# Usage: bench/drag/run.sh [moves]   (PRESSLINE_BUILD selects the build; it is built first)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$root/scripts/wine-env.sh"
PRESSLINE_TARGETS="bench_drag pressapp_eng" "$root/scripts/build.sh" >/dev/null
source "$root/scripts/session.sh"
pressline_start_session
trap 'pressline_stop_session' EXIT
"$root/scripts/wine-run.sh" "$PRESSLINE_BUILD/bin/bench_drag.exe" "${1:-201}"
