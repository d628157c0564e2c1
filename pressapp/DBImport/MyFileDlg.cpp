#include "MyFileDlg.h"
#include "UtilFn.h"

namespace {
const int kFileTypeCombo = 1136;
}

CMyFileDlg::CMyFileDlg(BOOL bOpenFileDialog, const char* lpszDefExt, const char* lpszFileName, DWORD dwFlags,
                       const char* lpszFilter, CWnd* pParentWnd)
    : CFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags, lpszFilter, pParentWnd)
{
}

BOOL CMyFileDlg::OnInitDialog()
{
    DEF_TRY("CMyFileDlg::OnInitDialog")
        BOOL result = CFileDialog::OnInitDialog();
        UpdateVariables();
        return result;
    DEF_CATCH(TRUE)
}

void CMyFileDlg::OnTypeChange()
{
    DEF_TRY("CMyFileDlg::OnTypeChange")
        CFileDialog::OnTypeChange();
        UpdateVariables();
    DEF_CATCH_VOID
}

void CMyFileDlg::UpdateVariables()
{
    DEF_TRY("CMyFileDlg::UpdateVariables")
        HWND dialog = ::GetParent(GetSafeHwnd());
        HWND combo = dialog ? ::GetDlgItem(dialog, kFileTypeCombo) : nullptr;
        if (!combo)
            return;
        LRESULT index = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
        if (index == CB_ERR)
            return;
        m_nTypeIndex = (int)index;
        LRESULT length = ::SendMessageA(combo, CB_GETLBTEXTLEN, (WPARAM)index, 0);
        if (length == CB_ERR || length < 0)
            return;
        CString text;
        ::SendMessageA(combo, CB_GETLBTEXT, (WPARAM)index, (LPARAM)text.GetBuffer((int)length + 1));
        text.ReleaseBuffer();
        m_strTypeText = text;
    DEF_CATCH_VOID
}
