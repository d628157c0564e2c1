#!/usr/bin/env bash
# Runs the COM test client under Wine (it writes its documents into <out>), then checks every
# document with the Linux readers: qpdf, pdfinfo, pdfimages, pdftoppm, pdftotext.
# Usage: check_pdfs.sh <pdfwriter_client.exe> <out folder> <tests/data/pdfwriter>
set -euo pipefail
client=$1
out=$2
data=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../../.." && pwd)
rm -rf "$out"
mkdir -p "$out"
IKPDF_OUT="Z:$(printf '%s' "$out" | tr / '\\')"
IKPDF_DATA="Z:$(printf '%s' "$data" | tr / '\\')"
export IKPDF_OUT IKPDF_DATA
"$root/scripts/wine-run.sh" "$client" --gtest_color=no
exec python3 "$here/check_pdfs.py" "$out"
