#!/usr/bin/env bash
# Imaging benchmark: our library against ImageMagick's convert on an A4 page at 300 dpi
# (2480 x 3508, 24 bits), measured in the same run; and the peak memory of a page image.
# Usage: bench/imaging/run.sh   (PRESSLINE_BUILD selects the build; it is built first)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$root/scripts/wine-env.sh"
PRESSLINE_TARGETS="bench_imaging" "$root/scripts/build.sh" >/dev/null
source "$root/scripts/session.sh"
pressline_start_session own
exe="$PRESSLINE_BUILD/bin/bench_imaging.exe"
work=$(mktemp -d)
trap 'rm -rf "$work"; pressline_stop_session' EXIT
win() { echo "Z:$(echo "$1" | tr / '\\')"; }
magick=/usr/bin/convert
ms() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }

"$root/scripts/wine-run.sh" "$exe" make "$(win "$work")"
# ImageMagick's own start-up, subtracted from its times: a 1 x 1 conversion.
"$magick" -size 1x1 xc:white "$work/one.png"
t=$(date +%s%N); "$magick" "$work/one.png" "$work/one_out.png"; im_start=$(ms "$t")

printf "%-22s %10s %10s %8s\n" "conversion" "ours ms" "magick ms" "ratio"
run() {  # name, input, output ext, our format, our quality, magick options
  local name=$1 in=$2 ext=$3 fmt=$4 q=$5; shift 5
  local best_ours=999999 best_im=999999 i
  for i in 1 2 3; do
    local times; times=$("$root/scripts/wine-run.sh" "$exe" convert "$(win "$work/$in")" "$(win "$work/ours.$ext")" "$fmt" "$q")
    local ours=$(( $(echo "$times" | awk '{print $1 + $2}') ))
    [ "$ours" -lt "$best_ours" ] && best_ours=$ours
    local t; t=$(date +%s%N); "$magick" "$work/$in" "$@" "$work/im.$ext"; local im=$(( $(ms "$t") - im_start ))
    [ "$im" -lt "$best_im" ] && best_im=$im
  done
  printf "%-22s %10d %10d %8.2f\n" "$name" "$best_ours" "$best_im" "$(echo "$best_ours / $best_im" | bc -l)"
}
run "png -> png" page.png png 75 2
run "tif -> tif packbits" page.tif tif 3 2 -compress RLE
run "tif -> tif lzw" page.tif tif 87 2 -compress LZW
run "jpg -> jpg q81" page.jpg jpg 10 51 -quality 81
run "png -> jpg q81" page.png jpg 10 51 -quality 81
run "jpg -> png" page.jpg png 75 2

echo
# The page-image changes alone: ImageMagick's time is that of the change less a plain copy of
# its own memory-mapped cache format (no decoding or encoding in either).
"$magick" "$work/page.png" "$work/page.mpc"
t=$(date +%s%N); "$magick" "$work/page.mpc" "$work/copy.mpc"; im_copy=$(ms "$t")
printf "%-22s %10s %10s %8s\n" "page-image change" "ours ms" "magick ms" "ratio"
change() {  # name, our change, magick options
  local name=$1 op=$2; shift 2
  local best_ours=999999 best_im=999999 i
  for i in 1 2 3; do
    local ours; ours=$("$root/scripts/wine-run.sh" "$exe" op "$(win "$work/page.png")" "$op" | tr -d '\r')
    [ "$ours" -lt "$best_ours" ] && best_ours=$ours
    local t; t=$(date +%s%N); "$magick" "$work/page.mpc" "$@" "$work/im.mpc"; local im=$(( $(ms "$t") - im_copy ))
    [ "$im" -lt 1 ] && im=1
    [ "$im" -lt "$best_im" ] && best_im=$im
  done
  printf "%-22s %10d %10d %8.2f\n" "$name" "$best_ours" "$best_im" "$(echo "$best_ours / $best_im" | bc -l)"
}
change "rotate 7.5 degrees" rotate-any -background white -rotate 7.5
change "brightness +10 %" brightness -brightness-contrast 10x0
change "contrast +20 %" contrast -brightness-contrast 0x20

echo
echo "peak memory of the page image, in raw pages (26.1 MB): total, and beyond the images the operation holds"
# Peak anonymous resident memory (KB) of one run of the Windows process, polled from its
# /proc status: the input file's mapped pages are not counted, the image's pixels are.
peak() {
  python3 -c 'import subprocess, sys, time
p = subprocess.Popen(sys.argv[1:])
top = 0
start = time.time()
while p.poll() is None:
    if time.time() - start > 300:
        p.kill()
    try:
        for line in open("/proc/%d/status" % p.pid):
            if line.startswith("RssAnon:"):
                top = max(top, int(line.split()[1]))
    except OSError:
        pass
    time.sleep(0.002)
if p.returncode:
    sys.exit(p.returncode)
print(top)' "$WINELOADER" "$exe" memory "$@"
}
raw_kb=$(( 2480 * 3 * 3508 / 1024 ))
idle=$(peak idle); made=$(peak make)
report() {  # name, peak KB, baseline KB, pages held before, pages the operation must hold
  printf "%-14s %6.2f %6.2f\n" "$1" "$(echo "$4 + ($2 - $3) / $raw_kb" | bc -l)" "$(echo "$4 + ($2 - $3) / $raw_kb - $5" | bc -l)"
}
for f in page.png page.tif page.jpg; do report "load $f" "$(peak load "$(win "$work/$f")")" "$idle" 0 1; done
report "save png" "$(peak save "$(win "$work/mem_out.png")")" "$made" 1 1
report "rotate 90" "$(peak rotate)" "$made" 1 2
# A turn by 7.5 degrees grows the page to 2917 x 3802 pixels: source and result make 2.27 pages.
report "rotate 7.5" "$(peak rotate-any)" "$made" 1 2.27
report "brightness" "$(peak brightness)" "$made" 1 2
report "undo copy" "$(peak undo)" "$made" 1 2
