#include "PdfFont.h"

#include <cmath>
#include <cstring>

#include "Deflate.h"
#include "PdfFormat.h"

namespace ikpdf {

std::string PdfFont::Run::Hex(uint16_t code) const {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (int s = codeBytes * 8 - 4; s >= 0; s -= 4) text += digits[(code >> s) & 15];
  return text;
}

namespace {

const uint16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::string BaseName(const std::string& ps, const std::string& face) {
  std::string n = ps;
  if (n.empty())
    for (char c : face)
      if (c > 32 && c < 127 && c != '/' && c != '(' && c != ')' && c != '[' && c != ']' && c != '<' && c != '>')
        n += c;
  return n.empty() ? "Font" : n;
}

std::string Stream(PdfWriter& w, int num, std::string dict, const Bytes& data, bool compress, int level) {
  if (compress) {
    w.WriteStream(num, dict + " /Filter /FlateDecode", Deflate(data, level));
  } else {
    w.WriteStream(num, dict, data);
  }
  return std::to_string(num) + " 0 R";
}

std::string Hex4(uint32_t v) {
  static const char hex[] = "0123456789ABCDEF";
  std::string s(4, '0');
  for (int i = 3; i >= 0; --i, v >>= 4) s[i] = hex[v & 15];
  return s;
}

}  // namespace

PdfFont::PdfFont(int objectNumber, std::string resourceName, std::string face, std::unique_ptr<TrueTypeFont> ttf)
    : object_(objectNumber), resource_(std::move(resourceName)), face_(std::move(face)), ttf_(std::move(ttf)) {}

uint16_t PdfFont::UseChar(uint32_t cp) {
  if (!ttf_) return WinAnsiCode(cp);
  uint16_t g = ttf_->Glyph(cp);
  if (g && !used_.count(g)) used_[g] = cp;
  return g;
}

void PdfFont::UseGlyph(uint16_t gid) {
  if (ttf_ && gid < ttf_->numGlyphs && !used_.count(gid)) used_[gid] = ttf_->CharForGlyph(gid);
}

double PdfFont::Advance1000(uint16_t gid) const {
  if (!ttf_) return 500;
  return ttf_->Advance(gid) * 1000.0 / ttf_->unitsPerEm;
}

uint8_t PdfFont::WinAnsiCode(uint32_t cp) {
  if ((cp >= 0x20 && cp < 0x7F) || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<uint8_t>(cp);
  for (int i = 0; i < 32; ++i)
    if (kCp1252High[i] && kCp1252High[i] == cp) return static_cast<uint8_t>(0x80 + i);
  return '?';
}

int PdfFont::SimpleCode(uint16_t gid) const {
  // A symbolic font has no standard encoding, and a glyph the character map does not reach
  // through the character (a ligature, an alternate form) has no code there either.
  if (!ttf_ || ttf_->symbolic) return -1;
  auto it = used_.find(gid);
  if (it == used_.end() || !it->second) return -1;
  uint8_t code = WinAnsiCode(it->second);
  if ((code == '?' && it->second != '?') || ttf_->Glyph(it->second) != gid) return -1;
  return code;
}

uint16_t PdfFont::CidCode(uint16_t gid) const {
  return ttf_ && ttf_->Cff() ? ttf_->Cff()->Cid(gid) : gid;
}

std::vector<PdfFont::Run> PdfFont::Show(PdfWriter& writer, FontEmbedding embedding,
                                        const std::vector<uint16_t>& glyphs, std::vector<uint16_t>& codes) {
  std::vector<Run> runs;
  codes.assign(glyphs.size(), 0);
  for (size_t i = 0; i < glyphs.size(); ++i) {
    uint16_t g = glyphs[i];
    Run r;
    if (!ttf_) {  // a standard font: the glyphs are its codes already
      r.resource = resource_;
      r.object = object_;
      r.codeBytes = 1;
      codes[i] = g;
    } else if (int code = embedding == FontEmbedding::None ? SimpleCode(g) : -1; code >= 0) {
      int obj = SimpleFontObject(writer);
      r.resource = "F" + std::to_string(obj);
      r.object = obj;
      r.codeBytes = 1;
      codes[i] = static_cast<uint16_t>(code);
    } else {
      r.resource = resource_;
      r.object = object_;
      codes[i] = CidCode(g);
      cidUsed_.insert(g);
    }
    if (!runs.empty() && runs.back().object == r.object) {
      ++runs.back().count;
    } else {
      r.first = i;
      r.count = 1;
      runs.push_back(r);
    }
  }
  return runs;
}

int PdfFont::SimpleFontObject(PdfWriter& writer) {
  if (!simpleObject_) simpleObject_ = writer.Reserve();
  return simpleObject_;
}

void PdfFont::Write(PdfWriter& w, FontEmbedding embedding, bool compress, int level) {
  if (!ttf_) {
    w.WriteObject(object_, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    if (simpleObject_)
      w.WriteObject(simpleObject_, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    return;
  }
  const TrueTypeFont& t = *ttf_;
  auto scale = [&](double v) { return Num(v * 1000.0 / t.unitsPerEm, 0); };
  std::string base = BaseName(t.postScriptName, face_);
  int flags = (t.fixedPitch ? 1 : 0) | (t.symbolic ? 4 : 32) | (t.italic ? 64 : 0);
  std::string descriptorCommon = " /Flags " + std::to_string(flags) + " /FontBBox [" + scale(t.xMin) + " " +
                                 scale(t.yMin) + " " + scale(t.xMax) + " " + scale(t.yMax) + "] /ItalicAngle " +
                                 Num(t.italicAngle, 2) + " /Ascent " + scale(t.ascent) + " /Descent " +
                                 scale(t.descent) + " /CapHeight " + scale(t.capHeight) + " /StemV " +
                                 std::to_string(t.weightClass >= 600 ? 140 : 80);
  if (simpleObject_) {
    int desc = w.Reserve();
    std::string widths;
    for (int c = 32; c <= 255; ++c) {
      uint32_t cp = c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : static_cast<uint32_t>(c);
      widths += Num(cp ? Advance1000(t.Glyph(cp)) : 0, 0) + " ";
    }
    // A face with PostScript outlines is named as a Type 1 font, one with TrueType outlines as TrueType.
    const char* subtype = t.Cff() ? "/Type1" : "/TrueType";
    w.WriteObject(simpleObject_, "<< /Type /Font /Subtype " + std::string(subtype) + " /BaseFont " + Name(base) +
                                     " /FirstChar 32 /LastChar 255 /Widths [" + widths +
                                     "] /Encoding /WinAnsiEncoding /FontDescriptor " + std::to_string(desc) + " 0 R >>");
    int simpleFlags = (t.fixedPitch ? 1 : 0) | 32 | (t.italic ? 64 : 0);
    std::string d = descriptorCommon;
    d.replace(d.find("/Flags ") + 7, std::to_string(flags).size(), std::to_string(simpleFlags));
    w.WriteObject(desc, "<< /Type /FontDescriptor /FontName " + Name(base) + d + " >>");
  }
  // Without embedding, the CID font carries only what the simple font cannot show, and then
  // embedded: a CID font with Identity encoding and no font file leaves a reader nothing to
  // draw or extract with.
  std::set<uint16_t> gids;
  if (embedding == FontEmbedding::None) {
    gids = cidUsed_;
    if (gids.empty()) {
      w.WriteObject(object_, "null");  // no text of a page or field refers to it
      return;
    }
    embedding = FontEmbedding::Subset;
  } else {
    for (auto& [g, cp] : used_) gids.insert(g);
  }
  std::string fontName = base;
  Bytes file;
  {
    if (embedding == FontEmbedding::Subset) {
      // The subset tag derives from the glyphs, so equal documents give equal files.
      uint32_t h = 2166136261u;
      for (uint16_t g : gids) h = (h ^ g) * 16777619u;
      for (char c : base) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
      std::string tag;
      for (int i = 0; i < 6; ++i, h /= 26) tag += static_cast<char>('A' + h % 26);
      fontName = tag + "+" + base;
      file = t.Subset(gids);
    } else {
      file = t.Whole();
    }
  }
  int cid = w.Reserve(), desc = w.Reserve(), toUnicode = w.Reserve();
  std::string descBody = "<< /Type /FontDescriptor /FontName " + Name(fontName) + descriptorCommon;
  const CffFont* cff = t.Cff();
  if (!file.empty()) {
    int ff = w.Reserve();
    if (!cff) {
      Stream(w, ff, "/Length1 " + std::to_string(file.size()), file, compress, level);
      descBody += " /FontFile2 " + std::to_string(ff) + " 0 R";
    } else {
      // PostScript outlines: a CID-keyed CFF program as it is, a name-keyed one inside OpenType.
      Stream(w, ff, cff->CidKeyed() ? "/Subtype /CIDFontType0C" : "/Subtype /OpenType", file, compress, level);
      descBody += " /FontFile3 " + std::to_string(ff) + " 0 R";
    }
  }
  w.WriteObject(desc, descBody + " >>");
  // Widths and the ToUnicode map by code (the CID), in the order of codes.
  std::map<uint16_t, uint16_t> byCode;
  for (uint16_t g : gids) byCode.emplace(CidCode(g), g);
  std::string widths;
  for (auto& [code, g] : byCode) widths += std::to_string(code) + " [" + Num(Advance1000(g), 0) + "] ";
  // Strings inside objects are encrypted like every other string of an encrypted file.
  auto string = [&](int num, const char* text) { return w.String(num, Bytes(text, text + std::strlen(text))); };
  w.WriteObject(cid, "<< /Type /Font /Subtype " + std::string(cff ? "/CIDFontType0" : "/CIDFontType2") + " /BaseFont " +
                         Name(fontName) + " /CIDSystemInfo << /Registry " + string(cid, "Adobe") + " /Ordering " +
                         string(cid, "Identity") + " /Supplement 0 >> /FontDescriptor " + std::to_string(desc) +
                         " 0 R /DW " + Num(Advance1000(0), 0) + " /W [" + widths + "]" +
                         (cff ? "" : " /CIDToGIDMap /Identity") + " >>");
  std::string cmap =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CIDSystemInfo << /Registry (Adobe) /Ordering "
      "(UCS) /Supplement 0 >> def\n/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n1 begincodespacerange\n<0000> "
      "<FFFF>\nendcodespacerange\n";
  std::vector<std::pair<uint16_t, uint32_t>> map;
  for (auto& [code, g] : byCode)
    if (uint32_t cp = used_.count(g) ? used_.at(g) : 0) map.emplace_back(code, cp);
  for (size_t i = 0; i < map.size(); i += 100) {
    size_t n = std::min<size_t>(100, map.size() - i);
    cmap += std::to_string(n) + " beginbfchar\n";
    for (size_t k = i; k < i + n; ++k) {
      uint32_t cp = map[k].second;
      std::string u = cp >= 0x10000 ? Hex4(0xD800 + ((cp - 0x10000) >> 10)) + Hex4(0xDC00 + ((cp - 0x10000) & 0x3FF))
                                     : Hex4(cp);
      cmap += "<" + Hex4(map[k].first) + "> <" + u + ">\n";
    }
    cmap += "endbfchar\n";
  }
  cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  Stream(w, toUnicode, "", Bytes(cmap.begin(), cmap.end()), compress, level);
  w.WriteObject(object_, "<< /Type /Font /Subtype /Type0 /BaseFont " + Name(fontName) +
                             " /Encoding /Identity-H /DescendantFonts [" + std::to_string(cid) + " 0 R] /ToUnicode " +
                             std::to_string(toUnicode) + " 0 R >>");
}

}  // namespace ikpdf
