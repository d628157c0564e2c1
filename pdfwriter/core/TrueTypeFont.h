// TrueType and OpenType font tables: character map, metrics, and subsetting of the glyph
// outlines (TrueType 'glyf' outlines, or PostScript outlines in a 'CFF ' table).
#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>

#include "ByteSink.h"
#include "CffFont.h"

namespace ikpdf {

constexpr uint32_t Tag(const char t[5]) {
  return (static_cast<uint32_t>(static_cast<uint8_t>(t[0])) << 24) | (static_cast<uint8_t>(t[1]) << 16) |
         (static_cast<uint8_t>(t[2]) << 8) | static_cast<uint8_t>(t[3]);
}

// Where the tables of one font come from (GDI's GetFontData, or a font file in tests).
class FontSource {
 public:
  virtual ~FontSource() = default;
  // The whole table `tag`; false when the font has none.
  virtual bool Table(uint32_t tag, Bytes& out) = 0;
};

// Tables of a TrueType or OpenType font file (the first font of a collection).
class FileFontSource : public FontSource {
 public:
  explicit FileFontSource(Bytes file);
  bool Table(uint32_t tag, Bytes& out) override;

 private:
  Bytes file_;
  std::map<uint32_t, std::pair<uint32_t, uint32_t>> dir_;
};

class TrueTypeFont {
 public:
  // Throws PdfError when the font has neither TrueType nor CFF outlines or a required table is damaged.
  explicit TrueTypeFont(FontSource& source);

  // The PostScript outlines of an OpenType font with a 'CFF ' table; null for TrueType outlines.
  const CffFont* Cff() const { return cff_.get(); }

  uint16_t Glyph(uint32_t codePoint) const;
  // Any character that maps to the glyph (for text drawn by glyph index); 0 when none.
  uint32_t CharForGlyph(uint16_t gid) const;
  int Advance(uint16_t gid) const;
  // The subset font file: every glyph outside `gids` (and the components they use) left empty,
  // glyph numbers unchanged. TrueType outlines: a TrueType file. CFF outlines: the bare CFF
  // table when it is CID-keyed, else an OpenType file around it.
  Bytes Subset(const std::set<uint16_t>& gids) const;
  // The whole font program in the same form.
  Bytes Whole() const;

  int unitsPerEm = 1000;
  int ascent = 800, descent = -200;        // hhea
  int winAscent = 800, winDescent = 200;   // OS/2, what GDI uses for the cell height
  int capHeight = 700;
  int avgCharWidth = 500;
  int xMin = 0, yMin = -200, xMax = 1000, yMax = 800;
  double italicAngle = 0;
  int weightClass = 400;
  bool bold = false, italic = false, fixedPitch = false, symbolic = false;
  int underlinePosition = -100, underlineThickness = 50;
  int strikeoutPosition = 250, strikeoutSize = 50;
  int numGlyphs = 0;
  std::string postScriptName;

 private:
  void ParseCmap(const Bytes& cmap);
  static Bytes Sfnt(uint32_t version, const std::map<uint32_t, Bytes>& tables);
  Bytes CffProgram(Bytes cff) const;
  std::shared_ptr<const CffFont> cff_;  // shared: copies of the font read the same table
  std::map<uint32_t, Bytes> tables_;
  std::map<uint32_t, uint16_t> cmap_;
  std::map<uint16_t, uint32_t> reverse_;
  std::vector<uint16_t> advances_;
  std::vector<uint32_t> loca_;
};

}  // namespace ikpdf
