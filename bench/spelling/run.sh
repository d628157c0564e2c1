#!/usr/bin/env bash
# Spelling pass benchmark: the spelling command of the page view over 20 text boxes of 50 words
# (1,000 words, every one in the dictionary) on an A4 page, through the spell-check server
# registered from the build, against the same 1,000 words put to the server directly in the same
# run. Reports the pass in words per second; goal: the pass under 1 s.
# Usage: bench/spelling/run.sh [runs]   (PRESSLINE_BUILD selects the build; it is built first)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$root/scripts/wine-env.sh"
PRESSLINE_TARGETS="bench_spelling pressapp_eng spellhost" "$root/scripts/build.sh" >/dev/null
source "$root/scripts/session.sh"
pressline_start_session own
trap 'pressline_stop_session' EXIT
"$root/scripts/wine-run.sh" "$PRESSLINE_BUILD/bin/bench_spelling.exe" "${1:-5}"
