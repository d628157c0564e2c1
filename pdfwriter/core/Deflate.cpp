#include "Deflate.h"

#include "Deflater.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace ikpdf {

Bytes Deflate(const uint8_t* data, size_t size, int level, bool filtered) {
  Deflater compressor(level, filtered, size / 8 + 64);
  compressor.Put(data, size);
  return compressor.Finish();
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

namespace {

// The heuristic's measure of a filtered byte: its distance from 0 taken as a signed value.
inline unsigned Cost(uint8_t v) { return v < 128 ? v : 256u - v; }

// The byte `cur` filtered with PNG filter type T, a the byte to its left, b above, c above-left.
template <int T>
inline uint8_t Filtered(uint8_t cur, int a, int b, int c) {
  if (T == 0) return cur;
  if (T == 1) return static_cast<uint8_t>(cur - a);
  if (T == 2) return static_cast<uint8_t>(cur - b);
  if (T == 3) return static_cast<uint8_t>(cur - ((a + b) >> 1));
  return static_cast<uint8_t>(cur - Paeth(a, b, c));
}

#ifdef __SSE2__
// Sixteen bytes of the row from x on (x >= bpp, x + 16 <= the row's length) filtered with type T.
template <int T>
inline __m128i FilteredBlock(const uint8_t* cur, const uint8_t* up, size_t x, size_t bpp) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cur + x));
  if (T == 0) return v;
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(up + x));
  if (T == 2) return _mm_sub_epi8(v, b);
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cur + x - bpp));
  if (T == 1) return _mm_sub_epi8(v, a);
  if (T == 3) {
    // (a + b) >> 1: the average rounded up, less the half it rounded.
    const __m128i half = _mm_and_si128(_mm_xor_si128(a, b), _mm_set1_epi8(1));
    return _mm_sub_epi8(v, _mm_sub_epi8(_mm_avg_epu8(a, b), half));
  }
  const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(up + x - bpp));
  const __m128i zero = _mm_setzero_si128();
  // Paeth in 16 bits: the distances of p = a + b - c from a, b and c are |b - c|, |a - c| and
  // |a + b - 2c|; a wins ties, then b.
  auto predict = [zero](__m128i a16, __m128i b16, __m128i c16) {
    __m128i pa = _mm_sub_epi16(b16, c16), pb = _mm_sub_epi16(a16, c16);
    __m128i pc = _mm_add_epi16(pa, pb);
    pa = _mm_max_epi16(pa, _mm_sub_epi16(zero, pa));
    pb = _mm_max_epi16(pb, _mm_sub_epi16(zero, pb));
    pc = _mm_max_epi16(pc, _mm_sub_epi16(zero, pc));
    const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
    const __m128i useC = _mm_cmpgt_epi16(pb, pc);
    const __m128i bc = _mm_or_si128(_mm_and_si128(useC, c16), _mm_andnot_si128(useC, b16));
    return _mm_or_si128(_mm_and_si128(notA, bc), _mm_andnot_si128(notA, a16));
  };
  const __m128i low = predict(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi8(c, zero));
  const __m128i high = predict(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi8(c, zero));
  return _mm_sub_epi8(v, _mm_packus_epi16(low, high));
}
#endif

// The row's cost under filter T, or a value of at least `stop` once it reaches that (the rest of
// the row is left out: the filter can no longer win). The sum is compared once a block.
template <int T>
uint64_t RowCost(const uint8_t* cur, const uint8_t* up, size_t n, size_t bpp, uint64_t stop) {
  uint64_t sum = 0;
  const size_t head = std::min(bpp, n);
  for (size_t x = 0; x < head; ++x) sum += Cost(Filtered<T>(cur[x], 0, up[x], 0));
  for (size_t from = head; from < n && sum < stop; from += 256) {
    const size_t to = std::min(from + 256, n);
    size_t x = from;
    unsigned block = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    __m128i total = zero;
    for (; x + 16 <= to; x += 16) {
      const __m128i f = FilteredBlock<T>(cur, up, x, bpp);
      // The cost of a byte is the smaller of it and its negative.
      total = _mm_add_epi64(total, _mm_sad_epu8(_mm_min_epu8(f, _mm_sub_epi8(zero, f)), zero));
    }
    block = static_cast<unsigned>(_mm_cvtsi128_si32(total)) +
            static_cast<unsigned>(_mm_cvtsi128_si32(_mm_srli_si128(total, 8)));
#endif
    for (; x < to; ++x) block += Cost(Filtered<T>(cur[x], cur[x - bpp], up[x], up[x - bpp]));
    sum += block;
  }
  return sum;
}

template <int T>
void FilterRow(const uint8_t* cur, const uint8_t* up, size_t n, size_t bpp, uint8_t* out) {
  const size_t head = std::min(bpp, n);
  size_t x = 0;
  for (; x < head; ++x) out[x] = Filtered<T>(cur[x], 0, up[x], 0);
#ifdef __SSE2__
  for (; x + 16 <= n; x += 16)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), FilteredBlock<T>(cur, up, x, bpp));
#endif
  for (; x < n; ++x) out[x] = Filtered<T>(cur[x], cur[x - bpp], up[x], up[x - bpp]);
}

}  // namespace

void PngPredictRow(const uint8_t* cur, const uint8_t* up, size_t rowBytes, int bytesPerPixel, uint8_t* out) {
  const size_t bpp = static_cast<size_t>(std::max(bytesPerPixel, 1));
  // The filter of least cost, the lowest type among equals: a filter is measured only as far as
  // it can still beat the best so far.
  uint64_t best = RowCost<0>(cur, up, rowBytes, bpp, UINT64_MAX);
  int type = 0;
  uint64_t cost;
  if ((cost = RowCost<1>(cur, up, rowBytes, bpp, best)) < best) best = cost, type = 1;
  if ((cost = RowCost<2>(cur, up, rowBytes, bpp, best)) < best) best = cost, type = 2;
  if ((cost = RowCost<3>(cur, up, rowBytes, bpp, best)) < best) best = cost, type = 3;
  if ((cost = RowCost<4>(cur, up, rowBytes, bpp, best)) < best) best = cost, type = 4;
  out[0] = static_cast<uint8_t>(type);
  switch (type) {
    case 0: FilterRow<0>(cur, up, rowBytes, bpp, out + 1); break;
    case 1: FilterRow<1>(cur, up, rowBytes, bpp, out + 1); break;
    case 2: FilterRow<2>(cur, up, rowBytes, bpp, out + 1); break;
    case 3: FilterRow<3>(cur, up, rowBytes, bpp, out + 1); break;
    default: FilterRow<4>(cur, up, rowBytes, bpp, out + 1); break;
  }
}

Bytes PngPredict(const uint8_t* rows, size_t rowBytes, size_t rowCount, int bpp) {
  Bytes out((rowBytes + 1) * rowCount);
  Bytes zero(rowBytes, 0);
  for (size_t y = 0; y < rowCount; ++y)
    PngPredictRow(rows + y * rowBytes, y ? rows + (y - 1) * rowBytes : zero.data(), rowBytes, bpp,
                  out.data() + y * (rowBytes + 1));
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
