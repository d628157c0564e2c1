#include "CffFont.h"

#include <map>

namespace ikpdf {
namespace {

constexpr int kCharset = 15, kEncoding = 16, kCharStrings = 17, kPrivate = 18, kSubrs = 19;
constexpr int kRos = 1230, kFdArray = 1236, kFdSelect = 1237;  // 12 30, 12 36, 12 37

[[noreturn]] void Damaged() { throw PdfError("The font's CFF table is damaged."); }

// Operands that hold offsets are written as 5-byte integers, so a dictionary's size does not
// depend on where the parts it points to end up.
void PutInt32(Bytes& b, int64_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  b.push_back(29);
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(u >> s));
}

Bytes MakeIndex(const std::vector<Bytes>& items) {
  Bytes out;
  size_t count = items.size();
  out.push_back(static_cast<uint8_t>(count >> 8));
  out.push_back(static_cast<uint8_t>(count));
  if (!count) return out;
  size_t total = 1;
  for (const Bytes& i : items) total += i.size();
  int offSize = total < 0x100 ? 1 : total < 0x10000 ? 2 : total < 0x1000000 ? 3 : 4;
  out.push_back(static_cast<uint8_t>(offSize));
  size_t offset = 1;
  auto put = [&](size_t v) {
    for (int s = (offSize - 1) * 8; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
  };
  put(offset);
  for (const Bytes& i : items) put(offset += i.size());
  for (const Bytes& i : items) out.insert(out.end(), i.begin(), i.end());
  return out;
}

}  // namespace

CffFont::CffFont(Bytes table, int numGlyphs) : table_(std::move(table)), numGlyphs_(numGlyphs) {
  if (table_.size() < 4 || table_[0] != 1) Damaged();
  headerSize_ = table_[2];
  if (headerSize_ < 4 || headerSize_ > table_.size()) Damaged();
  names_ = ReadIndex(headerSize_);
  topDicts_ = ReadIndex(names_.end);
  strings_ = ReadIndex(topDicts_.end);
  globalSubrs_ = ReadIndex(strings_.end);
  if (topDicts_.items.empty()) Damaged();
  top_ = ReadDict(topDicts_.items[0].first, topDicts_.items[0].second);
  const Entry* cs = Find(top_, kCharStrings);
  if (!cs || cs->values.size() != 1) Damaged();
  charStrings_ = ReadIndex(static_cast<size_t>(cs->values[0]));
  if (charStrings_.items.size() != static_cast<size_t>(numGlyphs_)) Damaged();
  cidKeyed_ = Find(top_, kRos) != nullptr;
  if (!cidKeyed_) return;
  cids_.resize(numGlyphs_);
  for (int g = 0; g < numGlyphs_; ++g) cids_[g] = static_cast<uint16_t>(g);
  const Entry* fda = Find(top_, kFdArray);
  const Entry* fds = Find(top_, kFdSelect);
  if (!fda || !fds || fda->values.size() != 1 || fds->values.size() != 1) Damaged();
  fdArray_ = ReadIndex(static_cast<size_t>(fda->values[0]));
  FdSelectSize(static_cast<size_t>(fds->values[0]));
  // The charset of a CID-keyed font lists the CID of every glyph after glyph 0 (CID 0).
  const Entry* charset = Find(top_, kCharset);
  if (!charset || charset->values.size() != 1 || charset->values[0] <= 2) return;
  size_t at = static_cast<size_t>(charset->values[0]);
  CharsetSize(at);
  uint8_t format = table_[at];
  size_t p = at + 1;
  int g = 1;
  auto u16 = [&](size_t i) { return static_cast<uint16_t>((table_[i] << 8) | table_[i + 1]); };
  if (format == 0) {
    for (; g < numGlyphs_; ++g, p += 2) cids_[g] = u16(p);
  } else {
    while (g < numGlyphs_) {
      uint16_t first = u16(p);
      unsigned left = format == 1 ? table_[p + 2] : u16(p + 2);
      p += format == 1 ? 3 : 4;
      for (unsigned k = 0; k <= left && g < numGlyphs_; ++k, ++g) cids_[g] = static_cast<uint16_t>(first + k);
    }
  }
}

CffFont::Index CffFont::ReadIndex(size_t at) const {
  Index idx;
  idx.start = at;
  if (at > table_.size() || table_.size() - at < 2) Damaged();
  size_t count = (table_[at] << 8) | table_[at + 1];
  if (count == 0) {
    idx.end = at + 2;
    return idx;
  }
  if (table_.size() - at < 3) Damaged();
  int offSize = table_[at + 2];
  if (offSize < 1 || offSize > 4) Damaged();
  size_t offsets = at + 3;
  if ((table_.size() - offsets) / offSize < count + 1) Damaged();
  size_t data = offsets + (count + 1) * offSize - 1;  // offsets count from the byte before the data
  auto offset = [&](size_t i) {
    size_t v = 0;
    for (int k = 0; k < offSize; ++k) v = (v << 8) | table_[offsets + i * offSize + k];
    return v;
  };
  size_t prev = offset(0);
  if (prev != 1) Damaged();
  idx.items.reserve(count);
  for (size_t i = 1; i <= count; ++i) {
    size_t next = offset(i);
    if (next < prev || next > table_.size() - data) Damaged();
    idx.items.emplace_back(data + prev, data + next);
    prev = next;
  }
  idx.end = data + prev;
  return idx;
}

CffFont::Dict CffFont::ReadDict(size_t begin, size_t end) const {
  if (end > table_.size() || begin > end) Damaged();
  Dict d;
  Entry e;
  size_t p = begin;
  auto need = [&](size_t n) {
    if (end - p < n) Damaged();
  };
  while (p < end) {
    uint8_t b = table_[p];
    size_t start = p;
    if (b <= 21) {
      e.op.assign(1, b);
      ++p;
      if (b == 12) {
        need(1);
        e.op.push_back(table_[p++]);
      }
      d.push_back(e);
      e = Entry();
      continue;
    }
    double v = 0;
    if (b == 28) {
      need(3);
      v = static_cast<int16_t>((table_[p + 1] << 8) | table_[p + 2]);
      p += 3;
    } else if (b == 29) {
      need(5);
      v = static_cast<int32_t>((static_cast<uint32_t>(table_[p + 1]) << 24) | (table_[p + 2] << 16) |
                               (table_[p + 3] << 8) | table_[p + 4]);
      p += 5;
    } else if (b == 30) {  // a real number: nibbles up to an end nibble; its value is never an offset
      ++p;
      for (;;) {
        need(1);
        uint8_t n = table_[p++];
        if ((n & 0x0F) == 0x0F || (n >> 4) == 0x0F) break;
      }
    } else if (b >= 32 && b <= 246) {
      v = b - 139;
      ++p;
    } else if (b >= 247 && b <= 250) {
      need(2);
      v = (b - 247) * 256 + table_[p + 1] + 108;
      p += 2;
    } else if (b >= 251 && b <= 254) {
      need(2);
      v = -(b - 251) * 256 - table_[p + 1] - 108;
      p += 2;
    } else {
      Damaged();
    }
    e.operands.insert(e.operands.end(), table_.begin() + start, table_.begin() + p);
    e.values.push_back(v);
  }
  return d;
}

const CffFont::Entry* CffFont::Find(const Dict& d, int op) {
  for (const Entry& e : d) {
    int code = e.op.size() == 2 ? 1200 + e.op[1] : e.op[0];
    if (code == op) return &e;
  }
  return nullptr;
}

size_t CffFont::CharsetSize(size_t at) const {
  if (at >= table_.size()) Damaged();
  uint8_t format = table_[at];
  if (format == 0) {
    size_t n = 1 + 2 * static_cast<size_t>(numGlyphs_ - 1);
    if (table_.size() - at < n) Damaged();
    return n;
  }
  if (format != 1 && format != 2) Damaged();
  size_t p = at + 1, step = format == 1 ? 3 : 4;
  for (int covered = 1; covered < numGlyphs_;) {
    if (table_.size() - p < step) Damaged();
    covered += 1 + (format == 1 ? table_[p + 2] : (table_[p + 2] << 8) | table_[p + 3]);
    p += step;
  }
  return p - at;
}

size_t CffFont::EncodingSize(size_t at) const {
  if (table_.size() - at < 2 || at >= table_.size()) Damaged();
  uint8_t format = table_[at];
  size_t n = (format & 0x7F) == 0 ? 2 + table_[at + 1] : 2 + 2 * static_cast<size_t>(table_[at + 1]);
  if ((format & 0x7F) > 1) Damaged();
  if (format & 0x80) {
    if (table_.size() - at <= n) Damaged();
    n += 1 + 3 * static_cast<size_t>(table_[at + n]);
  }
  if (table_.size() - at < n) Damaged();
  return n;
}

size_t CffFont::FdSelectSize(size_t at) const {
  if (at >= table_.size()) Damaged();
  uint8_t format = table_[at];
  size_t n;
  if (format == 0) {
    n = 1 + static_cast<size_t>(numGlyphs_);
  } else if (format == 3) {
    if (table_.size() - at < 3) Damaged();
    n = 3 + 3 * static_cast<size_t>((table_[at + 1] << 8) | table_[at + 2]) + 2;
  } else {
    Damaged();
  }
  if (table_.size() - at < n) Damaged();
  return n;
}

Bytes CffFont::Subset(const std::set<uint16_t>& gids) const {
  auto raw = [&](size_t begin, size_t end) { return Bytes(table_.begin() + begin, table_.begin() + end); };
  // The parts that are copied as they are.
  Bytes charset, encoding, fdSelect;
  auto offsetOf = [&](const Dict& d, int op) -> int64_t {
    const Entry* e = Find(d, op);
    return e && e->values.size() == 1 ? static_cast<int64_t>(e->values[0]) : -1;
  };
  int64_t charsetAt = offsetOf(top_, kCharset), encodingAt = offsetOf(top_, kEncoding);
  if (charsetAt > 2) charset = raw(charsetAt, charsetAt + CharsetSize(charsetAt));
  if (!cidKeyed_ && encodingAt > 1) encoding = raw(encodingAt, encodingAt + EncodingSize(encodingAt));
  if (cidKeyed_) {
    int64_t at = offsetOf(top_, kFdSelect);
    fdSelect = raw(at, at + FdSelectSize(at));
  }
  std::vector<Bytes> glyphs(charStrings_.items.size());
  static const Bytes kEndChar{14};
  for (size_t g = 0; g < glyphs.size(); ++g)
    glyphs[g] = g == 0 || gids.count(static_cast<uint16_t>(g))
                    ? raw(charStrings_.items[g].first, charStrings_.items[g].second)
                    : kEndChar;
  Bytes charStrings = MakeIndex(glyphs);
  // Private dictionaries (the Top DICT's, or one per font dictionary of a CID-keyed font), each
  // followed by its local subroutines.
  struct PrivatePart {
    Dict dict;
    Bytes subrs;
  };
  std::vector<Dict> fontDicts;
  if (cidKeyed_)
    for (auto& [b, e] : fdArray_.items) fontDicts.push_back(ReadDict(b, e));
  std::vector<PrivatePart> privates;
  auto readPrivate = [&](const Dict& owner) {
    PrivatePart part;
    const Entry* p = Find(owner, kPrivate);
    if (p && p->values.size() == 2 && p->values[0] > 0) {
      size_t size = static_cast<size_t>(p->values[0]), at = static_cast<size_t>(p->values[1]);
      if (at > table_.size() || size > table_.size() - at) Damaged();
      part.dict = ReadDict(at, at + size);
      const Entry* s = Find(part.dict, kSubrs);
      if (s && s->values.size() == 1) {
        Index subrs = ReadIndex(at + static_cast<size_t>(s->values[0]));
        part.subrs = raw(subrs.start, subrs.end);
      }
    }
    privates.push_back(std::move(part));
  };
  if (cidKeyed_) {
    for (const Dict& fd : fontDicts) readPrivate(fd);
  } else {
    readPrivate(top_);
  }
  auto encode = [](const Dict& d, const std::map<int, std::vector<int64_t>>& replace) {
    Bytes out;
    for (const Entry& e : d) {
      int code = e.op.size() == 2 ? 1200 + e.op[1] : e.op[0];
      auto r = replace.find(code);
      if (r == replace.end()) {
        out.insert(out.end(), e.operands.begin(), e.operands.end());
      } else {
        for (int64_t v : r->second) PutInt32(out, v);
      }
      out.insert(out.end(), e.op.begin(), e.op.end());
    }
    return out;
  };
  auto privateBytes = [&](const PrivatePart& p) {
    std::map<int, std::vector<int64_t>> replace;
    if (Find(p.dict, kSubrs)) replace[kSubrs] = {0};
    Bytes probe = encode(p.dict, replace);
    if (Find(p.dict, kSubrs)) replace[kSubrs] = {static_cast<int64_t>(probe.size())};  // subroutines follow the dict
    Bytes out = encode(p.dict, replace);
    out.insert(out.end(), p.subrs.begin(), p.subrs.end());
    return out;
  };
  std::vector<Bytes> privateBlocks;
  std::vector<size_t> privateDictSizes;
  for (const PrivatePart& p : privates) {
    privateBlocks.push_back(privateBytes(p));
    privateDictSizes.push_back(privateBlocks.back().size() - p.subrs.size());
  }
  // Laid out twice: sizes first (offsets have a fixed width), then with the real offsets.
  Bytes out;
  {
    std::map<int, std::vector<int64_t>> topReplace;
    size_t charsetAtNew = 0, encodingAtNew = 0, fdSelectAtNew = 0, charStringsAt = 0, fdArrayAt = 0;
    std::vector<size_t> privateAt;
    Bytes head = raw(0, headerSize_);
    Bytes names = raw(names_.start, names_.end), strings = raw(strings_.start, strings_.end),
          gsubrs = raw(globalSubrs_.start, globalSubrs_.end);
    auto layout = [&](size_t topSize, size_t fdArraySize) {
      size_t at = head.size() + names.size() + topSize + strings.size() + gsubrs.size();
      charsetAtNew = at;
      at += charset.size();
      encodingAtNew = at;
      at += encoding.size();
      fdSelectAtNew = at;
      at += fdSelect.size();
      charStringsAt = at;
      at += charStrings.size();
      fdArrayAt = at;
      at += fdArraySize;
      privateAt.clear();
      for (const Bytes& b : privateBlocks) {
        privateAt.push_back(at);
        at += b.size();
      }
    };
    auto topBytes = [&]() {
      topReplace.clear();
      if (!charset.empty()) topReplace[kCharset] = {static_cast<int64_t>(charsetAtNew)};
      if (!encoding.empty()) topReplace[kEncoding] = {static_cast<int64_t>(encodingAtNew)};
      topReplace[kCharStrings] = {static_cast<int64_t>(charStringsAt)};
      if (cidKeyed_) {
        topReplace[kFdSelect] = {static_cast<int64_t>(fdSelectAtNew)};
        topReplace[kFdArray] = {static_cast<int64_t>(fdArrayAt)};
      } else if (Find(top_, kPrivate)) {
        topReplace[kPrivate] = {static_cast<int64_t>(privateDictSizes[0]), static_cast<int64_t>(privateAt[0])};
      }
      return MakeIndex({encode(top_, topReplace)});
    };
    auto fdArrayBytes = [&]() {
      std::vector<Bytes> dicts;
      for (size_t i = 0; i < fontDicts.size(); ++i) {
        std::map<int, std::vector<int64_t>> replace;
        if (Find(fontDicts[i], kPrivate))
          replace[kPrivate] = {static_cast<int64_t>(privateDictSizes[i]), static_cast<int64_t>(privateAt[i])};
        dicts.push_back(encode(fontDicts[i], replace));
      }
      return cidKeyed_ ? MakeIndex(dicts) : Bytes();
    };
    layout(0, 0);
    privateAt.resize(privateBlocks.size(), 0);
    Bytes top = topBytes(), fdArray = fdArrayBytes();
    layout(top.size(), fdArray.size());
    top = topBytes();
    fdArray = fdArrayBytes();
    out.clear();
    for (const Bytes* part : {&head, &names, &top, &strings, &gsubrs, &charset, &encoding, &fdSelect, &charStrings,
                              &fdArray})
      out.insert(out.end(), part->begin(), part->end());
    for (const Bytes& b : privateBlocks) out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

}  // namespace ikpdf
