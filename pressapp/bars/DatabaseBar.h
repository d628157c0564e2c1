// CDatabaseBar: the record-number toolbar (resource 311). In place of the button of command
// 33012 it holds an edit box that shows the active document's current record index (0 for the
// first record). The box only displays: the focus it gets goes straight on to the bar, and no
// command reads what it holds.
#pragma once
#include "fw.h"

class CDatabaseBar : public CToolBar {
public:
    ~CDatabaseBar() override;
    // The bar as a child of `pParent` with its resource, and the box in the 56-pixel separator
    // that replaces the button of command 33012, in `pFont`. FALSE when the bar or the box
    // could not be made.
    BOOL Create(CWnd* pParent, CFont* pFont);
    // The box shows the number ("%d").
    void SetRecNum(int nRecord);
    // The box's text read as a decimal number; 0 when it holds none.
    int GetRecNum();
    // Enables or disables the box; a disabled box is emptied.
    void EnableRecNumEdit(BOOL bEnable);

    CEdit m_RecNumEdit;

protected:
    void OnSetfocusEdit();
    DECLARE_MESSAGE_MAP()
};
