// Dictionary lookup under capitalisation rules, edit distance and suggestions.
#include <gtest/gtest.h>

#include "SpellDictionary.h"

using namespace spellpack;

namespace {

// Seven words in a deliberately mixed text: a UTF-8 byte order mark, both CRLF and LF line ends,
// an empty line and a word with a two-byte letter.
TSpellDictionary MakeDictionary() {
  TSpellDictionary d;
  d.AddWordsFromText("\xEF\xBB\xBFprinter\r\nParis\nNASA\n\nthe\nthen\nthey\n\xC3\xA9lan\n");
  return d;
}

}  // namespace

TEST(SpellDictionary, ReadsWordsFromText) { EXPECT_EQ(MakeDictionary().Size(), 7u); }

// A lower-case entry also matches with a first capital or in full capitals, but not as "pRinter".
// "Paris" matches itself and "PARIS"; "NASA" matches only itself.
TEST(SpellDictionary, LookupFollowsCapitalisation) {
  const TSpellDictionary d = MakeDictionary();
  const struct {
    const wchar_t* word;
    bool known;
  } cases[] = {
      {L"printer", true},  {L"Printer", true},  {L"PRINTER", true}, {L"pRinter", false}, {L"Paris", true},
      {L"PARIS", true},    {L"paris", false},   {L"NASA", true},    {L"Nasa", false},    {L"nasa", false},
      {L"\u00e9lan", true}, {L"\u00c9lan", true}, {L"printers", false}, {L"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(d.Contains(c.word), c.known) << "word '" << ToUtf8(c.word) << "'";
}

// "teh" to "the" is one swap, not two replacements. Beyond the limit the result is limit + 1: "a"
// to "abcdef" is 5 apart, but limit 2 gives 3.
TEST(SpellDictionary, EditDistanceCountsSwapsAsOneAndStopsAtTheLimit) {
  const struct {
    const wchar_t* a;
    const wchar_t* b;
    int limit;
    int expected;
  } cases[] = {
      {L"the", L"the", 2, 0},        {L"teh", L"the", 2, 1},         {L"printr", L"printer", 2, 1},
      {L"kitten", L"sitting", 5, 3}, {L"kitten", L"sitting", 2, 3},  {L"a", L"abcdef", 2, 3},
      {L"", L"ab", 3, 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EditDistance(c.a, c.b, c.limit), c.expected) << ToUtf8(c.a) << " / " << ToUtf8(c.b);
}

// For "teh", "the" is 1 away, "then" and "they" 2. The last two arguments are the largest distance
// and the count, where -1 means no count limit.
TEST(SpellDictionary, SuggestionsRankByDistanceAndKeepTheWordsCase) {
  const TSpellDictionary d = MakeDictionary();
  const struct {
    const wchar_t* word;
    std::vector<std::wstring> expected;
  } cases[] = {
      {L"teh", {L"the", L"then", L"they"}},
      {L"Teh", {L"The", L"Then", L"They"}},
      {L"TEH", {L"THE", L"THEN", L"THEY"}},
      {L"printr", {L"printer"}},
      {L"zzzzzz", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Suggest(c.word, {&d}, nullptr, 2, -1), c.expected) << ToUtf8(c.word);
  EXPECT_EQ(Suggest(L"teh", {&d}, nullptr, 2, 1), std::vector<std::wstring>{L"the"}) << "count limit";
}

// Learned as "Teh", found as "TEH" and returned in lower case. "they" moves ahead of the nearer
// "the" and is not listed a second time.
TEST(SpellDictionary, LearnedReplacementComesFirstAndSurvivesItsText) {
  const TSpellDictionary d = MakeDictionary();
  TLearnedSuggestions learned;
  learned.Learn(L"Teh", L"They");
  TLearnedSuggestions reread;
  reread.AddFromText(learned.ToText());
  EXPECT_EQ(reread.Size(), 1u);
  EXPECT_EQ(reread.Find(L"TEH"), L"they");
  EXPECT_EQ(Suggest(L"teh", {&d}, &reread, 2, -1), (std::vector<std::wstring>{L"they", L"the", L"then"}));
}
