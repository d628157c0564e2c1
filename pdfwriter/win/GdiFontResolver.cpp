#include "GdiFontResolver.h"

#include <windows.h>

#include <map>

namespace ikpdf {
namespace {

// Holds a memory DC with the font selected while tables are read from it.
class GdiFontSource : public FontSource {
 public:
  GdiFontSource(HDC dc, HFONT font, HGDIOBJ old) : dc_(dc), font_(font), old_(old) {}
  ~GdiFontSource() override {
    SelectObject(dc_, old_);
    DeleteObject(font_);
    DeleteDC(dc_);
  }
  bool Table(uint32_t tag, Bytes& out) override {
    // GetFontData takes the tag with its bytes in file order, read as a little-endian number.
    DWORD t = ((tag >> 24) & 0xFF) | ((tag >> 8) & 0xFF00) | ((tag << 8) & 0xFF0000) | (tag << 24);
    DWORD size = GetFontData(dc_, t, 0, nullptr, 0);
    if (size == GDI_ERROR || size == 0) return false;
    out.resize(size);
    return GetFontData(dc_, t, 0, out.data(), size) == size;
  }

 private:
  HDC dc_;
  HFONT font_;
  HGDIOBJ old_;
};

}  // namespace

unsigned GdiFontResolver::CodePageOf(int charset) {
  CHARSETINFO info;
  if (charset == DEFAULT_CHARSET || charset == OEM_CHARSET ||
      !TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<uintptr_t>(charset)), &info, TCI_SRCCHARSET))
    return charset == OEM_CHARSET ? CP_OEMCP : CP_ACP;
  return info.ciACP;
}

ResolvedFont GdiFontResolver::Resolve(const FontRequest& request) {
  LOGFONTW lf = {};
  lf.lfHeight = -2048;
  lf.lfWeight = request.weight;
  lf.lfItalic = request.italic ? 1 : 0;
  lf.lfCharSet = static_cast<BYTE>(request.charset);
  lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  size_t n = std::min<size_t>(request.face.size(), 31);
  for (size_t i = 0; i < n; ++i) lf.lfFaceName[i] = request.face[i];
  ResolvedFont result;
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return result;
  HFONT font = CreateFontIndirectW(&lf);
  if (!font) {
    DeleteDC(dc);
    return result;
  }
  HGDIOBJ old = SelectObject(dc, font);
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, face);
  std::u16string f;
  for (wchar_t* p = face; *p; ++p) f += static_cast<char16_t>(*p);
  result.face = Utf16ToUtf8(f);
  if (GetFontData(dc, 0, 0, nullptr, 0) == GDI_ERROR) {
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return result;
  }
  result.source = std::make_unique<GdiFontSource>(dc, font, old);
  return result;
}

std::u16string GdiFontResolver::DecodeAnsi(int charset, const uint8_t* bytes, size_t size) {
  std::u16string out;
  if (!size) return out;
  unsigned cp = CodePageOf(charset);
  int n = MultiByteToWideChar(cp, 0, reinterpret_cast<const char*>(bytes), static_cast<int>(size), nullptr, 0);
  if (n <= 0) return out;
  std::wstring w(n, L'\0');
  MultiByteToWideChar(cp, 0, reinterpret_cast<const char*>(bytes), static_cast<int>(size), &w[0], n);
  for (wchar_t c : w) out += static_cast<char16_t>(c);
  return out;
}

}  // namespace ikpdf
