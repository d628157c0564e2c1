#include "TrueTypeFont.h"

#include <algorithm>
#include <cstring>

namespace ikpdf {
namespace {

uint16_t U16(const Bytes& b, size_t at) {
  if (at + 2 > b.size()) throw PdfError("The font's tables are damaged.");
  return static_cast<uint16_t>((b[at] << 8) | b[at + 1]);
}
int16_t S16(const Bytes& b, size_t at) { return static_cast<int16_t>(U16(b, at)); }
uint32_t U32(const Bytes& b, size_t at) { return (static_cast<uint32_t>(U16(b, at)) << 16) | U16(b, at + 2); }
void Put16(Bytes& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v >> 8);
  b[at + 1] = static_cast<uint8_t>(v);
}
void Put32(Bytes& b, size_t at, uint32_t v) {
  Put16(b, at, v >> 16);
  Put16(b, at + 2, v & 0xFFFF);
}
void Push32(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v >> 24));
  b.push_back(static_cast<uint8_t>(v >> 16));
  b.push_back(static_cast<uint8_t>(v >> 8));
  b.push_back(static_cast<uint8_t>(v));
}
uint32_t Checksum(const Bytes& b) {
  uint32_t sum = 0;
  for (size_t i = 0; i < b.size(); i += 4) {
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k) v = (v << 8) | (i + k < b.size() ? b[i + k] : 0);
    sum += v;
  }
  return sum;
}

}  // namespace

FileFontSource::FileFontSource(Bytes file) : file_(std::move(file)) {
  size_t base = 0;
  if (file_.size() >= 16 && std::memcmp(file_.data(), "ttcf", 4) == 0) base = U32(file_, 12);
  uint16_t n = U16(file_, base + 4);
  for (uint16_t i = 0; i < n; ++i) {
    size_t rec = base + 12 + 16 * i;
    uint32_t tag = U32(file_, rec), off = U32(file_, rec + 8), len = U32(file_, rec + 12);
    if (off > file_.size() || len > file_.size() - off) throw PdfError("The font file is damaged.");
    dir_[tag] = {off, len};
  }
}

bool FileFontSource::Table(uint32_t tag, Bytes& out) {
  auto it = dir_.find(tag);
  if (it == dir_.end()) return false;
  out.assign(file_.begin() + it->second.first, file_.begin() + it->second.first + it->second.second);
  return true;
}

TrueTypeFont::TrueTypeFont(FontSource& source) {
  static const char* const required[] = {"head", "hhea", "maxp", "hmtx", "cmap"};
  static const char* const optional[] = {"OS/2", "post", "cvt ", "fpgm", "prep", "name"};
  Bytes outlines;
  const bool glyfOutlines = source.Table(Tag("glyf"), outlines);
  if (glyfOutlines) {
    tables_[Tag("glyf")] = std::move(outlines);
    Bytes loca;
    if (!source.Table(Tag("loca"), loca)) throw PdfError("The font has no 'loca' table.");
    tables_[Tag("loca")] = std::move(loca);
  } else if (!source.Table(Tag("CFF "), outlines)) {
    throw PdfError("The font has neither TrueType nor CFF outlines.");
  }
  for (const char* t : required) {
    Bytes b;
    if (!source.Table(Tag(t), b)) throw PdfError(std::string("The font has no '") + t + "' table.");
    tables_[Tag(t)] = std::move(b);
  }
  for (const char* t : optional) {
    Bytes b;
    if (source.Table(Tag(t), b)) tables_[Tag(t)] = std::move(b);
  }
  const Bytes& head = tables_[Tag("head")];
  unitsPerEm = U16(head, 18);
  if (unitsPerEm < 16) throw PdfError("The font's head table is damaged.");
  xMin = S16(head, 36);
  yMin = S16(head, 38);
  xMax = S16(head, 40);
  yMax = S16(head, 42);
  uint16_t macStyle = U16(head, 44);
  bold = macStyle & 1;
  italic = (macStyle & 2) != 0;
  bool longLoca = S16(head, 50) != 0;
  numGlyphs = U16(tables_[Tag("maxp")], 4);
  const Bytes& hhea = tables_[Tag("hhea")];
  ascent = S16(hhea, 4);
  descent = S16(hhea, 6);
  int numH = U16(hhea, 34);
  const Bytes& hmtx = tables_[Tag("hmtx")];
  if (numH == 0 || static_cast<size_t>(numH) * 4 > hmtx.size()) throw PdfError("The font's metrics are damaged.");
  advances_.resize(numGlyphs);
  for (int g = 0; g < numGlyphs; ++g) advances_[g] = U16(hmtx, 4 * std::min(g, numH - 1));
  if (!glyfOutlines) {
    cff_ = std::make_shared<const CffFont>(std::move(outlines), numGlyphs);
  } else {
    const Bytes& loca = tables_[Tag("loca")];
    const Bytes& glyf = tables_[Tag("glyf")];
    loca_.resize(numGlyphs + 1);
    for (int g = 0; g <= numGlyphs; ++g) {
      loca_[g] = longLoca ? U32(loca, 4 * g) : 2u * U16(loca, 2 * g);
      if (loca_[g] > glyf.size() || (g && loca_[g] < loca_[g - 1]))
        throw PdfError("The font's glyph index is damaged.");
    }
  }
  winAscent = ascent;
  winDescent = -descent;
  capHeight = ascent;
  auto os2 = tables_.find(Tag("OS/2"));
  if (os2 != tables_.end() && os2->second.size() >= 78) {
    const Bytes& o = os2->second;
    avgCharWidth = S16(o, 2);
    weightClass = U16(o, 4);
    strikeoutSize = S16(o, 26);
    strikeoutPosition = S16(o, 28);
    uint16_t fsSelection = U16(o, 62);
    italic = italic || (fsSelection & 1);
    bold = bold || (fsSelection & 32);
    winAscent = U16(o, 74);
    winDescent = U16(o, 76);
    if (U16(o, 0) >= 2 && o.size() >= 90) capHeight = S16(o, 88);
  } else {
    weightClass = bold ? 700 : 400;
  }
  auto post = tables_.find(Tag("post"));
  if (post != tables_.end() && post->second.size() >= 16) {
    italicAngle = static_cast<int32_t>(U32(post->second, 4)) / 65536.0;
    underlinePosition = S16(post->second, 8);
    underlineThickness = S16(post->second, 10);
    fixedPitch = U32(post->second, 12) != 0;
  }
  auto name = tables_.find(Tag("name"));
  if (name != tables_.end() && name->second.size() >= 6) {
    const Bytes& n = name->second;
    uint16_t count = U16(n, 2), strings = U16(n, 4);
    for (uint16_t i = 0; i < count && postScriptName.empty(); ++i) {
      size_t rec = 6 + 12 * i;
      if (rec + 12 > n.size()) break;
      uint16_t platform = U16(n, rec), nameId = U16(n, rec + 6), len = U16(n, rec + 8), off = U16(n, rec + 10);
      if (nameId != 6 || static_cast<size_t>(strings) + off + len > n.size()) continue;
      std::string s;
      for (uint16_t k = 0; k < len; k += (platform == 3 || platform == 0) ? 2 : 1) {
        char c = static_cast<char>(n[strings + off + k + ((platform == 3 || platform == 0) ? 1 : 0)]);
        if (c > 32 && c < 127 && c != '[' && c != ']' && c != '(' && c != ')' && c != '{' && c != '}' && c != '<' &&
            c != '>' && c != '/' && c != '%')
          s += c;
      }
      postScriptName = s;
    }
  }
  ParseCmap(tables_[Tag("cmap")]);
}

void TrueTypeFont::ParseCmap(const Bytes& c) {
  uint16_t count = U16(c, 2);
  size_t best = 0;
  int bestScore = -1;
  for (uint16_t i = 0; i < count; ++i) {
    uint16_t platform = U16(c, 4 + 8 * i), encoding = U16(c, 6 + 8 * i);
    uint32_t off = U32(c, 8 + 8 * i);
    if (off + 4 > c.size()) continue;
    uint16_t format = U16(c, off);
    int score = -1;
    if (platform == 3 && encoding == 10 && format == 12) score = 4;
    else if (platform == 3 && encoding == 1 && format == 4) score = 3;
    else if (platform == 0 && (format == 4 || format == 12)) score = 2;
    else if (platform == 3 && encoding == 0 && format == 4) score = 1;
    if (score > bestScore) {
      bestScore = score;
      best = off;
      symbolic = platform == 3 && encoding == 0;
    }
  }
  if (bestScore < 0) throw PdfError("The font has no usable character map.");
  uint16_t format = U16(c, best);
  if (format == 4) {
    uint16_t segX2 = U16(c, best + 6);
    size_t ends = best + 14, starts = ends + segX2 + 2, deltas = starts + segX2, ranges = deltas + segX2;
    for (uint16_t s = 0; s < segX2 / 2; ++s) {
      uint16_t end = U16(c, ends + 2 * s), start = U16(c, starts + 2 * s);
      int16_t delta = S16(c, deltas + 2 * s);
      uint16_t range = U16(c, ranges + 2 * s);
      for (uint32_t ch = start; ch <= end && ch != 0xFFFF; ++ch) {
        uint16_t g;
        if (range == 0) {
          g = static_cast<uint16_t>(ch + delta);
        } else {
          size_t at = ranges + 2 * s + range + 2 * (ch - start);
          if (at + 2 > c.size()) break;
          g = U16(c, at);
          if (g) g = static_cast<uint16_t>(g + delta);
        }
        if (g && g < numGlyphs) cmap_[ch] = g;
      }
    }
  } else {
    uint32_t groups = U32(c, best + 12);
    for (uint32_t k = 0; k < groups && best + 16 + 12 * (k + 1) <= c.size(); ++k) {
      size_t at = best + 16 + 12 * k;
      uint32_t start = U32(c, at), end = U32(c, at + 4), g = U32(c, at + 8);
      if (end < start || end - start > 0x10FFFF) continue;
      for (uint32_t ch = start; ch <= end; ++ch, ++g)
        if (g && g < static_cast<uint32_t>(numGlyphs)) cmap_[ch] = static_cast<uint16_t>(g);
    }
  }
  for (auto it = cmap_.rbegin(); it != cmap_.rend(); ++it) reverse_[it->second] = it->first;
}

uint16_t TrueTypeFont::Glyph(uint32_t cp) const {
  auto it = cmap_.find(cp);
  if (it != cmap_.end()) return it->second;
  if (symbolic && cp < 0x100) {
    it = cmap_.find(0xF000 + cp);
    if (it != cmap_.end()) return it->second;
  }
  return 0;
}

uint32_t TrueTypeFont::CharForGlyph(uint16_t gid) const {
  auto it = reverse_.find(gid);
  if (it == reverse_.end()) return 0;
  uint32_t cp = it->second;
  if (symbolic && cp >= 0xF000 && cp <= 0xF0FF) cp -= 0xF000;
  return cp;
}

int TrueTypeFont::Advance(uint16_t gid) const { return gid < advances_.size() ? advances_[gid] : 0; }

Bytes TrueTypeFont::Whole() const {
  if (cff_) return CffProgram(cff_->Table());
  std::set<uint16_t> all;
  for (int g = 0; g < numGlyphs; ++g) all.insert(static_cast<uint16_t>(g));
  return Subset(all);
}

Bytes TrueTypeFont::CffProgram(Bytes cff) const {
  if (cff_->CidKeyed()) return cff;
  // A name-keyed CFF font has no CIDs: it goes into the PDF inside an OpenType file, where the
  // glyph number serves as the CID.
  std::map<uint32_t, Bytes> out;
  for (const char* t : {"head", "hhea", "maxp", "hmtx", "cmap", "OS/2", "post"}) {
    auto it = tables_.find(Tag(t));
    if (it != tables_.end()) out[Tag(t)] = it->second;
  }
  out[Tag("CFF ")] = std::move(cff);
  Put32(out[Tag("head")], 8, 0);
  return Sfnt(Tag("OTTO"), out);
}

Bytes TrueTypeFont::Subset(const std::set<uint16_t>& wanted) const {
  if (cff_) return CffProgram(cff_->Subset(wanted));
  const Bytes& glyf = tables_.at(Tag("glyf"));
  std::set<uint16_t> keep(wanted);
  keep.insert(0);
  // Composite glyphs draw other glyphs: keep those too, to any depth.
  std::vector<uint16_t> pending(keep.begin(), keep.end());
  while (!pending.empty()) {
    uint16_t g = pending.back();
    pending.pop_back();
    if (g >= numGlyphs) continue;
    uint32_t start = loca_[g], end = loca_[g + 1];
    if (end - start < 10 || S16(glyf, start) >= 0) continue;
    size_t at = start + 10;
    for (;;) {
      if (at + 4 > end) break;
      uint16_t flags = U16(glyf, at), comp = U16(glyf, at + 2);
      if (comp < numGlyphs && keep.insert(comp).second) pending.push_back(comp);
      at += 4 + ((flags & 1) ? 4 : 2);
      if (flags & 8) at += 2;
      else if (flags & 0x40) at += 4;
      else if (flags & 0x80) at += 8;
      if (!(flags & 0x20)) break;
    }
  }
  Bytes newGlyf, newLoca;
  for (int g = 0; g < numGlyphs; ++g) {
    Push32(newLoca, static_cast<uint32_t>(newGlyf.size()));
    if (keep.count(static_cast<uint16_t>(g))) {
      newGlyf.insert(newGlyf.end(), glyf.begin() + loca_[g], glyf.begin() + loca_[g + 1]);
      while (newGlyf.size() % 4) newGlyf.push_back(0);
    }
  }
  Push32(newLoca, static_cast<uint32_t>(newGlyf.size()));
  std::map<uint32_t, Bytes> out;
  for (const char* t : {"head", "hhea", "maxp", "hmtx", "cmap", "cvt ", "fpgm", "prep", "OS/2"}) {
    auto it = tables_.find(Tag(t));
    if (it != tables_.end()) out[Tag(t)] = it->second;
  }
  out[Tag("glyf")] = std::move(newGlyf);
  out[Tag("loca")] = std::move(newLoca);
  Bytes& head = out[Tag("head")];
  Put32(head, 8, 0);
  Put16(head, 50, 1);
  auto post = tables_.find(Tag("post"));
  if (post != tables_.end() && post->second.size() >= 32) {
    Bytes p(post->second.begin(), post->second.begin() + 32);
    Put32(p, 0, 0x00030000);
    out[Tag("post")] = p;
  }
  return Sfnt(0x00010000, out);
}

Bytes TrueTypeFont::Sfnt(uint32_t version, const std::map<uint32_t, Bytes>& out) {
  // Font file: offset table, table directory sorted by tag, tables padded to four bytes.
  uint16_t n = static_cast<uint16_t>(out.size());
  uint16_t searchRange = 1, entrySelector = 0;
  while (searchRange * 2 <= n) {
    searchRange *= 2;
    ++entrySelector;
  }
  searchRange *= 16;
  Bytes file;
  Push32(file, version);
  file.push_back(static_cast<uint8_t>(n >> 8));
  file.push_back(static_cast<uint8_t>(n));
  file.push_back(static_cast<uint8_t>(searchRange >> 8));
  file.push_back(static_cast<uint8_t>(searchRange));
  file.push_back(0);
  file.push_back(static_cast<uint8_t>(entrySelector));
  uint16_t rangeShift = static_cast<uint16_t>(n * 16 - searchRange);
  file.push_back(static_cast<uint8_t>(rangeShift >> 8));
  file.push_back(static_cast<uint8_t>(rangeShift));
  uint32_t offset = 12 + 16 * n;
  size_t headAt = 0;
  for (auto& [tag, data] : out) {
    Push32(file, tag);
    Push32(file, Checksum(data));
    Push32(file, offset);
    Push32(file, static_cast<uint32_t>(data.size()));
    if (tag == Tag("head")) headAt = offset;
    offset += static_cast<uint32_t>((data.size() + 3) & ~static_cast<size_t>(3));
  }
  for (auto& [tag, data] : out) {
    file.insert(file.end(), data.begin(), data.end());
    while (file.size() % 4) file.push_back(0);
  }
  Put32(file, headAt + 8, 0xB1B0AFBAu - Checksum(file));
  return file;
}

}  // namespace ikpdf
