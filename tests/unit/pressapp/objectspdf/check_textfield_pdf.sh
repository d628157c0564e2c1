#!/usr/bin/env bash
# Saves text fields through ikpdf.dll (TextFieldsBecomeFillablePdfFields of the objects' test program)
# and checks the document with qpdf and pdftotext.
# Usage: check_textfield_pdf.sh <pressapp_objects_tests.exe> <out folder>
set -euo pipefail
program=$1
out=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../../../.." && pwd)
rm -rf "$out"
mkdir -p "$out"
TEXTFIELD_PDF_OUT="Z:$(printf '%s' "$out/fields.pdf" | tr / '\\')"
export TEXTFIELD_PDF_OUT
"$root/scripts/wine-run.sh" "$program" --gtest_color=no --gtest_filter='*TextFieldsBecomeFillablePdfFields*'
exec python3 "$here/check_textfield_pdf.py" "$out/fields.pdf"
