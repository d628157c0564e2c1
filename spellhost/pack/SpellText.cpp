#include "SpellText.h"

#include <windows.h>

#include "SpellDictionary.h"

namespace spellpack {

namespace {

bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == 0xA0; }

bool IsWordChar(wchar_t c) { return IsCharAlphaNumericW(c) != 0; }

bool HasLetter(const std::wstring& s) {
  for (wchar_t c : s)
    if (IsCharAlphaW(c)) return true;
  return false;
}

bool HasDigit(const std::wstring& s) {
  for (wchar_t c : s)
    if (c >= L'0' && c <= L'9') return true;
  return false;
}

bool LooksLikeAddress(const std::wstring& token) {
  std::wstring lower = ToLower(token);
  return lower.find(L"://") != std::wstring::npos || lower.compare(0, 4, L"www.") == 0 ||
         lower.find(L'@') != std::wstring::npos || lower.find(L'\\') != std::wstring::npos ||
         lower.find(L'/') != std::wstring::npos;
}

bool KnownWord(const std::wstring& word, const TWordLookup& known) {
  if (known(word)) return true;
  // A possessive of a known word ("printer's") passes too.
  if (word.size() > 2 && (word.compare(word.size() - 2, 2, L"'s") == 0 || word.compare(word.size() - 2, 2, L"'S") == 0))
    return known(word.substr(0, word.size() - 2));
  return false;
}

}  // namespace

std::wstring BareWord(const std::wstring& token, size_t* offset) {
  size_t b = 0, e = token.size();
  while (b < e && !IsWordChar(token[b])) ++b;
  while (e > b && !IsWordChar(token[e - 1])) --e;
  if (offset) *offset = b;
  return token.substr(b, e - b);
}

bool IsAcceptable(const std::wstring& token, unsigned options, const TWordLookup& known) {
  if ((options & soInternet) && LooksLikeAddress(token)) return true;
  std::wstring word = BareWord(token, nullptr);
  if (word.empty() || !HasLetter(word)) return true;
  if ((options & soNumbers) && HasDigit(word)) return true;
  if ((options & soUpcase) && CaseFormOf(word) == TCaseForm::Upper) return true;
  if ((options & soAbbreviations) && word.find(L'.') != std::wstring::npos) return true;
  if (KnownWord(word, known)) return true;
  if (word.find(L'-') == std::wstring::npos) return false;
  size_t pos = 0;
  while (pos <= word.size()) {
    size_t dash = word.find(L'-', pos);
    if (dash == std::wstring::npos) dash = word.size();
    std::wstring part = word.substr(pos, dash - pos);
    if (!part.empty() && HasLetter(part) && !KnownWord(part, known)) return false;
    pos = dash + 1;
  }
  return true;
}

TSpellProblem FindProblem(const std::wstring& text, size_t from, unsigned options, const TWordLookup& known,
                          const std::wstring& quoteChars) {
  TSpellProblem problem;
  // The word before the starting point, for the repeated-word check.
  std::wstring previous;
  size_t previousEnd = 0;
  {
    size_t e = from < text.size() ? from : text.size();
    while (e > 0 && IsSpace(text[e - 1])) --e;
    size_t b = e;
    while (b > 0 && !IsSpace(text[b - 1])) --b;
    if (e > b) {
      previous = BareWord(text.substr(b, e - b), nullptr);
      previousEnd = e;
    }
  }
  size_t pos = from;
  while (pos < text.size()) {
    while (pos < text.size() && IsSpace(text[pos])) ++pos;
    size_t tokenStart = pos;
    if (tokenStart < text.size() && quoteChars.find(text[tokenStart]) != std::wstring::npos &&
        (tokenStart == 0 || text[tokenStart - 1] == L'\n' || text[tokenStart - 1] == L'\r')) {
      while (pos < text.size() && text[pos] != L'\r' && text[pos] != L'\n') ++pos;
      previous.clear();
      continue;
    }
    while (pos < text.size() && !IsSpace(text[pos])) ++pos;
    if (pos == tokenStart) break;
    std::wstring token = text.substr(tokenStart, pos - tokenStart);
    size_t offset = 0;
    std::wstring word = BareWord(token, &offset);
    // A token that carries punctuation of its own before the word ends a run of repeats.
    bool repeated = (options & soRepeated) && !word.empty() && !previous.empty() && offset == 0 &&
                    ToLower(word) == ToLower(previous);
    if (repeated) {
      problem.kind = TProblemKind::Repeated;
      problem.start = tokenStart;
      problem.length = word.size();
      problem.removeFrom = previousEnd;
      problem.word = word;
      return problem;
    }
    if (!IsAcceptable(token, options, known)) {
      problem.kind = TProblemKind::Misspelt;
      problem.start = tokenStart + offset;
      problem.length = word.size();
      problem.removeFrom = problem.start;
      problem.word = word;
      return problem;
    }
    // Punctuation after a word ("end. End") ends a run of repeats as well.
    previous = offset + word.size() == token.size() ? word : std::wstring();
    previousEnd = pos;
  }
  return problem;
}

}  // namespace spellpack
