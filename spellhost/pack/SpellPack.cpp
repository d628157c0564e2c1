#include "SpellPack.h"

#include <shlobj.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace spellpack {

namespace {

const char kDictionaryHeader[] = "#spell-dictionary 1";

// The whole file, or false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& out) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size;
  bool ok = GetFileSizeEx(file, &size) && size.QuadPart < 256 * 1024 * 1024;
  if (ok) {
    out.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    ok = out.empty() || (ReadFile(file, &out[0], static_cast<DWORD>(out.size()), &read, nullptr) && read == out.size());
  }
  CloseHandle(file);
  return ok;
}

// Writes the file through a temporary file beside it, so a failed write leaves the old one whole.
void WriteWholeFile(const std::string& path, const std::string& data) {
  size_t slash = path.find_last_of('\\');
  if (slash != std::string::npos) {
    std::string folder = path.substr(0, slash);
    for (size_t pos = folder.find('\\', 3); ; pos = folder.find('\\', pos + 1)) {
      CreateDirectoryA(folder.substr(0, pos).c_str(), nullptr);
      if (pos == std::string::npos) break;
    }
  }
  std::string temp = path + ".new";
  HANDLE file = CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw TSpellPackError("Cannot write the dictionary file " + path);
  DWORD written = 0;
  bool ok = data.empty() || (WriteFile(file, data.data(), static_cast<DWORD>(data.size()), &written, nullptr) &&
                             written == data.size());
  CloseHandle(file);
  if (!ok || !MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileA(temp.c_str());
    throw TSpellPackError("Cannot write the dictionary file " + path);
  }
}

// The library's own copy of a main dictionary: resource RCDATA named by the file name in
// capitals with the point as an underscore ("AMERICAN_ADM").
bool ReadBuiltInDictionary(const std::string& name, std::string& out) {
  std::string resource = name;
  for (char& c : resource) c = c == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  HMODULE module = PackModule();
  HRSRC found = FindResourceA(module, resource.c_str(), MAKEINTRESOURCEA(10));
  if (!found) return false;
  HGLOBAL loaded = LoadResource(module, found);
  const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
  if (!bytes) return false;
  out.assign(bytes, SizeofResource(module, found));
  return true;
}

std::string FileNamePart(const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string JoinNames(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : ";") + name;
  return out;
}

std::vector<std::string> SplitNames(const std::string& text) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find(';', pos);
    if (end == std::string::npos) end = text.size();
    if (end > pos) out.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return out;
}

// A custom dictionary file: UTF-8, one word a line; an excluded word is written after "!"
// (no word begins with one: words start with a letter or digit).
void ParseCustomDictionary(const std::string& utf8, std::vector<std::wstring>& added,
                           std::vector<std::wstring>& excluded) {
  for (const std::wstring& line : SplitLines(utf8)) {
    if (line[0] != L'!') added.push_back(line);
    else if (line.size() > 1) excluded.push_back(line.substr(1));
  }
}

std::string CustomDictionaryText(const std::vector<std::wstring>& added, const std::vector<std::wstring>& excluded) {
  std::string text;
  for (const std::wstring& word : added) text += ToUtf8(word) + "\r\n";
  for (const std::wstring& word : excluded) text += "!" + ToUtf8(word) + "\r\n";
  return text;
}

// Microsoft Word's custom dictionary of the user.
std::string WordCustomDictionaryPath() {
  char folder[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder))) return std::string();
  return std::string(folder) + "\\Microsoft\\Proof\\CUSTOM.DIC";
}

// A word list in UTF-16 (after its byte-order mark) or in the ANSI code page.
std::wstring WordListText(const std::string& bytes) {
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) {
    std::wstring text((bytes.size() - 2) / sizeof(wchar_t), L'\0');
    if (!text.empty()) std::memcpy(&text[0], bytes.data() + 2, text.size() * sizeof(wchar_t));
    return text;
  }
  return Widen(bytes, CP_ACP);
}

class TWaitCursor {
 public:
  explicit TWaitCursor(bool on) : m_old(on ? SetCursor(LoadCursor(nullptr, IDC_WAIT)) : nullptr), m_on(on) {}
  ~TWaitCursor() {
    if (m_on) SetCursor(m_old);
  }

 private:
  HCURSOR m_old;
  bool m_on;
};

}  // namespace

std::wstring FromAnsi(const std::string& text) { return Widen(text, CP_ACP); }

std::string ToAnsi(const std::wstring& text) { return Narrow(text, CP_ACP); }

HMODULE PackModule() {
  HMODULE module = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&PackModule), &module);
  return module;
}

TSpellPack::TSpellPack() = default;
TSpellPack::~TSpellPack() = default;

std::string TSpellPack::ConfigKeyPath() const { return ConfigRegistryKey + ConfigID; }

void TSpellPack::LoadConfiguration() {
  if (m_configLoaded) return;
  bool stored = false;
  DWORD options = 0;
  std::string mains, custom;
  DWORD useWord = 0;
  if (ConfigStorage == csRegistry) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, ConfigKeyPath().c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
      DWORD type = 0, size = sizeof(options);
      stored = RegQueryValueExA(key, "Options", nullptr, &type, reinterpret_cast<BYTE*>(&options), &size) ==
                   ERROR_SUCCESS && type == REG_DWORD && size == sizeof(options);
      auto readString = [&](const char* name, std::string& out) {
        DWORD kind = 0, bytes = 0;
        if (RegQueryValueExA(key, name, nullptr, &kind, nullptr, &bytes) != ERROR_SUCCESS || kind != REG_SZ) return;
        std::vector<char> buffer(bytes + 1, '\0');
        if (RegQueryValueExA(key, name, nullptr, &kind, reinterpret_cast<BYTE*>(buffer.data()), &bytes) == ERROR_SUCCESS)
          out.assign(buffer.data(), strnlen(buffer.data(), bytes));
      };
      readString("MainDictionaries", mains);
      readString("ActiveCustom", custom);
      size = sizeof(useWord);
      RegQueryValueExA(key, "UseMSWordCustom", nullptr, &type, reinterpret_cast<BYTE*>(&useWord), &size);
      RegCloseKey(key);
    }
  } else {
    const char* file = ConfigFilename.c_str();
    stored = GetPrivateProfileIntA(ConfigID.c_str(), "Options", -1, file) != static_cast<UINT>(-1);
    options = GetPrivateProfileIntA(ConfigID.c_str(), "Options", 0, file);
    char buffer[1024];
    GetPrivateProfileStringA(ConfigID.c_str(), "MainDictionaries", "", buffer, sizeof(buffer), file);
    mains = buffer;
    GetPrivateProfileStringA(ConfigID.c_str(), "ActiveCustom", "", buffer, sizeof(buffer), file);
    custom = buffer;
    useWord = GetPrivateProfileIntA(ConfigID.c_str(), "UseMSWordCustom", 0, file);
  }
  if (stored) {
    m_options = options;
    m_mainNames = SplitNames(mains);
    m_activeCustom = custom;
    m_useMSWordCustom = useWord != 0;
  } else {
    m_options = ConfigDefaultOptions;
    m_mainNames = ConfigDefaultMain;
    m_activeCustom = ConfigDefaultActiveCustom;
    m_useMSWordCustom = ConfigDefaultUseMSWordCustom;
  }
  m_configLoaded = true;
}

bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name.find_first_of("\\/:*?\"<>|") == std::string::npos && name != "." && name != "..";
}

std::vector<std::string> TSpellPack::CustomDictionaries() {
  LoadConfiguration();
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((ConfigDictionaryDir + "*.adu").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  if (!m_activeCustom.empty() && std::find(names.begin(), names.end(), m_activeCustom) == names.end())
    names.push_back(m_activeCustom);
  std::sort(names.begin(), names.end());
  return names;
}

bool TSpellPack::UseMSWordCustom() {
  LoadConfiguration();
  return m_useMSWordCustom;
}

void TSpellPack::SaveConfiguration(unsigned options, const std::string& activeCustom, bool useWordCustom) {
  LoadConfiguration();
  if (!IsPlainFileName(activeCustom)) throw TSpellPackError("Not a dictionary file name: " + activeCustom);
  if (activeCustom != m_activeCustom || (ConfigUseMSWordCustom && useWordCustom != m_useMSWordCustom)) {
    m_activeCustom = activeCustom;
    if (ConfigUseMSWordCustom) m_useMSWordCustom = useWordCustom;
    // The next check reads the newly chosen dictionaries.
    m_dictionariesLoaded = false;
  }
  // Options the dialog does not offer keep their stored state.
  m_options = (m_options & ~ConfigAvailableOptions) | (options & ConfigAvailableOptions);
  std::string mains = JoinNames(m_mainNames);
  DWORD value = m_options, useWord = m_useMSWordCustom ? 1 : 0;
  bool ok;
  if (ConfigStorage == csRegistry) {
    HKEY key;
    ok = RegCreateKeyExA(HKEY_CURRENT_USER, ConfigKeyPath().c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                         nullptr) == ERROR_SUCCESS;
    if (ok) {
      ok = RegSetValueExA(key, "Options", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)) ==
               ERROR_SUCCESS &&
           RegSetValueExA(key, "MainDictionaries", 0, REG_SZ, reinterpret_cast<const BYTE*>(mains.c_str()),
                          static_cast<DWORD>(mains.size() + 1)) == ERROR_SUCCESS &&
           RegSetValueExA(key, "ActiveCustom", 0, REG_SZ, reinterpret_cast<const BYTE*>(m_activeCustom.c_str()),
                          static_cast<DWORD>(m_activeCustom.size() + 1)) == ERROR_SUCCESS &&
           RegSetValueExA(key, "UseMSWordCustom", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&useWord),
                          sizeof(useWord)) == ERROR_SUCCESS;
      RegCloseKey(key);
    }
  } else {
    const char* file = ConfigFilename.c_str();
    const char* section = ConfigID.c_str();
    ok = WritePrivateProfileStringA(section, "Options", std::to_string(value).c_str(), file) &&
         WritePrivateProfileStringA(section, "MainDictionaries", mains.c_str(), file) &&
         WritePrivateProfileStringA(section, "ActiveCustom", m_activeCustom.c_str(), file) &&
         WritePrivateProfileStringA(section, "UseMSWordCustom", useWord ? "1" : "0", file);
  }
  if (!ok) throw TSpellPackError("Cannot store the spelling options under " + ConfigKeyPath());
}

unsigned TSpellPack::Options() {
  LoadConfiguration();
  return m_options;
}

std::string TSpellPack::ActiveCustomDictionary() {
  LoadConfiguration();
  return m_activeCustom;
}

std::vector<std::string> TSpellPack::MainDictionaries() {
  LoadConfiguration();
  return m_mainNames;
}

std::string TSpellPack::CustomDictionaryPath() {
  LoadConfiguration();
  if (m_activeCustom.empty()) return std::string();
  // A name with a folder of its own stands as it is.
  if (m_activeCustom.find('\\') != std::string::npos) return m_activeCustom;
  return ConfigDictionaryDir + m_activeCustom;
}

void TSpellPack::LoadDictionaries() {
  if (m_dictionariesLoaded) return;
  LoadConfiguration();
  TWaitCursor wait(UseHourglassCursor);
  std::vector<std::unique_ptr<TSpellDictionary>> mains;
  for (const std::string& name : m_mainNames) {
    // A file in the dictionary folder takes the place of the library's own copy.
    std::string path = name.find('\\') != std::string::npos ? name : ConfigDictionaryDir + name;
    std::string text;
    if (!ReadWholeFile(path, text) && !ReadBuiltInDictionary(FileNamePart(name), text))
      throw TSpellPackError("Main dictionary not found: " + path);
    size_t eol = text.find('\n');
    std::string head = text.substr(0, eol == std::string::npos ? text.size() : eol);
    if (!head.empty() && head.back() == '\r') head.pop_back();
    if (head != kDictionaryHeader) throw TSpellPackError("Not a main dictionary: " + path);
    auto dictionary = std::make_unique<TSpellDictionary>();
    dictionary->AddWordsFromText(eol == std::string::npos ? std::string() : text.substr(eol + 1));
    mains.push_back(std::move(dictionary));
  }
  std::vector<std::wstring> added, excluded;
  std::string customPath = CustomDictionaryPath();
  std::string text;
  if (!customPath.empty() && ReadWholeFile(customPath, text)) ParseCustomDictionary(text, added, excluded);
  SetCustomWords(added, excluded);
  m_wordCustom.Clear();
  if (ConfigUseMSWordCustom && m_useMSWordCustom && ReadWholeFile(WordCustomDictionaryPath(), text))
    m_wordCustom.AddWordsFromText(ToUtf8(WordListText(text)));
  m_learned = TLearnedSuggestions();
  if (SuggestionsLearning && !SuggestionsLearningDict.empty() && ReadWholeFile(SuggestionsLearningDict, text))
    m_learned.AddFromText(text);
  m_main = std::move(mains);
  m_dictionariesLoaded = true;
}

void TSpellPack::ReleaseDictionariesWhenIdle() {
  if (m_inSequence || KeepDictionariesActive) return;
  m_main.clear();
  SetCustomWords({}, {});
  m_wordCustom.Clear();
  m_learned = TLearnedSuggestions();
  m_dictionariesLoaded = false;
}

bool TSpellPack::KnownWord(const std::wstring& word) {
  LoadDictionaries();
  if (UseExcludeWords && m_excluded.Contains(word)) return false;
  if (m_custom.Contains(word) || m_wordCustom.Contains(word)) return true;
  for (const auto& dictionary : m_main)
    if (dictionary->Contains(word)) return true;
  return false;
}

std::vector<std::wstring> TSpellPack::SuggestionsFor(const std::wstring& word) {
  LoadDictionaries();
  std::vector<const TSpellDictionary*> sources;
  for (const auto& dictionary : m_main) sources.push_back(dictionary.get());
  if (!(Options() & soPrimaryOnly)) sources.push_back(&m_custom);
  // At most PhoneticDepth edits, and one edit for every PhoneticDivisor letters of the word.
  int divisor = PhoneticDivisor > 0 ? PhoneticDivisor : 1;
  int reach = std::max(1, static_cast<int>(word.size()) / divisor);
  int distance = std::min({reach, PhoneticDepth > 0 ? PhoneticDepth : 1, PhoneticMaxDistance > 0 ? PhoneticMaxDistance : 1});
  return Suggest(word, sources, SuggestionsLearning ? &m_learned : nullptr, distance, MaxSuggestions);
}

void TSpellPack::SetCustomWords(const std::vector<std::wstring>& added, const std::vector<std::wstring>& excluded) {
  m_addedWords = added;
  m_excludedWords = excluded;
  m_custom.Clear();
  for (const std::wstring& word : added) m_custom.AddWord(word);
  m_excluded.Clear();
  for (const std::wstring& word : excluded) m_excluded.AddWord(word);
}

std::vector<std::wstring> TSpellPack::AddedWords() {
  LoadDictionaries();
  return m_addedWords;
}

std::vector<std::wstring> TSpellPack::ExcludedWords() {
  LoadDictionaries();
  return m_excludedWords;
}

void TSpellPack::StoreCustomWords(const std::vector<std::wstring>& added, const std::vector<std::wstring>& excluded) {
  LoadDictionaries();
  std::string path = CustomDictionaryPath();
  if (path.empty()) throw TSpellPackError("No custom dictionary is active");
  WriteWholeFile(path, CustomDictionaryText(added, excluded));
  SetCustomWords(added, excluded);
}

void TSpellPack::AddToCustomDictionary(const std::wstring& word) {
  std::vector<std::wstring> added = AddedWords(), excluded = ExcludedWords();
  added.push_back(word);
  for (size_t i = excluded.size(); i-- > 0;)
    if (excluded[i] == word) excluded.erase(excluded.begin() + static_cast<std::ptrdiff_t>(i));
  StoreCustomWords(added, excluded);
}

void TSpellPack::LearnReplacement(const std::wstring& misspelt, const std::wstring& replacement) {
  if (!SuggestionsLearning || SuggestionsLearningDict.empty() || replacement.empty()) return;
  LoadDictionaries();
  m_learned.Learn(misspelt, replacement);
  // The learned pairs only order suggestions: when their file cannot be written they serve for
  // as long as the dictionaries stay loaded, and the correction itself goes on.
  try {
    WriteWholeFile(SuggestionsLearningDict, m_learned.ToText());
  } catch (const TSpellPackError&) {
  }
}

bool TSpellPack::IsWordAcceptable(const std::string& word) {
  bool ok = spellpack::IsAcceptable(FromAnsi(word), Options(), [this](const std::wstring& w) { return KnownWord(w); });
  ReleaseDictionariesWhenIdle();
  return ok;
}

void TSpellPack::StartSequenceCheck() { m_inSequence = true; }

void TSpellPack::StopSequenceCheck() {
  m_inSequence = false;
  m_hasLastDialogPos = false;
  ReleaseDictionariesWhenIdle();
}

}  // namespace spellpack
