// CMyFileDlg: the open dialog for database files, remembering which file type the user chose
// last (the position and text of the dialog's file-type combo box).
#pragma once
#include "fw.h"

class CMyFileDlg : public CFileDialog {
public:
    CMyFileDlg(BOOL bOpenFileDialog, const char* lpszDefExt = nullptr, const char* lpszFileName = nullptr,
               DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* lpszFilter = nullptr,
               CWnd* pParentWnd = nullptr);

    int GetTypeIndex() const { return m_nTypeIndex; }
    const CString& GetTypeText() const { return m_strTypeText; }

protected:
    BOOL OnInitDialog() override;
    void OnTypeChange() override;
    void UpdateVariables();

    int m_nTypeIndex = 0;   // 0-based
    CString m_strTypeText;
};
