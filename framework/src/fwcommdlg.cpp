#include "fwcommdlg.h"
#include "fwhandles.h"
#include "fwwinapp.h"
#include "fwstate.h"

IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)
IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CPrintDialog, CCommonDialog)

HWND CCommonDialog::OwnerWindow() const { return GetSafeOwner_(AfxGetSafeHwnd(m_pParentWnd), nullptr); }

// The hook of the explorer-style file dialog: its child dialog becomes the CFileDialog's
// window, so the object sees the dialog's notifications.
UINT_PTR CALLBACK FwFileDialogHook(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_INITDIALOG || CWnd::FromHandlePermanent(hWnd)) return 0;
    auto* ofn = reinterpret_cast<OPENFILENAMEA*>(lParam);
    CFileDialog* dlg = ofn ? reinterpret_cast<CFileDialog*>(ofn->lCustData) : nullptr;
    if (!dlg || !dlg->SubclassWindow(hWnd)) return 0;
    return (UINT_PTR)AfxCallWndProc(dlg, hWnd, WM_INITDIALOG, wParam, lParam);
}

CFileDialog::CFileDialog(BOOL bOpenFileDialog, const char* lpszDefExt, const char* lpszFileName, DWORD dwFlags,
                         const char* lpszFilter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_ofn(), m_bOpenFileDialog(bOpenFileDialog), m_fileBuffer(32768, '\0') {
    if (lpszFileName) lstrcpynA(m_fileBuffer.data(), lpszFileName, (int)m_fileBuffer.size());
    if (lpszDefExt) m_strDefExt = lpszDefExt[0] == '.' ? lpszDefExt + 1 : lpszDefExt;
    if (lpszFilter) {
        // "a|b|c|d||" becomes "a\0b\0c\0d\0\0".
        m_strFilter = lpszFilter;
        for (char& c : m_strFilter)
            if (c == '|') c = '\0';
        m_strFilter.push_back('\0');
        m_strFilter.push_back('\0');
    }
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.lpstrFile = m_fileBuffer.data();
    m_ofn.nMaxFile = (DWORD)m_fileBuffer.size();
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof m_szFileTitle;
    m_ofn.Flags = dwFlags | OFN_ENABLEHOOK | OFN_EXPLORER;
    m_ofn.lpstrDefExt = m_strDefExt.empty() ? nullptr : m_strDefExt.c_str();
    m_ofn.lpstrFilter = m_strFilter.empty() ? nullptr : m_strFilter.c_str();
    m_ofn.nFilterIndex = m_strFilter.empty() ? 0 : 1;
    m_ofn.lpfnHook = FwFileDialogHook;
    m_ofn.lCustData = (LPARAM)this;
}

INT_PTR CFileDialog::DoModal() {
    if (m_hWnd) return -1;
    m_ofn.hwndOwner = OwnerWindow();
    m_ofn.lpfnHook = FwFileDialogHook;
    m_ofn.lCustData = (LPARAM)this;
    BOOL ok = m_bOpenFileDialog ? ::GetOpenFileNameA(&m_ofn) : ::GetSaveFileNameA(&m_ofn);
    if (m_hWnd) Detach();
    return ok ? IDOK : IDCANCEL;
}

BOOL CFileDialog::OnInitDialog() { return TRUE; }
void CFileDialog::OnInitDone() {}
void CFileDialog::OnFileNameChange() {}
void CFileDialog::OnFolderChange() {}
void CFileDialog::OnTypeChange() {}
BOOL CFileDialog::OnFileNameOK() { return FALSE; }

BOOL CFileDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* notify = reinterpret_cast<OFNOTIFYA*>(lParam);
    switch (notify->hdr.code) {
    case CDN_INITDONE: OnInitDone(); break;
    case CDN_SELCHANGE: OnFileNameChange(); break;
    case CDN_FOLDERCHANGE: OnFolderChange(); break;
    case CDN_TYPECHANGE: OnTypeChange(); break;
    case CDN_FILEOK: {
        // The dialog reads a refusal from the hook dialog's result.
        LRESULT refuse = OnFileNameOK() ? 1 : 0;
        ::SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, refuse);
        *pResult = refuse;
        return TRUE;
    }
    default: return CCommonDialog::OnNotify(wParam, lParam, pResult);
    }
    *pResult = 0;
    return TRUE;
}

CString CFileDialog::GetPathName() const {
    // During the dialog the chosen name is still in the dialog.
    if (m_hWnd) {
        char path[MAX_PATH * 2] = {};
        HWND dialog = ::GetParent(m_hWnd);
        if (::SendMessageA(dialog, CDM_GETFILEPATH, sizeof path, (LPARAM)path) > 0) return CString(path);
    }
    return CString(m_ofn.lpstrFile);
}

CString CFileDialog::GetFileName() const {
    CString path = GetPathName();
    int slash = path.ReverseFind('\\');
    return slash >= 0 ? path.Mid(slash + 1) : path;
}

CString CFileDialog::GetFileExt() const {
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot >= 0 ? name.Mid(dot + 1) : CString();
}

CString CFileDialog::GetFileTitle() const {
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot >= 0 ? name.Left(dot) : name;
}

// With a multiple selection the buffer holds the folder, then the file names, each ended by
// a NUL; with one file it holds the full path.
POSITION CFileDialog::GetStartPosition() const {
    return m_ofn.lpstrFile && m_ofn.lpstrFile[0] ? (POSITION)m_ofn.lpstrFile : nullptr;
}

CString CFileDialog::GetNextPathName(POSITION& pos) const {
    const char* p = reinterpret_cast<const char*>(pos);
    if (!p) return CString();
    const char* buffer = m_ofn.lpstrFile;
    bool multiple = (m_ofn.Flags & OFN_ALLOWMULTISELECT) && buffer[strlen(buffer) + 1] != '\0';
    if (!multiple) {
        pos = nullptr;
        return CString(buffer);
    }
    if (p == buffer) p += strlen(p) + 1;   // skip the folder
    CString folder(buffer);
    CString name(p);
    const char* next = p + strlen(p) + 1;
    pos = *next ? (POSITION)next : nullptr;
    if (folder.Right(1) != "\\") folder += "\\";
    return folder + name;
}

HDC FwCreatePrinterDC(HGLOBAL hDevNames, HGLOBAL hDevMode) {
    if (!hDevNames) return nullptr;
    ScopedGlobalLock<const DEVNAMES> names(hDevNames);
    if (!names) return nullptr;
    const char* base = reinterpret_cast<const char*>(names.Data());
    ScopedGlobalLock<const DEVMODEA> mode(hDevMode);
    return ::CreateDCA(base + names.Data()->wDriverOffset, base + names.Data()->wDeviceOffset,
                       base + names.Data()->wOutputOffset, mode.Data());
}

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_pd() {
    m_pd.lStructSize = sizeof m_pd;
    m_pd.Flags = dwFlags | (bPrintSetupOnly ? PD_PRINTSETUP : PD_RETURNDC);
    m_pd.nCopies = 1;
}

CPrintDialog::~CPrintDialog() {
    if (m_pd.hDC) ::DeleteDC(m_pd.hDC);
}

INT_PTR CPrintDialog::DoModal() {
    m_pd.hwndOwner = OwnerWindow();
    if (m_pd.hDC) {
        ::DeleteDC(m_pd.hDC);
        m_pd.hDC = nullptr;
    }
    return ::PrintDlgA(&m_pd) ? IDOK : IDCANCEL;
}

BOOL CPrintDialog::GetDefaults() {
    DWORD flags = m_pd.Flags;
    m_pd.Flags = (flags | PD_RETURNDEFAULT) & ~PD_PRINTSETUP;
    m_pd.hDevMode = nullptr;
    m_pd.hDevNames = nullptr;
    BOOL ok = ::PrintDlgA(&m_pd);
    m_pd.Flags = flags;
    return ok;
}

LPDEVMODEA CPrintDialog::GetDevMode() const {
    return m_pd.hDevMode ? static_cast<LPDEVMODEA>(::GlobalLock(m_pd.hDevMode)) : nullptr;
}

CString CPrintDialog::DevNamesPart(int part) const {
    if (!m_pd.hDevNames) return CString();
    ScopedGlobalLock<const DEVNAMES> names(m_pd.hDevNames);
    if (!names) return CString();
    const DEVNAMES* dn = names.Data();
    WORD offset = part == 0 ? dn->wDriverOffset : part == 1 ? dn->wDeviceOffset : dn->wOutputOffset;
    return CString(reinterpret_cast<const char*>(dn) + offset);
}

CString CPrintDialog::GetDriverName() const { return DevNamesPart(0); }
CString CPrintDialog::GetDeviceName() const { return DevNamesPart(1); }
CString CPrintDialog::GetPortName() const { return DevNamesPart(2); }

HDC CPrintDialog::CreatePrinterDC() {
    if (m_pd.hDC) ::DeleteDC(m_pd.hDC);
    m_pd.hDC = FwCreatePrinterDC(m_pd.hDevNames, m_pd.hDevMode);
    return m_pd.hDC;
}

int CPrintDialog::GetCopies() const {
    if (m_pd.Flags & PD_USEDEVMODECOPIES) {
        ScopedGlobalLock<const DEVMODEA> mode(m_pd.hDevMode);
        return mode ? mode.Data()->dmCopies : m_pd.nCopies;
    }
    return m_pd.nCopies;
}
