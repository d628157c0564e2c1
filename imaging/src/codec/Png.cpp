// PNG reader and writer over zlib. The reader inflates straight into the target rows (one
// previous row kept for the filters), so a page needs no second full-size buffer.
// Kept: 1, 2, 4, 8 bit palette and grey (2-bit and 16-bit become 8 bits), RGB and alpha
// kinds become 24 bits (alpha dropped), Adam7 interlacing. pHYs in metres gives the
// resolution; a file without it, or with the aspect-ratio-only unit, has resolution 0.
#include "ImageIO.h"
#include <zlib.h>
#include <cstring>
#include <cstdlib>

namespace imaging {
namespace {

const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

struct Chunk {
    uint32_t length;
    uint32_t type;
    const uint8_t* data;
};

constexpr uint32_t Tag(char a, char b, char c, char d)
{
    return (uint32_t)(uint8_t)a << 24 | (uint32_t)(uint8_t)b << 16 | (uint32_t)(uint8_t)c << 8 | (uint8_t)d;
}

uint8_t Paeth(int a, int b, int c)
{
    int p = a + b - c;
    int pa = abs(p - a), pb = abs(p - b), pc = abs(p - c);
    if (pa <= pb && pa <= pc)
        return (uint8_t)a;
    return (uint8_t)(pb <= pc ? b : c);
}

bool Unfilter(uint8_t type, uint8_t* cur, const uint8_t* prev, size_t n, size_t bpp)
{
    switch (type) {
    case 0: return true;
    case 1: for (size_t i = bpp; i < n; ++i) cur[i] = (uint8_t)(cur[i] + cur[i - bpp]); return true;
    case 2: for (size_t i = 0; i < n; ++i) cur[i] = (uint8_t)(cur[i] + prev[i]); return true;
    case 3:
        for (size_t i = 0; i < n; ++i)
            cur[i] = (uint8_t)(cur[i] + (((i >= bpp ? cur[i - bpp] : 0) + prev[i]) >> 1));
        return true;
    case 4:
        for (size_t i = 0; i < n; ++i)
            cur[i] = (uint8_t)(cur[i] + Paeth(i >= bpp ? cur[i - bpp] : 0, prev[i], i >= bpp ? prev[i - bpp] : 0));
        return true;
    default: return false;
    }
}

// Inflates the concatenated IDAT data on demand.
class IdatStream {
public:
    IdatStream(const std::vector<Chunk>& idat) : m_idat(idat)
    {
        memset(&m_z, 0, sizeof m_z);
        m_ok = inflateInit(&m_z) == Z_OK;
    }
    ~IdatStream() { inflateEnd(&m_z); }
    bool Read(uint8_t* out, size_t n)
    {
        if (!m_ok)
            return false;
        m_z.next_out = out;
        m_z.avail_out = (uInt)n;
        while (m_z.avail_out) {
            if (!m_z.avail_in) {
                if (m_next >= m_idat.size())
                    return false;
                m_z.next_in = const_cast<Bytef*>(m_idat[m_next].data);
                m_z.avail_in = m_idat[m_next].length;
                ++m_next;
                continue;
            }
            int rc = inflate(&m_z, Z_NO_FLUSH);
            if (rc == Z_STREAM_END)
                return m_z.avail_out == 0;
            if (rc != Z_OK)
                return false;
        }
        return true;
    }
private:
    const std::vector<Chunk>& m_idat;
    size_t m_next = 0;
    z_stream m_z;
    bool m_ok;
};

} // namespace

int DecodePng(const uint8_t* data, size_t size, ImageTarget& target)
{
    if (size < 8 || memcmp(data, kSignature, 8) != 0)
        return LERR_FILE_FORMAT;
    Reader in{data, size, true};
    std::vector<Chunk> idat;
    const uint8_t* ihdr = nullptr;
    const uint8_t* plte = nullptr;
    uint32_t plteLength = 0;
    ImageHeader header;
    bool end = false;
    for (size_t pos = 8; !end;) {
        if (!in.Has(pos, 8))
            return LERR_FILE_CORRUPT;
        Chunk c{in.U32(pos), in.U32(pos + 4), data + pos + 8};
        if (c.length > 0x7FFFFFFF || !in.Has(pos + 8, (size_t)c.length + 4))
            return LERR_FILE_CORRUPT;
        uint32_t crc = (uint32_t)crc32(crc32(0, nullptr, 0), data + pos + 4, c.length + 4);
        if (crc != in.U32(pos + 8 + c.length))
            return LERR_FILE_CORRUPT;
        if (pos == 8 && (c.type != Tag('I', 'H', 'D', 'R') || c.length != 13))
            return LERR_FILE_CORRUPT;
        switch (c.type) {
        case Tag('I', 'H', 'D', 'R'): ihdr = c.data; break;
        case Tag('P', 'L', 'T', 'E'): plte = c.data; plteLength = c.length; break;
        case Tag('I', 'D', 'A', 'T'): idat.push_back(c); break;
        case Tag('p', 'H', 'Y', 's'):
            if (c.length == 9 && c.data[8] == 1) {
                Reader p{c.data, 9, true};
                header.xResolution = DpiFromPixelsPerMetre(p.U32(0));
                header.yResolution = DpiFromPixelsPerMetre(p.U32(4));
            }
            break;
        case Tag('I', 'E', 'N', 'D'): end = true; break;
        default:
            if (!(c.type & 0x20000000))   // an unknown critical chunk
                return LERR_FORMAT_NOT_SUPPORTED;
        }
        pos += 12 + (size_t)c.length;
    }
    Reader h{ihdr, 13, true};
    int64_t width = h.U32(0), height = h.U32(4);
    int depth = ihdr[8], colour = ihdr[9], interlace = ihdr[12];
    if (ihdr[10] != 0 || ihdr[11] != 0 || interlace > 1)
        return LERR_FILE_CORRUPT;
    int channels;
    switch (colour) {
    case 0: channels = 1; if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16) return LERR_FILE_CORRUPT; break;
    case 3: channels = 1; if (depth != 1 && depth != 2 && depth != 4 && depth != 8) return LERR_FILE_CORRUPT; break;
    case 2: channels = 3; break;
    case 4: channels = 2; break;
    case 6: channels = 4; break;
    default: return LERR_FILE_CORRUPT;
    }
    if (colour != 0 && colour != 3 && depth != 8 && depth != 16)
        return LERR_FILE_CORRUPT;
    if (colour == 3) {
        if (!plte || plteLength % 3 || plteLength / 3 > (1u << depth))
            return LERR_FILE_CORRUPT;
    }
    if (idat.empty())
        return LERR_FILE_CORRUPT;

    bool grey = colour == 0 || colour == 4;
    if (colour == 2 || colour == 6)
        header.bitsPerPixel = 24;
    else if (colour != 4 && (depth == 1 || depth == 4))
        header.bitsPerPixel = depth;
    else
        header.bitsPerPixel = 8;
    int rc = CheckImageSize(width, height, header.bitsPerPixel);
    if (rc != SUCCESS)
        return rc;
    header.width = (int32_t)width;
    header.height = (int32_t)height;
    if (header.bitsPerPixel <= 8) {
        size_t n = (size_t)1 << header.bitsPerPixel;
        header.palette.resize(n);
        if (colour == 3) {
            for (uint32_t i = 0; i < plteLength / 3; ++i)
                header.palette[i] = Rgb{plte[i * 3 + 2], plte[i * 3 + 1], plte[i * 3]};
        } else {
            for (size_t i = 0; i < n; ++i) {
                uint8_t v = (uint8_t)(i * 255 / (n - 1));
                header.palette[i] = Rgb{v, v, v};
            }
        }
    }
    rc = target.Allocate(header);
    if (rc != SUCCESS)
        return rc;

    const size_t pixelBits = (size_t)depth * channels;
    const size_t filterBpp = pixelBits >= 8 ? pixelBits / 8 : 1;
    IdatStream z(idat);
    // Stores one decoded sample row of `n` pixels at pixel positions x0, x0 + dx, ... of row y.
    // Rows of a whole (not interlaced) image that need no unpacking: copied as they are, or
    // with red and blue swapped. Pages are mostly these; a pixel at a time costs several times
    // as much as the inflating.
    const bool plainRows = !interlace && channels == 1 && depth == header.bitsPerPixel;
    const bool rgbRows = !interlace && colour == 2 && depth == 8;
    auto store = [&](const uint8_t* src, int32_t y, int64_t x0, int64_t dx, int64_t n) {
        uint8_t* row = target.Row(y);
        if (plainRows) {
            const size_t bytes = (size_t)((n * depth + 7) / 8);
            memcpy(row, src, bytes);
            // The bits past the last pixel are the file's filler: kept 0, as unpacked rows have them.
            const int used = (int)((n * depth) % 8);
            if (used)
                row[bytes - 1] &= (uint8_t)(0xFF00 >> used);
            return;
        }
        if (rgbRows) {
            SwapRedBlue(src, row, (int32_t)n);
            return;
        }
        for (int64_t i = 0; i < n; ++i) {
            int64_t x = x0 + i * dx;
            if (header.bitsPerPixel == 24) {
                const uint8_t* s = src + (size_t)i * channels * (depth / 8);
                size_t step = depth / 8;
                uint8_t r, g, b;
                if (grey) {
                    r = g = b = s[0];
                } else {
                    r = s[0];
                    g = s[step];
                    b = s[2 * step];
                }
                row[x * 3] = b;
                row[x * 3 + 1] = g;
                row[x * 3 + 2] = r;
            } else {
                unsigned v;
                if (depth >= 8)
                    v = src[(size_t)i * channels * (depth / 8)];
                else
                    v = (src[(size_t)i * depth / 8] >> (8 - depth - (i * depth) % 8)) & ((1u << depth) - 1);
                if (depth == 2 && colour == 0)
                    v = v * 85;   // onto the 256-entry grey ramp
                if (header.bitsPerPixel == 8) {
                    row[x] = (uint8_t)v;
                } else if (header.bitsPerPixel == 4) {
                    uint8_t& b = row[x / 2];
                    b = (x & 1) ? (uint8_t)((b & 0xF0) | v) : (uint8_t)((b & 0x0F) | (v << 4));
                } else {
                    uint8_t& b = row[x / 8];
                    uint8_t bit = (uint8_t)(0x80 >> (x & 7));
                    b = v ? (uint8_t)(b | bit) : (uint8_t)(b & ~bit);
                }
            }
        }
    };

    static const int kStartX[7] = {0, 4, 0, 2, 0, 1, 0}, kStartY[7] = {0, 0, 4, 0, 2, 0, 1};
    static const int kStepX[7] = {8, 8, 4, 4, 2, 2, 1}, kStepY[7] = {8, 8, 8, 4, 4, 2, 2};
    const int passes = interlace ? 7 : 1;
    int64_t totalRows = 0, doneRows = 0;
    for (int p = 0; p < passes; ++p)
        totalRows += interlace ? (height - kStartY[p] + kStepY[p] - 1) / kStepY[p] : height;
    ProgressMeter meter(&target, totalRows);
    for (int p = 0; p < passes; ++p) {
        int64_t x0 = interlace ? kStartX[p] : 0, dx = interlace ? kStepX[p] : 1;
        int64_t y0 = interlace ? kStartY[p] : 0, dy = interlace ? kStepY[p] : 1;
        if (x0 >= width || y0 >= height)
            continue;
        int64_t n = (width - x0 + dx - 1) / dx;
        size_t rowBytes = (size_t)((n * (int64_t)pixelBits + 7) / 8);
        std::vector<uint8_t> prev(rowBytes, 0), cur(rowBytes + 1);
        for (int64_t y = y0; y < height; y += dy) {
            if (!z.Read(cur.data(), rowBytes + 1))
                return LERR_FILE_CORRUPT;
            if (!Unfilter(cur[0], cur.data() + 1, prev.data(), rowBytes, filterBpp))
                return LERR_FILE_CORRUPT;
            store(cur.data() + 1, (int32_t)y, x0, dx, n);
            memcpy(prev.data(), cur.data() + 1, rowBytes);
            rc = meter.Step(++doneRows);
            if (rc != SUCCESS)
                return rc;
        }
    }
    return SUCCESS;
}

namespace {

class ChunkWriter {
public:
    explicit ChunkWriter(ByteSink& out) : m_out(out) {}
    bool Put(uint32_t type, const uint8_t* data, size_t n)
    {
        uint8_t head[8];
        head[0] = (uint8_t)(n >> 24); head[1] = (uint8_t)(n >> 16); head[2] = (uint8_t)(n >> 8); head[3] = (uint8_t)n;
        head[4] = (uint8_t)(type >> 24); head[5] = (uint8_t)(type >> 16); head[6] = (uint8_t)(type >> 8); head[7] = (uint8_t)type;
        uLong crc = crc32(crc32(0, nullptr, 0), head + 4, 4);
        if (n)
            crc = crc32(crc, data, (uInt)n);
        uint8_t tail[4] = {(uint8_t)(crc >> 24), (uint8_t)(crc >> 16), (uint8_t)(crc >> 8), (uint8_t)crc};
        return m_out.Write(head, 8) && (n == 0 || m_out.Write(data, n)) && m_out.Write(tail, 4);
    }
private:
    ByteSink& m_out;
};

void PutBE32(uint8_t* p, uint32_t v)
{
    p[0] = (uint8_t)(v >> 24); p[1] = (uint8_t)(v >> 16); p[2] = (uint8_t)(v >> 8); p[3] = (uint8_t)v;
}

} // namespace

int EncodePng(const ImageView& image, ByteSink& out, const std::function<int(int)>& progress, bool fast)
{
    int bpp = image.bitsPerPixel;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24)
        return LERR_INV_BITSPERPIXEL;
    // Palettes that are a grey ramp (black and white included) are written as grey images.
    bool grey = bpp <= 8;
    for (size_t i = 0; grey && i < ((size_t)1 << bpp); ++i) {
        uint8_t v = (uint8_t)(i * 255 / ((1u << bpp) - 1));
        grey = i < image.palette.size() && image.palette[i].r == v && image.palette[i].g == v && image.palette[i].b == v;
    }
    if (!out.Write(kSignature, 8))
        return LERR_FILE_WRITE;
    ChunkWriter chunks(out);
    uint8_t ihdr[13] = {};
    PutBE32(ihdr, (uint32_t)image.width);
    PutBE32(ihdr + 4, (uint32_t)image.height);
    ihdr[8] = (uint8_t)(bpp == 24 ? 8 : bpp);
    ihdr[9] = (uint8_t)(bpp == 24 ? 2 : grey ? 0 : 3);
    if (!chunks.Put(Tag('I', 'H', 'D', 'R'), ihdr, 13))
        return LERR_FILE_WRITE;
    if (image.xResolution > 0 && image.yResolution > 0) {
        uint8_t phys[9];
        PutBE32(phys, PixelsPerMetreFromDpi(image.xResolution));
        PutBE32(phys + 4, PixelsPerMetreFromDpi(image.yResolution));
        phys[8] = 1;
        if (!chunks.Put(Tag('p', 'H', 'Y', 's'), phys, 9))
            return LERR_FILE_WRITE;
    }
    if (bpp <= 8 && !grey) {
        std::vector<uint8_t> plte((size_t)3 << bpp, 0);
        for (size_t i = 0; i < image.palette.size() && i < ((size_t)1 << bpp); ++i) {
            plte[i * 3] = image.palette[i].r;
            plte[i * 3 + 1] = image.palette[i].g;
            plte[i * 3 + 2] = image.palette[i].b;
        }
        if (!chunks.Put(Tag('P', 'L', 'T', 'E'), plte.data(), plte.size()))
            return LERR_FILE_WRITE;
    }

    z_stream z;
    memset(&z, 0, sizeof z);
    // Level 6 with the filter chosen per row: the usual balance of size and speed for scans.
    // Level 1 when asked for speed: about half the time on a page, about a sixth larger.
    if (deflateInit(&z, fast ? 1 : 6) != Z_OK)
        return LERR_NO_MEMORY;
    struct ZEnd { z_stream* z; ~ZEnd() { deflateEnd(z); } } zend{&z};

    size_t rowBytes = (size_t)(((int64_t)image.width * bpp + 7) / 8);
    size_t filterBpp = bpp == 24 ? 3 : 1;
    // The row and the one above it, each after filterBpp zero bytes: the left neighbours of the
    // first pixel are 0, and the filters run without a test for the row's start.
    std::vector<uint8_t> rawRow(filterBpp + rowBytes, 0), prevRow(filterBpp + rowBytes, 0);
    std::vector<uint8_t> cand[5];
    for (auto& c : cand)
        c.resize(rowBytes + 1);
    std::vector<uint8_t> zout(256 * 1024);
    auto pump = [&](int flush) -> bool {
        do {
            z.next_out = zout.data();
            z.avail_out = (uInt)zout.size();
            int rc = deflate(&z, flush);
            if (rc == Z_STREAM_ERROR)
                return false;
            size_t have = zout.size() - z.avail_out;
            if (have && !chunks.Put(Tag('I', 'D', 'A', 'T'), zout.data(), have))
                return false;
            if (flush == Z_FINISH && rc == Z_STREAM_END)
                return true;
        } while (z.avail_out == 0 || (flush == Z_FINISH));
        return true;
    };

    // Filters row `raw` (above it `prev`) into `out`; the sum of the absolute (signed) values,
    // or at least `stop` once the sum reaches it (the rest of the row is then left out). Each
    // filter has a loop of its own, and the sum is compared once a block: per byte, the test
    // and the choice of filter cost more than the filtering.
    auto runFilter = [rowBytes, filterBpp](int f, const uint8_t* raw, const uint8_t* prev, uint8_t* out,
                                           uint64_t stop) -> uint64_t {
        const size_t n = rowBytes, d = filterBpp;
        uint64_t sum = 0;
        for (size_t from = 0; from < n && sum < stop; from += 256) {
            const size_t to = from + 256 < n ? from + 256 : n;
            unsigned block = 0;
            switch (f) {
            case 0:
                for (size_t i = from; i < to; ++i) {
                    const uint8_t v = raw[i];
                    out[i] = v;
                    block += v < 128 ? v : 256 - v;
                }
                break;
            case 1:
                for (size_t i = from; i < to; ++i) {
                    const uint8_t v = (uint8_t)(raw[i] - raw[i - d]);
                    out[i] = v;
                    block += v < 128 ? v : 256 - v;
                }
                break;
            case 2:
                for (size_t i = from; i < to; ++i) {
                    const uint8_t v = (uint8_t)(raw[i] - prev[i]);
                    out[i] = v;
                    block += v < 128 ? v : 256 - v;
                }
                break;
            case 3:
                for (size_t i = from; i < to; ++i) {
                    const uint8_t v = (uint8_t)(raw[i] - ((raw[i - d] + prev[i]) >> 1));
                    out[i] = v;
                    block += v < 128 ? v : 256 - v;
                }
                break;
            default:
                for (size_t i = from; i < to; ++i) {
                    const uint8_t v = (uint8_t)(raw[i] - Paeth(raw[i - d], prev[i], prev[i - d]));
                    out[i] = v;
                    block += v < 128 ? v : 256 - v;
                }
                break;
            }
            sum += block;
        }
        return sum;
    };

    ProgressMeter meter(progress, image.height);
    for (int32_t y = 0; y < image.height; ++y) {
        const uint8_t* src = image.row(y);
        uint8_t* raw = rawRow.data() + filterBpp;
        const uint8_t* prev = prevRow.data() + filterBpp;
        if (bpp == 24) {
            SwapRedBlue(src, raw, image.width);
        } else {
            memcpy(raw, src, rowBytes);
        }
        const uint8_t* best;
        if (bpp < 8) {
            cand[0][0] = 0;
            memcpy(&cand[0][1], raw, rowBytes);
            best = cand[0].data();
        } else if (memcmp(raw, prev, rowBytes) == 0) {
            // A row like the one above (most rows of a page are blank): Up makes it all 0, which
            // no filter can beat; only a row of 0 bytes is as good unfiltered, and the first of
            // equal sums is taken. The choice of the heuristic below, without running it.
            const bool zeros = raw[0] == 0 && memcmp(raw, raw + 1, rowBytes - 1) == 0;
            uint8_t* c = cand[zeros ? 0 : 2].data();
            c[0] = (uint8_t)(zeros ? 0 : 2);
            memset(c + 1, 0, rowBytes);
            best = c;
        } else {
            // The PNG standard's heuristic: the filter with the least sum of absolute
            // (signed) differences, the first one of equal sums. A filter stops as soon as its
            // sum can no longer be less, and none can be less than 0: the choice is the same,
            // made without trying every filter over every byte (most rows of a page are blank).
            uint64_t bestSum = ~0ull;
            best = nullptr;
            for (int f = 0; f < 5 && bestSum != 0; ++f) {
                uint8_t* c = cand[f].data();
                c[0] = (uint8_t)f;
                const uint64_t sum = runFilter(f, raw, prev, c + 1, bestSum);
                if (sum < bestSum) {
                    bestSum = sum;
                    best = c;
                }
            }
        }
        z.next_in = const_cast<Bytef*>(best);
        z.avail_in = (uInt)(rowBytes + 1);
        if (!pump(Z_NO_FLUSH))
            return LERR_FILE_WRITE;
        std::swap(prevRow, rawRow);
        int rc = meter.Step(y + 1);
        if (rc != SUCCESS)
            return rc;
    }
    if (!pump(Z_FINISH))
        return LERR_FILE_WRITE;
    if (!chunks.Put(Tag('I', 'E', 'N', 'D'), nullptr, 0))
        return LERR_FILE_WRITE;
    return SUCCESS;
}

} // namespace imaging
