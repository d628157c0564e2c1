// The data-source choice that completes a connect string naming no data source: a small dialog
// listing the data sources the driver manager knows (user and system), for platforms whose
// driver manager has no prompt of its own.
#include <vector>
#include "fwdb.h"

namespace {
const WORD kListId = 100;

struct PromptState {
    std::vector<CString> sources;
    CString chosen;
};

std::vector<CString> ListDataSources()
{
    std::vector<CString> sources;
    HENV henv = AfxGetHENV();
    if (!henv)
        return sources;
    CSingleLock lock(&AfxGetDBCriticalSection(), TRUE);
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
        SQLCHAR name[SQL_MAX_DSN_LENGTH + 1] = {};
        SQLCHAR description[512] = {};
        SQLSMALLINT nameLength = 0, descriptionLength = 0;
        RETCODE rc = SQLDataSources(henv, direction, name, sizeof(name), &nameLength, description, sizeof(description),
                                    &descriptionLength);
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
            break;
        sources.push_back(CString((const char*)name));
        direction = SQL_FETCH_NEXT;
    }
    return sources;
}

INT_PTR CALLBACK PromptProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    try {
        if (message == WM_INITDIALOG) {
            SetWindowLongPtrA(hDlg, DWLP_USER, lParam);
            PromptState* state = (PromptState*)lParam;
            HWND list = GetDlgItem(hDlg, kListId);
            for (const CString& name : state->sources)
                SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)(const char*)name);
            SendMessageA(list, LB_SETCURSEL, 0, 0);
            return TRUE;
        }
        if (message == WM_COMMAND) {
            PromptState* state = (PromptState*)GetWindowLongPtrA(hDlg, DWLP_USER);
            WORD id = LOWORD(wParam);
            if (id == IDOK || (id == kListId && HIWORD(wParam) == LBN_DBLCLK)) {
                HWND list = GetDlgItem(hDlg, kListId);
                LRESULT index = SendMessageA(list, LB_GETCURSEL, 0, 0);
                if (index == LB_ERR || !state || index >= (LRESULT)state->sources.size())
                    return TRUE;
                state->chosen = state->sources[(size_t)index];
                EndDialog(hDlg, IDOK);
                return TRUE;
            }
            if (id == IDCANCEL) {
                EndDialog(hDlg, IDCANCEL);
                return TRUE;
            }
        }
    } catch (...) {
        EndDialog(hDlg, IDCANCEL);
    }
    return FALSE;
}

// A dialog template in memory: words, aligned as DLGTEMPLATE and DLGITEMTEMPLATE require.
class TemplateWriter {
public:
    void Word(WORD w) { m_words.push_back(w); }
    void Dword(DWORD d) { Word(LOWORD(d)); Word(HIWORD(d)); }
    void Text(const wchar_t* s) { do Word((WORD)*s); while (*s++); }
    void Align() { if (m_words.size() % 2) Word(0); }
    void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD classAtom, const wchar_t* text) {
        Align();
        Dword(style | WS_CHILD | WS_VISIBLE);
        Dword(0);
        Word((WORD)x); Word((WORD)y); Word((WORD)cx); Word((WORD)cy);
        Word(id);
        Word(0xFFFF); Word(classAtom);
        Text(text);
        Word(0);
    }
    const DLGTEMPLATE* Get() const { return (const DLGTEMPLATE*)m_words.data(); }
    std::vector<WORD> m_words;
};
}

BOOL AfxDefaultDataSourcePrompt(HWND hWndParent, CString& strConnect)
{
    PromptState state;
    state.sources = ListDataSources();
    TemplateWriter t;
    t.Dword(DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    t.Dword(0);
    t.Word(3);
    t.Word(0); t.Word(0); t.Word(200); t.Word(120);
    t.Word(0);   // no menu
    t.Word(0);   // standard class
    t.Text(L"Select Data Source");
    t.Word(8);
    t.Text(L"MS Shell Dlg");
    t.Item(LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 7, 7, 186, 84, kListId, 0x0083, L"");
    t.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 88, 99, 50, 14, IDOK, 0x0080, L"OK");
    t.Item(BS_PUSHBUTTON | WS_TABSTOP, 143, 99, 50, 14, IDCANCEL, 0x0080, L"Cancel");
    INT_PTR result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), t.Get(), hWndParent, PromptProc, (LPARAM)&state);
    if (result != IDOK || state.chosen.IsEmpty())
        return FALSE;
    CString connect;
    connect.Format("DSN=%s;", (const char*)state.chosen);
    strConnect = connect + strConnect;
    return TRUE;
}
