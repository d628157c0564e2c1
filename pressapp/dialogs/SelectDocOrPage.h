// CSelectDocOrPage: asks whether a command acts on the whole document or on the current page
// (dialog 295).
#pragma once
#include "fw.h"

class CSelectDocOrPage : public CDialog {
public:
    enum { SELECT_DOCUMENT = 0, SELECT_PAGE = 1 };

    explicit CSelectDocOrPage(CWnd* pParent = nullptr);

    // Loads the caption the dialog shows as its title when it opens.
    void SetCaption(UINT nStringId);
    // The radio choice: SELECT_DOCUMENT or SELECT_PAGE.
    int GetSelection() const { return m_nSelection; }

    BOOL OnInitDialog() override;

    // Index of the chosen radio button, first button 1146; the whole document at the start.
    int m_nSelection = SELECT_DOCUMENT;
    CString m_strCaption;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
