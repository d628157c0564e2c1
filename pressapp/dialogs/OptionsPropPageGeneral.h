// COptionsPropPageGeneral: the general page of the options sheet (dialog 332). Shows the units,
// the grid steps in the chosen unit, snap and the start-up flags of the main frame's general
// options record, and writes them back on OK and Apply.
#pragma once
#include "fw.h"


class COptionsPropPageGeneral : public CPropertyPage {
    DECLARE_DYNCREATE(COptionsPropPageGeneral)
public:
    COptionsPropPageGeneral();

    // Writes the page into the main frame's general options and clears the modified mark. A grid
    // step whose text gives no positive length is not stored: that axis keeps its step, which the
    // edit then shows again.
    void UpdateOptions();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnChangeGridX();
    void OnChangeGridY();
    void OnDeltaposSpinGridX(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDeltaposSpinGridY(NMHDR* pNMHDR, LRESULT* pResult);
    void OnSelchangeUnits();
    void OnCheckChanged();
    DECLARE_MESSAGE_MAP()

private:
    // Text of a grid step in `unit`, with that unit's decimals.
    static CString FormatStep(int textUnits, int unit);
    void GridTextChanged(int editId, CString& previous);
    void StepGrid(int editId, int delta);

    int m_nReserved0 = 1;
    BOOL m_bCheckPrintableArea = TRUE;
    BOOL m_bMaximizeChildren = TRUE;
    int m_nUnits = 0;
    CString m_strGridX;
    CString m_strGridY;
    BOOL m_bSnapToGrid = FALSE;
    BOOL m_bStartEmptyDoc = FALSE;
    BOOL m_bStartTemplate = TRUE;

    // The unit the step texts are written in, and the last texts that parsed as numbers.
    int m_nShownUnits = 0;
    CString m_strPrevGridX;
    CString m_strPrevGridY;
    BOOL m_bInitialized = FALSE;
};
