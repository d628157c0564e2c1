// The plain layer of the PDF writer: syntax helpers, RC4, regions, image decoders,
// TrueType subsetting and the translation of a real GDI metafile.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <limits>
#include <set>

#include "ClipRegion.h"
#include "Crypto.h"
#include "Deflate.h"
#include "EmfTranslator.h"
#include "PdfFormat.h"
#include "RasterImage.h"
#include "TrueTypeFont.h"
#include "TwoPixelPicture.h"
#include "../../../pdfwriter/win/GdiFontResolver.h"

using namespace ikpdf;

namespace {

Bytes ReadFile(const std::string& path) {
  std::ifstream f(path.c_str(), std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), {});
}

std::string DataDir() {
  char buf[MAX_PATH] = {};
  GetEnvironmentVariableA("IKPDF_DATA", buf, MAX_PATH);
  return buf;
}

TEST(PdfFormat, NumbersAreLocaleFreeAndShort) {
  struct {
    double v;
    int decimals;
    const char* want;
  } cases[] = {{0, 3, "0"}, {1.5, 3, "1.5"}, {-0.0004, 3, "0"}, {-2.25, 3, "-2.25"}, {1234567.0, 3, "1234567"},
               {0.3333333, 4, "0.3333"}, {2.9999, 3, "3"}, {1e300 * 10, 3, "0"}};
  for (auto& c : cases) EXPECT_EQ(c.want, Num(c.v, c.decimals)) << c.v;
}

TEST(PdfFormat, NamesAndTextStrings) {
  EXPECT_EQ("/Arial#20Bold", Name("Arial Bold"));
  EXPECT_EQ("/a#2Fb#28#29", Name("a/b()"));
  EXPECT_EQ(Bytes({'a', 'b'}), TextStringBytes(u"ab"));
  EXPECT_EQ(Bytes({0xFE, 0xFF, 0x00, 0xFC}), TextStringBytes(u"\u00FC"));
  EXPECT_EQ(u"Gr\u00FC\u00DFe \u20AC", Utf8ToUtf16(Utf16ToUtf8(u"Gr\u00FC\u00DFe \u20AC")));
}

TEST(Rc4, KnownVectors) {
  struct {
    const char* key;
    const char* plain;
    Bytes cipher;
  } cases[] = {{"Key", "Plaintext", {0xBB, 0xF3, 0x16, 0xE8, 0xD9, 0x40, 0xAF, 0x0A, 0xD3}},
               {"Wiki", "pedia", {0x10, 0x21, 0xBF, 0x04, 0x20}},
               {"Secret", "Attack at dawn", {0x45, 0xA0, 0x1F, 0x64, 0x5F, 0xC3, 0x5B, 0x38, 0x35, 0x52, 0x54, 0x4B, 0x9B, 0xF5}}};
  for (auto& c : cases) {
    Bytes data(c.plain, c.plain + strlen(c.plain));
    Rc4(reinterpret_cast<const uint8_t*>(c.key), strlen(c.key)).Apply(data.data(), data.size());
    EXPECT_EQ(c.cipher, data) << c.key;
  }
}

TEST(Region, CombinesLikeGdi) {
  Region a(IRect{0, 0, 10, 10}), b(IRect{5, 5, 15, 15});
  auto area = [](const Region& r) {
    long n = 0;
    for (const IRect& x : r.Rects()) n += (x.right - x.left) * (x.bottom - x.top);
    return n;
  };
  EXPECT_EQ(25, area(a.Intersect(b)));
  EXPECT_EQ(75, area(a.Subtract(b)));
  EXPECT_EQ(175, area(a.Union(b)));
  EXPECT_EQ(150, area(a.Xor(b)));
  EXPECT_TRUE(a.Subtract(a).Empty());
  EXPECT_EQ(100, area(Region::FromRects({{0, 0, 10, 10}, {0, 0, 10, 10}})));
}

Bytes Dib(int w, int h, int bits, const std::vector<uint32_t>& palette, const Bytes& rows) {
  Bytes b(40, 0);
  auto put = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  put(0, 40);
  put(4, w);
  put(8, static_cast<uint32_t>(h));
  b[12] = 1;
  b[14] = static_cast<uint8_t>(bits);
  put(32, static_cast<uint32_t>(palette.size()));
  for (uint32_t c : palette)
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(c >> (8 * i)));
  b.insert(b.end(), rows.begin(), rows.end());
  return b;
}

TEST(RasterImage, DecodesBitmapsOfEveryDepth) {
  struct Case {
    const char* label;
    int bits, height;
    std::vector<uint32_t> palette;
    Bytes rows;  // as stored, padded to four bytes
    RasterImage::Space space;
    Bytes pixels;  // top-down, as PDF wants them
  } cases[] = {
      {"1 bit bottom-up", 1, 2, {0, 0xFFFFFF}, {0x80, 0, 0, 0, 0x40, 0, 0, 0}, RasterImage::Space::Indexed, {0x40, 0x80}},
      {"4 bit", 4, 1, {0, 0xFF0000}, {0x10, 0, 0, 0}, RasterImage::Space::Indexed, {0x10}},
      {"8 bit top-down", 8, -2, {0, 0xFF}, {1, 0, 0, 0, 0, 0, 0, 0}, RasterImage::Space::Indexed, {1, 0}},
      {"24 bit", 24, 1, {}, {0x03, 0x02, 0x01, 0}, RasterImage::Space::Rgb, {1, 2, 3}},
      {"32 bit top-down", 32, -1, {}, {0x30, 0x20, 0x10, 0xFF}, RasterImage::Space::Rgb, {0x10, 0x20, 0x30}},
  };
  for (const Case& c : cases) {
    Bytes dib = Dib(1, c.height, c.bits, c.palette, c.rows);
    uint32_t header = 40 + 4 * static_cast<uint32_t>(c.palette.size());
    RasterImage img = DecodeDib(dib.data(), header, dib.data() + header, dib.size() - header);
    EXPECT_EQ(c.space, img.space) << c.label;
    EXPECT_EQ(c.pixels, img.pixels) << c.label;
    EXPECT_EQ(std::abs(c.height), img.height) << c.label;
  }
}

TEST(RasterImage, RefusesDamagedFiles) {
  Bytes notImage = {'G', 'I', 'F', '8', '9', 'a'};
  EXPECT_THROW(DecodeImageFile(notImage), PdfError);
  Bytes shortBmp = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0};
  EXPECT_THROW(DecodeImageFile(shortBmp), PdfError);
  Bytes dib = Dib(1000, 1000, 24, {}, {1, 2, 3});  // far fewer bytes than 1000 x 1000 pixels
  EXPECT_THROW(DecodeDib(dib.data(), 40, dib.data() + 40, dib.size() - 40), PdfError);
}

TEST(RasterImage, EveryTruncationOrFlippedByteIsRefusedOrRead) {
  for (const char* name : {"plain.png", "interlaced.png", "rgba.png", "photo.jpg"}) {
    Bytes whole = ReadFile(DataDir() + "\\" + name);
    ASSERT_FALSE(whole.empty()) << name;
    for (size_t n = 0; n < whole.size(); ++n) {
      Bytes part(whole.begin(), whole.begin() + n);
      try {
        RasterImage img = DecodeImageFile(part);
        EncodeImage(img, ImageEncodeOptions{});
      } catch (const PdfError&) {
      }
      Bytes flipped = whole;
      flipped[n] ^= 0xFF;
      try {
        RasterImage img = DecodeImageFile(flipped);
        EncodeImage(img, ImageEncodeOptions{});
      } catch (const PdfError&) {
      }
    }
  }
}

TEST(RasterImage, CropClipsRectanglesFromAnywhere) {
  RasterImage img;
  img.width = 4;
  img.height = 3;
  img.space = RasterImage::Space::Gray;
  for (int i = 0; i < 12; ++i) img.pixels.push_back(static_cast<uint8_t>(i));
  const int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  struct Case {
    int x, y, w, h;
    Bytes pixels;  // empty: refused as outside
  } cases[] = {
      {1, 1, 2, 1, {5, 6}},
      {-1, -1, 3, 3, {0, 1, 4, 5}},
      {3, 2, kMax, kMax, {11}},
      {kMin, 0, kMax, 1, {}},
      {kMax, 0, 2, 1, {}},
      {0, kMax, 1, kMax, {}},
      {kMin + 1, kMin + 1, kMax, kMax, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
    if (c.pixels.empty()) {
      EXPECT_THROW(CropImage(img, c.x, c.y, c.w, c.h), PdfError);
    } else {
      EXPECT_EQ(c.pixels, CropImage(img, c.x, c.y, c.w, c.h).pixels);
    }
  }
}

TEST(RasterImage, PngPassesThroughOrDecodes) {
  RasterImage plain = DecodeImageFile(ReadFile(DataDir() + "\\plain.png"));
  EXPECT_EQ(RasterImage::Encoding::FlatePng, plain.encoding);
  RasterImage interlaced = DecodeImageFile(ReadFile(DataDir() + "\\interlaced.png"));
  ASSERT_EQ(RasterImage::Encoding::Raw, interlaced.encoding);
  EXPECT_EQ(30, interlaced.width);
  EXPECT_EQ(0, interlaced.pixels[0]);
  EXPECT_EQ(128, interlaced.pixels[1]);
  RasterImage rgba = DecodeImageFile(ReadFile(DataDir() + "\\rgba.png"));
  ASSERT_EQ(40u * 30u, rgba.alpha.size());
  EXPECT_NEAR(128, rgba.alpha[0], 1);
  EXPECT_EQ(255, rgba.alpha[39]);
  RasterImage jpeg = DecodeImageFile(ReadFile(DataDir() + "\\photo.jpg"));
  EXPECT_EQ(RasterImage::Encoding::Dct, jpeg.encoding);
  EXPECT_EQ(64, jpeg.width);
  EXPECT_EQ(48, jpeg.height);
}

TEST(RasterImage, PredictorRoundTrips) {
  Bytes rows;
  for (int i = 0; i < 3 * 5 * 4; ++i) rows.push_back(static_cast<uint8_t>(i * 7));
  Bytes predicted = PngPredict(rows.data(), 15, 4, 3);
  EXPECT_EQ(rows, PngUnfilter(predicted.data(), predicted.size(), 15, 4, 3));
  Bytes z = Deflate(predicted, 6);
  EXPECT_EQ(predicted, Inflate(z.data(), z.size(), 1000));
  EXPECT_THROW(Inflate(z.data(), z.size(), 10), PdfError);
}

TEST(RasterImage, PredictorRoundTripsLongRowsOfEveryKind) {
  // Rows long enough for the block loops, of every pixel size, with content that makes each
  // filter win somewhere (flat, ramps, noise).
  uint32_t seed = 1;
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  for (int bpp = 1; bpp <= 4; ++bpp) {
    for (size_t rowBytes : {size_t(16 * bpp + 1), size_t(300), size_t(517)}) {
      const size_t rows = 9;
      Bytes data(rowBytes * rows);
      for (size_t i = 0; i < data.size(); ++i) {
        const size_t y = i / rowBytes, x = i % rowBytes;
        data[i] = y % 3 == 0   ? static_cast<uint8_t>(255)
                  : y % 3 == 1 ? static_cast<uint8_t>(x * 3 + y)
                               : static_cast<uint8_t>(next() >> 16);
      }
      SCOPED_TRACE(testing::Message() << bpp << " bytes per pixel, rows of " << rowBytes);
      Bytes predicted = PngPredict(data.data(), rowBytes, rows, bpp);
      EXPECT_EQ(data, PngUnfilter(predicted.data(), predicted.size(), rowBytes, rows, bpp));
      std::set<int> types;
      for (size_t y = 0; y < rows; ++y) types.insert(predicted[y * (rowBytes + 1)]);
      EXPECT_GE(types.size(), 2u);
    }
  }
}

TEST(RasterImage, BitmapFileEncodedInPlaceAsWhenDecoded) {
  // width 37: rows padded, longer than a block of the predictor
  const int w = 37;
  struct Case {
    const char* label;
    int bits, height;
    bool gray, compress;
  } cases[] = {
      {"24 bit bottom-up colour", 24, 5, false, true},
      {"24 bit top-down grey", 24, -4, true, true},
      {"32 bit colour", 32, 3, false, true},
      {"24 bit colour, uncompressed", 24, 2, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const int h = std::abs(c.height), bytes = c.bits / 8;
    const size_t stride = (static_cast<size_t>(w) * bytes + 3) / 4 * 4;
    Bytes rows(stride * h, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int k = 0; k < 3; ++k)
          rows[stride * y + x * bytes + k] = static_cast<uint8_t>(c.gray ? x * 7 + y : x * 7 + y * 11 + k * 50);
    Bytes file = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0};
    Bytes dib = Dib(w, c.height, c.bits, {}, rows);
    file.insert(file.end(), dib.begin(), dib.end());
    ASSERT_TRUE(EncodesInPlace(file));
    ImageEncodeOptions options;
    options.compress = c.compress;
    EncodedImage inPlace = EncodeImageFile(file, options);
    EncodedImage decoded = EncodeImage(DecodeImageFile(file), options);
    EXPECT_EQ(decoded.dict, inPlace.dict);
    EXPECT_EQ(decoded.data, inPlace.data);
    EXPECT_NE(std::string::npos, inPlace.dict.find(c.gray ? "/DeviceGray" : "/DeviceRGB"));
    // The stream gives the pixels back.
    RasterImage img = DecodeImageFile(file);
    const size_t out = c.gray ? w : 3 * w;
    Bytes want;
    for (int y = 0; y < h; ++y)
      for (size_t i = 0; i < out; ++i) want.push_back(img.pixels[3 * w * y + (c.gray ? 3 * i : i)]);
    Bytes got = inPlace.data;
    if (c.compress) {
      Bytes filtered = Inflate(got.data(), got.size(), (out + 1) * h);
      got = PngUnfilter(filtered.data(), filtered.size(), out, h, c.gray ? 1 : 3);
    }
    EXPECT_EQ(want, got);
  }
  Bytes rle = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0};
  Bytes dib = Dib(2, 1, 8, {0, 0xFFFFFF}, {0, 1});
  dib[16] = 1;  // BI_RLE8
  rle.insert(rle.end(), dib.begin(), dib.end());
  EXPECT_FALSE(EncodesInPlace(rle));
}

TEST(TrueTypeFont, SubsetKeepsUsedGlyphsAndParsesAgain) {
  FileFontSource src(ReadFile("Z:\\usr\\share\\fonts\\truetype\\liberation\\LiberationSans-Regular.ttf"));
  TrueTypeFont font(src);
  uint16_t a = font.Glyph('A');
  ASSERT_NE(0, a);
  EXPECT_EQ(2048, font.unitsPerEm);
  EXPECT_EQ('A', static_cast<char>(font.CharForGlyph(a)));
  Bytes subset = font.Subset({a});
  FileFontSource again(subset);
  TrueTypeFont small(again);
  EXPECT_EQ(font.numGlyphs, small.numGlyphs);
  EXPECT_EQ(font.Advance(a), small.Advance(a));
  std::set<uint16_t> all;
  for (int g = 0; g < font.numGlyphs; ++g) all.insert(static_cast<uint16_t>(g));
  Bytes full = font.Subset(all);
  EXPECT_LT(subset.size() * 10, full.size());
}

// PostScript outlines: a CID-keyed CFF font (glyphs by CID) and a name-keyed one (inside OpenType).
TEST(CffFont, SubsetKeepsUsedGlyphsAndParsesAgain) {
  struct Case {
    const char* file;
    bool cidKeyed;
  } cases[] = {{"Z:\\usr\\share\\fonts\\opentype\\noto\\NotoSansCJK-Regular.ttc", true},
               {"Z:\\usr\\share\\fonts\\opentype\\urw-base35\\NimbusSans-Regular.otf", false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.file);
    FileFontSource src(ReadFile(k.file));
    TrueTypeFont font(src);
    ASSERT_NE(nullptr, font.Cff());
    EXPECT_EQ(k.cidKeyed, font.Cff()->CidKeyed());
    uint16_t a = font.Glyph('A');
    ASSERT_NE(0, a);
    Bytes subset = font.Subset({a});
    EXPECT_LT(subset.size() * 2, font.Whole().size());
    if (k.cidKeyed) {
      EXPECT_EQ(subset.size() > 4 && subset[0] == 1, true) << "a bare CFF table";
      CffFont again(subset, font.numGlyphs);
      EXPECT_EQ(font.Cff()->Cid(a), again.Cid(a));
    } else {
      FileFontSource again(subset);
      TrueTypeFont small(again);
      ASSERT_NE(nullptr, small.Cff());
      EXPECT_EQ(font.Advance(a), small.Advance(a));
      EXPECT_EQ(a, small.Glyph('A'));
    }
  }
  Bytes damaged = {1, 0, 4, 1, 0, 9};
  EXPECT_THROW(CffFont(damaged, 10), PdfError);
}

class RecordingHost : public EmfHost {
 public:
  std::vector<PdfFont::Run> ShowGlyphs(PdfFont* font, const std::vector<uint16_t>& glyphs,
                                       std::vector<uint16_t>& codes) override {
    return font->Show(writer, FontEmbedding::Subset, glyphs, codes);
  }
  PdfFont* Font(const FontRequest& request) override {
    ResolvedFont r = resolver.Resolve(request);
    std::unique_ptr<TrueTypeFont> ttf;
    if (r.source) ttf = std::make_unique<TrueTypeFont>(*r.source);
    fonts.push_back(std::make_unique<PdfFont>(1, "F1", r.face, std::move(ttf)));
    return fonts.back().get();
  }
  std::u16string DecodeAnsi(int charset, const uint8_t* b, size_t n) override { return resolver.DecodeAnsi(charset, b, n); }
  std::string AddImage(RasterImage image) override {
    images.push_back(std::move(image));
    return "Im" + std::to_string(images.size());
  }
  std::string BlendState(const std::string& mode) override { return "GS" + mode; }
  void Comment(const uint8_t*, size_t, ContentBuilder& c) override { c << "%comment\n"; }
  GdiFontResolver resolver;
  MemorySink sink;
  PdfWriter writer{sink, "1.7"};
  std::vector<std::unique_ptr<PdfFont>> fonts;
  std::vector<RasterImage> images;
};

TEST(EmfTranslator, KeepsVectorsTextImagesAndClipping) {
  HDC ref = GetDC(nullptr);
  HDC dc = CreateEnhMetaFileW(ref, nullptr, nullptr, nullptr);
  Rectangle(dc, 10, 20, 110, 70);
  LOGFONTW lf = {};
  lf.lfHeight = -16;
  wcscpy(lf.lfFaceName, L"Arial");
  HFONT f = CreateFontIndirectW(&lf);
  SelectObject(dc, f);
  TextOutW(dc, 10, 100, L"Hi", 2);
  IntersectClipRect(dc, 0, 0, 50, 50);
  TwoPixelPicture pic;
  StretchDIBits(dc, 0, 0, 20, 10, 0, 0, 2, 1, pic.bits, &pic.info, DIB_RGB_COLORS, SRCAND);
  GdiComment(dc, 4, reinterpret_cast<const BYTE*>("abcd"));
  HENHMETAFILE h = CloseEnhMetaFile(dc);
  DeleteObject(f);
  ReleaseDC(nullptr, ref);
  UINT n = GetEnhMetaFileBits(h, 0, nullptr);
  Bytes bits(n);
  GetEnhMetaFileBits(h, n, bits.data());
  DeleteEnhMetaFile(h);
  RecordingHost host;
  ContentBuilder out;
  TranslateEmf(bits.data(), bits.size(), host, EmfTranslateOptions{}, out);
  const std::string& s = out.str();
  EXPECT_NE(std::string::npos, s.find("10 20 m\n110 20 l\n110 70 l\n10 70 l\nh\n")) << s;
  EXPECT_NE(std::string::npos, s.find("] TJ")) << s;
  EXPECT_NE(std::string::npos, s.find("0 0 50 50 re\nW n")) << s;
  EXPECT_NE(std::string::npos, s.find("/GSMultiply gs")) << s;
  EXPECT_NE(std::string::npos, s.find("%comment")) << s;
  ASSERT_EQ(1u, host.images.size());
  EXPECT_EQ(2, host.images[0].width);
  Bytes garbage(100, 0xAB);
  EXPECT_THROW(TranslateEmf(garbage.data(), garbage.size(), host, EmfTranslateOptions{}, out), PdfError);
}

}  // namespace
