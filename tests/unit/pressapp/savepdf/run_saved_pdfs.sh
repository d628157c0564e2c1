#!/usr/bin/env bash
# Runs the Save-as-PDF test program under Wine (it writes the documents of its option table into
# <out>), then checks them with qpdf and poppler on the Linux side.
# Usage: run_saved_pdfs.sh <pressapp_save_pdf.exe> <out folder>
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../../../.." && pwd)
rm -rf "$out"
mkdir -p "$out"
SAVEPDF_OUT="Z:$(printf '%s' "$out" | tr / '\\')"
export SAVEPDF_OUT
# Fixed identifiers and dates: the same settings give the same bytes.
export IKPDF_DETERMINISTIC=1
"$root/scripts/wine-run.sh" "$program" --gtest_color=no
exec python3 "$here/check_saved_pdfs.py" "$out"
