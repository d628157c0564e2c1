/*
 * Wraps one spell-pack speller as an automation object: a client puts text into StringData, calls
 * a method and reads the outcome from Success or StringData. Initialize must succeed first,
 * because the checking methods use the speller it creates. StartCheck then opens a sequence if
 * StringData holds the identification text. While it is open, Show and IsWordAcceptable work on
 * StringData; outside it they return S_OK without checking, and EndCheck closes it. Late-bound
 * calls arrive through Invoke, which relies on type information loaded on first need and then
 * kept.
 */
#include "QpadSpellCheckerUnit.h"

#include <cstring>
#include <exception>
#include <new>
#include <vector>

namespace spellhost {

const wchar_t kClientIdentification[] = L"QpadSpell1";
const char kSpellcheckerKey[] = "Software\\Tesselby\\Shared\\Spellchecker";
const char kDefaultSpellcheckerPath[] = "C:\\Program Files\\Common Files\\Tesselby Shared\\Spellchecker\\";

// Number of living checker objects, raised by the constructor and lowered by the destructor;
// DllCanUnloadNow keeps the library loaded while it is not zero.
LONG g_objects = 0;

// "C:\Dict\main.adm" gives "C:\Dict\", but "C:\Dict" gives "C:\", so a folder must be written with
// its closing backslash. A value without a backslash gives "\" alone.
std::string DictionaryFolderOf(const std::string& value) {
  size_t slash = value.find_last_of('\\');
  return (slash == std::string::npos ? std::string() : value.substr(0, slash)) + "\\";
}

namespace {

// The "Spellchecker Path" value, written with the default folder when it is missing. A value
// that cannot be read as a string is left as it is and the default folder serves.
std::string ReadSpellcheckerPath() {
  HKEY key = nullptr;
  // The key's creation is not checked: without it the default folder serves.
  RegCreateKeyExA(HKEY_CURRENT_USER, kSpellcheckerKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  if (!key) return kDefaultSpellcheckerPath;
  std::string path = kDefaultSpellcheckerPath;
  DWORD type = 0, size = 0;
  // Without a buffer this call only reports whether the value exists, its type and its size in
  // bytes; the choice below depends on all three.
  LONG status = RegQueryValueExA(key, "Spellchecker Path", nullptr, &type, nullptr, &size);
  if (status == ERROR_FILE_NOT_FOUND) {
    RegSetValueExA(key, "Spellchecker Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                   static_cast<DWORD>(path.size() + 1));
  } else if (status == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ)) {
    // Registry strings need not end in a zero. The spare zero byte and the strnlen limit keep the
    // path within the bytes that were read.
    std::vector<char> buffer(size + 1, '\0');
    DWORD read = size;
    if (RegQueryValueExA(key, "Spellchecker Path", nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &read) ==
        ERROR_SUCCESS)
      path.assign(buffer.data(), strnlen(buffer.data(), read));
  }
  RegCloseKey(key);
  return path;
}

// Turns an ANSI exception text into UTF-16. The length -1 makes n count the closing zero, which
// the final resize cuts off again; a failed conversion gives an empty string.
std::wstring WidenMessage(const char* text) {
  int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  std::wstring out(n > 0 ? static_cast<size_t>(n) : 1, L'\0');
  if (n > 0) MultiByteToWideChar(CP_ACP, 0, text, -1, &out[0], n);
  out.resize(wcslen(out.c_str()));
  return out;
}

}  // namespace

TQpadSpellChecker::TQpadSpellChecker() { InterlockedIncrement(&g_objects); }

TQpadSpellChecker::~TQpadSpellChecker() {
  m_speller.reset();
  if (m_typeInfo) m_typeInfo->Release();
  // Lowered last, after the speller and the type information are gone, because at zero the library
  // may be unloaded.
  InterlockedDecrement(&g_objects);
}

HRESULT TQpadSpellChecker::Initialize() {
  try {
    m_sequenceOpen = false;
    m_stringData.clear();
    m_success = VARIANT_FALSE;
    m_uiLanguage = 0;
    const std::string folder = DictionaryFolderOf(ReadSpellcheckerPath());

    using namespace spellpack;
    // The speller is configured in a local pointer and handed to m_speller only when complete, so
    // an exception on the way frees it and leaves m_speller as it was.
    auto speller = std::make_unique<TSpellPack>();
    TSpellPack& s = *speller;
    s.ConfigStorage = csRegistry;
    s.ConfigID = "SpellChecker";
    s.ConfigRegistryKey = "Software\\Tesselby\\Shared\\";
    const unsigned commands = sdcIgnore | sdcChange | sdcAdd | sdcUndo | sdcCancel | sdcOptions | sdcCustomDictionary |
                              sdcCustomDictionaries | sdcConfigOK | sdcAddedEdit | sdcExcludedEdit | sdcInternalEdit;
    s.CommandsVisible = commands;
    s.CommandsEnabled = commands;
    s.ConfigAvailableOptions = soUpcase | soNumbers | soInternet | soAbbreviations | soPrimaryOnly | soRepeated;
    s.ConfigUseMSWordCustom = true;
    s.SuggestionsLearningDict = folder + "sg_spell.adl";
    s.ConfigFilename = folder + "spell.cfg";
    s.ConfigDictionaryDir.clear();
    s.ConfigDictionaryDir = folder;
    s.ConfigDefaultMain.push_back("American.adm");
    s.ConfigDefaultActiveCustom = "dicuser.adu";
    s.ConfigDefaultOptions = soLiveSpelling | soLiveCorrect | soInternet | soAbbreviations | soRepeated;
    s.ConfigDefaultUseMSWordCustom = false;
    s.SuggestionsAutoReplace = false;
    s.SuggestionsLearning = true;
    s.QuoteChars = ">";
    s.DialogInitialPos = ipScreenCenter;
    s.DialogSelectionAvoid = saAvoid;
    s.DialogShowImmediate = false;
    s.DialogShowModal = true;
    s.EndMessage = emNever;
    s.EndCursorPosition = epOriginal;
    s.EndMessageWordCount = false;
    // The spelling dialog takes a negative limit as unlimited undo; 0 would switch undo off.
    s.MaxUndo = -1;
    s.MaxSuggestions = -1;
    s.KeepDictionariesActive = false;
    s.SynchronousCheck = true;
    s.UseHourglassCursor = true;
    s.PhoneticSuggestions = true;
    s.PhoneticMaxDistance = 4;
    s.PhoneticDivisor = 2;
    s.PhoneticDepth = 2;
    s.MappingAutoReplace = true;
    s.UseExcludeWords = true;
    s.UseAutoCorrectFirst = false;
    // After a change the dialog searches again from the start of the replacement, so a misspelt
    // replacement is reported too.
    s.RecheckReplacedWords = true;
    s.ResumeFromLastPosition = true;
    s.UIType = suiDialog;
    m_speller = std::move(speller);
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

// Runs a member's body and keeps C++ exceptions from crossing the COM boundary. A thrown exception
// becomes E_FAIL, with the member's name and the message as the thread's error object, for example
// "Show: Out of memory".
template <typename Body>
HRESULT TQpadSpellChecker::SafeCall(const wchar_t* member, Body body) {
  std::wstring description;
  try {
    body();
    // Clears an error object left on this thread by an earlier call, so a client does not read it
    // as belonging to this one.
    SetErrorInfo(0, nullptr);
    return S_OK;
  } catch (const std::bad_alloc&) {
    description = L"Out of memory";
  } catch (const std::exception& e) {
    description = WidenMessage(e.what());
  } catch (...) {
    description = L"Unexpected failure";
  }
  ICreateErrorInfo* create = nullptr;
  if (SUCCEEDED(CreateErrorInfo(&create))) {
    create->SetGUID(IID_IQpadSpellChecker);
    create->SetSource(const_cast<LPOLESTR>(L"spellhost.QpadSpellChecker"));
    std::wstring text = std::wstring(member) + L": " + description;
    create->SetDescription(const_cast<LPOLESTR>(text.c_str()));
    IErrorInfo* info = nullptr;
    if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
      SetErrorInfo(0, info);
      // SetErrorInfo holds its own reference, so the local one is given back here.
      info->Release();
    }
    create->Release();
  }
  return E_FAIL;
}

HRESULT TQpadSpellChecker::QueryInterface(REFIID riid, void** out) {
  if (!out) return E_POINTER;
  // IUnknown is answered through the IQpadSpellChecker base for every request, since COM
  // identifies an object by comparing its IUnknown pointers.
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_IQpadSpellChecker)) {
    *out = static_cast<IQpadSpellChecker*>(this);
  } else if (IsEqualIID(riid, IID_ISupportErrorInfo)) {
    *out = static_cast<ISupportErrorInfo*>(this);
  } else {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG TQpadSpellChecker::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }

ULONG TQpadSpellChecker::Release() {
  // The count is kept in a local because m_refs no longer exists after the delete.
  LONG refs = InterlockedDecrement(&m_refs);
  if (refs == 0) delete this;
  return static_cast<ULONG>(refs);
}

// Reads the interface's description from the type library embedded in this module and keeps it
// until the destructor. REGKIND_NONE loads the library without registering it.
HRESULT TQpadSpellChecker::LoadTypeInfo() {
  if (m_typeInfo) return S_OK;
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(ServerModule(), path, MAX_PATH);
  // A result equal to the buffer size means the path was cut short.
  if (n == 0 || n >= MAX_PATH) return TYPE_E_CANTLOADLIBRARY;
  ITypeLib* library = nullptr;
  HRESULT hr = LoadTypeLibEx(path, REGKIND_NONE, &library);
  if (FAILED(hr)) return hr;
  hr = library->GetTypeInfoOfGuid(IID_IQpadSpellChecker, &m_typeInfo);
  library->Release();
  return hr;
}

HRESULT TQpadSpellChecker::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 1;
  return S_OK;
}

HRESULT TQpadSpellChecker::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  if (index != 0) return DISP_E_BADINDEX;
  HRESULT hr = LoadTypeInfo();
  if (FAILED(hr)) return hr;
  m_typeInfo->AddRef();
  *info = m_typeInfo;
  return S_OK;
}

HRESULT TQpadSpellChecker::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  HRESULT hr = LoadTypeInfo();
  if (FAILED(hr)) return hr;
  return DispGetIDsOfNames(m_typeInfo, names, count, ids);
}

HRESULT TQpadSpellChecker::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                  EXCEPINFO* excep, UINT* argError) {
  if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  HRESULT hr = LoadTypeInfo();
  if (FAILED(hr)) return hr;
  // The type information calls through the vtable of the interface it describes, so it must be
  // given exactly the IQpadSpellChecker pointer.
  return m_typeInfo->Invoke(static_cast<IQpadSpellChecker*>(this), id, flags, params, result, excep, argError);
}

HRESULT TQpadSpellChecker::get_StringData(BSTR* value) {
  if (!value) return E_POINTER;
  *value = nullptr;
  return SafeCall(L"StringData", [&] {
    // Allocating by length keeps embedded zeros; the caller owns the copy and frees it.
    BSTR copy = SysAllocStringLen(m_stringData.data(), static_cast<UINT>(m_stringData.size()));
    if (!copy) throw std::bad_alloc();
    *value = copy;
  });
}

HRESULT TQpadSpellChecker::put_StringData(BSTR value) {
  // A null BSTR stands for an empty string, and SysStringLen keeps text beyond an embedded zero.
  return SafeCall(L"StringData", [&] { m_stringData.assign(value ? value : L"", value ? SysStringLen(value) : 0); });
}

// Checks StringData with the dialog. A completed check stores the corrected text and sets Success;
// a cancelled one clears Success and leaves StringData unchanged, dropping the corrections made so
// far. Empty text succeeds without reaching the speller.
HRESULT TQpadSpellChecker::Show() {
  return SafeCall(L"Show", [&] {
    if (!m_sequenceOpen) return;
    m_success = VARIANT_TRUE;
    if (m_stringData.empty()) return;
    std::string text = spellpack::ToAnsi(m_stringData);
    if (m_speller->CheckString(text)) {
      m_success = VARIANT_TRUE;
      m_stringData = spellpack::FromAnsi(text);
    } else {
      m_success = VARIANT_FALSE;
    }
  });
}

HRESULT TQpadSpellChecker::get_Success(VARIANT_BOOL* value) {
  if (!value) return E_POINTER;
  *value = m_success;
  return S_OK;
}

HRESULT TQpadSpellChecker::ShowPreferences() {
  return SafeCall(L"ShowPreferences", [&] { m_speller->ShowOptionsDialog(nullptr); });
}

// Only 1 selects Russian; other values select English. The value already held is skipped, and 0 is
// held at first.
HRESULT TQpadSpellChecker::put_UILanguageID(LONG value) {
  return SafeCall(L"UILanguageID", [&] {
    if (value == m_uiLanguage) return;
    m_uiLanguage = value;
    m_speller->SetUILanguage(value == 1 ? spellpack::ltRussian : spellpack::ltEnglish);
  });
}

HRESULT TQpadSpellChecker::IsWordAcceptable() {
  return SafeCall(L"IsWordAcceptable", [&] {
    if (!m_sequenceOpen) return;
    // The answer goes into Success; the HRESULT only tells whether the call itself worked.
    m_success = m_speller->IsWordAcceptable(spellpack::ToAnsi(m_stringData)) ? VARIANT_TRUE : VARIANT_FALSE;
  });
}

// The client must put its own text into StringData after this call, since the identification text
// is still there.
HRESULT TQpadSpellChecker::StartCheck() {
  return SafeCall(L"StartCheck", [&] {
    m_sequenceOpen = m_stringData == kClientIdentification;
    if (m_sequenceOpen) m_speller->StartSequenceCheck();
  });
}

HRESULT TQpadSpellChecker::EndCheck() {
  return SafeCall(L"EndCheck", [&] {
    if (!m_sequenceOpen) return;
    m_speller->StopSequenceCheck();
    // Cleared only after the speller has stopped, so if stopping throws, the sequence still counts
    // as open.
    m_sequenceOpen = false;
  });
}

HRESULT TQpadSpellChecker::InterfaceSupportsErrorInfo(REFIID riid) {
  return IsEqualIID(riid, IID_IQpadSpellChecker) ? S_OK : S_FALSE;
}

}  // namespace spellhost
