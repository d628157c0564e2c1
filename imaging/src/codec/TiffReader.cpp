// TIFF pages of the kinds most writers produce, decoded strip by strip straight into the
// target rows: no compression, PackBits or LZW (with or without the horizontal predictor);
// black and white, grey, palette and RGB(A) with 8-bit samples, 1 and 4-bit palette and grey.
// Anything else (tiles, planes, 16-bit samples, CCITT or JPEG compression, bit-reversed
// fill order) answers LERR_FORMAT_NOT_SUPPORTED, and the caller passes the page on to the
// system codec.
#include "ImageIO.h"
#include <algorithm>
#include <cstring>
#include <memory>

namespace imaging {
namespace {

class Directory {
public:
    Directory(const Reader& in, size_t ifd) : m_in(in), m_ifd(ifd), m_count(in.U16(ifd)) {}
    // Entry of `tag`, or -1.
    long Find(uint16_t tag) const
    {
        for (uint16_t i = 0; i < m_count; ++i)
            if (m_in.U16(m_ifd + 2 + (size_t)i * 12) == tag)
                return (long)(m_ifd + 2 + (size_t)i * 12);
        return -1;
    }
    uint32_t Count(long e) const { return m_in.U32((size_t)e + 4); }
    // Value i of a SHORT or LONG entry; false when it lies outside the data.
    bool Value(long e, uint32_t i, uint32_t& out) const
    {
        uint16_t type = m_in.U16((size_t)e + 2);
        size_t size = type == 3 ? 2 : type == 4 ? 4 : 0;
        uint32_t n = Count(e);
        if (!size || i >= n)
            return false;
        size_t at = (uint64_t)n * size <= 4 ? (size_t)e + 8 : m_in.U32((size_t)e + 8);
        at += (size_t)i * size;
        if (!m_in.Has(at, size))
            return false;
        out = size == 2 ? m_in.U16(at) : m_in.U32(at);
        return true;
    }
    uint32_t Get(uint16_t tag, uint32_t fallback) const
    {
        long e = Find(tag);
        uint32_t v;
        return e >= 0 && Value(e, 0, v) ? v : fallback;
    }
private:
    const Reader& m_in;
    size_t m_ifd;
    uint16_t m_count;
};

// Bytes of one strip, decompressed on demand.
class StripReader {
public:
    StripReader(int compression, const uint8_t* data, size_t size) : m_kind(compression), m_p(data), m_end(data + size) {}
    bool Read(uint8_t* out, size_t n)
    {
        switch (m_kind) {
        case 1:
            if ((size_t)(m_end - m_p) < n)
                return false;
            memcpy(out, m_p, n);
            m_p += n;
            return true;
        case 32773: return PackBits(out, n);
        default: return Lzw(out, n);
        }
    }
private:
    bool PackBits(uint8_t* out, size_t n)
    {
        while (n) {
            if (m_run) {
                size_t k = m_run < n ? m_run : n;
                if (m_literal) {
                    if ((size_t)(m_end - m_p) < k)
                        return false;
                    memcpy(out, m_p, k);
                    m_p += k;
                } else {
                    memset(out, m_value, k);
                }
                out += k;
                n -= k;
                m_run -= k;
                continue;
            }
            if (m_p >= m_end)
                return false;
            int8_t c = (int8_t)*m_p++;
            if (c >= 0) {
                m_run = (size_t)c + 1;
                m_literal = true;
            } else if (c != -128) {
                if (m_p >= m_end)
                    return false;
                m_run = (size_t)(1 - c);
                m_value = *m_p++;
                m_literal = false;
            }
        }
        return true;
    }

    int NextCode()
    {
        while (m_bits < m_width) {
            if (m_p >= m_end)
                return -1;
            m_acc = (m_acc << 8) | *m_p++;
            m_bits += 8;
        }
        int code = (int)((m_acc >> (m_bits - m_width)) & ((1u << m_width) - 1));
        m_bits -= m_width;
        return code;
    }
    // TIFF LZW as libtiff writes it: MSB-first codes of 9 to 12 bits, widened one code early.
    bool Lzw(uint8_t* out, size_t n)
    {
        while (n) {
            if (m_pendingPos < m_pending.size()) {
                size_t k = std::min(n, m_pending.size() - m_pendingPos);
                memcpy(out, m_pending.data() + m_pendingPos, k);
                m_pendingPos += k;
                out += k;
                n -= k;
                continue;
            }
            int code = NextCode();
            if (code < 0 || code == 257)
                return false;
            if (code == 256) {
                m_next = 258;
                m_width = 9;
                m_previous = -1;
                continue;
            }
            m_pending.clear();
            m_pendingPos = 0;
            if (m_previous < 0) {
                if (code > 255)
                    return false;
                m_pending.push_back((uint8_t)code);
                m_previous = code;
                continue;
            }
            int walk = code;
            bool unknown = code >= m_next;
            if (unknown) {
                if (code != m_next)
                    return false;
                walk = m_previous;
            }
            while (walk > 255) {
                m_pending.push_back(m_suffix[walk]);
                walk = m_prefix[walk];
            }
            m_pending.push_back((uint8_t)walk);
            std::reverse(m_pending.begin(), m_pending.end());
            uint8_t first = m_pending[0];
            if (unknown)
                m_pending.push_back(first);
            if (m_next < 4096) {
                m_prefix[m_next] = (uint16_t)m_previous;
                m_suffix[m_next] = first;
                ++m_next;
            }
            if (m_next >= (1 << m_width) - 1 && m_width < 12)
                ++m_width;
            m_previous = code;
        }
        return true;
    }

    int m_kind;
    const uint8_t* m_p;
    const uint8_t* m_end;
    size_t m_run = 0;
    bool m_literal = false;
    uint8_t m_value = 0;
    uint32_t m_acc = 0;
    int m_bits = 0, m_width = 9, m_next = 258, m_previous = -1;
    uint16_t m_prefix[4096] = {};
    uint8_t m_suffix[4096] = {};
    std::vector<uint8_t> m_pending;
    size_t m_pendingPos = 0;
};

} // namespace

int DecodeTiff(const uint8_t* data, size_t size, int page, ImageTarget& target)
{
    TiffInfo info;
    int rc = ProbeTiff(data, size, info);
    if (rc != SUCCESS)
        return rc;
    if (page < 1 || page > (int)info.pages.size())
        return LERR_PAGE_NOT_FOUND;
    Reader in{data, size, info.bigEndian};
    size_t ifd = in.U32(4);
    for (int i = 1; i < page; ++i)
        ifd = in.U32(ifd + 2 + (size_t)in.U16(ifd) * 12);
    Directory dir(in, ifd);

    const TiffPage& p = info.pages[page - 1];
    uint32_t compression = dir.Get(259, 1), photometric = dir.Get(262, 1), samples = dir.Get(277, 1);
    uint32_t bits = dir.Get(258, 1), predictor = dir.Get(317, 1);
    if ((compression != 1 && compression != 5 && compression != 32773) || dir.Get(284, 1) != 1 || dir.Get(266, 1) != 1 ||
        dir.Find(322) >= 0 || (predictor != 1 && predictor != 2))
        return LERR_FORMAT_NOT_SUPPORTED;
    ImageHeader header;
    header.width = p.width;
    header.height = p.height;
    header.xResolution = p.xResolution;
    header.yResolution = p.yResolution;
    if ((photometric == 0 || photometric == 1) && samples == 1 && (bits == 1 || bits == 4 || bits == 8)) {
        header.bitsPerPixel = (int32_t)bits;
        size_t n = (size_t)1 << bits;
        for (size_t i = 0; i < n; ++i) {
            uint8_t v = (uint8_t)(i * 255 / (n - 1));
            if (photometric == 0)
                v = (uint8_t)(255 - v);
            header.palette.push_back(Rgb{v, v, v});
        }
    } else if (photometric == 3 && samples == 1 && (bits == 1 || bits == 4 || bits == 8)) {
        header.bitsPerPixel = (int32_t)bits;
        long map = dir.Find(320);
        size_t n = (size_t)1 << bits;
        if (map < 0 || dir.Count(map) != n * 3)
            return LERR_FILE_CORRUPT;
        for (size_t i = 0; i < n; ++i) {
            uint32_t r, g, b;
            if (!dir.Value(map, (uint32_t)i, r) || !dir.Value(map, (uint32_t)(n + i), g) || !dir.Value(map, (uint32_t)(2 * n + i), b))
                return LERR_FILE_CORRUPT;
            header.palette.push_back(Rgb{(uint8_t)(b >> 8), (uint8_t)(g >> 8), (uint8_t)(r >> 8)});
        }
    } else if (photometric == 2 && (samples == 3 || samples == 4) && bits == 8) {
        header.bitsPerPixel = 24;
    } else {
        return LERR_FORMAT_NOT_SUPPORTED;
    }
    if (predictor == 2 && bits != 8)
        return LERR_FORMAT_NOT_SUPPORTED;
    rc = CheckImageSize(header.width, header.height, header.bitsPerPixel);
    if (rc != SUCCESS)
        return rc;
    long offsets = dir.Find(273), counts = dir.Find(279);
    uint32_t rowsPerStrip = dir.Get(278, (uint32_t)header.height);
    if (rowsPerStrip == 0 || rowsPerStrip > (uint32_t)header.height)
        rowsPerStrip = (uint32_t)header.height;
    uint32_t strips = ((uint32_t)header.height + rowsPerStrip - 1) / rowsPerStrip;
    if (offsets < 0 || counts < 0 || dir.Count(offsets) < strips || dir.Count(counts) < strips)
        return LERR_FILE_CORRUPT;
    const size_t rowBytes = (size_t)(((uint64_t)header.width * bits * samples + 7) / 8);
    // Check every strip's place before the pixels are allocated.
    for (uint32_t s = 0; s < strips; ++s) {
        uint32_t off, cnt;
        if (!dir.Value(offsets, s, off) || !dir.Value(counts, s, cnt) || !in.Has(off, cnt))
            return LERR_FILE_CORRUPT;
        if (compression == 1 && (uint64_t)cnt < (uint64_t)rowBytes * std::min<uint32_t>(rowsPerStrip, (uint32_t)header.height - s * rowsPerStrip))
            return LERR_FILE_CORRUPT;
        if (compression == 5 && cnt >= 2 && data[off] == 0 && (data[off + 1] & 1))
            return LERR_FORMAT_NOT_SUPPORTED;   // the old bit order of early writers
    }
    rc = target.Allocate(header);
    if (rc != SUCCESS)
        return rc;

    std::vector<uint8_t> row(rowBytes);
    ProgressMeter meter(&target, header.height);
    int32_t y = 0;
    for (uint32_t s = 0; s < strips; ++s) {
        uint32_t off = 0, cnt = 0;
        dir.Value(offsets, s, off);
        dir.Value(counts, s, cnt);
        std::unique_ptr<StripReader> strip(new StripReader((int)compression, data + off, cnt));
        for (uint32_t r = 0; r < rowsPerStrip && y < header.height; ++r, ++y) {
            if (!strip->Read(row.data(), rowBytes))
                return LERR_FILE_CORRUPT;
            if (predictor == 2)
                for (size_t i = samples; i < rowBytes; ++i)
                    row[i] = (uint8_t)(row[i] + row[i - samples]);
            uint8_t* dst = target.Row(y);
            if (header.bitsPerPixel == 24) {
                for (int32_t x = 0; x < header.width; ++x) {
                    dst[x * 3] = row[x * samples + 2];
                    dst[x * 3 + 1] = row[x * samples + 1];
                    dst[x * 3 + 2] = row[x * samples];
                }
            } else {
                memcpy(dst, row.data(), rowBytes);
            }
            rc = meter.Step(y + 1);
            if (rc != SUCCESS)
                return rc;
        }
    }
    return SUCCESS;
}

} // namespace imaging
