#!/usr/bin/env bash
# Benchmark of page output, in one run on the same 50 A4 300-dpi page images (BMP):
#  - Save as PDF of the document (page images plus a text box and a text field on each page):
#    time against img2pdf (goal: at least 2x faster), size against ImageMagick (goal: no larger),
#    peak memory of the save above the open document's (goal: at most 200 MB);
#  - printing the same document to the test queue: time per page until cups-pdf wrote the PDF.
# Usage: bench/print/run.sh [pages]   (PRESSLINE_BUILD selects the build; it is built first)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
pages=${1:-50}
source "$root/scripts/wine-env.sh"
PRESSLINE_TARGETS="bench_print pressapp_eng ikpdf" "$root/scripts/build.sh" >/dev/null
for tool in img2pdf convert bc; do
  command -v "$tool" >/dev/null || { apt-get update -q >/dev/null; apt-get install -y -q img2pdf imagemagick bc >/dev/null; }
done
work=$PRESSLINE_BUILD/printbench
mkdir -p "$work"
font=/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf
for k in 0 1 2 3 4; do
  src=$work/src$k.bmp
  [ -f "$src" ] && continue
  text=()
  for line in $(seq 0 60); do
    text+=(-annotate "+200+$((300 + line * 50))" "Page $k line $line: the quick brown fox jumps over the lazy dog")
  done
  convert -size 2480x3508 xc:white -font "$font" -pointsize 34 -fill black "${text[@]}" \
    \( -size 900x700 "plasma:fractal" -seed $k \) -geometry +1400+2600 -composite \
    -type TrueColor -density 300 -units PixelsPerInch "BMP3:$src"
done
files=() winfiles=()
for i in $(seq 1 "$pages"); do
  f=$work/page$i.bmp
  [ -f "$f" ] || cp "$work/src$(( (i - 1) % 5 )).bmp" "$f"
  files+=("$f")
  winfiles+=("Z:$(printf '%s' "$f" | tr / '\\')")
done
# Debian's ImageMagick policy forbids writing PDF: convert runs in a private mount namespace that
# sees a policy without that limit (the system file stays as it is).
policy=$work/policy.xml
printf '<policymap>\n  <policy domain="resource" name="memory" value="8GiB"/>\n  <policy domain="resource" name="disk" value="32GiB"/>\n</policymap>\n' >"$policy"
system_policy=$(convert -list policy 2>/dev/null | sed -n 's/^Path: \(.*policy.xml\)$/\1/p' | head -1)
seconds() { local s; s=$(date +%s.%N); "$@" >/dev/null 2>&1 || echo "failed: $*" >&2; echo "$(date +%s.%N) - $s" | bc; }

source "$root/scripts/session.sh"
pressline_start_session own >/dev/null 2>&1
bench="$root/scripts/wine-run.sh $PRESSLINE_BUILD/bin/bench_print.exe"
echo "$pages pages of A4 at 300 dpi with a text box and a text field each"

rm -f "$work/ours.pdf"
ours=$(PRESSLINE_TIMEOUT=1200 $bench pdf "Z:$(printf '%s' "$work/ours.pdf" | tr / '\\')" "${winfiles[@]}" | tr -d '\r')
field() { sed -n "s/^$1=//p" <<<"$ours"; }
save_s=$(echo "$(field save_ms) / 1000" | bc -l)
img2pdf_s=$(seconds img2pdf --pagesize A4 -o "$work/img2pdf.pdf" "${files[@]}")
seconds unshare -m sh -c 'mount --bind "$0" "$1" && shift 2 && exec convert "$@"' "$policy" "$system_policy" \
  "${files[@]}" -compress Zip "$work/convert.pdf" >/dev/null
printf 'Save as PDF  %8.2f s   %10d bytes   peak %6.1f MB above the open document\n' "$save_s" \
  "$(field save_bytes)" "$(field save_peak_mb)"
printf 'img2pdf      %8.2f s   %10d bytes\n' "$img2pdf_s" "$(stat -c %s "$work/img2pdf.pdf")"
printf 'ImageMagick             %10d bytes\n' "$(stat -c %s "$work/convert.pdf")"
printf 'speed vs img2pdf: %.2fx (goal >= 2)   size vs ImageMagick: %.2f (goal <= 1)\n' \
  "$(echo "$img2pdf_s / $save_s" | bc -l)" "$(echo "$(field save_bytes) / $(stat -c %s "$work/convert.pdf")" | bc -l)"
qpdf --check "$work/ours.pdf" | tail -1

# Printing: from the first page handed over until cups-pdf has written the whole job.
queue=$PRESSLINE_PRINT_QUEUE
marker=$work/print.start
touch "$marker"
start=$(date +%s.%N)
printed=$(PRESSLINE_TIMEOUT=1200 $bench print "$queue" "${winfiles[@]}" | tr -d '\r')
spooled=$(echo "$(date +%s.%N) - $start" | bc)
pdf=
for _ in $(seq 1 3000); do
  pdf=$(find "$PRESSLINE_PRINT_OUT" -maxdepth 1 -name 'job_*bench_print*.pdf' -newer "$marker" | head -n1)
  [ -n "$pdf" ] && [ -z "$(lpstat -o "$queue" 2>/dev/null)" ] && break
  sleep 0.2
done
done_s=$(echo "$(date +%s.%N) - $start" | bc)
printf 'Print        %8.2f s to spool (%s), %8.2f s until the PDF: %.2f s per page (%s)\n' "$spooled" \
  "$(sed -n 's/^spool_ms=//p' <<<"$printed") ms in the program" "$done_s" "$(echo "$done_s / $pages" | bc -l)" \
  "$(pdfinfo "$pdf" 2>/dev/null | sed -n 's/^Pages: *//p') pages printed"
rm -f "$pdf"
