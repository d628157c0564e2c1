#!/usr/bin/env bash
# Records benchmark: import of 10,000 rows of 8 text columns from SQLite through ODBC into a
# document (goal: within 3x of sqlite3 writing the same table as CSV to a file, measured in the
# same run), the import's peak memory against the records' text (goal: within 2x), the progress
# dialog's longest gap between status updates (goal: at most 250 ms) and the time from Cancel
# to the dialog's end (goal: at most 250 ms).
# Usage: bench/records/run.sh [runs]   (PRESSLINE_BUILD selects the build; built first)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$root/scripts/wine-env.sh"
PRESSLINE_TARGETS="bench_records pressapp_eng" "$root/scripts/build.sh" >/dev/null
source "$root/scripts/session.sh"
pressline_start_session
trap 'pressline_stop_session' EXIT
"$root/tests/data/odbc/make-databases.sh" "$ODBCSYSINI" --bench
runs=${1:-3}
db=$ODBCSYSINI/bench.db
out=$(mktemp -d)
# sqlite3 reading the table to a CSV file, best of the runs.
peer=
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  sqlite3 -csv "$db" "SELECT * FROM big" >"$out/big.csv"
  ms=$((($(date +%s%N) - start) / 1000000))
  if [ -z "$peer" ] || [ "$ms" -lt "$peer" ]; then peer=$ms; fi
done
[ "$(wc -l <"$out/big.csv")" -eq 10000 ] || { echo "sqlite3 wrote $(wc -l <"$out/big.csv") rows" >&2; exit 1; }
"$root/scripts/wine-run.sh" "$PRESSLINE_BUILD/bin/bench_records.exe" "$db" "$runs" >"$out/bench.txt"
cat "$out/bench.txt"
ours=$(sed -n 's/^import_ms=//p' "$out/bench.txt")
awk -v o="$ours" -v p="$peer" 'BEGIN { if (p < 1) p = 1; printf "import vs sqlite3 -csv: %.1f ms vs %d ms, ratio %.2f\n", o, p, o / p }'
rm -rf "$out"
