// CSpellChecker: an office speller library driven through its Common Speller API. The library
// and its main dictionary are found in the registry by language (HKEY_LOCAL_MACHINE, the
// proofing tools' "Spelling\<LCID>\Normal" key); the eleven entry points are looked up by name.
// A user dictionary is opened beside it when one is named. The spelling and language dialogs
// (CSpellingDialog, CSelectLanguageDialog) go with it.
#pragma once
#include "fw.h"
#include "CommonSpellerApi.h"

class CSpellChecker {
public:
    enum { SUGGESTION_AREA = 1024, MAX_SUGGESTIONS = 100, MAX_PATH_BYTES = 260 };
    // What Check answers when no word was checked: the speller is not open or failed.
    enum { STATUS_NOT_CHECKED = -1 };
    // The option word given to the engine when it starts.
    enum { SPELL_OPTIONS = 17517 };
    // CheckWord's answer; a word that was not checked is never reported correct.
    enum class WordCheck { Correct, Misspelt, NotChecked };

    struct LANGUAGE {
        int lcid;
        const char* sign;
        const char* name;
    };
    // The 22 languages and the end entry {0, "??", "Unknown"}.
    enum { LANGUAGE_COUNT = 22 };
    static const LANGUAGE s_Languages[LANGUAGE_COUNT + 1];

    CSpellChecker();
    virtual ~CSpellChecker();

    // Loads the speller of the language (-1: the system default) and opens its dictionaries;
    // FALSE when the language has no speller that loads, or the engine refuses to start.
    BOOL Open(int nLCID);
    void Close();
    // Opens (creating when missing) a user dictionary; FALSE when the engine refuses it.
    BOOL OpenUdr(const char* path);
    BOOL IsOpen() const { return m_bOpen; }
    int GetLCID() const { return m_nLCID; }

    // The engine's status for the word (0 = no error), STATUS_NOT_CHECKED when not open.
    int Check(const char* word);
    WordCheck CheckWord(const char* word);
    // The engine's suggestions for the word, each once; FALSE when none could be asked.
    BOOL GetSuggestList(const char* word, CStringList& list);
    // Asks for suggestions (more of them) and cuts them into the list GetSuggestedWord reads.
    int Suggest(const char* word);
    int SuggestMore();
    CString GetSuggestedWord(int index);
    int GetSuggestedCount() const { return m_nSuggestions; }

    // The LCID of the index-th installed speller; -2 when that entry is not a number, -1 past
    // the last one or when no speller is installed.
    static int EnumSpellLocales(int index);
    static BOOL IsSpellingAvailable();
    // The user dictionary named in the registry, or "custom.dic" beside the main dictionary.
    CString GetUserDicPath();

    static int SelectLidPos(int nLCID);
    static CString GetSpellLanguageName(int nLCID);
    static CString GetSpellLanguageSign(int nLCID);

protected:
    // Cuts the suggestion area into at most MAX_SUGGESTIONS words.
    void CreateList();
    // Fills the input buffer with the word; FALSE when it does not fit.
    BOOL SetInput(const char* word);
    // Runs one command on the input buffer; the return buffer's status, STATUS_NOT_CHECKED
    // when the engine fails.
    int RunCommand(SCCC command);
    void Unload();

    CString m_strEnginePath;
    CString m_strMainDicPath;
    CString m_strUserDicPath;
    BOOL m_bOpen = FALSE;
    int m_nLCID = 0;
    long m_lOptions = SPELL_OPTIONS;
    SPLID m_splid = 0;
    BOOL m_bSpellerStarted = FALSE;
    MDRS m_mdrs = {};
    UDR m_udr = 0;
    BOOL m_bUdrOpen = FALSE;
    SIB m_sib = {};
    SRB m_srb = {};
    CString m_strInput;
    char m_SuggestionArea[SUGGESTION_AREA] = {};
    const char* m_pSuggestions[MAX_SUGGESTIONS] = {};
    int m_nSuggestions = 0;

    HMODULE m_hLibrary = nullptr;
    PFNSPELLVER m_pSpellVer = nullptr;
    PFNSPELLVERIFYMDR m_pSpellVerifyMdr = nullptr;
    PFNSPELLINIT m_pSpellInit = nullptr;
    PFNSPELLOPENMDR m_pSpellOpenMdr = nullptr;
    PFNSPELLCLOSEMDR m_pSpellCloseMdr = nullptr;
    PFNSPELLOPENUDR m_pSpellOpenUdr = nullptr;
    PFNSPELLCLOSEUDR m_pSpellCloseUdr = nullptr;
    PFNSPELLOPTIONS m_pSpellOptions = nullptr;
    PFNSPELLCHECK m_pSpellCheck = nullptr;
    PFNSPELLADDCHANGEUDR m_pSpellAddChangeUdr = nullptr;
    PFNSPELLTERMINATE m_pSpellTerminate = nullptr;
};
