// The spell pack: one speller object that checks texts with its modal spelling dialog, tests
// single words, shows its options dialog and keeps its configuration (options and dictionary
// choice) in the registry. The owner sets the properties before the first check; the
// configuration is read when the speller first needs it. Failures (a dictionary that cannot be
// read, a configuration that cannot be stored) are thrown as TSpellPackError.
#pragma once
#include <windows.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "SpellDictionary.h"
#include "SpellText.h"

namespace spellpack {

class TSpellPackError : public std::runtime_error {
 public:
  explicit TSpellPackError(const std::string& what) : std::runtime_error(what) {}
};

// Commands of the spelling and options dialogs (CommandsVisible / CommandsEnabled bits).
enum TSpellDialogCommand : unsigned {
  sdcIgnore = 1u << 0,
  sdcIgnoreAll = 1u << 1,
  sdcChange = 1u << 2,
  sdcChangeAll = 1u << 3,
  sdcAdd = 1u << 4,
  sdcAutoCorrect = 1u << 5,
  sdcUndo = 1u << 6,
  sdcHelp = 1u << 7,
  sdcCancel = 1u << 8,
  sdcOptions = 1u << 9,
  sdcCustomDictionary = 1u << 10,
  sdcCustomDictionaries = 1u << 11,
  sdcConfigOK = 1u << 12,
  sdcAddedEdit = 1u << 13,
  sdcAutoCorrectEdit = 1u << 14,
  sdcExcludedEdit = 1u << 15,
  sdcInternalEdit = 1u << 16,
  sdcMainDictFolderBrowse = 1u << 17,
  sdcResetDefaults = 1u << 18,
};

enum TConfigStorage { csFile, csRegistry };
enum TLanguageType { ltEnglish = 0, ltRussian = 6 };
enum TInitialPos { ipScreenCenter, ipLastPosition, ipUserDefined };
enum TSelectionAvoid { saNone, saAvoid };
enum TEndMessage { emAlways, emExceptCancel, emNever };
enum TEndCursorPosition { epOriginal, epLastWord };
enum TSpellUIType { suiDialog, suiInline };

class TSpellPack {
 public:
  TSpellPack();
  ~TSpellPack();
  TSpellPack(const TSpellPack&) = delete;
  TSpellPack& operator=(const TSpellPack&) = delete;

  // Properties, set by the owner. The ConfigDefault... values apply only while the
  // configuration section holds no configuration yet.
  //
  // This pack checks in its modal dialog only, synchronously, and does no automatic
  // replacement; it is given no editor whose selection or cursor it could move. So it takes the
  // following as the owner gives them, and they change nothing: SuggestionsAutoReplace,
  // DialogSelectionAvoid, DialogShowImmediate (the dialog opens only on a word to report),
  // DialogShowModal, EndMessage and EndMessageWordCount (no closing message), EndCursorPosition,
  // SynchronousCheck, PhoneticSuggestions (suggestions are always by edit distance),
  // MappingAutoReplace, UseAutoCorrectFirst, ResumeFromLastPosition, UIType; DialogInitialPos
  // places a first dialog at the screen's centre whatever its value.
  TConfigStorage ConfigStorage = csRegistry;
  std::string ConfigID = "SpellChecker";
  std::string ConfigRegistryKey;  // under HKEY_CURRENT_USER, ending in a backslash
  unsigned CommandsVisible = ~0u;
  unsigned CommandsEnabled = ~0u;
  unsigned ConfigAvailableOptions = soUpcase | soNumbers | soInternet | soAbbreviations | soPrimaryOnly | soRepeated;
  bool ConfigUseMSWordCustom = false;
  std::string SuggestionsLearningDict;
  std::string ConfigFilename;
  std::string ConfigDictionaryDir;  // folder of the dictionary files, ending in a backslash
  std::vector<std::string> ConfigDefaultMain;
  std::string ConfigDefaultActiveCustom;
  unsigned ConfigDefaultOptions = 0;
  bool ConfigDefaultUseMSWordCustom = false;
  bool SuggestionsAutoReplace = false;
  bool SuggestionsLearning = true;
  std::string QuoteChars;
  TInitialPos DialogInitialPos = ipScreenCenter;
  TSelectionAvoid DialogSelectionAvoid = saAvoid;
  bool DialogShowImmediate = false;
  bool DialogShowModal = true;
  TEndMessage EndMessage = emNever;
  TEndCursorPosition EndCursorPosition = epOriginal;
  bool EndMessageWordCount = false;
  int MaxUndo = -1;
  int MaxSuggestions = -1;
  bool KeepDictionariesActive = false;
  bool SynchronousCheck = true;
  bool UseHourglassCursor = true;
  bool PhoneticSuggestions = true;
  int PhoneticMaxDistance = 4;
  int PhoneticDivisor = 2;
  int PhoneticDepth = 2;
  bool MappingAutoReplace = true;
  bool UseExcludeWords = true;
  bool UseAutoCorrectFirst = false;
  bool RecheckReplacedWords = true;
  bool ResumeFromLastPosition = true;
  TSpellUIType UIType = suiDialog;

  TLanguageType UILanguage() const { return m_language; }
  void SetUILanguage(TLanguageType language) { m_language = language; }

  // Checks the text (ANSI) in place with the modal spelling dialog, which opens only when the
  // text has a word to report. False when the user cancelled the dialog; the text then holds
  // the corrections made before the cancel.
  bool CheckString(std::string& text);
  // Whether the word (ANSI; surrounding punctuation ignored) passes under the current options.
  bool IsWordAcceptable(const std::string& word);
  // The modal options dialog; true when the user confirmed it (the configuration is then stored).
  bool ShowOptionsDialog(HWND owner);
  // A sequence of checks keeps the dictionaries and the dialog's place between the checks.
  void StartSequenceCheck();
  void StopSequenceCheck();
  bool InSequence() const { return m_inSequence; }

  // The configuration in force (read on first use).
  unsigned Options();
  std::string ActiveCustomDictionary();
  std::vector<std::string> MainDictionaries();

  // Used by the dialogs.
  std::vector<std::wstring> SuggestionsFor(const std::wstring& word);
  void AddToCustomDictionary(const std::wstring& word);
  // The active custom dictionary's words the user added, and those he excluded (reported even
  // when a main dictionary holds them, while UseExcludeWords is set).
  std::vector<std::wstring> AddedWords();
  std::vector<std::wstring> ExcludedWords();
  void StoreCustomWords(const std::vector<std::wstring>& added, const std::vector<std::wstring>& excluded);
  void LearnReplacement(const std::wstring& misspelt, const std::wstring& replacement);
  bool KnownWord(const std::wstring& word);
  const std::wstring& Text(int id) const;
  // Stores the options (those the dialog offers) and the active custom dictionary, a file name
  // in the dictionary folder; a name with a folder part or without one of its own is refused.
  // useWordCustom: the user's Microsoft Word custom dictionary is consulted too (offered while
  // ConfigUseMSWordCustom is set).
  void SaveConfiguration(unsigned options, const std::string& activeCustom, bool useWordCustom);
  bool UseMSWordCustom();
  // The custom dictionaries in the dictionary folder (file names), the active one included.
  std::vector<std::string> CustomDictionaries();
  POINT& LastDialogPos() { return m_lastDialogPos; }
  bool& HasLastDialogPos() { return m_hasLastDialogPos; }

 private:
  void LoadConfiguration();
  void LoadDictionaries();
  void ReleaseDictionariesWhenIdle();
  std::string ConfigKeyPath() const;
  std::string CustomDictionaryPath();
  void SetCustomWords(const std::vector<std::wstring>& added, const std::vector<std::wstring>& excluded);

  TLanguageType m_language = ltEnglish;
  bool m_inSequence = false;
  bool m_configLoaded = false;
  unsigned m_options = 0;
  std::vector<std::string> m_mainNames;
  std::string m_activeCustom;
  bool m_useMSWordCustom = false;
  bool m_dictionariesLoaded = false;
  std::vector<std::unique_ptr<TSpellDictionary>> m_main;
  TSpellDictionary m_custom;
  TSpellDictionary m_excluded;
  TSpellDictionary m_wordCustom;
  std::vector<std::wstring> m_addedWords;
  std::vector<std::wstring> m_excludedWords;
  TLearnedSuggestions m_learned;
  POINT m_lastDialogPos{0, 0};
  bool m_hasLastDialogPos = false;
};

// Whether the name is a bare file name (no folder, drive or wildcard part).
bool IsPlainFileName(const std::string& name);

// The module that holds the pack (its dialogs and built-in dictionaries are its resources).
HMODULE PackModule();

// Wide and ANSI (the thread's code page) forms of a text.
std::wstring FromAnsi(const std::string& text);
std::string ToAnsi(const std::wstring& text);

}  // namespace spellpack
