// CMailState: the mail library ("MAPI32.DLL"), loaded when it is first needed and freed when
// the object ends. The program keeps one (GetMailState) for its whole run.
#pragma once
#include "fw.h"

class CMailState {
public:
    explicit CMailState(const char* lpszLibrary = "MAPI32.DLL");
    ~CMailState();
    CMailState(const CMailState&) = delete;
    CMailState& operator=(const CMailState&) = delete;

    // The library, loaded on the first call that finds it unloaded; NULL when it cannot be loaded.
    HMODULE GetMailLibrary();
    BOOL IsLoaded() const { return m_hInstMail != nullptr; }

private:
    CString m_strLibrary;
    HMODULE m_hInstMail = nullptr;
};

// The program's one mail state, freed with the program.
CMailState& GetMailState();
