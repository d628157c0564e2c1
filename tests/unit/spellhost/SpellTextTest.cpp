// Which words of a text the spell pack reports, under its options.
#include <gtest/gtest.h>

#include "SpellDictionary.h"
#include "SpellText.h"

using namespace spellpack;

namespace {

bool Known(const std::wstring& word) {
  static const TSpellDictionary d = [] {
    TSpellDictionary dictionary;
    dictionary.AddWordsFromText("the\nprinter\nworks\nwell\nknown\nis\nhere\n");
    return dictionary;
  }();
  return d.Contains(word);
}

}  // namespace

TEST(SpellText, AcceptanceDependsOnTheOptions) {
  const struct {
    const wchar_t* token;
    unsigned options;
    bool acceptable;
  } cases[] = {
      {L"printer", 0, true},
      {L"printer,", 0, true},
      {L"\"printer.\"", 0, true},
      {L"printr", 0, false},
      {L"printer's", 0, true},
      {L"well-known", 0, true},
      {L"well-knwn", 0, false},
      {L"1234", 0, true},
      {L"", 0, true},
      {L"...", 0, true},
      {L"QWZXV", 0, false},
      {L"QWZXV", soUpcase, true},
      {L"Qwzxv", soUpcase, false},
      {L"abc123", 0, false},
      {L"abc123", soNumbers, true},
      {L"www.qwzxv.com", 0, false},
      {L"www.qwzxv.com", soInternet, true},
      {L"qw@zxv.org", soInternet, true},
      {L"C:\\qwzxv\\x.txt", soInternet, true},
      {L"e.g.", 0, false},
      {L"e.g.", soAbbreviations, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsAcceptable(c.token, c.options, Known), c.acceptable)
        << "token '" << ToUtf8(c.token) << "' options " << c.options;
}

TEST(SpellText, FindsEachProblemInTurn) {
  const struct {
    const wchar_t* text;
    size_t from;
    unsigned options;
    TProblemKind kind;
    size_t start;
    size_t length;
    size_t removeFrom;
  } cases[] = {
      {L"the printer works", 0, 0, TProblemKind::None, 0, 0, 0},
      {L"the printr works", 0, 0, TProblemKind::Misspelt, 4, 6, 4},
      {L"the \"printr\", works", 0, 0, TProblemKind::Misspelt, 5, 6, 5},
      {L"the printr wrks", 10, 0, TProblemKind::Misspelt, 11, 4, 11},
      {L"the the printer", 0, soRepeated, TProblemKind::Repeated, 4, 3, 3},
      {L"the the printer", 0, 0, TProblemKind::None, 0, 0, 0},
      {L"the. The printer", 0, soRepeated, TProblemKind::None, 0, 0, 0},
      {L"works  \r\n works", 5, soRepeated, TProblemKind::Repeated, 10, 5, 5},
      {L"> printr\r\nthe wrks", 0, 0, TProblemKind::Misspelt, 14, 4, 14},
      {L"the > wrks", 0, 0, TProblemKind::Misspelt, 6, 4, 6},
      {L"the\n>>printr\n", 0, 0, TProblemKind::None, 0, 0, 0},
  };
  for (const auto& c : cases) {
    TSpellProblem p = FindProblem(c.text, c.from, c.options, Known, L">");
    EXPECT_EQ(p.kind, c.kind) << ToUtf8(c.text);
    if (p.kind == TProblemKind::None) continue;
    EXPECT_EQ(p.start, c.start) << ToUtf8(c.text);
    EXPECT_EQ(p.length, c.length) << ToUtf8(c.text);
    EXPECT_EQ(p.removeFrom, c.removeFrom) << ToUtf8(c.text);
  }
}
