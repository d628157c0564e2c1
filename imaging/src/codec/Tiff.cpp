// TIFF: the directory walker used before a system decoder touches a file (page count,
// sides, stored resolution, where a page can be appended), and our writer.
// The writer: little-endian, strips of about 64 KB, PackBits for FILE_TIF and LZW with the
// horizontal predictor (24 bits) or CCITT Group 4 (1 bit) for FILE_TIF_LZW.
#include "ImageIO.h"
#include "Fax4.h"
#include <cstring>
#include <algorithm>
#include <memory>
#include <set>

namespace imaging {

namespace {

// Reads the entries of the directory at `ifd` (already checked to lie inside the data).
void ReadDirectory(const Reader& in, size_t ifd, uint16_t count, TiffPage& page)
{
    // These defaults stand when a tag is absent: one bit, one sample, and resolution unit 2
    // (inches).
    uint32_t bitsPerSample = 1, samples = 1, unit = 2;
    double xres = 0, yres = 0;
    for (uint16_t i = 0; i < count; ++i) {
        // The directory is a two-byte count followed by 12-byte entries: tag, type and count, then
        // at e + 8 the value itself or the offset of where it lies.
        size_t e = ifd + 2 + (size_t)i * 12;
        uint16_t tag = in.U16(e), type = in.U16(e + 2);
        uint32_t n = in.U32(e + 4);
        // A type 3 (16-bit) value fills the first two bytes of the four-byte field. Read as 32
        // bits in a big-endian file, a 3 would come out as 3 << 16.
        auto value = [&]() -> uint32_t { return type == 3 ? in.U16(e + 8) : in.U32(e + 8); };
        // A rational lies outside the entry, as numerator and denominator. A wrong type, an offset
        // outside the data or a zero denominator gives 0, which the test at the end takes as no
        // resolution.
        auto rational = [&]() -> double {
            uint32_t off = in.U32(e + 8);
            if (type != 5 || n < 1 || !in.Has(off, 8))
                return 0;
            uint32_t num = in.U32(off), den = in.U32(off + 4);
            return den ? (double)num / den : 0;
        };
        switch (tag) {
        case 256: page.width = (int32_t)value(); break;
        case 257: page.height = (int32_t)value(); break;
        case 258:
            // Three 16-bit values take 6 bytes and cannot fit in the field, so it then holds their
            // offset. Just the first is read and taken for all samples: 8, 8, 8 counts as 8.
            if (n == 1)
                bitsPerSample = value();
            else if (type == 3 && in.Has(in.U32(e + 8), 2))
                bitsPerSample = in.U16(in.U32(e + 8));
            break;
        case 277: samples = value(); break;
        case 282: xres = rational(); break;
        case 283: yres = rational(); break;
        case 296: unit = value(); break;
        }
    }
    // Multiplied after the loop, so the order of the two tags does not matter: 8 bits times 3
    // samples gives 24.
    page.bitsPerPixel = (int32_t)(bitsPerSample * samples);
    // Resolution unit 1 means "no absolute unit": the file then stores no resolution.
    double scale = unit == 2 ? 1.0 : unit == 3 ? 2.54 : 0.0;
    // The upper limit keeps the casts to int32_t in range, and both axes must be usable or neither
    // is stored. With unit 3 (centimetres), 118.11 * 2.54 + 0.5 is cut to 300.
    if (xres > 0 && yres > 0 && scale > 0 && xres * scale < 1e6 && yres * scale < 1e6) {
        page.xResolution = (int32_t)(xres * scale + 0.5);
        page.yResolution = (int32_t)(yres * scale + 0.5);
    }
}

// Sets up `in` for every later read of the file. The byte order has to be known before the 42 is
// checked, because that number is stored in the file's own order.
bool OpenHeader(const uint8_t* data, size_t size, Reader& in)
{
    in = Reader{data, size};
    if (!in.Has(0, 8))
        return false;
    if (data[0] == 'M' && data[1] == 'M')
        in.bigEndian = true;
    else if (!(data[0] == 'I' && data[1] == 'I'))
        return false;
    return in.U16(2) == 42;
}

} // namespace

// Looks at the first directory alone and does not follow the chain. The two outputs are written on
// success only.
int ReadTiffResolution(const uint8_t* data, size_t size, int32_t& xResolution, int32_t& yResolution)
{
    Reader in{data, size};
    if (!OpenHeader(data, size, in))
        return LERR_FILE_FORMAT;
    size_t ifd = in.U32(4);
    // The entry count is read only after its own two bytes are known to be there, so the order of
    // the two tests matters.
    if (!in.Has(ifd, 2) || !in.Has(ifd + 2, (size_t)in.U16(ifd) * 12))
        return LERR_FILE_CORRUPT;
    TiffPage page;
    ReadDirectory(in, ifd, in.U16(ifd), page);
    xResolution = page.xResolution;
    yResolution = page.yResolution;
    return SUCCESS;
}

// Follows the chain of directories and collects a page from each. `info` is reset once the header
// is accepted, so after a later failure it can hold the pages found so far.
int ProbeTiff(const uint8_t* data, size_t size, TiffInfo& info)
{
    Reader in{data, size};
    if (size < 8)
        return LERR_FILE_CORRUPT;
    if (!OpenHeader(data, size, in))
        return LERR_FILE_FORMAT;
    info = TiffInfo();
    info.bigEndian = in.bigEndian;
    uint64_t next = in.U32(4);
    // Position of the link field that `next` was read from, starting with the one in the header at
    // byte 4. When the loop ends, it points at the link holding 0, the place to patch to append a
    // page.
    uint64_t nextPosition = 4;
    std::set<uint64_t> seen;
    while (next != 0) {
        // A link back to a directory already visited would make the walk endless. The count also
        // bounds a very long chain: the 10001st directory is refused.
        if (!seen.insert(next).second || seen.size() > 10000)
            return LERR_FILE_CORRUPT;
        if (!in.Has((size_t)next, 2))
            return LERR_FILE_CORRUPT;
        size_t ifd = (size_t)next;
        uint16_t count = in.U16(ifd);
        // The extra 4 bytes are the link to the next directory, right after the entries.
        if (!in.Has(ifd + 2, (size_t)count * 12 + 4))
            return LERR_FILE_CORRUPT;
        TiffPage page;
        ReadDirectory(in, ifd, count, page);
        // Sides above 0x7FFFFFFF have turned negative in the cast to int32_t and are refused here
        // as well.
        if (page.width <= 0 || page.height <= 0)
            return LERR_FILE_CORRUPT;
        info.pages.push_back(page);
        nextPosition = ifd + 2 + (size_t)count * 12;
        next = in.U32((size_t)nextPosition);
    }
    if (info.pages.empty())
        return LERR_FILE_CORRUPT;
    info.lastNextOffsetPosition = nextPosition;
    return SUCCESS;
}

// The link to the first directory is written as 0 and filled in by EncodeTiffPage. `chainPosition`
// is taken before the write moves the position.
int WriteTiffHeader(ByteSink& out, uint64_t& chainPosition)
{
    const uint8_t header[8] = {'I', 'I', 42, 0, 0, 0, 0, 0};
    chainPosition = out.Position() + 4;
    return out.Write(header, 8) ? SUCCESS : LERR_FILE_WRITE;
}

namespace {

// Appends one packed row to `out`. TIFF wants each row packed on its own, so no run may carry over
// from one call to the next.
void PackBits(const uint8_t* src, size_t n, std::vector<uint8_t>& out)
{
    size_t i = 0;
    while (i < n) {
        size_t run = 1;
        while (i + run < n && run < 128 && src[i + run] == src[i])
            ++run;
        // A run is a control byte and the repeated value: 3 equal bytes give 254, which is -2 when
        // signed. The limit of 128 gives 129 at the lowest, so 128, which readers skip as a no-op,
        // is not produced.
        if (run >= 2) {
            out.push_back((uint8_t)(257 - run));
            out.push_back(src[i]);
            i += run;
            continue;
        }
        size_t start = i, lit = 0;
        while (i < n && lit < 128) {
            // Only three equal bytes end a literal, since a pair inside it costs two bytes either
            // way. The first byte differs from the next one or is the last, so `lit` is at least 1
            // and the control byte below cannot wrap.
            if (i + 2 < n && src[i] == src[i + 1] && src[i] == src[i + 2])
                break;
            ++i;
            ++lit;
        }
        out.push_back((uint8_t)(lit - 1));
        out.insert(out.end(), src + start, src + start + lit);
    }
}

// TIFF LZW (MSB-first codes of 9 to 12 bits, widened as libtiff's readers expect).
class LzwEncoder {
public:
    // A strip must open with a clear code, and strips are decoded independently, so EncodeTiffPage
    // makes a new encoder for each.
    explicit LzwEncoder(std::vector<uint8_t>& out) : m_out(out) { Reset(); Put(kClear); }
    // Can be called row after row: the string matched so far stays in m_prefix, so matches run
    // across row ends until Finish.
    void Add(const uint8_t* p, size_t n)
    {
        for (size_t i = 0; i < n; ++i) {
            int c = p[i];
            if (m_prefix < 0) {
                m_prefix = c;
                continue;
            }
            uint32_t key = (uint32_t)m_prefix << 8 | (uint32_t)c;
            size_t h = (key * 2654435761u) >> (32 - kHashBits);
            // Linear probing. The search ends because codes 258 to 4093 fill at most 3836 of the
            // 8192 slots.
            while (m_keys[h] != kEmpty && m_keys[h] != key)
                h = (h + 1) & (kHashSize - 1);
            if (m_keys[h] == key) {
                m_prefix = m_codes[h];
                continue;
            }
            Put(m_prefix);
            // The table is full. The clear code must go out at the current 12 bits before Reset
            // returns the width to 9, as the reader changes width only after seeing it.
            if (m_next == 4094) {
                Put(kClear);
                Reset();
            } else {
                m_keys[h] = key;
                m_codes[h] = (int16_t)m_next;
                ++m_next;
                // Adding code 511 makes m_next 512, so the following code is written with 10 bits.
                // The reader switches at the same point; one code early or late would garble the
                // rest of the strip.
                if (m_next > (1 << m_bits) - 1)
                    ++m_bits;
            }
            m_prefix = c;
        }
    }
    void Finish()
    {
        if (m_prefix >= 0) {
            Put(m_prefix);
            // No entry is stored for the last string, but the count still moves on as in Add,
            // because the width of the end code depends on it: from 511 to 512, that code takes 10
            // bits.
            ++m_next;
            if (m_next == 4094)
                m_bits = 9;
            else if (m_next > (1 << m_bits) - 1)
                ++m_bits;
        }
        Put(kEoi);
        // The leftover bits go to the top of a last byte filled up with zeros: 3 bits are shifted
        // left by 5.
        if (m_nbits)
            m_out.push_back((uint8_t)(m_acc << (8 - m_nbits)));
    }
private:
    static constexpr int kClear = 256, kEoi = 257, kHashBits = 13, kHashSize = 1 << kHashBits;
    // Cannot clash with a real key: a code of at most 12 bits and a byte make 20 bits.
    static constexpr uint32_t kEmpty = 0xFFFFFFFF;
    // Clearing the keys is enough, since a code is read only where its key matches. The pending
    // output bits are left alone: the code stream runs on across a clear.
    void Reset()
    {
        std::fill(m_keys, m_keys + kHashSize, kEmpty);
        m_next = 258;
        m_bits = 9;
    }
    void Put(int code)
    {
        // Fewer than 8 bits remain between calls, so with a 12-bit code the accumulator holds at
        // most 19.
        m_acc = (m_acc << m_bits) | (uint32_t)code;
        m_nbits += m_bits;
        while (m_nbits >= 8) {
            m_out.push_back((uint8_t)(m_acc >> (m_nbits - 8)));
            m_nbits -= 8;
        }
        m_acc &= (1u << m_nbits) - 1;
    }
    std::vector<uint8_t>& m_out;
    uint32_t m_keys[kHashSize];
    int16_t m_codes[kHashSize];
    int m_prefix = -1, m_next = 258, m_bits = 9, m_nbits = 0;
    uint32_t m_acc = 0;
};

struct Entry {
    uint16_t tag, type;
    uint32_t count, value;
};

// True when entry i is i * 255 / (n - 1) in all three channels: with 4 bits the step is 17, so
// entry 5 must be 85. Entries past n are ignored.
bool IsGreyRamp(const std::vector<Rgb>& palette, int bpp)
{
    size_t n = (size_t)1 << bpp;
    if (palette.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        uint8_t v = (uint8_t)(i * 255 / (n - 1));
        if (palette[i].r != v || palette[i].g != v || palette[i].b != v)
            return false;
    }
    return true;
}

// Accepts both orders, black first or white first; the caller records which one in the photometric
// tag.
bool IsBlackWhite(const std::vector<Rgb>& palette)
{
    auto is = [](const Rgb& c, uint8_t v) { return c.r == v && c.g == v && c.b == v; };
    return palette.size() >= 2 && ((is(palette[0], 0) && is(palette[1], 255)) || (is(palette[0], 255) && is(palette[1], 0)));
}

} // namespace

// Writes the strips, then the out-of-line values, then the directory, and patches the previous
// link last. Until that patch, the chain does not reach the new page, so a failure or cancel
// before it leaves the earlier pages as they were.
int EncodeTiffPage(const ImageView& image, int format, ByteSink& out, uint64_t& chainPosition,
                   const std::function<int(int)>& progress)
{
    const int bpp = image.bitsPerPixel;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24)
        return LERR_INV_BITSPERPIXEL;
    // A 1-bit image in two other colours is not bilevel here: it gets a colour map, and LZW in
    // place of Group 4.
    const bool bilevel = bpp == 1 && IsBlackWhite(image.palette);
    const bool minIsWhite = bilevel && image.palette[0].r == 255;
    const bool grey = bilevel || (bpp > 1 && bpp <= 8 && IsGreyRamp(image.palette, bpp));
    uint16_t compression = 32773;   // PackBits
    bool predictor = false;
    if (format == FILE_TIF_LZW) {
        compression = bilevel ? 4 : 5;
        predictor = bpp == 24;
    }
    const size_t rowBytes = (size_t)(((int64_t)image.width * bpp + 7) / 8);
    // Group 4 puts the whole page in one strip. Otherwise a 7440-byte row gives 65536 / 7440 = 8
    // rows a strip, and a row over 64 KB still gets a strip of its own. Width and height must be
    // above 0.
    const int32_t rowsPerStrip = compression == 4 ? image.height
                                                  : (int32_t)std::max<size_t>(1, std::min<size_t>(image.height, 65536 / rowBytes));
    const int32_t strips = (image.height + rowsPerStrip - 1) / rowsPerStrip;

    // TIFF offsets should be even, so a filler byte follows an odd length. The first call covers
    // appending to a file that ends at an odd position.
    auto pad = [&]() { return (out.Position() & 1) ? out.Write("", 1) : true; };
    if (!pad())
        return LERR_FILE_WRITE;
    std::vector<uint32_t> offsets, counts;
    std::vector<uint8_t> row(rowBytes), packed;
    std::unique_ptr<Fax4Encoder> fax;
    if (compression == 4)
        fax.reset(new Fax4Encoder(image.width));
    ProgressMeter meter(progress, image.height);
    for (int32_t s = 0; s < strips; ++s) {
        packed.clear();
        int32_t y0 = s * rowsPerStrip, y1 = std::min(image.height, y0 + rowsPerStrip);
        std::unique_ptr<LzwEncoder> lzw;
        if (compression == 5)
            lzw.reset(new LzwEncoder(packed));
        for (int32_t y = y0; y < y1; ++y) {
            const uint8_t* src = image.row(y);
            if (bpp == 24) {
                SwapRedBlue(src, row.data(), image.width);
                // The predictor keeps the difference from the same channel of the pixel to the
                // left. It runs from the right end so that row[i - 3] is still the original value:
                // 10, 12, 15 in one channel becomes 10, 2, 3.
                if (predictor)
                    for (size_t i = rowBytes - 1; i >= 3; --i)
                        row[i] = (uint8_t)(row[i] - row[i - 3]);
            } else {
                memcpy(row.data(), src, rowBytes);
            }
            if (compression == 32773)
                PackBits(row.data(), rowBytes, packed);
            else if (compression == 5)
                lzw->Add(row.data(), rowBytes);
            else
                fax->EncodeRow(row.data(), packed);
            int rc = meter.Step(y + 1);
            if (rc != SUCCESS)
                return rc;
        }
        // Both encoders hold back their last bits until Finish, so it has to come before the size
        // of `packed` is used.
        if (lzw)
            lzw->Finish();
        if (fax)
            fax->Finish(packed);
        // Offsets are 32 bits wide, so a strip that would end beyond 4 GB is refused before it is
        // written.
        if (out.Position() > 0xFFFFFFFFull - packed.size())
            return LERR_IMAGE_TOO_LARGE;
        // The offset is taken before the write, and the count leaves out the filler byte.
        offsets.push_back((uint32_t)out.Position());
        counts.push_back((uint32_t)packed.size());
        if (!out.Write(packed.data(), packed.size()) || !pad())
            return LERR_FILE_WRITE;
    }

    // Values that do not fit in an entry go before the directory.
    std::vector<uint8_t> extra;
    // addExtra hands out final file offsets counted from here, so nothing else may be written
    // before `extra` itself. The position is even, and padding each block keeps all of them even.
    uint64_t extraAt = out.Position();
    auto addExtra = [&](const void* p, size_t n) -> uint32_t {
        uint32_t at = (uint32_t)(extraAt + extra.size());
        const uint8_t* b = static_cast<const uint8_t*>(p);
        extra.insert(extra.end(), b, b + n);
        if (extra.size() & 1)
            extra.push_back(0);
        return at;
    };
    // A single 32-bit value fits in the entry and is returned itself; for more, the result is the
    // offset of the array.
    auto longs = [&](const std::vector<uint32_t>& v) -> uint32_t {
        if (v.size() == 1)
            return v[0];
        std::vector<uint8_t> b(v.size() * 4);
        for (size_t i = 0; i < v.size(); ++i)
            PutU32(&b[i * 4], v[i]);
        return addExtra(b.data(), b.size());
    };
    auto rationalAt = [&](int32_t v) -> uint32_t {
        uint8_t b[8];
        PutU32(b, (uint32_t)(v > 0 ? v : 1));
        PutU32(b + 4, 1);
        return addExtra(b, 8);
    };
    // TIFF requires entries in ascending tag order, so a new tag has to be pushed at its place in
    // the sequence.
    std::vector<Entry> e;
    e.push_back({256, 4, 1, (uint32_t)image.width});
    e.push_back({257, 4, 1, (uint32_t)image.height});
    if (bpp == 24) {
        uint8_t b[6];
        PutU16(b, 8); PutU16(b + 2, 8); PutU16(b + 4, 8);
        e.push_back({258, 3, 3, addExtra(b, 6)});
    } else {
        e.push_back({258, 3, 1, (uint32_t)bpp});
    }
    e.push_back({259, 3, 1, compression});
    e.push_back({262, 3, 1, (uint32_t)(bpp == 24 ? 2 : grey ? (minIsWhite ? 0 : 1) : 3)});
    e.push_back({273, 4, (uint32_t)strips, longs(offsets)});
    e.push_back({277, 3, 1, (uint32_t)(bpp == 24 ? 3 : 1)});
    e.push_back({278, 4, 1, (uint32_t)rowsPerStrip});
    e.push_back({279, 4, (uint32_t)strips, longs(counts)});
    // Without a resolution on both axes, 1/1 with unit 1 is written, which ReadDirectory reads
    // back as none.
    bool hasResolution = image.xResolution > 0 && image.yResolution > 0;
    e.push_back({282, 5, 1, rationalAt(hasResolution ? image.xResolution : 1)});
    e.push_back({283, 5, 1, rationalAt(hasResolution ? image.yResolution : 1)});
    e.push_back({284, 3, 1, 1});
    e.push_back({296, 3, 1, (uint32_t)(hasResolution ? 2 : 1)});
    if (predictor)
        e.push_back({317, 3, 1, 2});
    if (bpp <= 8 && !grey) {
        size_t n = (size_t)1 << bpp;
        // The colour map holds all reds, then all greens, then all blues, as 16-bit values: 255 *
        // 257 is 65535. For 8 bits, green of entry i is value 256 + i. Missing palette entries
        // stay black.
        std::vector<uint8_t> map(n * 6, 0);
        for (size_t i = 0; i < n && i < image.palette.size(); ++i) {
            PutU16(&map[i * 2], (uint16_t)(image.palette[i].r * 257));
            PutU16(&map[(n + i) * 2], (uint16_t)(image.palette[i].g * 257));
            PutU16(&map[(2 * n + i) * 2], (uint16_t)(image.palette[i].b * 257));
        }
        e.push_back({320, 3, (uint32_t)(n * 3), addExtra(map.data(), map.size())});
    }
    if (!out.Write(extra.data(), extra.size()))
        return LERR_FILE_WRITE;
    uint64_t ifdAt = out.Position();
    if (ifdAt > 0xFFFFFFF0ull)
        return LERR_IMAGE_TOO_LARGE;
    // The last four bytes stay 0 and end the chain until a further page is linked there.
    std::vector<uint8_t> ifd(2 + e.size() * 12 + 4, 0);
    PutU16(ifd.data(), (uint16_t)e.size());
    for (size_t i = 0; i < e.size(); ++i) {
        uint8_t* p = &ifd[2 + i * 12];
        PutU16(p, e[i].tag);
        PutU16(p + 2, e[i].type);
        PutU32(p + 4, e[i].count);
        // A single 16-bit value goes in the first half of the field. Three of them (tag 258) or a
        // colour map have an offset here, which needs all 32 bits.
        if (e[i].type == 3 && e[i].count == 1)
            PutU16(p + 8, (uint16_t)e[i].value);
        else
            PutU32(p + 8, e[i].value);
    }
    if (!out.Write(ifd.data(), ifd.size()))
        return LERR_FILE_WRITE;
    uint8_t link[4];
    PutU32(link, (uint32_t)ifdAt);
    if (!out.Patch(chainPosition, link, 4))
        return LERR_FILE_WRITE;
    // Now names the link at the end of this directory, so the next call chains its page after this
    // one.
    chainPosition = ifdAt + 2 + e.size() * 12;
    return SUCCESS;
}

} // namespace imaging
