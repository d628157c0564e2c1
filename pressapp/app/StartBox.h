// CStartBox: the welcome box (dialog 164), made to be shown modelessly. Its check box says
// whether the box should stay away at the next start.
#pragma once
#include "fw.h"

class CStartBox : public CDialog {
public:
    explicit CStartBox(CWnd* pParent = nullptr);

    // Reads the controls into the member first, so that the check box's state can be read
    // after the box is gone.
    BOOL DestroyWindow() override;

    // Check box 1031.
    BOOL m_bDontShow = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Opens the publisher's web page in the default browser.
    void OnButtonVisitPage();
    DECLARE_MESSAGE_MAP()
};
