// Fonts from GDI: the face a LOGFONT request selects, its tables through GetFontData, and
// ANSI text decoded by the code page of a character set.
#pragma once
#include "../core/PdfFont.h"

namespace ikpdf {

class GdiFontResolver : public FontResolver {
 public:
  ResolvedFont Resolve(const FontRequest& request) override;
  std::u16string DecodeAnsi(int charset, const uint8_t* bytes, size_t size) override;
  static unsigned CodePageOf(int charset);
};

}  // namespace ikpdf
