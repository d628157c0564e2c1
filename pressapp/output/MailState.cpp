#include "MailState.h"
#include "UtilFn.h"

CMailState::CMailState(const char* lpszLibrary) : m_strLibrary(lpszLibrary ? lpszLibrary : "") {}

CMailState::~CMailState()
{
    DEF_TRY("CMailState::~CMailState")
        if (m_hInstMail)
            ::FreeLibrary(m_hInstMail);
        m_hInstMail = nullptr;
    DEF_CATCH_VOID
}

HMODULE CMailState::GetMailLibrary()
{
    DEF_TRY("CMailState::GetMailLibrary")
        if (!m_hInstMail && !m_strLibrary.IsEmpty()) {
            m_hInstMail = ::LoadLibraryA(m_strLibrary);
            if (!m_hInstMail) {
                CString text;
                text.Format("LoadLibrary(%s) failed: %lu", (const char*)m_strLibrary, ::GetLastError());
                WriteErrorLog(text);
            }
        }
        return m_hInstMail;
    DEF_CATCH(nullptr)
}

CMailState& GetMailState()
{
    static CMailState state;
    return state;
}
