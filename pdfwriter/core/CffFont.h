// The 'CFF ' table of an OpenType font with PostScript outlines (Compact Font Format, Adobe
// technical note 5176): whether it is CID-keyed, the CID of each glyph, and a subset in which
// every glyph outside a set draws nothing while glyph numbers, CIDs and subroutines stay.
#pragma once
#include <set>

#include "ByteSink.h"

namespace ikpdf {

class CffFont {
 public:
  // Throws PdfError when the table is damaged or its glyph count differs from `numGlyphs`.
  CffFont(Bytes table, int numGlyphs);

  // A CID-keyed font (Top DICT with ROS) selects glyphs by CID through its charset; a
  // name-keyed font has no CIDs, and the glyph number stands in for one.
  bool CidKeyed() const { return cidKeyed_; }
  uint16_t Cid(uint16_t gid) const { return gid < cids_.size() ? cids_[gid] : gid; }

  const Bytes& Table() const { return table_; }
  // The table again, with the charstring of every glyph outside `gids` (glyph 0 always stays)
  // reduced to endchar.
  Bytes Subset(const std::set<uint16_t>& gids) const;

 private:
  struct Entry {
    Bytes op;              // one or two bytes
    Bytes operands;        // as stored
    std::vector<double> values;
  };
  using Dict = std::vector<Entry>;
  struct Index {
    size_t start = 0, end = 0;          // the whole INDEX structure
    std::vector<std::pair<size_t, size_t>> items;  // [begin, end) of each object
  };

  Index ReadIndex(size_t at) const;
  Dict ReadDict(size_t begin, size_t end) const;
  static const Entry* Find(const Dict& d, int op);
  size_t CharsetSize(size_t at) const;
  size_t EncodingSize(size_t at) const;
  size_t FdSelectSize(size_t at) const;

  Bytes table_;
  int numGlyphs_;
  bool cidKeyed_ = false;
  std::vector<uint16_t> cids_;
  size_t headerSize_ = 4;
  Index names_, topDicts_, strings_, globalSubrs_, charStrings_, fdArray_;
  Dict top_;
};

}  // namespace ikpdf
