#!/usr/bin/env bash
# Text box typing benchmark: a character typed into a text box of 2,000 characters (20 lines of
# 100) on an A4 page at 1:1, through OnChar and the view's repaint, against a plain DrawText of
# the line typed into, in the same run. Goal: median within 3x of the peer (and under 5 ms).
# Usage: bench/textbox/run.sh [runs]   (PRESSLINE_BUILD selects the build; it is built first)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$root/scripts/wine-env.sh"
PRESSLINE_TARGETS="bench_textbox pressapp_eng" "$root/scripts/build.sh" >/dev/null
source "$root/scripts/session.sh"
pressline_start_session own
trap 'pressline_stop_session' EXIT
"$root/scripts/wine-run.sh" "$PRESSLINE_BUILD/bin/bench_textbox.exe" "${1:-51}"
