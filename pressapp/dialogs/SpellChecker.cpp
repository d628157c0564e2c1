#include "SpellChecker.h"
#include <cstdlib>
#include <cstring>
#include "UtilFn.h"
#include "fwhandles.h"

namespace {

const char kSpellingKey[] = "SOFTWARE\\Microsoft\\Shared Tools\\Proofing Tools\\Spelling";
const char kCustomDictionariesKey[] = "SOFTWARE\\Microsoft\\Shared Tools\\Proofing Tools\\Custom Dictionaries";

// A string value of at most CSpellChecker::MAX_PATH_BYTES bytes; empty when missing or of
// another type.
CString ReadPathValue(HKEY key, const char* name)
{
    char buffer[CSpellChecker::MAX_PATH_BYTES + 1] = {};
    DWORD type = 0;
    DWORD size = CSpellChecker::MAX_PATH_BYTES;
    if (::RegQueryValueExA(key, name, nullptr, &type, (BYTE*)buffer, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return CString();
    buffer[CSpellChecker::MAX_PATH_BYTES] = '\0';
    return CString(buffer);
}

template <class Fn>
Fn Entry(HMODULE library, const char* name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(library, name)));
}

} // namespace

const CSpellChecker::LANGUAGE CSpellChecker::s_Languages[LANGUAGE_COUNT + 1] = {
    {1033, "AM", "English (USA)"},
    {3081, "EA", "English (Australia)"},
    {2057, "BR", "English (Great Britain)"},
    {1027, "CT", "Catalan"},
    {1030, "DA", "Danish"},
    {1043, "NL", "Dutch"},
    {1035, "FI", "Finish"},
    {1036, "FR", "French"},
    {3084, "FC", "French (Canada)"},
    {1031, "GE", "German"},
    {1040, "IT", "Italian"},
    {1044, "NO", "Norwegian (Bokmal)"},
    {2068, "NN", "Norwegian (Nynorsk)"},
    {1046, "PB", "Portuguese (Brazil)"},
    {2070, "PT", "Portuguese"},
    {1034, "SP", "Spanish"},
    {1053, "SW", "Swedish"},
    {1049, "RU", "Russian"},
    {1058, "UA", "Ukrainian"},
    {1029, "CZ", "Czech"},
    {1038, "HU", "Hungarian"},
    {1045, "PL", "Polish"},
    {0, "??", "Unknown"},
};

CSpellChecker::CSpellChecker() = default;

CSpellChecker::~CSpellChecker()
{
    Close();
}

BOOL CSpellChecker::Open(int nLCID)
{
    DEF_TRY("CSpellChecker::Open")
        if (nLCID == -1)
            nLCID = (int)::GetSystemDefaultLCID();
        m_nLCID = nLCID;
        CString keyName;
        keyName.Format("%s\\%d\\Normal", kSpellingKey, nLCID);
        ScopedRegKey key;
        if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyName, 0, KEY_READ, key.Receive()) != ERROR_SUCCESS)
            return FALSE;
        m_strEnginePath = ReadPathValue(key.Get(), "Engine");
        m_strMainDicPath = ReadPathValue(key.Get(), "Dictionary");
        key.Reset();
        m_strUserDicPath = GetUserDicPath();
        if (m_bOpen)
            Close();
        m_hLibrary = m_strEnginePath.IsEmpty() ? nullptr : ::LoadLibraryA(m_strEnginePath);
        if (!m_hLibrary)
            return FALSE;
        m_pSpellVer = Entry<PFNSPELLVER>(m_hLibrary, "SpellVer");
        m_pSpellVerifyMdr = Entry<PFNSPELLVERIFYMDR>(m_hLibrary, "SpellVerifyMdr");
        m_pSpellInit = Entry<PFNSPELLINIT>(m_hLibrary, "SpellInit");
        m_pSpellOpenMdr = Entry<PFNSPELLOPENMDR>(m_hLibrary, "SpellOpenMdr");
        m_pSpellCloseMdr = Entry<PFNSPELLCLOSEMDR>(m_hLibrary, "SpellCloseMdr");
        m_pSpellOpenUdr = Entry<PFNSPELLOPENUDR>(m_hLibrary, "SpellOpenUdr");
        m_pSpellCloseUdr = Entry<PFNSPELLCLOSEUDR>(m_hLibrary, "SpellCloseUdr");
        m_pSpellOptions = Entry<PFNSPELLOPTIONS>(m_hLibrary, "SpellOptions");
        m_pSpellCheck = Entry<PFNSPELLCHECK>(m_hLibrary, "SpellCheck");
        m_pSpellAddChangeUdr = Entry<PFNSPELLADDCHANGEUDR>(m_hLibrary, "SpellAddChangeUdr");
        m_pSpellTerminate = Entry<PFNSPELLTERMINATE>(m_hLibrary, "SpellTerminate");
        if (!m_pSpellVer || !m_pSpellVerifyMdr || !m_pSpellInit || !m_pSpellOpenMdr || !m_pSpellCloseMdr ||
            !m_pSpellOpenUdr || !m_pSpellCloseUdr || !m_pSpellOptions || !m_pSpellCheck || !m_pSpellAddChangeUdr ||
            !m_pSpellTerminate) {
            Unload();
            return FALSE;
        }
        WSC special = {};
        if (m_pSpellInit(&m_splid, &special) != 0) {
            Unload();
            return FALSE;
        }
        // From here on the engine holds a session: it is ended before the library goes.
        m_bSpellerStarted = TRUE;
        m_mdrs = MDRS();
        if (m_pSpellOptions(m_splid, m_lOptions) != 0 ||
            m_pSpellOpenMdr(m_splid, const_cast<char*>(m_strMainDicPath.c_str()), nullptr, TRUE, TRUE,
                            (LID)m_nLCID, &m_mdrs) != 0) {
            Unload();
            return FALSE;
        }
        // A user dictionary that cannot be opened leaves the speller working without one.
        if (!m_strUserDicPath.IsEmpty())
            OpenUdr(m_strUserDicPath);
        m_srb = SRB();
        m_srb.lrgsz = m_SuggestionArea;
        m_srb.cch = SUGGESTION_AREA;
        m_nSuggestions = 0;
        m_bOpen = TRUE;
        return TRUE;
    DEF_CATCH(FALSE)
}

void CSpellChecker::Unload()
{
    DEF_TRY("CSpellChecker::Unload")
        if (m_bSpellerStarted && m_pSpellTerminate)
            m_pSpellTerminate(m_splid, TRUE);
        m_bSpellerStarted = FALSE;
        m_splid = 0;
        if (m_hLibrary)
            ::FreeLibrary(m_hLibrary);
        m_hLibrary = nullptr;
        m_pSpellVer = nullptr;
        m_pSpellVerifyMdr = nullptr;
        m_pSpellInit = nullptr;
        m_pSpellOpenMdr = nullptr;
        m_pSpellCloseMdr = nullptr;
        m_pSpellOpenUdr = nullptr;
        m_pSpellCloseUdr = nullptr;
        m_pSpellOptions = nullptr;
        m_pSpellCheck = nullptr;
        m_pSpellAddChangeUdr = nullptr;
        m_pSpellTerminate = nullptr;
        m_bUdrOpen = FALSE;
        m_nSuggestions = 0;
    DEF_CATCH_VOID
}

void CSpellChecker::Close()
{
    DEF_TRY("CSpellChecker::Close")
        if (!m_bOpen)
            return;
        m_bOpen = FALSE;
        if (m_bUdrOpen)
            m_pSpellCloseUdr(m_splid, m_udr, TRUE);
        m_bUdrOpen = FALSE;
        m_pSpellCloseMdr(m_splid, &m_mdrs);
        Unload();
    DEF_CATCH_VOID
}

BOOL CSpellChecker::OpenUdr(const char* path)
{
    DEF_TRY("CSpellChecker::OpenUdr")
        if (!m_bSpellerStarted || !m_pSpellOpenUdr || !path || !*path)
            return FALSE;
        CString name = path;
        UDR udr = 0;
        BOOL readOnly = FALSE;
        if (m_pSpellOpenUdr(m_splid, const_cast<char*>(name.c_str()), TRUE, udrIgnoreAlways, &udr, &readOnly) != 0)
            return FALSE;
        if (m_bUdrOpen && m_udr != udr)
            m_pSpellCloseUdr(m_splid, m_udr, TRUE);
        m_udr = udr;
        m_bUdrOpen = TRUE;
        m_strUserDicPath = name;
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CSpellChecker::SetInput(const char* word)
{
    DEF_TRY("CSpellChecker::SetInput")
        size_t length = word ? strlen(word) : 0;
        if (length > 0xFFFF)
            return FALSE;
        m_strInput = word ? word : "";
        m_sib = SIB();
        m_sib.cch = (unsigned short)length;
        m_sib.lrgch = const_cast<char*>(m_strInput.c_str());
        m_sib.cMdr = 1;
        m_sib.lrgMdr = &m_mdrs.mdr;
        m_sib.cUdr = m_bUdrOpen ? 1 : 0;
        m_sib.lrgUdr = m_bUdrOpen ? &m_udr : nullptr;
        return TRUE;
    DEF_CATCH(FALSE)
}

int CSpellChecker::RunCommand(SCCC command)
{
    DEF_TRY("CSpellChecker::RunCommand")
        if (!m_bOpen || !m_pSpellCheck)
            return STATUS_NOT_CHECKED;
        memset(m_SuggestionArea, 0, sizeof m_SuggestionArea);
        m_srb = SRB();
        m_srb.lrgsz = m_SuggestionArea;
        m_srb.cch = SUGGESTION_AREA;
        if (m_pSpellCheck(m_splid, command, &m_sib, &m_srb) != 0)
            return STATUS_NOT_CHECKED;
        return m_srb.isc;
    DEF_CATCH(STATUS_NOT_CHECKED)
}

int CSpellChecker::Check(const char* word)
{
    DEF_TRY("CSpellChecker::Check")
        if (!m_bOpen || !SetInput(word))
            return STATUS_NOT_CHECKED;
        return RunCommand(sccVerifyWord);
    DEF_CATCH(STATUS_NOT_CHECKED)
}

CSpellChecker::WordCheck CSpellChecker::CheckWord(const char* word)
{
    DEF_TRY("CSpellChecker::CheckWord")
        int status = Check(word);
        if (status == STATUS_NOT_CHECKED)
            return WordCheck::NotChecked;
        return status == spellRetNoErrors ? WordCheck::Correct : WordCheck::Misspelt;
    DEF_CATCH(WordCheck::NotChecked)
}

void CSpellChecker::CreateList()
{
    DEF_TRY("CSpellChecker::CreateList")
        m_nSuggestions = 0;
        // The engine says how many words it wrote; none is read past the area's end, and a word
        // without its NUL inside the area is not taken.
        int offset = 0;
        while (m_nSuggestions < MAX_SUGGESTIONS && m_nSuggestions < (int)m_srb.csz && offset < SUGGESTION_AREA) {
            const char* word = m_SuggestionArea + offset;
            const void* end = memchr(word, '\0', (size_t)(SUGGESTION_AREA - offset));
            if (!end || *word == '\0')
                break;
            m_pSuggestions[m_nSuggestions++] = word;
            offset = (int)((const char*)end - m_SuggestionArea) + 1;
        }
    DEF_CATCH_VOID
}

int CSpellChecker::Suggest(const char* word)
{
    DEF_TRY("CSpellChecker::Suggest")
        m_nSuggestions = 0;
        if (!m_bOpen || !SetInput(word))
            return STATUS_NOT_CHECKED;
        int status = RunCommand(sccSuggest);
        if (status != STATUS_NOT_CHECKED)
            CreateList();
        return status;
    DEF_CATCH(STATUS_NOT_CHECKED)
}

int CSpellChecker::SuggestMore()
{
    DEF_TRY("CSpellChecker::SuggestMore")
        m_nSuggestions = 0;
        int status = RunCommand(sccSuggestMore);
        if (status != STATUS_NOT_CHECKED)
            CreateList();
        return status;
    DEF_CATCH(STATUS_NOT_CHECKED)
}

CString CSpellChecker::GetSuggestedWord(int index)
{
    DEF_TRY("CSpellChecker::GetSuggestedWord")
        if (index < 0 || index >= m_nSuggestions)
            return CString();
        return CString(m_pSuggestions[index]);
    DEF_CATCH(CString())
}

BOOL CSpellChecker::GetSuggestList(const char* word, CStringList& list)
{
    DEF_TRY("CSpellChecker::GetSuggestList")
        list.RemoveAll();
        int status = Suggest(word);
        // An engine that never says it has no more is stopped once a round brings nothing new.
        for (;;) {
            if (status == STATUS_NOT_CHECKED)
                return !list.IsEmpty();
            BOOL added = FALSE;
            for (int i = 0; i < m_nSuggestions; ++i) {
                CString suggestion = GetSuggestedWord(i);
                if (!list.Find(suggestion)) {
                    list.AddTail(suggestion);
                    added = TRUE;
                }
            }
            if (status == spellRetNoMoreSuggestions || !added)
                return TRUE;
            status = SuggestMore();
        }
    DEF_CATCH(FALSE)
}

int CSpellChecker::EnumSpellLocales(int index)
{
    DEF_TRY("CSpellChecker::EnumSpellLocales")
        ScopedRegKey key;
        if (index < 0 || ::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSpellingKey, 0, KEY_READ, key.Receive()) != ERROR_SUCCESS)
            return -1;
        char name[256] = {};
        DWORD size = sizeof name;
        if (::RegEnumKeyExA(key.Get(), (DWORD)index, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            return -1;
        char* end = nullptr;
        long lcid = strtol(name, &end, 10);
        if (!*name || *end || lcid < 0)
            return -2;
        return (int)lcid;
    DEF_CATCH(-2)
}

BOOL CSpellChecker::IsSpellingAvailable()
{
    DEF_TRY("CSpellChecker::IsSpellingAvailable")
        for (int index = 0;; ++index) {
            int lcid = EnumSpellLocales(index);
            if (lcid == -1)
                return FALSE;
            if (lcid >= 0)
                return TRUE;
        }
    DEF_CATCH(FALSE)
}

CString CSpellChecker::GetUserDicPath()
{
    DEF_TRY("CSpellChecker::GetUserDicPath")
        CString path;
        ScopedRegKey key;
        if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kCustomDictionariesKey, 0, KEY_READ, key.Receive()) == ERROR_SUCCESS)
            path = ReadPathValue(key.Get(), "1");
        if (path.IsEmpty()) {
            int slash = m_strMainDicPath.ReverseFind('\\');
            path = m_strMainDicPath.Left(slash + 1) + "custom.dic";
        }
        return path;
    DEF_CATCH(CString())
}

int CSpellChecker::SelectLidPos(int nLCID)
{
    DEF_TRY("CSpellChecker::SelectLidPos")
        for (int i = 0; i < LANGUAGE_COUNT; ++i)
            if (s_Languages[i].lcid == nLCID)
                return i;
        return LANGUAGE_COUNT;
    DEF_CATCH(LANGUAGE_COUNT)
}

CString CSpellChecker::GetSpellLanguageName(int nLCID)
{
    DEF_TRY("CSpellChecker::GetSpellLanguageName")
        return CString(s_Languages[SelectLidPos(nLCID)].name);
    DEF_CATCH(CString())
}

CString CSpellChecker::GetSpellLanguageSign(int nLCID)
{
    DEF_TRY("CSpellChecker::GetSpellLanguageSign")
        return CString(s_Languages[SelectLidPos(nLCID)].sign);
    DEF_CATCH(CString())
}
