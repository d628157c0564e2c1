// Every format round-trips through the library: size, depth, pixels and resolution.
#include "TestImages.h"
#include <gtest/gtest.h>

using namespace testimg;

namespace {

struct FormatCase {
    const char* name;
    int format;
    int bpp;
    bool grey;
    int expectedBpp;   // what loading gives back
    int tolerance;     // largest channel difference allowed; for lossy JPEG the mean one
};

const FormatCase kCases[] = {
    {"pcx1", FILE_PCX, 1, false, 1, 0},     {"pcx4", FILE_PCX, 4, false, 4, 0},
    {"pcx8", FILE_PCX, 8, false, 8, 0},     {"pcx24", FILE_PCX, 24, false, 24, 0},
    {"bmp1", FILE_BMP, 1, false, 1, 0},     {"bmp4", FILE_BMP, 4, false, 4, 0},
    {"bmp8", FILE_BMP, 8, false, 8, 0},     {"bmp24", FILE_BMP, 24, false, 24, 0},
    {"png1", FILE_PNG, 1, false, 1, 0},     {"png4", FILE_PNG, 4, false, 4, 0},
    {"png8", FILE_PNG, 8, false, 8, 0},     {"png24", FILE_PNG, 24, false, 24, 0},
    {"tif1", FILE_TIF, 1, false, 1, 0},     {"tif4", FILE_TIF, 4, false, 4, 0},
    {"tif8", FILE_TIF, 8, false, 8, 0},     {"tif8g", FILE_TIF, 8, true, 8, 0},
    {"tif24", FILE_TIF, 24, false, 24, 0},  {"lzw1", FILE_TIF_LZW, 1, false, 1, 0},
    {"lzw4", FILE_TIF_LZW, 4, false, 4, 0}, {"lzw8", FILE_TIF_LZW, 8, false, 8, 0},
    {"lzw24", FILE_TIF_LZW, 24, false, 24, 0},
    {"jpg24", FILE_JPEG, 24, false, 24, 4}, {"jpg8", FILE_JPEG, 8, true, 8, 3},
};

class FileFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FileFormat, RoundTripKeepsSizeDepthPixelsAndResolution)
{
    const FormatCase& c = GetParam();
    ScratchDir dir;
    LBitmapBase source;
    // An odd size: partial bytes at the row ends, partial strips, blocks and MCUs.
    MakePattern(source, 203, 117, c.bpp, c.grey);
    source.SetXResolution(300);
    source.SetYResolution(150);
    std::string path = dir.Path(c.name);
    ASSERT_EQ(SUCCESS, source.Save(path.c_str(), c.format, 0, 2)) << c.name;

    LBitmapBase loaded;
    LFILEINFO info;
    ASSERT_EQ(SUCCESS, loaded.Load(path.c_str(), 0, ORDER_BGRORGRAY, 1, &info)) << c.name;
    EXPECT_EQ(203, loaded.GetWidth());
    EXPECT_EQ(117, loaded.GetHeight());
    EXPECT_EQ(c.expectedBpp, loaded.GetBitsPerPixel()) << c.name;
    EXPECT_EQ(300, loaded.GetXResolution()) << c.name;
    EXPECT_EQ(150, loaded.GetYResolution()) << c.name;
    EXPECT_EQ(c.format == FILE_TIF_LZW ? FILE_TIF : c.format, info.Format);
    if (c.format == FILE_JPEG) {
        double mean = MeanDifference(source, loaded);
        EXPECT_GE(mean, 0);
        EXPECT_LE(mean, c.tolerance) << c.name;
    } else {
        int diff = MaxDifference(source, loaded);
        EXPECT_GE(diff, 0);
        EXPECT_LE(diff, c.tolerance) << c.name;
    }
}

TEST_P(FileFormat, FileWithoutResolutionLoadsWithResolutionZero)
{
    const FormatCase& c = GetParam();
    ScratchDir dir;
    LBitmapBase source;
    MakePattern(source, 40, 30, c.bpp, c.grey);
    ASSERT_EQ(0, source.GetXResolution());
    std::string path = dir.Path(c.name);
    ASSERT_EQ(SUCCESS, source.Save(path.c_str(), c.format, 0, 2));
    LBitmapBase loaded;
    ASSERT_EQ(SUCCESS, loaded.Load(path.c_str()));
    EXPECT_EQ(0, loaded.GetXResolution()) << c.name;
    EXPECT_EQ(0, loaded.GetYResolution()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(All, FileFormat, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FormatCase>& i) { return std::string(i.param.name); });

TEST(FileFormatJpeg, LargerQualityFactorGivesSmallerFile)
{
    ScratchDir dir;
    LBitmapBase source;
    MakePattern(source, 320, 240, 24);
    long long previous = -1;
    for (int qf : {2, 51, 127, 229}) {
        std::string path = dir.Path("q" + std::to_string(qf) + ".jpg");
        ASSERT_EQ(SUCCESS, source.Save(path.c_str(), FILE_JPEG, 24, qf));
        long long size = FileSize(path);
        if (previous >= 0) {
            EXPECT_LT(size, previous) << "quality factor " << qf;
        }
        previous = size;
    }
}

TEST(FileFormatForeign, FilesOfOtherWritersWithoutResolutionLoadWithZero)
{
    // Written by another program with no resolution: PNG without pHYs, JPEG with JFIF
    // density units 0 (the system codec reports 96 dots per inch for both).
    for (const char* name : {"nores.png", "nores.jpg"}) {
        LBitmapBase b;
        std::string path = std::string(IMAGING_TEST_DATA) + "/" + name;
        ASSERT_EQ(SUCCESS, b.Load(path.c_str())) << name;
        EXPECT_EQ(0, b.GetXResolution()) << name;
        EXPECT_EQ(0, b.GetYResolution()) << name;
        EXPECT_EQ(16, b.GetWidth());
    }
}

TEST(FileFormatForeign, ResolutionStoredByOtherWritersIsRead)
{
    struct { const char* name; int dpi; } files[] = {{"res200.png", 200}, {"res200.jpg", 200}, {"res200.tif", 200},
                                                     {"res200.bmp", 200}};
    for (auto& f : files) {
        LBitmapBase b;
        std::string path = std::string(IMAGING_TEST_DATA) + "/" + f.name;
        ASSERT_EQ(SUCCESS, b.Load(path.c_str())) << f.name;
        EXPECT_EQ(f.dpi, b.GetXResolution()) << f.name;
        EXPECT_EQ(f.dpi, b.GetYResolution()) << f.name;
    }
}

TEST(FileFormatDepth, LoadConvertsToTheAskedDepth)
{
    ScratchDir dir;
    LBitmapBase source;
    MakePattern(source, 50, 20, 8);
    std::string path = dir.Path("p8.png");
    ASSERT_EQ(SUCCESS, source.Save(path.c_str(), FILE_PNG, 0, 2));
    for (int bpp : {1, 4, 8, 24}) {
        LBitmapBase b;
        ASSERT_EQ(SUCCESS, b.Load(path.c_str(), bpp)) << bpp;
        EXPECT_EQ(bpp, b.GetBitsPerPixel());
    }
    LBitmapBase b24;
    ASSERT_EQ(SUCCESS, b24.Load(path.c_str(), 24));
    EXPECT_EQ(0, MaxDifference(source, b24));
}

TEST(FileFormatSave, UnknownFormatAndBadDepthAreRefused)
{
    ScratchDir dir;
    LBitmapBase b;
    MakePattern(b, 10, 10, 24);
    EXPECT_EQ(LERR_FORMAT_NOT_SUPPORTED, b.Save(dir.Path("x").c_str(), 0, 0, 2));
    EXPECT_EQ(LERR_FORMAT_NOT_SUPPORTED, b.Save(dir.Path("x").c_str(), 55, 0, 2));
    EXPECT_EQ(LERR_INV_BITSPERPIXEL, b.Save(dir.Path("x").c_str(), FILE_PNG, 7, 2));
    EXPECT_EQ(LERR_INV_BITSPERPIXEL, b.Save(dir.Path("x").c_str(), FILE_JPEG, 1, 2));
    EXPECT_EQ(0, dir.FileCount());
    LBitmapBase empty;
    EXPECT_EQ(LERR_NO_BITMAP, empty.Save(dir.Path("x").c_str(), FILE_PNG, 0, 2));
}

TEST(FileFormatSave, SavingOverAnExistingFileReplacesIt)
{
    ScratchDir dir;
    std::string path = dir.Path("over.png");
    WriteFile(path, "old contents");
    LBitmapBase b;
    MakePattern(b, 30, 20, 24);
    ASSERT_EQ(SUCCESS, b.Save(path.c_str(), FILE_PNG, 0, 2));
    LBitmapBase c;
    ASSERT_EQ(SUCCESS, c.Load(path.c_str()));
    EXPECT_EQ(0, MaxDifference(b, c));
    EXPECT_EQ(1, dir.FileCount());
}

} // namespace

namespace {

TEST(FileFormatForeign, TiffKindsOfOtherWritersMatchTheirPngTwins)
{
    // Written by ImageMagick: each TIFF kind against the same picture as PNG.
    struct { const char* tif; const char* png; int bpp; } cases[] = {
        {"fx_lzw_pred.tif", "fx.png", 24}, {"fx_none_mm.tif", "fx.png", 24}, {"fx_packbits.tif", "fx.png", 24},
        {"fx_rgba.tif", "fx.png", 24},     {"fx_grey.tif", "fx_grey.png", 8}, {"fx_pal.tif", "fx_pal.png", 4},
        {"fx_miniswhite.tif", "fx_bw.png", 1},
    };
    for (auto& c : cases) {
        LBitmapBase tif, png;
        std::string dir = IMAGING_TEST_DATA;
        ASSERT_EQ(SUCCESS, tif.Load((dir + "/" + c.tif).c_str())) << c.tif;
        ASSERT_EQ(SUCCESS, png.Load((dir + "/" + c.png).c_str())) << c.png;
        EXPECT_EQ(c.bpp, tif.GetBitsPerPixel()) << c.tif;
        EXPECT_EQ(0, MaxDifference(tif, png)) << c.tif;
    }
}

} // namespace

#include "Codecs.h"
#include "FileIO.h"

namespace {

// Our JPEG decoder against the system's on the same files: the pictures agree but for
// rounding and the smoothing of upsampled colour.
TEST(FileFormatForeign, JpegDecoderAgreesWithTheSystemCodec)
{
    ScratchDir scratch;
    std::string dir = IMAGING_TEST_DATA;
    LBitmapBase ours;
    ASSERT_EQ(SUCCESS, ours.Load((dir + "/fx.png").c_str()));
    std::string own = scratch.Path("own.jpg");
    ASSERT_EQ(SUCCESS, ours.Save(own.c_str(), FILE_JPEG, 0, 51));
    for (std::string path : {own, dir + "/fx_444.jpg", dir + "/fx_422.jpg", dir + "/fx_rst.jpg", dir + "/fx_prog.jpg",
                             dir + "/fx_grey.jpg", dir + "/nores.jpg", dir + "/res200.jpg"}) {
        imaging::MappedFile file;
        ASSERT_EQ(SUCCESS, file.Open(path.c_str())) << path;
        imaging::ImageHeader header;
        ASSERT_EQ(SUCCESS, imaging::ProbeJpeg(file.Data(), file.Size(), header));
        imaging::PixelTarget target(nullptr);
        int rc = imaging::DecodeJpeg(file.Data(), file.Size(), target);
        ASSERT_EQ(SUCCESS, rc) << path;
        std::unique_ptr<imaging::PixelImage> system;
        ASSERT_EQ(SUCCESS, imaging::DecodeWithWic(file.Data(), file.Size(), 1, header, system, nullptr)) << path;
        std::unique_ptr<imaging::PixelImage> mine = std::move(target.image);
        ASSERT_EQ(system->Width(), mine->Width());
        ASSERT_EQ(system->Height(), mine->Height());
        ASSERT_EQ(system->Bpp(), mine->Bpp()) << path;
        double sum = 0;
        int worst = 0;
        for (int32_t y = 0; y < mine->Height(); ++y)
            for (size_t i = 0; i < (size_t)mine->Width() * mine->Bpp() / 8; ++i) {
                int d = std::abs((int)mine->Row(y)[i] - (int)system->Row(y)[i]);
                sum += d;
                worst = std::max(worst, d);
            }
        double mean = sum / ((double)mine->Width() * mine->Height() * mine->Bpp() / 8);
        EXPECT_LT(mean, 1.5) << path;
        EXPECT_LT(worst, 16) << path;
    }
}

} // namespace

namespace {

// Files of other writers that readers commonly take.
TEST(FileFormatForeign, FilesOfOtherWritersLoadAsTheirTwins)
{
    struct { const char* file; const char* twin; const char* what; } cases[] = {
        // ImageMagick encodes each row of an odd width out to its padded length: the runs
        // reach past the image's edge.
        {"rle8_odd.bmp", "rle8_odd.png", "RLE8 of odd width"},
        // cjpeg -restart 1B: six restart intervals; the twin is the same file without them.
        {"fx_rst_many.jpg", "fx_rst_none.jpg", "restart intervals"},
    };
    std::string dir = IMAGING_TEST_DATA;
    for (auto& c : cases) {
        LBitmapBase file, twin;
        ASSERT_EQ(SUCCESS, twin.Load((dir + "/" + c.twin).c_str(), 24)) << c.what;
        int rc = file.Load((dir + "/" + c.file).c_str(), 24);
        EXPECT_EQ(SUCCESS, rc) << c.what;
        if (rc == SUCCESS) {
            EXPECT_EQ(0, MaxDifference(file, twin)) << c.what;
        }
    }
}

} // namespace

namespace {

// Files whose twin is libjpeg's own decoding (djpeg, written as PNG): the pixels agree within
// the rounding of the two inverse transforms.
TEST(FileFormatForeign, JpegFilesDecodeAsLibjpegDoes)
{
    struct { const char* file; const char* twin; const char* what; } cases[] = {
        // cjpeg -progressive -sample 2x2 of colour bars that cross the 16-pixel blocks: the
        // blue and red differences are subsampled, scan by scan.
        {"fx_prog420.jpg", "fx_prog420.png", "progressive 4:2:0"},
        // The same bars through cjpeg -arithmetic: sequential and progressive, subsampled and
        // not, grey, restart markers after every MCU (-restart 1B) and every row (-restart 1).
        {"fx_arith420.jpg", "fx_arith420.png", "arithmetic 4:2:0"},
        {"fx_arith444.jpg", "fx_arith444.png", "arithmetic 4:4:4, restart after every MCU"},
        {"fx_arith_prog420.jpg", "fx_arith_prog420.png", "arithmetic progressive 4:2:0, restart after every row"},
        {"fx_arith_grey.jpg", "fx_arith_grey.png", "arithmetic progressive grey"},
        // -sample 1x2: the colour differences halved vertically only, smoothed between lines.
        {"fx_arith440.jpg", "fx_arith440.png", "arithmetic 4:4:0"},
        // The progressive arithmetic file cut after its fourth scan (an end marker put back):
        // the twin shows what those scans hold (jpegtran to a whole file, then djpeg, since
        // djpeg smooths the blocks of a file whose scans are missing).
        {"fx_arith_cut.jpg", "fx_arith_cut.png", "arithmetic progressive, cut after a scan"},
        // cjpeg -scans: a sequential file with a scan for each component.
        {"fx_scans420.jpg", "fx_scans420.png", "sequential 4:2:0, a scan per component"},
    };
    std::string dir = IMAGING_TEST_DATA;
    for (auto& c : cases) {
        LBitmapBase file, twin;
        ASSERT_EQ(SUCCESS, twin.Load((dir + "/" + c.twin).c_str(), 24)) << c.what;
        ASSERT_EQ(SUCCESS, file.Load((dir + "/" + c.file).c_str(), 24)) << c.what;
        // Decoded by our reader, not left to the system codec.
        imaging::MappedFile mapped;
        ASSERT_EQ(SUCCESS, mapped.Open((dir + "/" + c.file).c_str())) << c.what;
        imaging::PixelTarget target(nullptr);
        EXPECT_EQ(SUCCESS, imaging::DecodeJpeg(mapped.Data(), mapped.Size(), target)) << c.what;
        int worst = MaxDifference(file, twin);
        EXPECT_GE(worst, 0) << c.what << ": sizes differ";
        EXPECT_LE(worst, 3) << c.what;
    }
}

} // namespace
