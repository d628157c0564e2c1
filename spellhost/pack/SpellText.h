// Finding the words of a text that need the user's attention, under the pack's options.
// Plain logic over wide strings; the dictionaries are reached through a lookup callback.
#pragma once
#include <functional>
#include <string>

namespace spellpack {

// Option bits of the pack (stored whole in its configuration).
enum TSpellOption : unsigned {
  soLiveSpelling = 1u << 0,
  soLiveCorrect = 1u << 1,
  soUpcase = 1u << 2,         // words in capitals are not checked
  soNumbers = 1u << 3,        // words holding a digit are not checked
  soInternet = 1u << 4,       // Internet, mail and file addresses are not checked
  soAbbreviations = 1u << 5,  // abbreviations with inner points ("e.g.", "U.S.A.") are not checked
  soPrimaryOnly = 1u << 6,    // suggestions come from the main dictionaries only
  soRepeated = 1u << 7,       // a word that repeats the one before it is reported
};

enum class TProblemKind { None, Misspelt, Repeated };

struct TSpellProblem {
  TProblemKind kind = TProblemKind::None;
  size_t start = 0;   // first character of the word in the text
  size_t length = 0;  // characters of the word (without surrounding punctuation)
  // Where a repeated word's removal starts: the separators before it are removed with it.
  size_t removeFrom = 0;
  std::wstring word;
};

// Whether a bare word (no surrounding punctuation) is known to the dictionaries.
using TWordLookup = std::function<bool(const std::wstring&)>;

// The bare word of a token: the token without leading and trailing characters that are neither
// letters nor digits; offset receives its position inside the token.
std::wstring BareWord(const std::wstring& token, size_t* offset);

// Whether the word passes: ignored by the options, made of digits and signs only, known to the
// dictionaries, or hyphenated with every part known.
bool IsAcceptable(const std::wstring& token, unsigned options, const TWordLookup& known);

// The first problem at or after position from; kind None when the rest of the text is clean.
// Words are the runs between white space; the word just before position from takes part in the
// repeated-word check. A line whose first character is one of quoteChars (a quoted line of a
// mail reply) is not checked.
TSpellProblem FindProblem(const std::wstring& text, size_t from, unsigned options, const TWordLookup& known,
                          const std::wstring& quoteChars = std::wstring());

}  // namespace spellpack
