// Damaged and hostile input: every reader answers with a failure code and its text, never
// crashes, and never allocates for absurd sizes.
#include "TestImages.h"
#include <gtest/gtest.h>
#include <zlib.h>
#include <cstring>
#include <set>

using namespace testimg;

namespace {

const struct { const char* name; int format; int bpp; } kFormats[] = {
    {"pcx24", FILE_PCX, 24}, {"pcx8", FILE_PCX, 8}, {"pcx4", FILE_PCX, 4}, {"bmp24", FILE_BMP, 24}, {"bmp8", FILE_BMP, 8},
    {"png24", FILE_PNG, 24}, {"png1", FILE_PNG, 1}, {"jpg", FILE_JPEG, 24}, {"tif", FILE_TIF, 24}, {"lzw", FILE_TIF_LZW, 8},
    {"g4", FILE_TIF_LZW, 1}};

std::string ValidFile(const ScratchDir& dir, int format, int bpp)
{
    LBitmapBase b;
    MakePattern(b, 61, 43, bpp);
    std::string path = dir.Path("valid");
    EXPECT_EQ(SUCCESS, b.Save(path.c_str(), format, 0, 2));
    return ReadFile(path);
}

int LoadBytes(const ScratchDir& dir, const std::string& bytes, LBitmapBase& b)
{
    std::string path = dir.Path("bad");
    WriteFile(path, bytes);
    return b.Load(path.c_str());
}

TEST(BadInput, TruncatedFilesOfEveryFormatFail)
{
    for (auto& f : kFormats) {
        ScratchDir dir;
        std::string valid = ValidFile(dir, f.format, f.bpp);
        ASSERT_GT(valid.size(), 60u);
        for (size_t n : {(size_t)0, (size_t)1, (size_t)3, (size_t)8, (size_t)20, valid.size() / 4, valid.size() / 2,
                         valid.size() - 10, valid.size() - 1}) {
            LBitmapBase b;
            int rc = LoadBytes(dir, valid.substr(0, n), b);
            EXPECT_NE(SUCCESS, rc) << f.name << " cut to " << n << " bytes";
            EXPECT_FALSE(b.IsAllocated()) << f.name << " " << n;
            EXPECT_STRNE("", LBase::GetErrorString(rc));
        }
    }
}

TEST(BadInput, CorruptBytesNeverCrash)
{
    for (auto& f : kFormats) {
        ScratchDir dir;
        std::string valid = ValidFile(dir, f.format, f.bpp);
        unsigned seed = 12345;
        for (int i = 0; i < 60; ++i) {
            std::string bytes = valid;
            for (int k = 0; k < 3; ++k) {
                seed = seed * 1103515245u + 12345u;
                // Mostly the header and directory regions, where the lengths and counts are.
                size_t at = (i % 2) ? (seed >> 8) % std::min<size_t>(bytes.size(), 200) : (seed >> 8) % bytes.size();
                bytes[at] = (char)(bytes[at] ^ (char)(1 + (seed >> 24) % 255));
            }
            LBitmapBase b;
            int rc = LoadBytes(dir, bytes, b);
            if (rc == SUCCESS) {
                EXPECT_GT(b.GetWidth(), 0);
                EXPECT_GT(b.GetHeight(), 0);
            } else {
                EXPECT_FALSE(b.IsAllocated());
            }
        }
    }
}

// Arithmetic-coded JPEG files of cjpeg with a restart marker after every MCU and after every
// row: cut inside their entropy data, or with a restart marker out of sequence, they fail.
TEST(BadInput, ArithmeticJpegCutShortOrOutOfSequenceFails)
{
    ScratchDir dir;
    for (const char* name : {"fx_arith444.jpg", "fx_arith_prog420.jpg"}) {
        std::string valid = ReadFile(std::string(IMAGING_TEST_DATA) + "/" + name);
        size_t scan = valid.find("\xff\xda");
        ASSERT_NE(std::string::npos, scan) << name;
        for (size_t n : {scan + 20, (scan + valid.size()) / 2, valid.size() - 10, valid.size() - 2}) {
            LBitmapBase b;
            int rc = LoadBytes(dir, valid.substr(0, n), b);
            EXPECT_EQ(LERR_FILE_CORRUPT, rc) << name << " cut to " << n << " bytes";
            EXPECT_FALSE(b.IsAllocated()) << name << " " << n;
        }
        size_t restart = valid.find("\xff\xd0", scan);
        ASSERT_NE(std::string::npos, restart) << name;
        std::string swapped = valid;
        swapped[restart + 1] = '\xd3';
        LBitmapBase b;
        EXPECT_EQ(LERR_FILE_CORRUPT, LoadBytes(dir, swapped, b)) << name << ": restart marker out of sequence";
        EXPECT_FALSE(b.IsAllocated()) << name;
    }
}

std::string Bmp(int32_t width, int32_t height, int bpp)
{
    std::string s(54, '\0');
    s[0] = 'B';
    s[1] = 'M';
    auto put32 = [&](size_t at, uint32_t v) { memcpy(&s[at], &v, 4); };
    put32(10, 54);
    put32(14, 40);
    put32(18, (uint32_t)width);
    put32(22, (uint32_t)height);
    s[26] = 1;
    s[28] = (char)bpp;
    return s + std::string(64, '\x7f');
}

std::string Pcx(int width, int height, int bpp, int planes)
{
    std::string s(128, '\0');
    s[0] = 0x0A;
    s[1] = 5;
    s[2] = 1;
    s[3] = (char)bpp;
    uint16_t xmax = (uint16_t)(width - 1), ymax = (uint16_t)(height - 1);
    memcpy(&s[8], &xmax, 2);
    memcpy(&s[10], &ymax, 2);
    s[65] = (char)planes;
    uint16_t bpl = (uint16_t)(((width * bpp + 7) / 8 + 1) & ~1);
    memcpy(&s[66], &bpl, 2);
    return s;
}

std::string Png(uint32_t width, uint32_t height)
{
    std::string s("\x89PNG\r\n\x1a\n", 8);
    unsigned char ihdr[17] = {'I', 'H', 'D', 'R', (unsigned char)(width >> 24), (unsigned char)(width >> 16),
                              (unsigned char)(width >> 8), (unsigned char)width, (unsigned char)(height >> 24),
                              (unsigned char)(height >> 16), (unsigned char)(height >> 8), (unsigned char)height, 8, 2, 0, 0, 0};
    s += std::string("\0\0\0\x0d", 4);
    s.append((const char*)ihdr, 17);
    uLong crc = crc32(0, ihdr, 17);
    unsigned char c[4] = {(unsigned char)(crc >> 24), (unsigned char)(crc >> 16), (unsigned char)(crc >> 8), (unsigned char)crc};
    s.append((const char*)c, 4);
    return s + std::string(100, '\0');
}

std::string Tiff(uint32_t width, uint32_t height)
{
    std::string s("II*\0\x08\0\0\0", 8);
    auto u16 = [&](uint16_t v) { s.append((const char*)&v, 2); };
    auto u32 = [&](uint32_t v) { s.append((const char*)&v, 4); };
    u16(3);
    u16(256); u16(4); u32(1); u32(width);
    u16(257); u16(4); u32(1); u32(height);
    u16(258); u16(3); u32(1); u32(8);
    u32(0);
    return s + std::string(64, '\0');
}

std::string Jpeg(uint16_t width, uint16_t height)
{
    std::string s("\xff\xd8", 2);
    s += std::string("\xff\xc0\x00\x0b\x08", 5);
    s += (char)(height >> 8);
    s += (char)height;
    s += (char)(width >> 8);
    s += (char)width;
    s += std::string("\x01\x01\x11\x00", 4);
    s += std::string("\xff\xda\x00\x08\x01\x01\x00\x00\x3f\x00", 10);
    return s + std::string(50, '\0') + std::string("\xff\xd9", 2);
}

TEST(BadInput, ZeroAndAbsurdSidesAreRefusedBeforeAllocating)
{
    struct Case { const char* name; std::string bytes; };
    const Case cases[] = {
        {"bmp 100000", Bmp(100000, 100000, 24)}, {"bmp 0", Bmp(0, 0, 24)}, {"bmp 30000", Bmp(30000, 30000, 24)},
        {"bmp negative", Bmp(-5, 10, 24)},       {"pcx 65535", Pcx(65535, 65535, 8, 3)}, {"pcx 0", Pcx(0, 1, 8, 1)},
        {"png 100000", Png(100000, 100000)},     {"png 0", Png(0, 0)},                   {"png huge", Png(0x7FFFFFFF, 2)},
        {"tif 100000", Tiff(100000, 100000)},    {"tif 0", Tiff(0, 0)},                  {"jpeg 65535", Jpeg(65535, 65535)},
        {"jpeg 0", Jpeg(0, 16)},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        LBitmapBase b;
        int rc = LoadBytes(dir, c.bytes, b);
        EXPECT_NE(SUCCESS, rc) << c.name;
        EXPECT_FALSE(b.IsAllocated()) << c.name;
    }
    LBitmapBase b;
    EXPECT_EQ(LERR_IMAGE_TOO_LARGE, b.Create(100000, 100000, 24));
    EXPECT_EQ(LERR_IMAGE_TOO_LARGE, b.Create(0, 10, 24));
    EXPECT_EQ(LERR_INV_BITSPERPIXEL, b.Create(10, 10, 7));
    EXPECT_FALSE(b.IsAllocated());
}

TEST(BadInput, PcxRunLengthBeyondTheLineIsRefused)
{
    ScratchDir dir;
    struct Case { const char* name; std::string data; int expected; };
    const Case cases[] = {
        {"run of 5 in a 4-byte line", std::string("\xc5\x10\x01\x02", 4), LERR_FILE_CORRUPT},
        {"zero-length run", std::string("\xc0\x10\xc4\x01", 4), LERR_FILE_CORRUPT},
        {"run crossing into the next line", std::string("\xc2\x01\xc4\x02\xc2\x03", 6), LERR_FILE_CORRUPT},
        {"runs that fit", std::string("\xc4\x01\xc4\x02", 4), SUCCESS},
    };
    for (const Case& c : cases) {
        std::string bytes = Pcx(4, 2, 8, 1) + c.data + std::string(1, '\x0c') + std::string(768, '\x20');
        LBitmapBase b;
        EXPECT_EQ(c.expected, LoadBytes(dir, bytes, b)) << c.name;
    }
}

TEST(BadInput, DibWhoseHeaderDisagreesWithItsBlockIsRefused)
{
    LBitmapBase source;
    MakePattern(source, 10, 10, 24);
    HGLOBAL dib = source.ConvertToDIB();
    ASSERT_NE(nullptr, dib);
    SIZE_T size = GlobalSize(dib);
    BITMAPINFOHEADER* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
    h->biHeight = 20;   // claims twice the rows the block holds
    GlobalUnlock(dib);
    LBitmapBase target;
    EXPECT_EQ(LERR_INV_DIB, LChange::ChangeFromDIB(&target, dib));
    EXPECT_FALSE(target.IsAllocated());

    h = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
    h->biHeight = 10;
    const BYTE* bits = reinterpret_cast<const BYTE*>(h) + sizeof(BITMAPINFOHEADER);
    EXPECT_EQ(LERR_INV_DIB, target.ConvertFromDIB(reinterpret_cast<BITMAPINFO*>(h), bits, size - 40 - 100));
    EXPECT_EQ(SUCCESS, target.ConvertFromDIB(reinterpret_cast<BITMAPINFO*>(h), bits, size - 40));
    EXPECT_EQ(0, MaxDifference(source, target));
    h->biClrUsed = 100000;
    EXPECT_EQ(LERR_INV_DIB, target.ConvertFromDIB(reinterpret_cast<BITMAPINFO*>(h), bits, size - 40));
    GlobalUnlock(dib);
    GlobalFree(dib);
    EXPECT_EQ(LERR_NO_BITMAP, LChange::ChangeFromDIB(&target, nullptr));
}

TEST(BadInput, MissingFileAndUnknownContent)
{
    ScratchDir dir;
    LBitmapBase b;
    EXPECT_EQ(LERR_FILE_OPEN, b.Load(dir.Path("missing.png").c_str()));
    EXPECT_EQ(LERR_FILE_FORMAT, LoadBytes(dir, "this is plain text, not an image", b));
    EXPECT_FALSE(b.IsAllocated());
}

TEST(BadInput, EveryCodeHasItsOwnText)
{
    std::set<std::string> texts;
    const int codes[] = {FAILURE, LERR_NO_MEMORY, LERR_NO_BITMAP, LERR_INV_PARAMETER, LERR_FILE_OPEN, LERR_FILE_READ,
                         LERR_FILE_WRITE, LERR_INV_BITSPERPIXEL, LERR_FORMAT_NOT_SUPPORTED, LERR_FILE_FORMAT,
                         LERR_FILE_CORRUPT, LERR_IMAGE_TOO_LARGE, LERR_PAGE_NOT_FOUND, LERR_FILE_CREATE, LERR_GDI,
                         LERR_CODEC, LERR_MULTIPAGE_FORMAT, LERR_CLIPBOARD, LERR_DIALOG, LERR_TWAIN_NOT_AVAILABLE,
                         LERR_TWAIN_FAILED, LERR_INV_DIB, LERR_USER_ABORT};
    for (int c : codes)
        texts.insert(LBase::GetErrorString(c));
    EXPECT_EQ(sizeof codes / sizeof codes[0], texts.size());
}

} // namespace
