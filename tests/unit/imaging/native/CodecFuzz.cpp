// Native build of the byte-level codecs under the address and undefined-behaviour
// sanitizers (Wine reports neither): each reader gets valid files from our writers, then
// thousands of deterministic mutations of them (flipped bytes, cut tails, stretched
// lengths); so do the JPEG files named on the command line (kinds our writer does not make).
// Every decode must end with a result code and touch no memory it does not own.
#include "ImageIO.h"
#include <cstdio>
#include <cstring>
#include <vector>

using namespace imaging;

namespace {

class VectorTarget : public ImageTarget {
public:
    int Allocate(const ImageHeader& h) override
    {
        if (CheckImageSize(h.width, h.height, h.bitsPerPixel) != SUCCESS)
            return LERR_IMAGE_TOO_LARGE;
        if (h.bitsPerPixel <= 8 && h.palette.size() != ((size_t)1 << h.bitsPerPixel))
            return FAILURE;
        stride = (size_t)StrideOf(h.width, h.bitsPerPixel);
        pixels.assign(stride * (size_t)h.height, 0);
        height = h.height;
        return SUCCESS;
    }
    uint8_t* Row(int32_t y) override
    {
        if (y < 0 || y >= height)
            abort();
        return pixels.data() + stride * (size_t)y;
    }
    int Progress(int) override { return SUCCESS; }
    std::vector<uint8_t> pixels;
    size_t stride = 0;
    int32_t height = 0;
};

ImageView Pattern(int w, int h, int bpp, std::vector<uint8_t>& store)
{
    size_t stride = (size_t)StrideOf(w, bpp);
    store.assign(stride * h, 0);
    for (size_t i = 0; i < store.size(); ++i)
        store[i] = (uint8_t)((i * 7) ^ (i / stride * 13) ^ ((i / 40) % 3 ? 0 : 0xFF));
    ImageView v;
    v.width = w;
    v.height = h;
    v.bitsPerPixel = bpp;
    v.xResolution = 300;
    v.yResolution = 300;
    if (bpp <= 8)
        for (int i = 0; i < (1 << bpp); ++i)
            v.palette.push_back(Rgb{(uint8_t)(i * 3), (uint8_t)(i * 5), (uint8_t)(i * 7)});
    if (bpp == 1)
        v.palette = {Rgb{0, 0, 0}, Rgb{255, 255, 255}};
    const uint8_t* base = store.data();
    v.row = [base, stride](int32_t y) { return base + stride * (size_t)y; };
    return v;
}

int Decode(int kind, const std::vector<uint8_t>& bytes)
{
    VectorTarget t;
    ImageHeader h;
    switch (kind) {
    case 0: return DecodePcx(bytes.data(), bytes.size(), t);
    case 1: return DecodeBmp(bytes.data(), bytes.size(), t);
    case 2: return DecodePackedDib(bytes.data(), bytes.size(), t);
    case 3: return DecodePng(bytes.data(), bytes.size(), t);
    case 4: return DecodeTiff(bytes.data(), bytes.size(), 1, t);
    case 5: {
        int rc = ProbeJpeg(bytes.data(), bytes.size(), h);
        return rc == SUCCESS ? DecodeJpeg(bytes.data(), bytes.size(), t) : rc;
    }
    }
    return FAILURE;
}

// Mutations of a valid file; counts the decoded and the refused ones.
void Mutate(int kind, const std::vector<uint8_t>& valid, unsigned& seed, int& decoded, int& refused)
{
    auto next = [&seed]() { seed = seed * 1103515245u + 12345u; return seed >> 8; };
    for (int i = 0; i < 3000; ++i) {
        std::vector<uint8_t> m = valid;
        switch (i % 4) {
        case 0:
            for (int k = 0; k < 1 + (int)(next() % 4); ++k)
                m[next() % m.size()] ^= (uint8_t)(1 + next() % 255);
            break;
        case 1:
            m.resize(next() % m.size());
            break;
        case 2:   // bytes that look like large lengths and counts
            for (int k = 0; k < 2; ++k) {
                size_t at = next() % m.size();
                m[at] = 0xFF;
                if (at + 1 < m.size())
                    m[at + 1] = (uint8_t)(next() % 2 ? 0x7F : 0xFF);
            }
            break;
        default:
            m[next() % std::min<size_t>(m.size(), 160)] = (uint8_t)next();
        }
        if (m.empty())
            continue;
        int r = Decode(kind, m);
        (r == SUCCESS ? decoded : refused)++;
        if (kind == 1 && m.size() > 14) {
            std::vector<uint8_t> dib(m.begin() + 14, m.end());
            Decode(2, dib);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    struct Seed { int kind; int format; int bpp; };
    const Seed seeds[] = {{0, FILE_PCX, 24}, {0, FILE_PCX, 8}, {0, FILE_PCX, 4}, {0, FILE_PCX, 1}, {1, FILE_BMP, 24},
                          {1, FILE_BMP, 8},  {1, FILE_BMP, 4},  {3, FILE_PNG, 24}, {3, FILE_PNG, 8},  {3, FILE_PNG, 1},
                          {4, FILE_TIF, 24}, {4, FILE_TIF, 8},  {4, FILE_TIF_LZW, 24}, {4, FILE_TIF_LZW, 8},
                          {5, FILE_JPEG, 24}, {5, FILE_JPEG, 8}};
    unsigned seed = 20240611u;
    int decoded = 0, refused = 0;
    for (const Seed& s : seeds) {
        std::vector<uint8_t> store;
        ImageView view = Pattern(37, 29, s.bpp, store);
        VectorSink out;
        int rc;
        if (s.kind == 0) rc = EncodePcx(view, out, nullptr);
        else if (s.kind == 1) rc = EncodeBmp(view, out, nullptr);
        else if (s.kind == 3) rc = EncodePng(view, out, nullptr);
        else if (s.kind == 5) rc = EncodeJpeg(view, 60, out, nullptr);
        else {
            uint64_t chain = 0;
            rc = WriteTiffHeader(out, chain);
            if (rc == SUCCESS)
                rc = EncodeTiffPage(view, s.format, out, chain, nullptr);
        }
        if (rc != SUCCESS || Decode(s.kind, out.bytes) != SUCCESS) {
            fprintf(stderr, "seed %d/%d does not round-trip\n", s.kind, s.bpp);
            return 1;
        }
        if (s.kind == 1) {   // the same bytes without the file head are a packed DIB
            std::vector<uint8_t> dib(out.bytes.begin() + 14, out.bytes.end());
            if (Decode(2, dib) != SUCCESS)
                return 1;
        }
        Mutate(s.kind, out.bytes, seed, decoded, refused);
    }
    for (int i = 1; i < argc; ++i) {
        std::vector<uint8_t> bytes;
        if (FILE* f = fopen(argv[i], "rb")) {
            for (int c; (c = fgetc(f)) != EOF;)
                bytes.push_back((uint8_t)c);
            fclose(f);
        }
        if (Decode(5, bytes) != SUCCESS) {
            fprintf(stderr, "%s does not decode\n", argv[i]);
            return 1;
        }
        Mutate(5, bytes, seed, decoded, refused);
    }
    printf("codec fuzz: %d mutated files decoded, %d refused, no fault\n", decoded, refused);
    return 0;
}
