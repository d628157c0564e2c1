// A font of the PDF file: a TrueType or OpenType font embedded as a CID font (Identity-H:
// glyph numbers as character codes for TrueType outlines, CIDs for CFF outlines) with a
// ToUnicode map, or, when the platform gives no font data, a standard font referenced by name.
// Without embedding, the characters of WinAnsiEncoding go through a simple font that names the
// face, and only the others through the embedded CID font. Collects the glyphs used and writes
// its objects at the end.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <set>
#include <tuple>
#include <vector>

#include "PdfWriter.h"
#include "TrueTypeFont.h"

namespace ikpdf {

struct FontRequest {
  std::u16string face;
  int weight = 400;
  bool italic = false;
  int charset = 1;  // DEFAULT_CHARSET
  bool operator<(const FontRequest& o) const {
    return std::tie(face, weight, italic, charset) < std::tie(o.face, o.weight, o.italic, o.charset);
  }
};

struct ResolvedFont {
  std::string face;                     // the face the platform chose, UTF-8
  std::unique_ptr<FontSource> source;   // null: no TrueType data
};

// The platform side of fonts (GDI): which font a request gives, and ANSI text decoding.
class FontResolver {
 public:
  virtual ~FontResolver() = default;
  virtual ResolvedFont Resolve(const FontRequest& request) = 0;
  virtual std::u16string DecodeAnsi(int charset, const uint8_t* bytes, size_t size) = 0;
};

enum class FontEmbedding { None, Subset, Full };

class PdfFont {
 public:
  PdfFont(int objectNumber, std::string resourceName, std::string face, std::unique_ptr<TrueTypeFont> ttf);

  int ObjectNumber() const { return object_; }
  const std::string& ResourceName() const { return resource_; }
  const TrueTypeFont* Ttf() const { return ttf_.get(); }
  const std::string& Face() const { return face_; }

  // Glyph number of a character, remembered with the character for text extraction.
  uint16_t UseChar(uint32_t codePoint);
  void UseGlyph(uint16_t gid);
  // A run of glyphs shown through one of the font's PDF fonts: its resource name and object,
  // and the size of its codes (1 for a simple font, 2 for the CID font).
  struct Run {
    std::string resource;
    int object = 0;
    int codeBytes = 2;
    size_t first = 0, count = 0;
    // Code `code` of the run as hex digits: two a byte of the run's code width.
    std::string Hex(uint16_t code) const;
  };
  // The runs that show `glyphs` (from UseChar/UseGlyph) and the code of each glyph.
  std::vector<Run> Show(PdfWriter& writer, FontEmbedding embedding, const std::vector<uint16_t>& glyphs,
                        std::vector<uint16_t>& codes);
  // Advance of a glyph in thousandths of the em.
  double Advance1000(uint16_t gid) const;
  // Single-byte code of a standard font (WinAnsiEncoding); '?' for what it cannot show.
  static uint8_t WinAnsiCode(uint32_t codePoint);

  // A simple TrueType font with WinAnsiEncoding over the same face, not embedded, as form
  // fields name in their default appearance; reserved on first use.
  int SimpleFontObject(PdfWriter& writer);
  int SimpleObject() const { return simpleObject_; }

  void Write(PdfWriter& writer, FontEmbedding embedding, bool compress, int level);

 private:
  int object_;
  std::string resource_;
  std::string face_;
  std::unique_ptr<TrueTypeFont> ttf_;
  // The WinAnsiEncoding code that shows `gid` through the simple font; -1 when there is none.
  int SimpleCode(uint16_t gid) const;
  uint16_t CidCode(uint16_t gid) const;

  std::map<uint16_t, uint32_t> used_;  // glyph -> character
  std::set<uint16_t> cidUsed_;         // glyphs shown through the CID font
  int simpleObject_ = 0;
};

}  // namespace ikpdf
