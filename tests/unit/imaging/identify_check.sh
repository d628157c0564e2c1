#!/usr/bin/env bash
# Writes files through our imaging layer (a Windows helper under Wine) and checks them with
# ImageMagick's identify: size, depth, resolution in dots per inch, pages and their order.
set -u
writer=$1
out=$2
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
rm -rf "$out"
mkdir -p "$out"
if ! "$root/scripts/wine-run.sh" "$writer" "Z:$(echo "$out" | tr / '\\')"; then
  echo "FAIL: the writer reported errors"
  exit 1
fi
fail=0
check() {  # file, expected "width height depth xres yres"
  local got
  got=$(identify -units PixelsPerInch -format '%w %h %z %[fx:round(resolution.x)] %[fx:round(resolution.y)]\n' "$out/$1" 2>&1 | head -n1)
  if [ "$got" != "$2" ]; then
    echo "FAIL: $1: expected '$2', got '$got'"
    fail=1
  else
    echo "ok: $1: $got"
  fi
}
for f in pcx1.pcx bmp1.bmp tif1.tif lzw1.tif; do check "$f" "211 97 1 300 200"; done
# ImageMagick gives a 1-bit PNG its working depth 8; the file's own header says 1.
check png1.png "211 97 8 300 200"
got=$(identify -format '%[png:IHDR.bit_depth]' "$out/png1.png" 2>&1)
if [ "$got" != "1" ]; then echo "FAIL: png1.png stores bit depth '$got'"; fail=1; else echo "ok: png1.png stores 1 bit"; fi
check pcx4.pcx "211 97 1 300 200"       # 16 colours in 4 planes: ImageMagick reports the plane depth
for f in pcx8.pcx bmp8.bmp png8.png tif8.tif lzw8.tif jpg8.jpg pcx24.pcx bmp24.bmp png24.png tif24.tif lzw24.tif jpg24.jpg; do
  check "$f" "211 97 8 300 200"
done
# The compressed kinds decode to the same pixels as the uncompressed ones (ImageMagick's
# own decoders: PackBits, LZW with predictor, CCITT Group 4).
for pair in "lzw1.tif bmp1.bmp" "tif1.tif bmp1.bmp" "lzw8.tif png8.png" "lzw24.tif bmp24.bmp" "tif24.tif png24.png" "pcx24.pcx bmp24.bmp" "pcx8.pcx bmp8.bmp"; do
  set -- $pair
  diff=$(compare -metric AE "$out/$1" "$out/$2" null: 2>&1)
  if [ "$diff" != "0" ]; then echo "FAIL: $1 and $2 differ in $diff pixels"; fail=1; else echo "ok: $1 = $2"; fi
done
for f in pages.tif pageslzw.tif; do
  got=$(identify -format '%w ' "$out/$f" 2>&1)
  if [ "$got" != "100 200 300 " ]; then
    echo "FAIL: $f pages: expected '100 200 300 ', got '$got'"
    fail=1
  else
    echo "ok: $f pages $got"
  fi
done
if [ $fail -ne 0 ]; then echo "identify check failed"; exit 1; fi
echo "identify check passed"
