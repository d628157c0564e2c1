// CDatabaseBar: the record-number toolbar (resource 311).
#pragma once
#include "fw.h"

class CDatabaseBar : public CToolBar {
public:
    BOOL Create(CWnd* pParent, CFont* pFont);
    // Shows the 0-based record index as its 1-based number.
    void SetRecNum(int index);
    int GetRecNum() const { return m_nRecNum; }
    void EnableRecBox(BOOL enable);
    BOOL IsRecBoxEnabled() const { return m_bRecBoxEnabled; }

private:
    int m_nRecNum = 0;
    BOOL m_bRecBoxEnabled = FALSE;
};
