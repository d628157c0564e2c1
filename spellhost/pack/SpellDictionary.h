// Word lists of the spell pack: the main dictionaries, the user's custom dictionary and the
// suggestion-learning list, with lookup under the usual capitalisation rules and suggestions by
// edit distance. Plain data, no window or registry access.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace spellpack {

// The case forms a word can take; lookup and suggestions depend on it.
enum class TCaseForm { Lower, Capitalized, Upper, Mixed };
TCaseForm CaseFormOf(const std::wstring& word);
std::wstring ToLower(const std::wstring& word);
std::wstring ToUpper(const std::wstring& word);
// The word in the given case form (Lower and Mixed leave it as it is).
std::wstring ApplyCaseForm(const std::wstring& word, TCaseForm form);

// Optimal-string-alignment distance (a swap of two neighbours is one edit); any distance above
// limit is returned as limit + 1, which lets long comparisons stop early.
int EditDistance(const std::wstring& a, const std::wstring& b, int limit);

class TSpellDictionary {
 public:
  // Text form of a dictionary file: UTF-8, one word a line; blank lines and a leading byte-order
  // mark are skipped, CR before LF is dropped. Returns the number of words taken.
  size_t AddWordsFromText(const std::string& utf8);
  void AddWord(const std::wstring& word);
  void Clear();
  size_t Size() const { return m_entries.size(); }
  // Exact forms are accepted; a dictionary word in lower case is accepted capitalised or in
  // capitals too, and any dictionary word in capitals ("PARIS" for "Paris").
  bool Contains(const std::wstring& word) const;
  // Appends to out the dictionary words within maxDistance edits of word (case ignored),
  // as (distance, word) pairs.
  void CollectNear(const std::wstring& word, int maxDistance,
                   std::vector<std::pair<int, std::wstring>>& out) const;

 private:
  // A word held once in m_text (and lowered at the same place in m_lower).
  struct TEntry {
    uint32_t offset;
    uint32_t length;
  };
  // The slots of a lookup table: an index into m_entries, or -1 where free. Open addressing over
  // a power-of-two count, at most half full. A main dictionary of some hundred thousand words is
  // read at each check sequence: the words live in two strings, not one allocation each.
  using TSlots = std::vector<int32_t>;
  void AddSpan(const wchar_t* word, const wchar_t* lowered, size_t length);
  void Reserve(size_t words);
  bool Find(const TSlots& slots, const std::wstring& base, const wchar_t* word, size_t length) const;
  // Adds `entry` to a table that then holds `used` entries, growing it first where needed.
  void Insert(TSlots& slots, const std::wstring& base, int32_t entry, size_t used);
  // Puts `entry` into the first free slot from its hash (the table has room).
  void Place(TSlots& slots, const std::wstring& base, int32_t entry) const;
  void Grow(TSlots& slots, const std::wstring& base, size_t count);

  std::wstring m_text;
  std::wstring m_lower;
  std::vector<TEntry> m_entries;
  TSlots m_exact;    // every word as written
  TSlots m_folded;   // one word of each lowered form
  size_t m_foldedCount = 0;
};

// Remembered corrections: the replacement the user chose for a misspelt word, offered first
// the next time that word is met. File form: UTF-8 lines "word<TAB>replacement".
class TLearnedSuggestions {
 public:
  void AddFromText(const std::string& utf8);
  std::string ToText() const;
  void Learn(const std::wstring& misspelt, const std::wstring& replacement);
  // The replacement learned for the word, empty when none.
  std::wstring Find(const std::wstring& misspelt) const;
  size_t Size() const { return m_pairs.size(); }

 private:
  std::unordered_map<std::wstring, std::wstring> m_pairs;
  std::vector<std::wstring> m_order;
};

// Suggestions for a misspelt word: the learned replacement first, then words of the given
// dictionaries by rising edit distance (then alphabetically), in the word's case form, without
// repeats; maxCount < 0 means no limit.
std::vector<std::wstring> Suggest(const std::wstring& word, const std::vector<const TSpellDictionary*>& dictionaries,
                                  const TLearnedSuggestions* learned, int maxDistance, int maxCount);

// Conversions between wide text and the bytes of a code page.
std::wstring Widen(const std::string& text, unsigned codePage);
std::string Narrow(const std::wstring& text, unsigned codePage);
std::wstring FromUtf8(const std::string& text);
// The non-blank lines of UTF-8 text (a leading byte-order mark and CR before LF dropped).
std::vector<std::wstring> SplitLines(const std::string& utf8);
std::string ToUtf8(const std::wstring& text);

}  // namespace spellpack
