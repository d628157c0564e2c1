// Drives ikpdf.dll only through COM by dispatch identifier, the way the save-as-PDF code does,
// and writes the documents that check_pdfs.py then examines with qpdf and poppler.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "DispIds.h"
#include "DispatchClient.h"
#include "TwoPixelPicture.h"

using namespace ikpdf;

namespace {

std::wstring OutDir() {
  wchar_t buf[MAX_PATH] = {};
  if (GetEnvironmentVariableW(L"IKPDF_OUT", buf, MAX_PATH)) return buf;
  GetTempPathW(MAX_PATH, buf);
  std::wstring d = std::wstring(buf) + L"ikpdf-out";
  CreateDirectoryW(d.c_str(), nullptr);
  return d;
}

std::wstring Out(const std::wstring& name) { return OutDir() + L"\\" + name; }

std::wstring DataFile(const std::wstring& name) {
  wchar_t buf[MAX_PATH] = {};
  GetEnvironmentVariableW(L"IKPDF_DATA", buf, MAX_PATH);
  return std::wstring(buf) + L"\\" + name;
}

bool Exists(const std::wstring& p) { return GetFileAttributesW(p.c_str()) != INVALID_FILE_ATTRIBUTES; }

int CountTempFiles() {
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((OutDir() + L"\\ikp*.tmp").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return 0;
  int n = 0;
  do ++n;
  while (FindNextFileW(h, &fd));
  FindClose(h);
  return n;
}

// A BMP file of w x h pixels at `bits` per pixel; pixel(x, y) gives 0x00RRGGBB (or a palette index).
template <typename Pixel>
void WriteBmp(const std::wstring& path, int w, int h, int bits, bool topDown, const std::vector<uint32_t>& palette,
              Pixel pixel) {
  int stride = ((w * bits + 31) / 32) * 4;
  std::vector<uint8_t> data(static_cast<size_t>(stride) * h, 0);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = &data[static_cast<size_t>(stride) * (topDown ? y : h - 1 - y)];
    for (int x = 0; x < w; ++x) {
      uint32_t v = pixel(x, y);
      if (bits == 24) {
        row[3 * x] = v & 0xFF;
        row[3 * x + 1] = (v >> 8) & 0xFF;
        row[3 * x + 2] = (v >> 16) & 0xFF;
      } else if (bits == 32) {
        row[4 * x] = v & 0xFF;
        row[4 * x + 1] = (v >> 8) & 0xFF;
        row[4 * x + 2] = (v >> 16) & 0xFF;
        row[4 * x + 3] = 0xFF;
      } else {
        int per = 8 / bits;
        row[x / per] |= static_cast<uint8_t>(v << (8 - bits - (x % per) * bits));
      }
    }
  }
  BITMAPFILEHEADER fh = {};
  BITMAPINFOHEADER ih = {};
  ih.biSize = sizeof ih;
  ih.biWidth = w;
  ih.biHeight = topDown ? -h : h;
  ih.biPlanes = 1;
  ih.biBitCount = static_cast<WORD>(bits);
  ih.biClrUsed = static_cast<DWORD>(palette.size());
  ih.biXPelsPerMeter = ih.biYPelsPerMeter = 7559;
  fh.bfType = 0x4D42;
  fh.bfOffBits = static_cast<DWORD>(sizeof fh + sizeof ih + 4 * palette.size());
  fh.bfSize = static_cast<DWORD>(fh.bfOffBits + data.size());
  std::ofstream f(path.c_str(), std::ios::binary);
  f.write(reinterpret_cast<const char*>(&fh), sizeof fh);
  f.write(reinterpret_cast<const char*>(&ih), sizeof ih);
  for (uint32_t c : palette) f.write(reinterpret_cast<const char*>(&c), 4);
  f.write(reinterpret_cast<const char*>(data.data()), data.size());
}

class PdfClient : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    CoInitialize(nullptr);
    SetEnvironmentVariableW(L"IKPDF_DETERMINISTIC", L"1");
    ASSERT_EQ(S_OK, DispatchClient::RegisterServer());
  }
  void SetUp() override { ASSERT_EQ(S_OK, c.Create()); }

  // Document settings as the save code puts them, in its order.
  void PutSettings(const std::wstring& path) {
    ASSERT_EQ(S_OK, c.PutStr(kPath, path));
    ASSERT_EQ(S_OK, c.PutStr(kInfo1, L"Quarterly report"));
    ASSERT_EQ(S_OK, c.PutStr(kInfo2, L"Test subject"));
    ASSERT_EQ(S_OK, c.PutStr(kInfo3, L"Tester"));
    ASSERT_EQ(S_OK, c.PutStr(kInfo4, L"Pressline 1.10"));
    ASSERT_EQ(S_OK, c.PutI4(kOptImageCompression, 1));
    ASSERT_EQ(S_OK, c.PutI4(kOptLevel, 0));
    ASSERT_EQ(S_OK, c.PutBool(kOptStreamCompression, true));
    ASSERT_EQ(S_OK, c.PutI4(kOptFontEmbedding, 1));
    ASSERT_EQ(S_OK, c.PutBool(kOptStrictFonts, false));
  }
  void PutSecurity(bool on, int compatibility, int strength) {
    ASSERT_EQ(S_OK, c.PutI4(kOptCompatibility, compatibility));
    ASSERT_EQ(S_OK, c.PutI4(kOptEncryption, strength));
    ASSERT_EQ(S_OK, c.PutBool(kSecurity, on));
    if (!on) return;
    ASSERT_EQ(S_OK, c.PutStr(kPassword1, L"user"));
    ASSERT_EQ(S_OK, c.PutStr(kPassword2, L"owner"));
    ASSERT_EQ(S_OK, c.PutBool(kAllowPrint, true));
    ASSERT_EQ(S_OK, c.PutBool(kAllowModify, false));
    ASSERT_EQ(S_OK, c.PutBool(kAllowCopy, false));
    ASSERT_EQ(S_OK, c.PutBool(kAllowAnnotate, true));
  }
  void PutViewer() {
    ASSERT_EQ(S_OK, c.PutI4(kOptPageLayout, 0));
    ASSERT_EQ(S_OK, c.PutI4(kOptPageMode, 0));
    for (long id : {kOptHideToolbar, kOptHideMenubar, kOptHideWindowUi, kOptFitWindow, kOptCenterWindow})
      ASSERT_EQ(S_OK, c.PutBool(id, false));
    ASSERT_EQ(S_OK, c.PutBool(kOptAppearances, true));
  }
  void StartPage(long w, long h) {
    ASSERT_EQ(S_OK, c.PutI4(kPageRotation, 0));
    ASSERT_EQ(S_OK, c.PutI4(kPageWidth, w));
    ASSERT_EQ(S_OK, c.PutI4(kPageHeight, h));
  }
  HDC PageDc() {
    VARIANT v;
    EXPECT_EQ(S_OK, c.Get(kPageDc, &v));
    return reinterpret_cast<HDC>(static_cast<LONG_PTR>(v.lVal));
  }
  // Places an image file the way the page drawing does: the size dance, 0D, 2D, 7C, 3E.
  void PlaceImage(const std::wstring& file, double x, double y, double w, double h) {
    long ph = c.GetI4(kPageHeight), pw = c.GetI4(kPageWidth);
    VARIANT s;
    VariantInit(&s);
    ASSERT_EQ(S_OK, c.Call(kGetImageSmoothing, {}, &s));
    ASSERT_EQ(S_OK, c.PutBool(kImagePlacing, true));
    ASSERT_EQ(S_OK, c.PutI4(kPageHeight, ph));
    ASSERT_EQ(S_OK, c.PutI4(kPageWidth, pw));
    VARIANT id;
    VariantInit(&id);
    ASSERT_EQ(S_OK, c.Call(kLoadImage, {DispatchClient::Str(file), DispatchClient::I4(0)}, &id)) << file;
    ASSERT_EQ(VT_I4, id.vt);
    ASSERT_EQ(S_OK, c.Call(kDrawImage, {DispatchClient::I4(id.lVal), DispatchClient::R8(x), DispatchClient::R8(y),
                                        DispatchClient::R8(w), DispatchClient::R8(h), DispatchClient::R8(0.0)}));
    ASSERT_EQ(S_OK, c.PutBool(kImagePlacing, false));
    ASSERT_EQ(S_OK, c.PutI4(kSetImageSmoothing, s.lVal));
  }
  void Text(HDC dc, int x, int y, const wchar_t* s, int points, int weight = 400, bool italic = false,
            bool underline = false, bool strike = false, int escapement = 0, COLORREF color = 0,
            const wchar_t* face = L"Arial") {
    LOGFONTW lf = {};
    lf.lfHeight = -MulDiv(points, GetDeviceCaps(dc, LOGPIXELSY), 72);
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strike;
    lf.lfEscapement = lf.lfOrientation = escapement;
    wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    HFONT f = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(dc, f);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color);
    TextOutW(dc, x, y, s, static_cast<int>(wcslen(s)));
    SelectObject(dc, old);
    DeleteObject(f);
  }

  DispatchClient c;
};

TEST_F(PdfClient, WritesPagesWithImagesVectorsTextAndFields) {
  std::wstring path = Out(L"basic.pdf");
  DeleteFileW(path.c_str());
  PutSettings(path);
  PutSecurity(false, 1, 0);
  PutViewer();
  long res = c.GetI4(kResolution);
  ASSERT_GT(res, 0);
  ASSERT_EQ(S_OK, c.Call(kBegin));

  // Page 1: Letter. A 200 x 100 picture at 192 dpi: red left half, blue right half.
  StartPage(std::lround(8.5 * res), 11 * res);
  HDC dc = PageDc();
  ASSERT_NE(nullptr, dc);
  EXPECT_EQ(res, GetDeviceCaps(dc, LOGPIXELSX));
  SaveDC(dc);
  std::wstring bg = Out(L"bgnd_img.bmp");
  WriteBmp(bg, 200, 100, 24, false, {}, [](int x, int) { return x < 100 ? 0xFF0000u : 0x0000FFu; });
  PlaceImage(bg, res, res, 200.0 * res / 192, 100.0 * res / 192);
  DeleteFileW(bg.c_str());
  // Erased area, white, inside the blue half.
  RECT erased = {res + 70, res + 10, res + 90, res + 30};
  FillRect(dc, &erased, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // A picture drawn with SRCAND over the red half: black left, white right.
  TwoPixelPicture pic;
  StretchDIBits(dc, res + 5, res + 10, 40, 20, 0, 0, 2, 1, pic.bits, &pic.info, DIB_RGB_COLORS, SRCAND);
  // A bitmap copied with SRCCOPY: solid green.
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bmp = CreateCompatibleBitmap(GetDC(nullptr), 32, 32);
  HGDIOBJ oldBmp = SelectObject(mem, bmp);
  RECT all = {0, 0, 32, 32};
  HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
  FillRect(mem, &all, green);
  BitBlt(dc, 6 * res, res, 32, 32, mem, 0, 0, SRCCOPY);
  SelectObject(mem, oldBmp);
  DeleteObject(bmp);
  DeleteDC(mem);

  Text(dc, res, 3 * res, L"Hello PDF world", 12);
  Text(dc, res, 3 * res + 40, L"Styled text", 14, 700, true, true, true, 0, RGB(0, 0, 128));
  Text(dc, 6 * res, 6 * res, L"Rotated", 12, 400, false, false, false, 900);
  int step = res / 4;
  for (int i = 0; i < 3; ++i) {
    wchar_t ch[2] = {static_cast<wchar_t>(L'X' + i), 0};
    Text(dc, res + i * step, 3 * res + 80, ch, 12);
  }
  HPEN red = CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, red);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
  Rectangle(dc, 3 * res, 2 * res, 4 * res, 2 * res + 50);
  SelectObject(dc, green);
  Ellipse(dc, 4 * res + 20, 2 * res, 5 * res + 20, 2 * res + 50);
  HPEN dotted = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
  SelectObject(dc, dotted);
  MoveToEx(dc, res, 2 * res + 70, nullptr);
  LineTo(dc, 5 * res, 2 * res + 70);
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  SelectObject(dc, blue);
  POINT tri[3] = {{6 * res, 3 * res}, {7 * res, 3 * res}, {6 * res + res / 2, 3 * res + 60}};
  Polygon(dc, tri, 3);
  POINT zig[4] = {{res, 5 * res}, {res + 30, 5 * res + 30}, {res + 60, 5 * res}, {res + 90, 5 * res + 30}};
  Polyline(dc, zig, 4);
  // Clipping: only the part inside the clip rectangle is filled.
  SaveDC(dc);
  IntersectClipRect(dc, 3 * res, 4 * res, 3 * res + 20, 4 * res + 20);
  RECT big = {3 * res - 40, 4 * res - 40, 3 * res + 60, 4 * res + 60};
  FillRect(dc, &big, blue);
  RestoreDC(dc, -1);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(red);
  DeleteObject(dotted);
  DeleteObject(blue);
  DeleteObject(green);

  VARIANT r;
  VariantInit(&r);
  ASSERT_EQ(S_OK, c.Call(kCheckBox, {DispatchClient::Str(L"CheckMark0"), DispatchClient::I4(res),
                                     DispatchClient::I4(7 * res), DispatchClient::I4(res + 20),
                                     DispatchClient::I4(7 * res + 20)}, &r));
  ASSERT_EQ(S_OK, c.PutBool(kChecked, true));
  ASSERT_EQ(S_OK, c.Call(kCheckBox, {DispatchClient::Str(L"CheckMark1"), DispatchClient::I4(2 * res),
                                     DispatchClient::I4(7 * res), DispatchClient::I4(2 * res + 20),
                                     DispatchClient::I4(7 * res + 20)}));
  ASSERT_EQ(S_OK, c.PutBool(kChecked, false));
  ASSERT_EQ(S_OK, c.Call(kCheckBox, {DispatchClient::Str(L"CheckMark0"), DispatchClient::I4(3 * res),
                                     DispatchClient::I4(7 * res), DispatchClient::I4(3 * res + 20),
                                     DispatchClient::I4(7 * res + 20)}));
  ASSERT_EQ(S_OK, c.PutBool(kChecked, true));
  struct FieldCase {
    const wchar_t* name;
    int top, bottom;
    bool multiline;
    const wchar_t* value;
  } fields[] = {{L"Text3", 8 * res, 8 * res + 30, false, L"Gr\u00FC\u00DFe 100\u20AC"},
                {L"a.b", 9 * res, 9 * res + 80, true, L"line one\r\nline two"}};
  for (const FieldCase& f : fields) {
    ASSERT_EQ(S_OK, c.Call(kTextField, {DispatchClient::Str(f.name), DispatchClient::I4(res),
                                        DispatchClient::I4(f.top), DispatchClient::I4(5 * res),
                                        DispatchClient::I4(f.bottom)}));
    ASSERT_EQ(S_OK, c.PutI4(kFieldCharset, 0));
    ASSERT_EQ(S_OK, c.PutI4(kFieldFontSize, 12));
    ASSERT_EQ(S_OK, c.PutStr(kFieldFace, L"Arial"));
    ASSERT_EQ(S_OK, c.PutBool(kFieldItalic, false));
    ASSERT_EQ(S_OK, c.PutBool(kFieldUnderline, false));
    ASSERT_EQ(S_OK, c.PutBool(kFieldStrikeOut, false));
    ASSERT_EQ(S_OK, c.PutI4(kFieldColor, RGB(128, 0, 0)));
    ASSERT_EQ(S_OK, c.PutBool(kFieldMultiline, f.multiline));
    ASSERT_EQ(S_OK, c.PutI4(kFieldBackground, 0xFFFFFF));
    ASSERT_EQ(S_OK, c.PutStr(kFieldValue, f.value));
  }
  RestoreDC(dc, -1);
  ASSERT_EQ(S_OK, c.Call(kNextPage));

  // Page 2: landscape, one image of every kind the component reads.
  StartPage(11 * res, std::lround(8.5 * res));
  dc = PageDc();
  struct ImageCase {
    const wchar_t* name;
    int bits;
    bool topDown;
  } bmps[] = {{L"p8.bmp", 8, true}, {L"p4.bmp", 4, false}, {L"p1.bmp", 1, false}, {L"p32.bmp", 32, true}};
  double x = res / 2.0;
  for (const ImageCase& b : bmps) {
    std::wstring p = Out(b.name);
    std::vector<uint32_t> pal;
    if (b.bits <= 8)
      for (int i = 0; i < (1 << b.bits); ++i) pal.push_back(i == 0 ? 0x000000 : i == 1 ? 0xFFFFFF : 0x00FF00 + i);
    WriteBmp(p, 48, 32, b.bits, b.topDown, pal,
             [&](int px, int py) -> uint32_t { return b.bits == 32 ? (py < 16 ? 0xFF8000u : 0x0080FFu) : (px + py) % 2; });
    PlaceImage(p, x, res / 2.0, 48, 32);
    DeleteFileW(p.c_str());
    x += 60;
  }
  for (const wchar_t* f : {L"rgba.png", L"plain.png", L"interlaced.png", L"photo.jpg"}) {
    PlaceImage(DataFile(f), x, res / 2.0, 48, 36);
    x += 60;
  }
  Text(dc, res, 2 * res, L"Second page", 12);
  ASSERT_EQ(S_OK, c.Call(kEnd)) << std::string(c.LastError().begin(), c.LastError().end());
  EXPECT_TRUE(Exists(path));
  EXPECT_EQ(0, CountTempFiles());
}

TEST_F(PdfClient, WritesEncryptedDocuments) {
  struct Case {
    const wchar_t* file;
    int compatibility, strength;
  } cases[] = {{L"secure_rc4.pdf", 0, 0}, {L"secure_aes128.pdf", 1, 0}, {L"secure_aes256.pdf", 1, 2}};
  for (const Case& k : cases) {
    DispatchClient d;
    ASSERT_EQ(S_OK, d.Create());
    c.Swap(d);
    PutSettings(Out(k.file));
    PutSecurity(true, k.compatibility, k.strength);
    ASSERT_EQ(S_OK, c.Call(kBegin));
    long res = c.GetI4(kResolution);
    StartPage(std::lround(8.27 * res), std::lround(11.69 * res));
    Text(PageDc(), res, res, L"Secret text", 12);
    ASSERT_EQ(S_OK, c.Call(kCheckBox, {DispatchClient::Str(L"Box"), DispatchClient::I4(res), DispatchClient::I4(2 * res),
                                       DispatchClient::I4(res + 20), DispatchClient::I4(2 * res + 20)}));
    ASSERT_EQ(S_OK, c.Call(kEnd)) << k.file;
    c.Swap(d);
  }
}

// Fonts by embedding option and outline kind; check_pdfs.py reads them with pdffonts, pdftotext
// and pdftoppm. The faces are Liberation Sans (TrueType outlines, standing in for Arial), Noto
// Sans CJK JP (CID-keyed CFF outlines) and Nimbus Sans (name-keyed CFF outlines).
TEST_F(PdfClient, WritesTextInEveryFontKindWithAndWithoutEmbedding) {
  struct Case {
    const wchar_t* file;
    int embedding;
    const wchar_t* face;
    const wchar_t* text;
  } cases[] = {
      {L"font_none.pdf", 0, L"Arial", L"Caf\u00E9 \u20AC5 \u03A9mega"},
      {L"font_cjk_subset.pdf", 1, L"Noto Sans CJK JP", L"\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8 Kana"},
      {L"font_cjk_none.pdf", 0, L"Noto Sans CJK JP", L"Mixed \u65E5\u672C\u8A9E text"},
      {L"font_otf_subset.pdf", 1, L"Nimbus Sans", L"Nimbus \u00C5ngstr\u00F6m"},
      {L"font_otf_whole.pdf", 2, L"Nimbus Sans", L"Whole Nimbus"},
  };
  for (const Case& k : cases) {
    DispatchClient d;
    ASSERT_EQ(S_OK, d.Create());
    c.Swap(d);
    PutSettings(Out(k.file));
    ASSERT_EQ(S_OK, c.PutI4(kOptFontEmbedding, k.embedding));
    ASSERT_EQ(S_OK, c.PutBool(kOptStrictFonts, true));  // a face that cannot be written fails the test
    ASSERT_EQ(S_OK, c.Call(kBegin));
    long res = c.GetI4(kResolution);
    StartPage(std::lround(8.27 * res), std::lround(11.69 * res));
    Text(PageDc(), res, res, k.text, 24, 400, false, false, false, 0, 0, k.face);
    // The same text in a field's appearance.
    ASSERT_EQ(S_OK, c.Call(kTextField, {DispatchClient::Str(L"Field"), DispatchClient::I4(res),
                                        DispatchClient::I4(3 * res), DispatchClient::I4(7 * res),
                                        DispatchClient::I4(3 * res + 40)}));
    ASSERT_EQ(S_OK, c.PutI4(kFieldFontSize, 18));
    ASSERT_EQ(S_OK, c.PutStr(kFieldFace, k.face));
    ASSERT_EQ(S_OK, c.PutI4(kFieldBackground, 0xFFFFFF));
    ASSERT_EQ(S_OK, c.PutStr(kFieldValue, k.text));
    ASSERT_EQ(S_OK, c.Call(kEnd)) << std::string(c.LastError().begin(), c.LastError().end());
    c.Swap(d);
  }
}

TEST_F(PdfClient, SameInputGivesTheSameBytesInTestMode) {
  std::string bytes[2];
  for (int i = 0; i < 2; ++i) {
    DispatchClient d;
    ASSERT_EQ(S_OK, d.Create());
    c.Swap(d);
    std::wstring p = Out(i ? L"same2.pdf" : L"same1.pdf");
    PutSettings(p);
    PutSecurity(true, 1, 1);
    ASSERT_EQ(S_OK, c.Call(kBegin));
    Text(PageDc(), 100, 100, L"Same", 12);
    ASSERT_EQ(S_OK, c.Call(kEnd));
    c.Swap(d);
    std::ifstream f(p.c_str(), std::ios::binary);
    bytes[i].assign(std::istreambuf_iterator<char>(f), {});
  }
  EXPECT_FALSE(bytes[0].empty());
  EXPECT_EQ(bytes[0], bytes[1]);
}

TEST_F(PdfClient, CallsOutOfOrderOrWithBadArgumentsFail) {
  VARIANT v;
  EXPECT_EQ(DISP_E_EXCEPTION, c.Get(kPageDc, &v));
  EXPECT_FALSE(c.LastError().empty());
  EXPECT_EQ(DISP_E_EXCEPTION, c.Call(kNextPage));
  EXPECT_EQ(DISP_E_EXCEPTION, c.Call(kEnd));
  EXPECT_EQ(DISP_E_EXCEPTION, c.Call(kBegin));  // no path yet
  EXPECT_EQ(DISP_E_MEMBERNOTFOUND, c.Call(0x99));
  EXPECT_EQ(DISP_E_MEMBERNOTFOUND, c.Get(kPath, &v));
  EXPECT_EQ(DISP_E_TYPEMISMATCH, c.PutStr(kPageWidth, L"abc"));
  EXPECT_EQ(S_OK, c.PutStr(kPageWidth, L"500"));
  EXPECT_EQ(500, c.GetI4(kPageWidth));
  VARIANT i2;
  VariantInit(&i2);
  i2.vt = VT_I2;
  i2.iVal = 600;
  EXPECT_EQ(S_OK, c.Put(kPageWidth, i2));
  EXPECT_EQ(600, c.GetI4(kPageWidth));
  EXPECT_EQ(DISP_E_EXCEPTION, c.PutI4(kPageWidth, 0));
  EXPECT_EQ(DISP_E_BADPARAMCOUNT, c.Call(kDrawImage, {DispatchClient::I4(1)}));
  EXPECT_EQ(DISP_E_TYPEMISMATCH, c.Call(kCheckBox, {DispatchClient::Str(L"x"), DispatchClient::Str(L"left"),
                                                    DispatchClient::I4(0), DispatchClient::I4(1), DispatchClient::I4(1)}));
}

TEST_F(PdfClient, DocumentWithoutPageFailsAndKeepsTheOldFile) {
  std::wstring path = Out(L"keep.pdf");
  {
    std::ofstream f(path.c_str(), std::ios::binary);
    f << "KEEP";
  }
  PutSettings(path);
  ASSERT_EQ(S_OK, c.Call(kBegin));
  EXPECT_EQ(DISP_E_EXCEPTION, c.Call(kEnd));
  EXPECT_NE(std::wstring::npos, c.LastError().find(L"no page"));
  std::ifstream f(path.c_str(), std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(f)), {});
  EXPECT_EQ("KEEP", content);
  EXPECT_EQ(0, CountTempFiles());
  std::wstring fresh = Out(L"nopage.pdf");
  DeleteFileW(fresh.c_str());
  DispatchClient d;
  ASSERT_EQ(S_OK, d.Create());
  ASSERT_EQ(S_OK, d.PutStr(kPath, fresh));
  ASSERT_EQ(S_OK, d.Call(kBegin));
  EXPECT_EQ(DISP_E_EXCEPTION, d.Call(kEnd));
  EXPECT_FALSE(Exists(fresh));
}

TEST_F(PdfClient, MissingImageAndUnwritablePathFail) {
  PutSettings(Out(L"noimage.pdf"));
  ASSERT_EQ(S_OK, c.Call(kBegin));
  EXPECT_EQ(DISP_E_EXCEPTION, c.Call(kLoadImage, {DispatchClient::Str(Out(L"missing.bmp")), DispatchClient::I4(0)}));
  EXPECT_NE(std::wstring::npos, c.LastError().find(L"missing.bmp"));
  EXPECT_EQ(DISP_E_EXCEPTION, c.Call(kDrawImage, {DispatchClient::I4(42), DispatchClient::R8(0), DispatchClient::R8(0),
                                                  DispatchClient::R8(10), DispatchClient::R8(10), DispatchClient::R8(0)}));
  EXPECT_EQ(DISP_E_EXCEPTION, c.PutBool(kSecurity, true));  // too late once begun
  HDC first = PageDc(), second = PageDc();
  EXPECT_EQ(first, second);
  EXPECT_EQ(S_OK, c.Call(kEnd));

  DispatchClient d;
  ASSERT_EQ(S_OK, d.Create());
  std::wstring bad = Out(L"no_such_folder\\x.pdf");
  ASSERT_EQ(S_OK, d.PutStr(kPath, bad));
  EXPECT_EQ(DISP_E_EXCEPTION, d.Call(kBegin));
  EXPECT_FALSE(d.LastError().empty());
  EXPECT_FALSE(Exists(Out(L"no_such_folder")));
}

}  // namespace
