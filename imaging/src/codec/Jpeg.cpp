// JPEG: a baseline encoder of our own (the system codec ignores the quality asked for) and
// the structure check made before the system codec decodes a file.
// Quality factor: 2 (best) to 255 (smallest file); 0 and 1 give the best quality too. It maps
// linearly onto the usual 100..1 scale of the standard's example tables.
#include "ImageIO.h"
#include <cmath>
#include <cstring>

namespace imaging {
namespace {

const uint8_t kZigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
                             41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
                             30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// Example tables of ITU-T T.81 Annex K, natural order.
const uint8_t kLumaQuant[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
const uint8_t kChromaQuant[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                  24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                  99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                  99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

const uint8_t kDcLumaBits[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
const uint8_t kDcChromaBits[16] = {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
const uint8_t kDcValues[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
const uint8_t kAcLumaBits[16] = {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d};
const uint8_t kAcLumaValues[162] = {
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22, 0x71, 0x14,
    0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72, 0x82, 0x09,
    0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a,
    0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64, 0x65,
    0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88,
    0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9,
    0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca,
    0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea,
    0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};
const uint8_t kAcChromaBits[16] = {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77};
const uint8_t kAcChromaValues[162] = {
    0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71, 0x13, 0x22, 0x32,
    0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33, 0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1, 0x0a, 0x16,
    0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18, 0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36, 0x37, 0x38, 0x39,
    0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64,
    0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x82, 0x83, 0x84, 0x85, 0x86,
    0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7,
    0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8,
    0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9,
    0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};

const float kAanScale[8] = {1.0f, 1.387039845f, 1.306562965f, 1.175875602f, 1.0f, 0.785694958f, 0.541196100f, 0.275899379f};

struct HuffTable {
    uint16_t code[256] = {};
    uint8_t size[256] = {};
    void Build(const uint8_t* bits, const uint8_t* values)
    {
        uint16_t c = 0;
        int k = 0;
        for (int len = 1; len <= 16; ++len) {
            for (int i = 0; i < bits[len - 1]; ++i, ++k) {
                code[values[k]] = c++;
                size[values[k]] = (uint8_t)len;
            }
            c <<= 1;
        }
    }
};

class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : m_out(out) {}
    void Put(uint32_t bits, int n)
    {
        m_acc = (m_acc << n) | (bits & ((1u << n) - 1));
        m_n += n;
        while (m_n >= 8) {
            uint8_t b = (uint8_t)(m_acc >> (m_n - 8));
            m_out.push_back(b);
            if (b == 0xFF)
                m_out.push_back(0);
            m_n -= 8;
        }
        m_acc &= (1u << m_n) - 1;
    }
    void Flush()
    {
        if (m_n)
            Put(0x7F, 8 - m_n);   // pad with 1-bits
    }
private:
    std::vector<uint8_t>& m_out;
    uint32_t m_acc = 0;
    int m_n = 0;
};

void Fdct(float* d)
{
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 8; ++i) {
            float* p = pass == 0 ? d + i * 8 : d + i;
            int s = pass == 0 ? 1 : 8;
            float t0 = p[0] + p[7 * s], t7 = p[0] - p[7 * s];
            float t1 = p[s] + p[6 * s], t6 = p[s] - p[6 * s];
            float t2 = p[2 * s] + p[5 * s], t5 = p[2 * s] - p[5 * s];
            float t3 = p[3 * s] + p[4 * s], t4 = p[3 * s] - p[4 * s];
            float t10 = t0 + t3, t13 = t0 - t3, t11 = t1 + t2, t12 = t1 - t2;
            p[0] = t10 + t11;
            p[4 * s] = t10 - t11;
            float z1 = (t12 + t13) * 0.707106781f;
            p[2 * s] = t13 + z1;
            p[6 * s] = t13 - z1;
            t10 = t4 + t5;
            t11 = t5 + t6;
            t12 = t6 + t7;
            float z5 = (t10 - t12) * 0.382683433f;
            float z2 = 0.541196100f * t10 + z5;
            float z4 = 1.306562965f * t12 + z5;
            float z3 = t11 * 0.707106781f;
            float z11 = t7 + z3, z13 = t7 - z3;
            p[5 * s] = z13 + z2;
            p[3 * s] = z13 - z2;
            p[s] = z11 + z4;
            p[7 * s] = z11 - z4;
        }
    }
}

struct Component {
    float divisor[64];
    const HuffTable* dc;
    const HuffTable* ac;
    int previousDc = 0;
};

void EncodeBlock(float* block, Component& c, BitWriter& bits)
{
    Fdct(block);
    int q[64];
    for (int i = 0; i < 64; ++i) {
        float v = block[kZigzag[i]] * c.divisor[kZigzag[i]];
        q[i] = (int)(v < 0 ? v - 0.5f : v + 0.5f);
    }
    auto magnitude = [](int v, int& nbits) -> uint32_t {
        int a = v < 0 ? -v : v;
        nbits = 0;
        while (a >> nbits)
            ++nbits;
        return (uint32_t)(v < 0 ? v - 1 : v);
    };
    int diff = q[0] - c.previousDc;
    c.previousDc = q[0];
    int nb;
    uint32_t m = magnitude(diff, nb);
    bits.Put(c.dc->code[nb], c.dc->size[nb]);
    if (nb)
        bits.Put(m, nb);
    int run = 0;
    for (int i = 1; i < 64; ++i) {
        if (q[i] == 0) {
            ++run;
            continue;
        }
        while (run > 15) {
            bits.Put(c.ac->code[0xF0], c.ac->size[0xF0]);
            run -= 16;
        }
        m = magnitude(q[i], nb);
        int sym = run << 4 | nb;
        bits.Put(c.ac->code[sym], c.ac->size[sym]);
        bits.Put(m, nb);
        run = 0;
    }
    if (run)
        bits.Put(c.ac->code[0], c.ac->size[0]);
}

void Marker(std::vector<uint8_t>& out, uint8_t marker, const std::vector<uint8_t>& body)
{
    out.push_back(0xFF);
    out.push_back(marker);
    size_t n = body.size() + 2;
    out.push_back((uint8_t)(n >> 8));
    out.push_back((uint8_t)n);
    out.insert(out.end(), body.begin(), body.end());
}

} // namespace

int EncodeJpeg(const ImageView& image, int qualityFactor, ByteSink& out, const std::function<int(int)>& progress)
{
    const bool grey = image.bitsPerPixel == 8;
    if (image.bitsPerPixel != 8 && image.bitsPerPixel != 24)
        return LERR_INV_BITSPERPIXEL;
    if (image.width > 65535 || image.height > 65535)
        return LERR_IMAGE_TOO_LARGE;
    if (qualityFactor < 0 || qualityFactor > 255)
        return LERR_INV_PARAMETER;
    int qf = qualityFactor < 2 ? 2 : qualityFactor;
    int quality = 100 - ((qf - 2) * 99 + 126) / 253;
    int scale = quality < 50 ? 5000 / quality : 200 - quality * 2;
    uint8_t quant[2][64];
    for (int i = 0; i < 64; ++i) {
        int l = (kLumaQuant[i] * scale + 50) / 100, c = (kChromaQuant[i] * scale + 50) / 100;
        quant[0][i] = (uint8_t)(l < 1 ? 1 : l > 255 ? 255 : l);
        quant[1][i] = (uint8_t)(c < 1 ? 1 : c > 255 ? 255 : c);
    }
    static HuffTable dcLuma, acLuma, dcChroma, acChroma;
    static const bool built = [] {
        dcLuma.Build(kDcLumaBits, kDcValues);
        acLuma.Build(kAcLumaBits, kAcLumaValues);
        dcChroma.Build(kDcChromaBits, kDcValues);
        acChroma.Build(kAcChromaBits, kAcChromaValues);
        return true;
    }();
    (void)built;
    Component comps[3];
    for (int k = 0; k < 3; ++k) {
        const uint8_t* q = quant[k ? 1 : 0];
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                comps[k].divisor[r * 8 + c] = 1.0f / (q[r * 8 + c] * kAanScale[r] * kAanScale[c] * 8.0f);
        comps[k].dc = k ? &dcChroma : &dcLuma;
        comps[k].ac = k ? &acChroma : &acLuma;
    }

    std::vector<uint8_t> buf;
    buf.push_back(0xFF);
    buf.push_back(0xD8);
    {
        bool res = image.xResolution > 0 && image.yResolution > 0;
        uint16_t xd = (uint16_t)(res ? std::min(image.xResolution, 65535) : 1);
        uint16_t yd = (uint16_t)(res ? std::min(image.yResolution, 65535) : 1);
        Marker(buf, 0xE0, {'J', 'F', 'I', 'F', 0, 1, 1, (uint8_t)(res ? 1 : 0), (uint8_t)(xd >> 8), (uint8_t)xd,
                           (uint8_t)(yd >> 8), (uint8_t)yd, 0, 0});
    }
    for (int t = 0; t < (grey ? 1 : 2); ++t) {
        std::vector<uint8_t> b{(uint8_t)t};
        for (int i = 0; i < 64; ++i)
            b.push_back(quant[t][kZigzag[i]]);
        Marker(buf, 0xDB, b);
    }
    {
        std::vector<uint8_t> b{8, (uint8_t)(image.height >> 8), (uint8_t)image.height, (uint8_t)(image.width >> 8),
                               (uint8_t)image.width, (uint8_t)(grey ? 1 : 3)};
        if (grey) {
            b.insert(b.end(), {1, 0x11, 0});
        } else {
            b.insert(b.end(), {1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});
        }
        Marker(buf, 0xC0, b);
    }
    auto dht = [&](uint8_t cls, const uint8_t* bits, const uint8_t* values) {
        std::vector<uint8_t> b{cls};
        int n = 0;
        for (int i = 0; i < 16; ++i) {
            b.push_back(bits[i]);
            n += bits[i];
        }
        b.insert(b.end(), values, values + n);
        Marker(buf, 0xC4, b);
    };
    dht(0x00, kDcLumaBits, kDcValues);
    dht(0x10, kAcLumaBits, kAcLumaValues);
    if (!grey) {
        dht(0x01, kDcChromaBits, kDcValues);
        dht(0x11, kAcChromaBits, kAcChromaValues);
        Marker(buf, 0xDA, {3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0});
    } else {
        Marker(buf, 0xDA, {1, 1, 0x00, 0, 63, 0});
    }

    BitWriter bits(buf);
    const int mcu = grey ? 8 : 16;
    const int32_t mcusX = (image.width + mcu - 1) / mcu;
    const int32_t paddedW = mcusX * mcu;
    // One band of MCU rows: Y at full size, Cb and Cr averaged over 2 x 2 pixels.
    std::vector<float> ybuf((size_t)paddedW * mcu), cb((size_t)paddedW / 2 * 8), cr((size_t)paddedW / 2 * 8);
    ProgressMeter meter(progress, image.height);
    float block[64];
    for (int32_t y0 = 0; y0 < image.height; y0 += mcu) {
        for (int r = 0; r < mcu; ++r) {
            const uint8_t* src = image.row(std::min(y0 + r, image.height - 1));
            float* yr = &ybuf[(size_t)r * paddedW];
            for (int32_t x = 0; x < paddedW; ++x) {
                int32_t sx = std::min(x, image.width - 1);
                if (grey) {
                    yr[x] = (float)src[sx] - 128.0f;
                    continue;
                }
                float b = src[sx * 3], g = src[sx * 3 + 1], rr = src[sx * 3 + 2];
                yr[x] = 0.299f * rr + 0.587f * g + 0.114f * b - 128.0f;
                float cbv = -0.168736f * rr - 0.331264f * g + 0.5f * b;
                float crv = 0.5f * rr - 0.418688f * g - 0.081312f * b;
                size_t ci = (size_t)(r / 2) * (paddedW / 2) + x / 2;
                if ((r & 1) == 0 && (x & 1) == 0) {
                    cb[ci] = cbv * 0.25f;
                    cr[ci] = crv * 0.25f;
                } else {
                    cb[ci] += cbv * 0.25f;
                    cr[ci] += crv * 0.25f;
                }
            }
        }
        for (int32_t mx = 0; mx < mcusX; ++mx) {
            int yBlocks = grey ? 1 : 4;
            for (int k = 0; k < yBlocks; ++k) {
                int bx = mx * mcu + (k & 1) * 8, by = (k >> 1) * 8;
                for (int r = 0; r < 8; ++r)
                    memcpy(block + r * 8, &ybuf[(size_t)(by + r) * paddedW + bx], 8 * sizeof(float));
                EncodeBlock(block, comps[0], bits);
            }
            if (!grey) {
                for (int k = 0; k < 2; ++k) {
                    const std::vector<float>& plane = k ? cr : cb;
                    for (int r = 0; r < 8; ++r)
                        memcpy(block + r * 8, &plane[(size_t)r * (paddedW / 2) + mx * 8], 8 * sizeof(float));
                    EncodeBlock(block, comps[1 + k], bits);
                }
            }
        }
        if (!out.Write(buf.data(), buf.size()))
            return LERR_FILE_WRITE;
        buf.clear();
        int rc = meter.Step(std::min(image.height, y0 + mcu));
        if (rc != SUCCESS)
            return rc;
    }
    bits.Flush();
    buf.push_back(0xFF);
    buf.push_back(0xD9);
    return out.Write(buf.data(), buf.size()) ? SUCCESS : LERR_FILE_WRITE;
}

int WalkJpegSegments(const uint8_t* data, size_t size, size_t& end,
                     const std::function<int(uint8_t marker, const uint8_t* body, size_t length)>& visit)
{
    Reader in{data, size, true};
    size_t pos = 2;
    while (true) {
        if (!in.Has(pos, 4) || data[pos] != 0xFF)
            return LERR_FILE_CORRUPT;
        uint8_t marker = data[pos + 1];
        if (marker == 0xFF) {
            ++pos;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            pos += 2;
            continue;
        }
        uint16_t length = in.U16(pos + 2);
        if (length < 2 || !in.Has(pos + 2, length))
            return LERR_FILE_CORRUPT;
        end = pos + 2 + (size_t)length;
        int rc = visit(marker, data + pos + 4, length - 2u);
        if (rc != kNextSegment)
            return rc;
        pos = end;
    }
}

int ProbeJpeg(const uint8_t* data, size_t size, ImageHeader& header)
{
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return LERR_FILE_FORMAT;
    header = ImageHeader();
    bool haveFrame = false, haveJfifUnits = false;
    size_t end = 0;
    int rc = WalkJpegSegments(data, size, end, [&](uint8_t marker, const uint8_t* body, size_t n) -> int {
        if (marker == 0xE0 && n >= 12 && memcmp(body, "JFIF\0", 5) == 0) {
            Reader j{body, n, true};
            int units = body[7];
            uint16_t xd = j.U16(8), yd = j.U16(10);
            if ((units == 1 || units == 2) && xd && yd) {
                header.xResolution = units == 1 ? xd : (int32_t)std::floor(xd * 2.54 + 0.5);
                header.yResolution = units == 1 ? yd : (int32_t)std::floor(yd * 2.54 + 0.5);
                haveJfifUnits = true;
            }
        } else if (marker == 0xE1 && n >= 14 && memcmp(body, "Exif\0\0", 6) == 0 && !haveJfifUnits) {
            int32_t xr = 0, yr = 0;
            if (ReadTiffResolution(body + 6, n - 6, xr, yr) == SUCCESS) {
                header.xResolution = xr;
                header.yResolution = yr;
            }
        } else if ((marker >= 0xC0 && marker <= 0xCF) && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            if (n < 6)
                return LERR_FILE_CORRUPT;
            Reader f{body, n, true};
            int64_t height = f.U16(1), width = f.U16(3);
            int comps = body[5];
            if (height == 0 || (comps != 1 && comps != 3 && comps != 4))
                return LERR_FORMAT_NOT_SUPPORTED;
            header.bitsPerPixel = comps == 1 ? 8 : 24;
            int check = CheckImageSize(width, height, header.bitsPerPixel);
            if (check != SUCCESS)
                return check;
            header.width = (int32_t)width;
            header.height = (int32_t)height;
            haveFrame = true;
        } else if (marker == 0xDA) {
            return haveFrame ? (int)SUCCESS : (int)LERR_FILE_CORRUPT;
        } else if (marker == 0xD9) {
            return LERR_FILE_CORRUPT;
        }
        return kNextSegment;
    });
    if (rc != SUCCESS)
        return rc;
    // A file cut short has lost its end marker; a few bytes of padding after it are usual.
    size_t tail = size > 65536 ? size - 65536 : 0;
    for (size_t i = size - 1; i > tail; --i)
        if (data[i] == 0xD9 && data[i - 1] == 0xFF)
            return SUCCESS;
    return LERR_FILE_CORRUPT;
}

} // namespace imaging
