#!/usr/bin/env bash
# Runs the objects' PDF test program under Wine (it writes its documents into <out>), then
# checks them with qpdf and poppler on the Linux side.
# Usage: run_object_pdfs.sh <pressapp_objects_pdf.exe> <out folder>
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../../../.." && pwd)
rm -rf "$out"
mkdir -p "$out"
IKPDF_OUT="Z:$(printf '%s' "$out" | tr / '\\')"
export IKPDF_OUT
"$root/scripts/wine-run.sh" "$program" --gtest_color=no
exec python3 "$here/check_object_pdfs.py" "$out"
