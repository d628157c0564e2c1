// JPEG decoder for 8-bit grey or YCbCr files: sequential files with Huffman coding whose one
// scan holds every component are decoded one row of blocks at a time straight into the target
// rows; the others (progressive, arithmetic-coded, or a scan per component) have their scans
// gathered as coefficients first and then put out the same way. 12-bit, lossless and CMYK
// files answer LERR_FORMAT_NOT_SUPPORTED, and the caller passes them to the system codec.
#include "ImageIO.h"
#include "JpegArithmeticDecoder.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace imaging {
namespace {

const uint8_t kZigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
                             41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
                             30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
const float kAanScale[8] = {1.0f, 1.387039845f, 1.306562965f, 1.175875602f, 1.0f, 0.785694958f, 0.541196100f, 0.275899379f};

struct Huffman {
    bool defined = false;
    uint8_t values[256] = {};
    int32_t maxCode[18] = {};
    int32_t valPtr[17] = {};
    int32_t minCode[17] = {};
    // First 9 bits: symbol and code length, or length 0 when the code is longer.
    uint8_t fastValue[512] = {};
    uint8_t fastLength[512] = {};

    bool Build(const uint8_t* counts, const uint8_t* vals, int total)
    {
        memcpy(values, vals, (size_t)total);
        memset(fastLength, 0, sizeof fastLength);
        int code = 0, k = 0;
        for (int len = 1; len <= 16; ++len) {
            valPtr[len] = k;
            minCode[len] = code;
            for (int i = 0; i < counts[len - 1]; ++i, ++k, ++code) {
                if (len <= 9) {
                    int shift = 9 - len;
                    for (int f = 0; f < (1 << shift); ++f) {
                        fastValue[(code << shift) | f] = values[k];
                        fastLength[(code << shift) | f] = (uint8_t)len;
                    }
                }
            }
            maxCode[len] = counts[len - 1] ? code - 1 : -1;
            if (code > (1 << len))
                return false;
            code <<= 1;
        }
        maxCode[17] = 0x7FFFFFFF;
        defined = true;
        return true;
    }
};

class Bits {
public:
    Bits(const uint8_t* p, const uint8_t* end) : m_p(p), m_end(end) {}
    void Fill()
    {
        while (m_count <= 24) {
            uint32_t byte = 0;
            if (!m_marker && m_p < m_end) {
                byte = *m_p++;
                if (byte == 0xFF) {
                    uint8_t next = m_p < m_end ? *m_p : 0xD9;
                    if (next == 0x00) {
                        ++m_p;
                    } else {
                        // A marker ends the entropy data: zeros are fed from here on.
                        --m_p;
                        m_marker = true;
                        byte = 0;
                    }
                }
            } else {
                m_padded += 8;
            }
            m_acc |= byte << (24 - m_count);
            m_count += 8;
        }
    }
    uint32_t Peek(int n) { Fill(); return m_acc >> (32 - n); }
    void Skip(int n) { m_acc <<= n; m_count -= n; }
    int Get(int n)
    {
        if (n == 0)
            return 0;
        uint32_t v = Peek(n);
        Skip(n);
        return (int)v;
    }
    int Decode(const Huffman& h)
    {
        uint32_t peek = Peek(9);
        if (h.fastLength[peek]) {
            Skip(h.fastLength[peek]);
            return h.fastValue[peek];
        }
        uint32_t all = Peek(16);
        for (int len = 10; len <= 16; ++len) {
            int code = (int)(all >> (16 - len));
            if (code <= h.maxCode[len]) {
                Skip(len);
                return h.values[h.valPtr[len] + code - h.minCode[len]];
            }
        }
        return -1;
    }
    // Past the entropy data (padding consumed beyond the bits the file had).
    bool Overrun() const { return m_padded > 64; }
    // Expects restart marker n at the (byte-aligned) position.
    bool Restart(int n)
    {
        m_acc = 0;
        m_count = 0;
        m_marker = false;
        // The zeros fed up to the marker belong to the interval that ended: each interval
        // starts its own count, however many there are.
        m_padded = 0;
        if (m_end - m_p < 2 || m_p[0] != 0xFF || m_p[1] != 0xD0 + n)
            return false;
        m_p += 2;
        return true;
    }
private:
    const uint8_t* m_p;
    const uint8_t* m_end;
    uint32_t m_acc = 0;
    int m_count = 0;
    int m_padded = 0;
    bool m_marker = false;
};

int Extend(int v, int n)
{
    return v < (1 << (n - 1)) ? v - (1 << n) + 1 : v;
}

void Idct(const float* in, uint8_t* out, int stride)
{
    float ws[64];
    for (int c = 0; c < 8; ++c) {
        const float* p = in + c;
        float t0 = p[0], t1 = p[16], t2 = p[32], t3 = p[48];
        float t10 = t0 + t2, t11 = t0 - t2, t13 = t1 + t3, t12 = (t1 - t3) * 1.414213562f - t13;
        t0 = t10 + t13;
        t3 = t10 - t13;
        t1 = t11 + t12;
        t2 = t11 - t12;
        float t4 = p[8], t5 = p[24], t6 = p[40], t7 = p[56];
        float z13 = t6 + t5, z10 = t6 - t5, z11 = t4 + t7, z12 = t4 - t7;
        t7 = z11 + z13;
        t11 = (z11 - z13) * 1.414213562f;
        float z5 = (z10 + z12) * 1.847759065f;
        t10 = 1.082392200f * z12 - z5;
        t12 = -2.613125930f * z10 + z5;
        t6 = t12 - t7;
        t5 = t11 - t6;
        t4 = t10 + t5;
        float* w = ws + c;
        w[0] = t0 + t7;
        w[56] = t0 - t7;
        w[8] = t1 + t6;
        w[48] = t1 - t6;
        w[16] = t2 + t5;
        w[40] = t2 - t5;
        w[32] = t3 + t4;
        w[24] = t3 - t4;
    }
    for (int r = 0; r < 8; ++r) {
        const float* w = ws + r * 8;
        float t10 = w[0] + w[4], t11 = w[0] - w[4];
        float t13 = w[2] + w[6], t12 = (w[2] - w[6]) * 1.414213562f - t13;
        float t0 = t10 + t13, t3 = t10 - t13, t1 = t11 + t12, t2 = t11 - t12;
        float z13 = w[5] + w[3], z10 = w[5] - w[3], z11 = w[1] + w[7], z12 = w[1] - w[7];
        float t7 = z11 + z13;
        t11 = (z11 - z13) * 1.414213562f;
        float z5 = (z10 + z12) * 1.847759065f;
        t10 = 1.082392200f * z12 - z5;
        t12 = -2.613125930f * z10 + z5;
        float t6 = t12 - t7, t5 = t11 - t6, t4 = t10 + t5;
        float v[8] = {t0 + t7, t1 + t6, t2 + t5, t3 - t4, t3 + t4, t2 - t5, t1 - t6, t0 - t7};
        uint8_t* o = out + r * stride;
        for (int i = 0; i < 8; ++i) {
            // Truncation rounds half up here: values below zero end at 0 through the clamp.
            int x = (int)(v[i] * 0.125f + 128.5f);
            o[i] = (uint8_t)(x < 0 ? 0 : x > 255 ? 255 : x);
        }
    }
}

struct Component {
    int id = 0, h = 1, v = 1, quant = 0, dc = 0, ac = 0;
    int previousDc = 0;
    JpegArithmeticDecoder::DcState arithmeticDc;
    float dequant[64] = {};
    int blocksPerLine = 0;          // in the padded MCU width
    // Two rows of MCUs of samples (blocksPerLine * 8 wide, v * 8 high each): the one being
    // put out and the one after it, whose first line the smoothing of subsampled colour needs.
    std::vector<uint8_t> rows[2];
    std::vector<uint8_t> above;     // the last line of the row of MCUs before
    std::vector<int16_t> coefs;     // files decoded scan by scan: every block's coefficients, in natural order
    int Stride() const { return blocksPerLine * 8; }
    const uint8_t* Line(int which, int line) const { return &rows[which][(size_t)line * Stride()]; }
};

// Upsamples one line of samples by two horizontally with the triangle filter common
// decoders use (3/4 of the nearer sample, 1/4 of the farther); `sums` are 4x (or 16x when
// vertically summed already) values.
void Widen(const int* sums, int n, int scale, int32_t width, std::vector<uint8_t>& out)
{
    const int round = scale == 4 ? 1 : 8, round2 = scale == 4 ? 2 : 7, shift = scale == 4 ? 2 : 4;
    for (int i = 0; i < n && 2 * i < width; ++i) {
        int left = i > 0 ? sums[i - 1] : sums[i], right = i + 1 < n ? sums[i + 1] : sums[i];
        out[2 * i] = (uint8_t)((sums[i] * 3 + left + round) >> shift);
        if (2 * i + 1 < width)
            out[2 * i + 1] = (uint8_t)((sums[i] * 3 + right + round2) >> shift);
    }
}

} // namespace

int DecodeJpeg(const uint8_t* data, size_t size, ImageTarget& target)
{
    ImageHeader header;
    int rc = ProbeJpeg(data, size, header);
    if (rc != SUCCESS)
        return rc;
    uint16_t quant[4][64] = {};
    bool quantDefined[4] = {};
    Huffman dcTables[4], acTables[4];
    std::vector<Component> comps;
    JpegArithmeticDecoder::Conditioning conditioning;
    int restartInterval = 0, adobeTransform = -1;
    // `buffered`: the scans are gathered as coefficients before any row is put out.
    bool frame = false, progressive = false, arithmetic = false, buffered = false;
    // The scan whose header was read last (indices into comps).
    struct {
        int count = 0, index[4] = {}, ss = 0, se = 0, ah = 0, al = 0;
    } scan;
    size_t pos = 0;
    auto visit = [&](uint8_t marker, const uint8_t* b, size_t n) -> int {
        if (marker == 0xDB) {
            for (size_t i = 0; i < n;) {
                int precision = b[i] >> 4, id = b[i] & 15;
                size_t need = 1 + 64 * (precision ? 2 : 1);
                if (id > 3 || i + need > n)
                    return LERR_FILE_CORRUPT;
                for (int k = 0; k < 64; ++k)
                    quant[id][kZigzag[k]] = precision ? (uint16_t)(b[i + 1 + k * 2] << 8 | b[i + 2 + k * 2]) : b[i + 1 + k];
                quantDefined[id] = true;
                i += need;
            }
        } else if (marker == 0xC4) {
            for (size_t i = 0; i < n;) {
                if (i + 17 > n)
                    return LERR_FILE_CORRUPT;
                int cls = b[i] >> 4, id = b[i] & 15, total = 0;
                for (int k = 0; k < 16; ++k)
                    total += b[i + 1 + k];
                if (cls > 1 || id > 3 || total > 256 || i + 17 + (size_t)total > n)
                    return LERR_FILE_CORRUPT;
                Huffman& h = cls ? acTables[id] : dcTables[id];
                if (!h.Build(b + i + 1, b + i + 17, total))
                    return LERR_FILE_CORRUPT;
                i += 17 + (size_t)total;
            }
        } else if (marker == 0xDD) {
            if (n < 2)
                return LERR_FILE_CORRUPT;
            restartInterval = b[0] << 8 | b[1];
        } else if (marker == 0xCC) {
            for (size_t i = 0; i < n; i += 2) {
                if (i + 2 > n)
                    return LERR_FILE_CORRUPT;
                int cls = b[i] >> 4, id = b[i] & 15, value = b[i + 1];
                if (cls > 1 || id > 3)
                    return LERR_FILE_CORRUPT;
                if (cls == 0) {
                    if ((value & 15) > (value >> 4))
                        return LERR_FILE_CORRUPT;
                    conditioning.dcLower[id] = (uint8_t)(value & 15);
                    conditioning.dcUpper[id] = (uint8_t)(value >> 4);
                } else {
                    if (value < 1 || value > 63)
                        return LERR_FILE_CORRUPT;
                    conditioning.acSplit[id] = (uint8_t)value;
                }
            }
        } else if (marker == 0xEE && n >= 12 && memcmp(b, "Adobe", 5) == 0) {
            adobeTransform = b[11];
        } else if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2 || marker == 0xC9 || marker == 0xCA) {
            if (frame)
                return LERR_FILE_CORRUPT;
            progressive = marker == 0xC2 || marker == 0xCA;
            arithmetic = marker == 0xC9 || marker == 0xCA;
            buffered = progressive || arithmetic;
            if (n < 6 || b[0] != 8)
                return LERR_FORMAT_NOT_SUPPORTED;
            int count = b[5];
            if ((count != 1 && count != 3) || n < 6 + (size_t)count * 3)
                return LERR_FORMAT_NOT_SUPPORTED;
            for (int c = 0; c < count; ++c) {
                Component k;
                k.id = b[6 + c * 3];
                k.h = b[7 + c * 3] >> 4;
                k.v = b[7 + c * 3] & 15;
                k.quant = b[8 + c * 3];
                if (k.h < 1 || k.h > 4 || k.v < 1 || k.v > 4 || k.quant > 3)
                    return LERR_FILE_CORRUPT;
                comps.push_back(k);
            }
            frame = true;
        } else if (marker >= 0xC2 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            return LERR_FORMAT_NOT_SUPPORTED;
        } else if (marker == 0xDA) {
            if (!frame)
                return LERR_FILE_CORRUPT;
            size_t count = n ? b[0] : 0;
            if (count < 1 || count > comps.size() || n < 1 + count * 2 + 3)
                return LERR_FILE_CORRUPT;
            scan.count = (int)count;
            for (size_t c = 0; c < count; ++c) {
                int id = b[1 + c * 2], tables = b[2 + c * 2];
                auto k = std::find_if(comps.begin(), comps.end(), [id](const Component& x) { return x.id == id; });
                if (k == comps.end() || (tables >> 4) > 3 || (tables & 15) > 3)
                    return LERR_FILE_CORRUPT;
                k->dc = tables >> 4;
                k->ac = tables & 15;
                scan.index[c] = (int)(k - comps.begin());
            }
            if (progressive) {
                scan.ss = b[1 + count * 2];
                scan.se = b[2 + count * 2];
                scan.ah = b[3 + count * 2] >> 4;
                scan.al = b[3 + count * 2] & 15;
            } else {
                // Sequential scans code whole blocks whatever the header says.
                scan.ss = 0;
                scan.se = 63;
                scan.ah = scan.al = 0;
                // A scan for each component (or some of them): gathered as in progressive files.
                if (count != comps.size())
                    buffered = true;
            }
            if (scan.ss > scan.se || scan.se > 63 || (progressive && scan.ss == 0 && scan.se != 0) ||
                (scan.ss > 0 && count != 1) || scan.ah > 13 || scan.al > 13)
                return LERR_FILE_CORRUPT;
            if (buffered && !arithmetic)
                for (size_t c = 0; c < count; ++c) {
                    const Component& k = comps[(size_t)scan.index[c]];
                    if ((scan.ss == 0 && scan.ah == 0 && !dcTables[k.dc].defined) || (scan.se > 0 && !acTables[k.ac].defined))
                        return LERR_FILE_CORRUPT;
                }
            return SUCCESS;
        }
        return kNextSegment;
    };
    rc = WalkJpegSegments(data, size, pos, visit);
    if (rc != SUCCESS)
        return rc;
    const bool colour = comps.size() == 3;
    if (colour && adobeTransform == 0)
        return LERR_FORMAT_NOT_SUPPORTED;   // RGB samples without the usual transform
    int hmax = 1, vmax = 1;
    for (Component& c : comps) {
        if (!buffered && (!quantDefined[c.quant] || !dcTables[c.dc].defined || !acTables[c.ac].defined))
            return LERR_FILE_CORRUPT;
        hmax = std::max(hmax, c.h);
        vmax = std::max(vmax, c.v);
        for (int r = 0; r < 8; ++r)
            for (int k = 0; k < 8; ++k)
                c.dequant[r * 8 + k] = quant[c.quant][r * 8 + k] * kAanScale[r] * kAanScale[k];
    }
    // A single component is coded block by block whatever its sampling factors say.
    if (!colour)
        comps[0].h = comps[0].v = hmax = vmax = 1;
    const int mcuW = hmax * 8, mcuH = vmax * 8;
    const int mcusX = (header.width + mcuW - 1) / mcuW, mcusY = (header.height + mcuH - 1) / mcuH;
    for (Component& c : comps) {
        c.blocksPerLine = mcusX * c.h;
        c.rows[0].assign((size_t)c.Stride() * c.v * 8, 0);
        c.rows[1].assign((size_t)c.Stride() * c.v * 8, 0);
        c.above.assign((size_t)c.Stride(), 0);
    }
    header.palette.clear();
    if (!colour)
        for (int i = 0; i < 256; ++i)
            header.palette.push_back(Rgb{(uint8_t)i, (uint8_t)i, (uint8_t)i});
    rc = target.Allocate(header);
    if (rc != SUCCESS)
        return rc;

    if (buffered) {
        for (Component& c : comps)
            c.coefs.assign((size_t)c.blocksPerLine * (size_t)(mcusY * c.v) * 64, 0);
        // One scan: whole blocks of one or more components (sequential files), or the first bits
        // or a refinement of the DC coefficients (of one or more components, interleaved as in
        // a baseline scan) or of a band of AC coefficients of one component. A scan of one
        // component has its blocks follow one another over the component's own extent.
        auto decodeScan = [&](const uint8_t* begin, const uint8_t* end) -> int {
            Bits in(begin, end);
            std::optional<JpegArithmeticDecoder> coder;
            if (arithmetic)
                coder.emplace(begin, end, conditioning);
            int eobRun = 0, left = restartInterval, next = 0;
            const int p1 = 1 << scan.al, m1 = -p1;
            // DC predictions and their contexts start again at the scan and at each restart.
            auto resetDc = [&] {
                for (Component& c : comps) {
                    c.previousDc = 0;
                    c.arithmeticDc = JpegArithmeticDecoder::DcState();
                }
            };
            resetDc();
            auto restart = [&]() -> bool {
                if (!restartInterval)
                    return true;
                if (left == 0) {
                    if (arithmetic ? !coder->Restart(next) : !in.Restart(next))
                        return false;
                    next = (next + 1) & 7;
                    left = restartInterval;
                    eobRun = 0;
                    resetDc();
                }
                --left;
                return true;
            };
            auto refineNonZero = [&](int16_t& coef) {
                if (in.Get(1) && (coef & p1) == 0)
                    coef = (int16_t)(coef + (coef >= 0 ? p1 : m1));
            };
            // AC coefficients from `first` on (past the DC coefficient of a sequential scan).
            const int first = std::max(scan.ss, 1);
            auto decodeArithmetic = [&](Component& c, int16_t* coef) -> int {
                bool valid = true;
                if (scan.ss == 0) {
                    if (scan.ah)
                        coder->DecodeDcRefine(scan.al, coef);
                    else
                        valid = coder->DecodeDcFirst(c.dc, c.arithmeticDc, scan.al, coef);
                }
                if (valid && scan.se > 0)
                    valid = scan.ah ? coder->DecodeAcRefine(c.ac, first, scan.se, scan.al, kZigzag, coef)
                                    : coder->DecodeAcFirst(c.ac, first, scan.se, scan.al, kZigzag, coef);
                return valid ? SUCCESS : LERR_FILE_CORRUPT;
            };
            auto decodeBlock = [&](Component& c, int16_t* coef) -> int {
                if (arithmetic)
                    return decodeArithmetic(c, coef);
                if (scan.ss == 0) {
                    if (scan.ah) {
                        if (in.Get(1))
                            coef[0] = (int16_t)(coef[0] | p1);
                        return SUCCESS;
                    }
                    int s = in.Decode(dcTables[c.dc]);
                    if (s < 0 || s > 11)
                        return LERR_FILE_CORRUPT;
                    c.previousDc += s ? Extend(in.Get(s), s) : 0;
                    coef[0] = (int16_t)(c.previousDc * p1);
                    if (scan.se == 0)
                        return SUCCESS;
                }
                const Huffman& table = acTables[c.ac];
                if (scan.ah == 0) {
                    if (eobRun > 0) {
                        --eobRun;
                        return SUCCESS;
                    }
                    for (int k = first; k <= scan.se;) {
                        int rs = in.Decode(table);
                        if (rs < 0)
                            return LERR_FILE_CORRUPT;
                        int r = rs >> 4, sz = rs & 15;
                        if (sz) {
                            k += r;
                            if (k > scan.se)
                                return LERR_FILE_CORRUPT;
                            coef[kZigzag[k++]] = (int16_t)(Extend(in.Get(sz), sz) * p1);
                        } else if (r < 15) {
                            eobRun = (1 << r) - 1 + (r ? in.Get(r) : 0);
                            break;
                        } else {
                            k += 16;
                        }
                    }
                    return SUCCESS;
                }
                int k = first;
                if (eobRun == 0) {
                    for (; k <= scan.se; ++k) {
                        int rs = in.Decode(table);
                        if (rs < 0)
                            return LERR_FILE_CORRUPT;
                        int r = rs >> 4, value = 0;
                        if (rs & 15) {
                            value = in.Get(1) ? p1 : m1;
                        } else if (r != 15) {
                            eobRun = (1 << r) + (r ? in.Get(r) : 0);
                            break;
                        }
                        // Skips r zero coefficients, refining the non-zero ones passed on the way.
                        for (; k <= scan.se; ++k) {
                            int16_t& at = coef[kZigzag[k]];
                            if (at != 0)
                                refineNonZero(at);
                            else if (--r < 0)
                                break;
                        }
                        if (value) {
                            if (k > scan.se)
                                return LERR_FILE_CORRUPT;
                            coef[kZigzag[k]] = (int16_t)value;
                        }
                    }
                }
                if (eobRun > 0) {
                    for (; k <= scan.se; ++k) {
                        int16_t& at = coef[kZigzag[k]];
                        if (at != 0)
                            refineNonZero(at);
                    }
                    --eobRun;
                }
                return SUCCESS;
            };
            if (scan.count == 1) {
                Component& c = comps[(size_t)scan.index[0]];
                const int samplesX = (int)(((int64_t)header.width * c.h + hmax - 1) / hmax);
                const int samplesY = (int)(((int64_t)header.height * c.v + vmax - 1) / vmax);
                const int blocksX = (samplesX + 7) / 8, blocksY = (samplesY + 7) / 8;
                for (int by = 0; by < blocksY; ++by) {
                    for (int bx = 0; bx < blocksX; ++bx) {
                        if (!restart())
                            return LERR_FILE_CORRUPT;
                        int result = decodeBlock(c, &c.coefs[((size_t)by * c.blocksPerLine + bx) * 64]);
                        if (result != SUCCESS)
                            return result;
                    }
                    if (in.Overrun())
                        return LERR_FILE_CORRUPT;
                }
                return SUCCESS;
            }
            for (int my = 0; my < mcusY; ++my) {
                for (int mx = 0; mx < mcusX; ++mx) {
                    if (!restart())
                        return LERR_FILE_CORRUPT;
                    for (int i = 0; i < scan.count; ++i) {
                        Component& c = comps[(size_t)scan.index[i]];
                        for (int by = 0; by < c.v; ++by)
                            for (int bx = 0; bx < c.h; ++bx) {
                                size_t block = (size_t)(my * c.v + by) * c.blocksPerLine + (size_t)(mx * c.h + bx);
                                int result = decodeBlock(c, &c.coefs[block * 64]);
                                if (result != SUCCESS)
                                    return result;
                            }
                    }
                }
                if (in.Overrun())
                    return LERR_FILE_CORRUPT;
            }
            return SUCCESS;
        };
        while (true) {
            // The scan's entropy data runs to the first marker other than a restart marker.
            size_t scanEnd = pos;
            while (scanEnd + 1 < size &&
                   !(data[scanEnd] == 0xFF && data[scanEnd + 1] != 0x00 && data[scanEnd + 1] != 0xFF &&
                     (data[scanEnd + 1] < 0xD0 || data[scanEnd + 1] > 0xD7)))
                ++scanEnd;
            if (scanEnd + 1 >= size)
                scanEnd = size;
            rc = decodeScan(data + pos, data + scanEnd);
            if (rc != SUCCESS)
                return rc;
            // The segments up to the next scan, or the end of the image. A file cut short after
            // a whole scan shows what its scans so far hold.
            pos = scanEnd;
            bool another = false;
            while (pos + 1 < size) {
                uint8_t marker = data[pos + 1];
                if (data[pos] != 0xFF)
                    return LERR_FILE_CORRUPT;
                if (marker == 0xFF) {
                    ++pos;
                    continue;
                }
                if (marker == 0xD9)
                    break;
                if (marker >= 0xD0 && marker <= 0xD7) {
                    pos += 2;
                    continue;
                }
                if (pos + 4 > size)
                    return LERR_FILE_CORRUPT;
                size_t length = (size_t)data[pos + 2] << 8 | data[pos + 3];
                if (length < 2 || pos + 2 + length > size)
                    return LERR_FILE_CORRUPT;
                rc = visit(marker, data + pos + 4, length - 2);
                pos += 2 + length;
                if (rc == SUCCESS) {
                    another = true;
                    break;
                }
                if (rc != kNextSegment)
                    return rc;
            }
            if (!another)
                break;
        }
        for (Component& c : comps) {
            if (!quantDefined[c.quant])
                return LERR_FILE_CORRUPT;
            for (int r = 0; r < 8; ++r)
                for (int k = 0; k < 8; ++k)
                    c.dequant[r * 8 + k] = quant[c.quant][r * 8 + k] * kAanScale[r] * kAanScale[k];
        }
    }

    Bits bits(data + pos, data + size);
    float block[64];
    int restartsLeft = restartInterval, nextRestart = 0, bufferedRow = 0;
    // Decodes the row of MCUs `my` into buffer `which` of every component.
    auto decodeRow = [&](int which) -> int {
        if (buffered) {
            const int my = bufferedRow++;
            for (Component& c : comps)
                for (int by = 0; by < c.v; ++by)
                    for (int bx = 0; bx < c.blocksPerLine; ++bx) {
                        const int16_t* coef = &c.coefs[((size_t)(my * c.v + by) * c.blocksPerLine + bx) * 64];
                        for (int z = 0; z < 64; ++z)
                            block[z] = coef[z] * c.dequant[z];
                        Idct(block, &c.rows[which][(size_t)by * 8 * c.Stride() + (size_t)bx * 8], c.Stride());
                    }
            return SUCCESS;
        }
        for (int mx = 0; mx < mcusX; ++mx) {
            if (restartInterval && restartsLeft == 0) {
                if (!bits.Restart(nextRestart))
                    return LERR_FILE_CORRUPT;
                nextRestart = (nextRestart + 1) & 7;
                restartsLeft = restartInterval;
                for (Component& c : comps)
                    c.previousDc = 0;
            }
            --restartsLeft;
            for (Component& c : comps) {
                for (int by = 0; by < c.v; ++by)
                    for (int bx = 0; bx < c.h; ++bx) {
                        std::fill(block, block + 64, 0.0f);
                        int s = bits.Decode(dcTables[c.dc]);
                        if (s < 0 || s > 11)
                            return LERR_FILE_CORRUPT;
                        c.previousDc += s ? Extend(bits.Get(s), s) : 0;
                        block[0] = c.previousDc * c.dequant[0];
                        for (int k = 1; k < 64;) {
                            int rs = bits.Decode(acTables[c.ac]);
                            if (rs < 0)
                                return LERR_FILE_CORRUPT;
                            int run = rs >> 4, sz = rs & 15;
                            if (sz == 0) {
                                if (run != 15)
                                    break;
                                k += 16;
                                continue;
                            }
                            k += run;
                            if (k > 63)
                                return LERR_FILE_CORRUPT;
                            int z = kZigzag[k++];
                            block[z] = Extend(bits.Get(sz), sz) * c.dequant[z];
                        }
                        Idct(block, &c.rows[which][(size_t)by * 8 * c.Stride() + (size_t)(mx * c.h + bx) * 8], c.Stride());
                    }
            }
            if (bits.Overrun())
                return LERR_FILE_CORRUPT;
        }
        return SUCCESS;
    };

    std::vector<uint8_t> cbLine((size_t)header.width + 1), crLine((size_t)header.width + 1);
    // YCbCr to RGB in integers (16 fraction bits), as tables over the chroma values.
    int crR[256], cbB[256], crG[256], cbG[256];
    for (int i = 0; i < 256; ++i) {
        crR[i] = (int)std::floor(1.402 * (i - 128) + 0.5);
        cbB[i] = (int)std::floor(1.772 * (i - 128) + 0.5);
        crG[i] = (int)std::floor(-0.714136 * (i - 128) * 65536 + 0.5);
        cbG[i] = (int)std::floor(-0.344136 * (i - 128) * 65536 + 0.5) + 32768;
    }
    auto clamp8 = [](int v) { return (uint8_t)(v < 0 ? 0 : v > 255 ? 255 : v); };
    std::vector<int> sums((size_t)comps[0].Stride() + 1);
    // One output line of a colour component, `r` lines into the current row of MCUs.
    auto colourLine = [&](const Component& c, int cur, int my, int r, std::vector<uint8_t>& out) {
        // Only the samples that cover the picture take part: the padding of the last MCUs
        // is the encoder's guess, not picture.
        const int n = (int)(((int64_t)header.width * c.h + hmax - 1) / hmax);
        const int realLines = (int)(((int64_t)header.height * c.v + vmax - 1) / vmax);
        const bool wide = c.h * 2 == hmax, tall = c.v * 2 == vmax;
        if ((wide || c.h == hmax) && (tall || c.v == vmax) && (wide || tall)) {
            if (!tall) {
                const uint8_t* line = c.Line(cur, r);
                for (int i = 0; i < n; ++i)
                    sums[i] = line[i];
                Widen(sums.data(), n, 4, header.width, out);
                return;
            }
            int sr = r / 2, lines = c.v * 8;
            const uint8_t* line = c.Line(cur, sr);
            const uint8_t* near;
            if (r % 2 == 0)
                near = sr > 0 ? c.Line(cur, sr - 1) : c.above.data();
            else if (my * lines + sr + 1 >= realLines)
                near = line;
            else
                near = sr + 1 < lines ? c.Line(cur, sr + 1) : c.Line(1 - cur, 0);
            if (!wide) {
                // Halved vertically only: the same filter between lines.
                const int round = r % 2 == 0 ? 1 : 2;
                for (int32_t x = 0; x < header.width; ++x)
                    out[x] = (uint8_t)((line[x] * 3 + near[x] + round) >> 2);
                return;
            }
            for (int i = 0; i < n; ++i)
                sums[i] = line[i] * 3 + near[i];
            Widen(sums.data(), n, 16, header.width, out);
            return;
        }
        const uint8_t* line = c.Line(cur, r * c.v / vmax);
        for (int32_t x = 0; x < header.width; ++x)
            out[x] = line[x * c.h / hmax];
    };

    ProgressMeter meter(&target, header.height);
    rc = decodeRow(0);
    if (rc != SUCCESS)
        return rc;
    for (Component& c : comps)
        memcpy(c.above.data(), c.Line(0, 0), (size_t)c.Stride());   // the top line has no line above
    int cur = 0;
    for (int my = 0; my < mcusY; ++my) {
        bool last = my + 1 == mcusY;
        if (!last) {
            rc = decodeRow(1 - cur);
            if (rc != SUCCESS)
                return rc;
        }
        for (int r = 0; r < mcuH; ++r) {
            int32_t y = my * mcuH + r;
            if (y >= header.height)
                break;
            uint8_t* out = target.Row(y);
            const Component& luma = comps[0];
            const uint8_t* rowY = luma.Line(cur, r * luma.v / vmax);
            if (!colour) {
                memcpy(out, rowY, (size_t)header.width);
                continue;
            }
            colourLine(comps[1], cur, my, r, cbLine);
            colourLine(comps[2], cur, my, r, crLine);
            for (int32_t x = 0; x < header.width; ++x) {
                int yy = rowY[luma.h == hmax ? x : x * luma.h / hmax];
                int cb = cbLine[x], cr = crLine[x];
                out[x * 3] = clamp8(yy + cbB[cb]);
                out[x * 3 + 1] = clamp8(yy + ((cbG[cb] + crG[cr]) >> 16));
                out[x * 3 + 2] = clamp8(yy + crR[cr]);
            }
        }
        for (Component& c : comps)
            memcpy(c.above.data(), c.Line(cur, c.v * 8 - 1), (size_t)c.Stride());
        cur = 1 - cur;
        rc = meter.Step(std::min(header.height, (my + 1) * mcuH));
        if (rc != SUCCESS)
            return rc;
    }
    return SUCCESS;
}

} // namespace imaging
