#include "Deflate.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

namespace ikpdf {

Bytes Deflate(const uint8_t* data, size_t size, int level, bool filtered) {
  z_stream zs;
  std::memset(&zs, 0, sizeof zs);
  if (deflateInit2(&zs, level, Z_DEFLATED, 15, 8, filtered ? Z_FILTERED : Z_DEFAULT_STRATEGY) != Z_OK) throw PdfError("The compressor could not be started.");
  Bytes out(deflateBound(&zs, static_cast<uLong>(size)) + 16);
  zs.next_in = const_cast<Bytef*>(data);
  zs.avail_in = static_cast<uInt>(size);
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(out.size());
  int rc = deflate(&zs, Z_FINISH);
  size_t produced = zs.total_out;
  deflateEnd(&zs);
  if (rc != Z_STREAM_END) throw PdfError("Data could not be compressed.");
  out.resize(produced);
  return out;
}

Bytes Inflate(const uint8_t* data, size_t size, size_t maxOutput) {
  z_stream zs;
  std::memset(&zs, 0, sizeof zs);
  if (inflateInit(&zs) != Z_OK) throw PdfError("The decompressor could not be started.");
  Bytes out;
  uint8_t buf[65536];
  zs.next_in = const_cast<Bytef*>(data);
  zs.avail_in = static_cast<uInt>(size);
  int rc;
  do {
    zs.next_out = buf;
    zs.avail_out = sizeof buf;
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) {
      inflateEnd(&zs);
      throw PdfError("Compressed image data is damaged.");
    }
    size_t got = sizeof buf - zs.avail_out;
    if (out.size() + got > maxOutput) {
      inflateEnd(&zs);
      throw PdfError("Compressed image data is larger than its image.");
    }
    out.insert(out.end(), buf, buf + got);
    if (rc == Z_OK && got == 0 && zs.avail_in == 0) break;
  } while (rc != Z_STREAM_END);
  inflateEnd(&zs);
  return out;
}

static inline uint8_t Paeth(int a, int b, int c) {
  int p = a + b - c;
  int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  return static_cast<uint8_t>(pb <= pc ? b : c);
}

Bytes PngPredict(const uint8_t* rows, size_t rowBytes, size_t rowCount, int bpp) {
  Bytes out((rowBytes + 1) * rowCount);
  Bytes candidate[5];
  for (auto& c : candidate) c.resize(rowBytes);
  Bytes zero(rowBytes, 0);
  for (size_t y = 0; y < rowCount; ++y) {
    const uint8_t* cur = rows + y * rowBytes;
    const uint8_t* up = y ? rows + (y - 1) * rowBytes : zero.data();
    unsigned long sums[5] = {0, 0, 0, 0, 0};
    for (size_t x = 0; x < rowBytes; ++x) {
      int a = x >= static_cast<size_t>(bpp) ? cur[x - bpp] : 0;
      int b = up[x];
      int c = x >= static_cast<size_t>(bpp) ? up[x - bpp] : 0;
      uint8_t v[5] = {cur[x], static_cast<uint8_t>(cur[x] - a), static_cast<uint8_t>(cur[x] - b),
                      static_cast<uint8_t>(cur[x] - ((a + b) >> 1)), static_cast<uint8_t>(cur[x] - Paeth(a, b, c))};
      for (int f = 0; f < 5; ++f) {
        candidate[f][x] = v[f];
        sums[f] += v[f] < 128 ? v[f] : 256 - v[f];
      }
    }
    int best = 0;
    for (int f = 1; f < 5; ++f)
      if (sums[f] < sums[best]) best = f;
    uint8_t* dst = out.data() + y * (rowBytes + 1);
    dst[0] = static_cast<uint8_t>(best);
    std::memcpy(dst + 1, candidate[best].data(), rowBytes);
  }
  return out;
}

Bytes PngUnfilter(const uint8_t* data, size_t size, size_t rowBytes, size_t rowCount, int bpp) {
  if (size < (rowBytes + 1) * rowCount) throw PdfError("Image data is shorter than its image.");
  Bytes out(rowBytes * rowCount);
  for (size_t y = 0; y < rowCount; ++y) {
    const uint8_t* src = data + y * (rowBytes + 1);
    uint8_t type = src[0];
    ++src;
    uint8_t* cur = out.data() + y * rowBytes;
    const uint8_t* up = y ? cur - rowBytes : nullptr;
    for (size_t x = 0; x < rowBytes; ++x) {
      int a = x >= static_cast<size_t>(bpp) ? cur[x - bpp] : 0;
      int b = up ? up[x] : 0;
      int c = (up && x >= static_cast<size_t>(bpp)) ? up[x - bpp] : 0;
      int v;
      switch (type) {
        case 0: v = src[x]; break;
        case 1: v = src[x] + a; break;
        case 2: v = src[x] + b; break;
        case 3: v = src[x] + ((a + b) >> 1); break;
        case 4: v = src[x] + Paeth(a, b, c); break;
        default: throw PdfError("Image data uses an unknown row filter.");
      }
      cur[x] = static_cast<uint8_t>(v);
    }
  }
  return out;
}

}  // namespace ikpdf
