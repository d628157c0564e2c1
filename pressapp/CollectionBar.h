// CCollectionBar: the collection shelf (dialog 239), docked at the right; its items are kept
// in the shelf file named at creation.
#pragma once
#include "fw.h"

class CCollectionBar : public CDialogBar {
public:
    BOOL Create(CWnd* pParent, const char* shelfFile);
    void SetSmall(BOOL bSmall);
    BOOL IsSmall() const { return m_bSmall; }
    const CString& GetShelfFile() const { return m_strShelfFile; }

private:
    CString m_strShelfFile;
    BOOL m_bSmall = FALSE;
};
