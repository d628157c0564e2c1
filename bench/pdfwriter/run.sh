#!/usr/bin/env bash
# Benchmark: a 50-page document of A4 300-dpi 24-bit BMP pages written by ikpdf.dll (through COM,
# under Wine), by img2pdf and by ImageMagick's convert from the same files, in the same run.
# Reports time, peak memory and output size of each. Usage: bench/pdfwriter/run.sh [pages]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
pages=${1:-50}
export PRESSLINE_BUILD=${PRESSLINE_BUILD:-$root/build/bench-pdf}
source "$root/scripts/wine-env.sh"
PRESSLINE_TARGETS="pdfwriter_bench ikpdf" "$root/scripts/build.sh" >/dev/null
for tool in img2pdf convert; do
  command -v "$tool" >/dev/null || { apt-get update -q >/dev/null; apt-get install -y -q img2pdf imagemagick >/dev/null; }
done
[ -x /usr/bin/time ] || apt-get install -y -q time >/dev/null
work=$PRESSLINE_BUILD/pdfbench
mkdir -p "$work"
# Five document-like pages (text lines, a colour photo area, a grey logo) repeated to the page count.
font=/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf
for k in 0 1 2 3 4; do
  src=$work/src$k.bmp
  [ -f "$src" ] && continue
  text=()
  for line in $(seq 0 60); do
    text+=(-annotate "+200+$((300 + line * 50))" "Page $k line $line: The quick brown fox jumps over the lazy dog $((k * 1000 + line))")
  done
  convert -size 2480x3508 xc:white -font "$font" -pointsize 34 -fill black "${text[@]}" \
    \( -size 900x700 "plasma:fractal" -seed $k \) -geometry +1400+2600 -composite \
    -fill 'rgb(40,70,160)' -draw "rectangle 200,120 900,220" -type TrueColor -density 300 -units PixelsPerInch \
    "BMP3:$src"
done
files=()
for i in $(seq 1 "$pages"); do
  f=$work/page$i.bmp
  [ -f "$f" ] || cp "$work/src$(( (i - 1) % 5 )).bmp" "$f"
  files+=("$f")
done
winfiles=()
for f in "${files[@]}"; do winfiles+=("Z:$(printf '%s' "$f" | tr / '\\')"); done

measure() {  # label, output, command...
  local label=$1 out=$2; shift 2
  rm -f "$out"
  local start end
  start=$(date +%s.%N)
  echo 0 >"$work/$label.mem"
  /usr/bin/time -f "%M" -o "$work/$label.mem" "$@" >"$work/$label.log" 2>&1 || { echo "$label failed:"; cat "$work/$label.log"; }
  tail -n 1 "$work/$label.mem" >"$work/$label.mem.last" && mv "$work/$label.mem.last" "$work/$label.mem"
  end=$(date +%s.%N)
  printf "%-10s %8.2f s  %8.1f MB peak  %10d bytes\n" "$label" "$(echo "$end - $start" | bc)" \
    "$(echo "$(cat "$work/$label.mem") / 1024" | bc -l)" "$(stat -c %s "$out" 2>/dev/null || echo 0)"
}

# Debian's ImageMagick policy forbids writing PDF and caps memory; the comparison runs convert
# in a private mount namespace that sees a policy without those limits (the system file stays as it is).
policy=$work/policy.xml
cat >"$policy" <<'XML'
<policymap>
  <policy domain="resource" name="memory" value="8GiB"/>
  <policy domain="resource" name="map" value="8GiB"/>
  <policy domain="resource" name="area" value="1GP"/>
  <policy domain="resource" name="disk" value="32GiB"/>
</policymap>
XML
system_policy=$(convert -list policy 2>/dev/null | sed -n 's/^Path: \(.*policy.xml\)$/\1/p' | head -1)
(
  source "$root/scripts/session.sh"
  pressline_start_session own >/dev/null 2>&1
  echo "$pages pages of A4 at 300 dpi, 24-bit BMP ($(stat -c %s "${files[0]}") bytes each)"
  measure ikpdf "$work/ikpdf.pdf" "$root/scripts/wine-run.sh" "$PRESSLINE_BUILD/bin/pdfwriter_bench.exe" \
    "Z:$(printf '%s' "$work/ikpdf.pdf" | tr / '\\')" "${winfiles[@]}"
  grep -h "ikpdf seconds" "$work/ikpdf.log" || true
  measure img2pdf "$work/img2pdf.pdf" img2pdf --pagesize A4 -o "$work/img2pdf.pdf" "${files[@]}"
  measure convert "$work/convert.pdf" unshare -m sh -c 'mount --bind "$0" "$1" && shift 2 && exec convert "$@"' \
    "$policy" "$system_policy" "${files[@]}" -compress Zip "$work/convert.pdf"
  qpdf --check "$work/ikpdf.pdf" | tail -1
)
