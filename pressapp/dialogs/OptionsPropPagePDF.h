// COptionsPropPagePDF: the PDF page of the options sheet (dialog 333). Edits the main frame's two
// PDF option records, whose values are handed to the PDF-writing component as its properties.
// The controls sit in two groups, shown one at a time by the page's own tab control.
#pragma once
#include "fw.h"
#include "MainFrm.h"

class COptionsPropPagePDF : public CPropertyPage {
    DECLARE_DYNCREATE(COptionsPropPagePDF)
public:
    // Takes its values from the main frame's records (the defaults without a main frame).
    COptionsPropPagePDF();

    // Writes the page into the main frame's records and clears the modified mark.
    void UpdateOptions();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnSelchangeTab(NMHDR* pNMHDR, LRESULT* pResult);
    void OnControlChanged();
    DECLARE_MESSAGE_MAP()

private:
    static const int kTabCount = 2;
    // The controls each tab shows, ended by 0.
    static const int* GetTabControls(int tab);
    void ShowTab(int tab, BOOL show);

    PDFOPTIONS m_Options;
    PDFOPTIONS2 m_Options2;
    int m_nCurrentTab = 0;
};
