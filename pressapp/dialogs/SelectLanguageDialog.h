// CSelectLanguageDialog: chooses the office speller's language (dialog 276) among the
// languages whose speller is installed, each listed by its name with its LCID.
#pragma once
#include "fw.h"

class CSelectLanguageDialog : public CDialog {
public:
    explicit CSelectLanguageDialog(CWnd* pParent = nullptr);
    ~CSelectLanguageDialog() override;

    // The LCID chosen (after OK) or to select when the dialog opens; -1 for none.
    int GetCurLID() const { return m_nCurLID; }
    void SetCurLID(int nLCID);

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    // Selects the entry of the LCID, or the first entry when there is none.
    void SelectLID(int nLCID);

    CListBox m_LanguageList;
    int m_nCurLID = -1;
};
