// CPagesBar: the bar at the top of a document window (dialog 296) with one tab per page.
// Tab i stands for page i and is titled by string 61550 with the page number i + 1; choosing
// a tab shows its page in the frame's view.
#pragma once
#include "fw.h"

class CPagesBar : public CDialogBar {
public:
    BOOL Create(CWnd* pParent);
    // Removes tabs from the end, or appends tabs, until there are exactly `n`.
    void UpdatePageCount(int n);
    // Selects tab `nIndex` and shows its page.
    void ActivatePage(int nIndex);
    // Shows the page of the selected tab.
    void ActivateSelPage();

    int GetTabCount() const;
    int GetSelectedTab() const;
    CString GetTabText(int nIndex) const;

protected:
    void OnSize(UINT nType, int cx, int cy);
    void OnSelchangePagesTab(NMHDR* pHeader, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    HWND GetTab() const;
};
