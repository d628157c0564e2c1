#include "SpellDictionary.h"

#include <windows.h>

#include <algorithm>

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

std::vector<std::wstring> SplitLines(const std::string& utf8) {
  std::vector<std::wstring> lines;
  size_t pos = utf8.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while (pos < utf8.size()) {
    size_t end = utf8.find('\n', pos);
    if (end == std::string::npos) end = utf8.size();
    size_t stop = end;
    if (stop > pos && utf8[stop - 1] == '\r') --stop;
    if (stop > pos) lines.push_back(FromUtf8(utf8.substr(pos, stop - pos)));
    pos = end + 1;
  }
  return lines;
}

size_t TSpellDictionary::AddWordsFromText(const std::string& utf8) {
  size_t before = m_words.size();
  for (const std::wstring& line : SplitLines(utf8)) AddWord(line);
  return m_words.size() - before;
}

void TSpellDictionary::AddWord(const std::wstring& word) {
  if (word.empty()) return;
  m_words.insert(word);
  m_lowered.insert(ToLower(word));
}

void TSpellDictionary::Clear() {
  m_words.clear();
  m_lowered.clear();
}

bool TSpellDictionary::Contains(const std::wstring& word) const {
  if (word.empty()) return false;
  if (m_words.count(word)) return true;
  switch (CaseFormOf(word)) {
    case TCaseForm::Upper:
      return m_lowered.count(ToLower(word)) != 0;
    case TCaseForm::Capitalized:
      return m_words.count(ToLower(word)) != 0;
    default:
      return false;
  }
}

void TSpellDictionary::CollectNear(const std::wstring& word, int maxDistance,
                                   std::vector<std::pair<int, std::wstring>>& out) const {
  const std::wstring lowered = ToLower(word);
  for (const std::wstring& candidate : m_words) {
    size_t a = candidate.size(), b = lowered.size();
    if (static_cast<int>(a > b ? a - b : b - a) > maxDistance) continue;
    int d = EditDistance(lowered, ToLower(candidate), maxDistance);
    if (d <= maxDistance) out.emplace_back(d, candidate);
  }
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
