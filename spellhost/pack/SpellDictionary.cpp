#include "SpellDictionary.h"

#include <windows.h>

#include <algorithm>
#include <stdexcept>

namespace spellpack {

std::wstring Widen(const std::string& text, unsigned codePage) {
  if (text.empty()) return std::wstring();
  int n = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  if (n > 0) MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), &out[0], n);
  return out;
}

std::string Narrow(const std::wstring& text, unsigned codePage) {
  if (text.empty()) return std::string();
  int n = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  if (n > 0)
    WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), &out[0], n, nullptr, nullptr);
  return out;
}

std::wstring FromUtf8(const std::string& text) { return Widen(text, CP_UTF8); }

std::string ToUtf8(const std::wstring& text) { return Narrow(text, CP_UTF8); }

std::wstring ToLower(const std::wstring& word) {
  std::wstring out = word;
  if (!out.empty()) CharLowerBuffW(&out[0], static_cast<DWORD>(out.size()));
  return out;
}

std::wstring ToUpper(const std::wstring& word) {
  std::wstring out = word;
  if (!out.empty()) CharUpperBuffW(&out[0], static_cast<DWORD>(out.size()));
  return out;
}

TCaseForm CaseFormOf(const std::wstring& word) {
  size_t letters = 0, upper = 0;
  bool firstUpper = false, restLower = true;
  for (size_t i = 0; i < word.size(); ++i) {
    wchar_t c = word[i];
    if (!IsCharAlphaW(c)) continue;
    bool isUpper = IsCharUpperW(c) != 0;
    if (letters == 0) firstUpper = isUpper;
    else if (isUpper) restLower = false;
    ++letters;
    if (isUpper) ++upper;
  }
  if (upper == 0) return TCaseForm::Lower;
  if (upper == letters && letters > 1) return TCaseForm::Upper;
  if (firstUpper && restLower) return TCaseForm::Capitalized;
  return TCaseForm::Mixed;
}

std::wstring ApplyCaseForm(const std::wstring& word, TCaseForm form) {
  switch (form) {
    case TCaseForm::Upper:
      return ToUpper(word);
    case TCaseForm::Capitalized: {
      std::wstring out = word;
      for (size_t i = 0; i < out.size(); ++i) {
        if (IsCharAlphaW(out[i])) {
          CharUpperBuffW(&out[i], 1);
          break;
        }
      }
      return out;
    }
    default:
      return word;
  }
}

int EditDistance(const std::wstring& a, const std::wstring& b, int limit) {
  const size_t n = a.size(), m = b.size();
  if (static_cast<int>(n > m ? n - m : m - n) > limit) return limit + 1;
  std::vector<int> prev2(m + 1), prev(m + 1), cur(m + 1);
  for (size_t j = 0; j <= m; ++j) prev[j] = static_cast<int>(j);
  for (size_t i = 1; i <= n; ++i) {
    cur[0] = static_cast<int>(i);
    int rowMin = cur[0];
    for (size_t j = 1; j <= m; ++j) {
      int cost = a[i - 1] == b[j - 1] ? 0 : 1;
      int d = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d = std::min(d, prev2[j - 2] + 1);
      cur[j] = d;
      rowMin = std::min(rowMin, d);
    }
    if (rowMin > limit) return limit + 1;
    prev2.swap(prev);
    prev.swap(cur);
  }
  return std::min(prev[m], limit + 1);
}

namespace {

// The text after a leading byte-order mark, in UTF-16: one conversion for the whole text (a line
// break is a byte of its own in UTF-8, so the lines come out as they would one by one).
std::wstring WideText(const std::string& utf8) {
  size_t from = utf8.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  if (from >= utf8.size()) return std::wstring();
  const char* start = utf8.data() + from;
  int length = static_cast<int>(utf8.size() - from);
  int n = MultiByteToWideChar(CP_UTF8, 0, start, length, nullptr, 0);
  std::wstring out(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, start, length, &out[0], n);
  return out;
}

// Calls line(begin, end) for every non-blank line of wide text, CR before LF dropped.
template <typename Line>
void ForEachLine(const std::wstring& text, Line line) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find(L'\n', pos);
    if (end == std::wstring::npos) end = text.size();
    size_t stop = end;
    if (stop > pos && text[stop - 1] == L'\r') --stop;
    if (stop > pos) line(pos, stop);
    pos = end + 1;
  }
}

}  // namespace

std::vector<std::wstring> SplitLines(const std::string& utf8) {
  std::vector<std::wstring> lines;
  const std::wstring text = WideText(utf8);
  ForEachLine(text, [&](size_t begin, size_t end) { lines.push_back(text.substr(begin, end - begin)); });
  return lines;
}

size_t TSpellDictionary::AddWordsFromText(const std::string& utf8) {
  size_t before = m_entries.size();
  // The text is converted and lowered as a whole (lowering keeps each character in its place).
  const std::wstring text = WideText(utf8);
  const std::wstring lowered = ToLower(text);
  Reserve(static_cast<size_t>(std::count(text.begin(), text.end(), L'\n')) + 1);
  m_text.reserve(m_text.size() + text.size());
  m_lower.reserve(m_lower.size() + text.size());
  ForEachLine(text, [&](size_t begin, size_t end) { AddSpan(text.data() + begin, lowered.data() + begin, end - begin); });
  return m_entries.size() - before;
}

void TSpellDictionary::AddWord(const std::wstring& word) {
  if (word.empty()) return;
  const std::wstring lowered = ToLower(word);
  Reserve(1);
  AddSpan(word.data(), lowered.data(), word.size());
}

void TSpellDictionary::Clear() {
  m_text.clear();
  m_lower.clear();
  m_entries.clear();
  m_exact.clear();
  m_folded.clear();
  m_foldedCount = 0;
}

bool TSpellDictionary::Contains(const std::wstring& word) const {
  if (word.empty()) return false;
  if (Find(m_exact, m_text, word.data(), word.size())) return true;
  switch (CaseFormOf(word)) {
    case TCaseForm::Upper: {
      const std::wstring lowered = ToLower(word);
      return Find(m_folded, m_lower, lowered.data(), lowered.size());
    }
    case TCaseForm::Capitalized: {
      const std::wstring lowered = ToLower(word);
      return Find(m_exact, m_text, lowered.data(), lowered.size());
    }
    default:
      return false;
  }
}

void TSpellDictionary::CollectNear(const std::wstring& word, int maxDistance,
                                   std::vector<std::pair<int, std::wstring>>& out) const {
  const std::wstring lowered = ToLower(word);
  std::wstring candidate;
  for (const TEntry& entry : m_entries) {
    size_t a = entry.length, b = lowered.size();
    if (static_cast<int>(a > b ? a - b : b - a) > maxDistance) continue;
    candidate.assign(m_lower, entry.offset, entry.length);
    int d = EditDistance(lowered, candidate, maxDistance);
    if (d <= maxDistance) out.emplace_back(d, m_text.substr(entry.offset, entry.length));
  }
}

namespace {

uint32_t HashOf(const wchar_t* word, size_t length) {
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < length; ++i) {
    hash ^= static_cast<uint32_t>(word[i]);
    hash *= 16777619u;
  }
  return hash;
}

}  // namespace

void TSpellDictionary::AddSpan(const wchar_t* word, const wchar_t* lowered, size_t length) {
  if (length == 0 || Find(m_exact, m_text, word, length)) return;
  if (m_text.size() + length > UINT32_MAX || m_entries.size() >= static_cast<size_t>(INT32_MAX / 4))
    throw std::length_error("Dictionary too large");
  int32_t entry = static_cast<int32_t>(m_entries.size());
  m_entries.push_back(TEntry{static_cast<uint32_t>(m_text.size()), static_cast<uint32_t>(length)});
  m_text.append(word, length);
  m_lower.append(lowered, length);
  Insert(m_exact, m_text, entry, m_entries.size());
  if (!Find(m_folded, m_lower, lowered, length)) {
    Insert(m_folded, m_lower, entry, m_foldedCount + 1);
    ++m_foldedCount;
  }
}

void TSpellDictionary::Reserve(size_t words) {
  Grow(m_exact, m_text, m_entries.size() + words);
  Grow(m_folded, m_lower, m_foldedCount + words);
  m_entries.reserve(m_entries.size() + words);
}

bool TSpellDictionary::Find(const TSlots& slots, const std::wstring& base, const wchar_t* word, size_t length) const {
  if (slots.empty()) return false;
  const size_t mask = slots.size() - 1;
  for (size_t i = HashOf(word, length) & mask; slots[i] >= 0; i = (i + 1) & mask) {
    const TEntry& entry = m_entries[static_cast<size_t>(slots[i])];
    if (entry.length == length && base.compare(entry.offset, length, word, length) == 0) return true;
  }
  return false;
}

void TSpellDictionary::Insert(TSlots& slots, const std::wstring& base, int32_t entry, size_t used) {
  Grow(slots, base, used);
  Place(slots, base, entry);
}

void TSpellDictionary::Place(TSlots& slots, const std::wstring& base, int32_t entry) const {
  const TEntry& e = m_entries[static_cast<size_t>(entry)];
  const size_t mask = slots.size() - 1;
  size_t i = HashOf(base.data() + e.offset, e.length) & mask;
  while (slots[i] >= 0) i = (i + 1) & mask;
  slots[i] = entry;
}

void TSpellDictionary::Grow(TSlots& slots, const std::wstring& base, size_t count) {
  size_t size = 16;
  while (size < count * 2) size *= 2;
  if (size <= slots.size()) return;
  TSlots old;
  old.swap(slots);
  slots.assign(size, -1);
  for (int32_t entry : old)
    if (entry >= 0) Place(slots, base, entry);
}

void TLearnedSuggestions::AddFromText(const std::string& utf8) {
  for (const std::wstring& line : SplitLines(utf8)) {
    size_t tab = line.find(L'\t');
    if (tab != std::wstring::npos && tab > 0) Learn(line.substr(0, tab), line.substr(tab + 1));
  }
}

std::string TLearnedSuggestions::ToText() const {
  std::string out;
  for (const std::wstring& key : m_order) {
    auto it = m_pairs.find(key);
    out += ToUtf8(key) + "\t" + ToUtf8(it->second) + "\r\n";
  }
  return out;
}

void TLearnedSuggestions::Learn(const std::wstring& misspelt, const std::wstring& replacement) {
  if (misspelt.empty()) return;
  std::wstring key = ToLower(misspelt);
  if (!m_pairs.count(key)) m_order.push_back(key);
  m_pairs[key] = ToLower(replacement);
}

std::wstring TLearnedSuggestions::Find(const std::wstring& misspelt) const {
  auto it = m_pairs.find(ToLower(misspelt));
  return it == m_pairs.end() ? std::wstring() : it->second;
}

std::vector<std::wstring> Suggest(const std::wstring& word, const std::vector<const TSpellDictionary*>& dictionaries,
                                  const TLearnedSuggestions* learned, int maxDistance, int maxCount) {
  std::vector<std::wstring> result;
  const TCaseForm form = CaseFormOf(word);
  auto add = [&](const std::wstring& candidate) {
    std::wstring shaped = ApplyCaseForm(candidate, form);
    if (std::find(result.begin(), result.end(), shaped) == result.end()) result.push_back(shaped);
  };
  if (learned) {
    std::wstring remembered = learned->Find(word);
    if (!remembered.empty()) add(remembered);
  }
  std::vector<std::pair<int, std::wstring>> nearby;
  for (const TSpellDictionary* dictionary : dictionaries)
    if (dictionary) dictionary->CollectNear(word, maxDistance, nearby);
  std::sort(nearby.begin(), nearby.end());
  for (const auto& entry : nearby) add(entry.second);
  if (maxCount >= 0 && result.size() > static_cast<size_t>(maxCount)) result.resize(static_cast<size_t>(maxCount));
  return result;
}

}  // namespace spellpack
