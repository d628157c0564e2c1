// Dialog data exchange and validation.
#include "fwdlg.h"
#include "fwwinapp.h"
#include "fwstate.h"
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdio>
#include <cstdlib>

void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (CUserException&) {
        return FALSE;   // the user was told, the focus is on the control
    }
    return TRUE;
}

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
    HWND h = ::GetDlgItem(AfxGetSafeHwnd(m_pDlgWnd), nIDC);
    if (!h) {
        char text[64];
        wsprintfA(text, "The dialog has no control %d.\n", nIDC);
        ::OutputDebugStringA(text);
        AfxThrowNotSupportedException();
    }
    m_hWndLastControl = h;
    m_bEditLastControl = FALSE;
    return h;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
    HWND h = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return h;
}

void CDataExchange::Fail() {
    if (m_hWndLastControl) {
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl) ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

namespace {

CString WindowText(HWND h) {
    int n = ::GetWindowTextLengthA(h);
    CString s;
    char* p = s.GetBufferSetLength(n + 1);
    int got = ::GetWindowTextA(h, p, n + 1);
    s.ReleaseBuffer(got > 0 ? got : 0);
    return s;
}

[[noreturn]] void FailWith(CDataExchange* pDX, const char* prompt) {
    AfxMessageBox(prompt, MB_ICONEXCLAMATION);
    pDX->Fail();
}

// Reads the control as a whole number within [lo, hi]; anything else is refused.
long long ReadInteger(CDataExchange* pDX, HWND h, long long lo, long long hi, bool isSigned) {
    CString text = WindowText(h);
    text.Trim();
    const char* s = text;
    char* end = nullptr;
    errno = 0;
    long long v = strtoll(s, &end, 10);
    bool ok = *s && end && *end == '\0' && errno == 0 && v >= lo && v <= hi;
    if (!isSigned && *s == '-') ok = false;
    if (!ok) FailWith(pDX, isSigned ? "Please enter an integer." : "Please enter a positive integer.");
    return v;
}

void WriteInteger(HWND h, long long v) {
    char text[32];
    snprintf(text, sizeof text, "%lld", v);
    ::SetWindowTextA(h, text);
}

double ReadNumber(CDataExchange* pDX, HWND h, double limit) {
    CString text = WindowText(h);
    text.Trim();
    const char* s = text;
    char* end = nullptr;
    errno = 0;
    double v = strtod(s, &end);
    if (!*s || !end || *end != '\0' || errno == ERANGE || v > limit || v < -limit)
        FailWith(pDX, "Please enter a number.");
    return v;
}

void WriteNumber(HWND h, double v, int digits) {
    char text[64];
    snprintf(text, sizeof text, "%.*g", digits, v);
    ::SetWindowTextA(h, text);
}

template <class T>
void ExchangeInteger(CDataExchange* pDX, int nIDC, T& value, long long lo, long long hi, bool isSigned) {
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) value = (T)ReadInteger(pDX, h, lo, hi, isSigned);
    else WriteInteger(h, (long long)value);
}

}  // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) { ExchangeInteger(pDX, nIDC, value, INT_MIN, INT_MAX, true); }
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { ExchangeInteger(pDX, nIDC, value, 0, UINT_MAX, false); }
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) { ExchangeInteger(pDX, nIDC, value, LONG_MIN, LONG_MAX, true); }
void DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value) { ExchangeInteger(pDX, nIDC, value, 0, 0xFFFFFFFFLL, false); }
void DDX_Text(CDataExchange* pDX, int nIDC, short& value) { ExchangeInteger(pDX, nIDC, value, SHRT_MIN, SHRT_MAX, true); }
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value) { ExchangeInteger(pDX, nIDC, value, 0, 255, false); }

void DDX_Text(CDataExchange* pDX, int nIDC, float& value) {
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) value = (float)ReadNumber(pDX, h, FLT_MAX);
    else WriteNumber(h, value, FLT_DIG);
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) value = ReadNumber(pDX, h, DBL_MAX);
    else WriteNumber(h, value, DBL_DIG);
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) value = WindowText(h);
    else ::SetWindowTextA(h, value);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = (int)::SendMessageA(h, BM_GETCHECK, 0, 0);
    } else {
        if (value < 0 || value > 2) value = 0;
        ::SendMessageA(h, BM_SETCHECK, (WPARAM)value, 0);
    }
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    HWND first = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) value = -1;
    int index = 0;
    for (HWND h = first; h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (h != first && (::GetWindowLongPtrA(h, GWL_STYLE) & WS_GROUP)) break;
        if (!(::SendMessageA(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) continue;
        if (pDX->m_bSaveAndValidate) {
            if (::SendMessageA(h, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
        } else {
            ::SendMessageA(h, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
    }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) index = (int)::SendMessageA(h, CB_GETCURSEL, 0, 0);
    else ::SendMessageA(h, CB_SETCURSEL, (WPARAM)index, 0);
}

namespace {
bool HasEdit(HWND combo) {
    return (::GetWindowLongPtrA(combo, GWL_STYLE) & 3) != CBS_DROPDOWNLIST;
}

}  // namespace

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        if (HasEdit(h)) value = WindowText(h);
        else value = FwListItemText(h, CB_GETLBTEXTLEN, CB_GETLBTEXT, (int)::SendMessageA(h, CB_GETCURSEL, 0, 0));
    } else if (::SendMessageA(h, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)(const char*)value) == CB_ERR) {
        if (HasEdit(h)) ::SetWindowTextA(h, value);
    }
}

void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value) {
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        DDX_CBString(pDX, nIDC, value);
        return;
    }
    int i = (int)::SendMessageA(h, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)(const char*)value);
    if (i != CB_ERR) ::SendMessageA(h, CB_SETCURSEL, (WPARAM)i, 0);
    else if (HasEdit(h)) ::SetWindowTextA(h, value);
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) index = (int)::SendMessageA(h, LB_GETCURSEL, 0, 0);
    else ::SendMessageA(h, LB_SETCURSEL, (WPARAM)index, 0);
}

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) {
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) value = FwListItemText(h, LB_GETTEXTLEN, LB_GETTEXT, (int)::SendMessageA(h, LB_GETCURSEL, 0, 0));
    else ::SendMessageA(h, LB_SELECTSTRING, (WPARAM)-1, (LPARAM)(const char*)value);
}

void DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value) {
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        DDX_LBString(pDX, nIDC, value);
        return;
    }
    int i = (int)::SendMessageA(h, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)(const char*)value);
    ::SendMessageA(h, LB_SETCURSEL, (WPARAM)(i == LB_ERR ? -1 : i), 0);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    if (rControl.m_hWnd) return;
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(h)) AfxThrowNotSupportedException();
}

namespace {
template <class T>
void CheckRange(CDataExchange* pDX, T value, T lo, T hi, const char* format) {
    if (!pDX->m_bSaveAndValidate || (value >= lo && value <= hi)) return;
    char prompt[160];
    snprintf(prompt, sizeof prompt, format, lo, hi);
    FailWith(pDX, prompt);
}
}  // namespace

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
    CheckRange(pDX, value, minVal, maxVal, "Please enter an integer between %d and %d.");
}
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
    CheckRange(pDX, value, minVal, maxVal, "Please enter an integer between %u and %u.");
}
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) {
    CheckRange(pDX, value, minVal, maxVal, "Please enter an integer between %ld and %ld.");
}
void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal) {
    CheckRange(pDX, (unsigned long)value, (unsigned long)minVal, (unsigned long)maxVal,
               "Please enter an integer between %lu and %lu.");
}
void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal) {
    CheckRange(pDX, (int)value, (int)minVal, (int)maxVal, "Please enter an integer between %d and %d.");
}
void DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal) {
    CheckRange(pDX, (int)value, (int)minVal, (int)maxVal, "Please enter an integer between %d and %d.");
}
void DDV_MinMaxFloat(CDataExchange* pDX, float const& value, float minVal, float maxVal) {
    CheckRange(pDX, (double)value, (double)minVal, (double)maxVal, "Please enter a number between %g and %g.");
}
void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal) {
    CheckRange(pDX, value, minVal, maxVal, "Please enter a number between %g and %g.");
}

void DDV_MaxChars(CDataExchange* pDX, CString const& value, int nChars) {
    if (!pDX->m_bSaveAndValidate) {
        if (pDX->m_hWndLastControl && pDX->m_bEditLastControl)
            ::SendMessageA(pDX->m_hWndLastControl, EM_LIMITTEXT, (WPARAM)nChars, 0);
        return;
    }
    if (value.GetLength() > nChars) {
        char prompt[96];
        snprintf(prompt, sizeof prompt, "Enter no more than %d characters.", nChars);
        FailWith(pDX, prompt);
    }
}
