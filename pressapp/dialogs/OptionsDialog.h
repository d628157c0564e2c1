// COptionsDialog: the general options as one dialog (dialog 180): units, grid steps in the
// chosen unit, snap and the start-up flags of the main frame's general options record.
#pragma once
#include "fw.h"

class COptionsDialog : public CDialog {
public:
    explicit COptionsDialog(CWnd* pParent = nullptr);

    // Takes the main frame's values and shows the grid steps in its unit.
    BOOL OnInitDialog() override;
    // Writes everything back to the main frame and closes. A grid step whose text gives no
    // positive length is not stored: that axis keeps its step.
    void OnOK() override;

    int m_nKeptValue = 0;             // item [0], carried through unchanged
    int m_nUnits = 0;                 // combo box 1069
    BOOL m_bMaximize = FALSE;         // check box 1084
    BOOL m_bCheckPrintable = FALSE;   // check box 1068
    CString m_strGridX;               // edit 1102
    CString m_strGridY;               // edit 1103
    BOOL m_bSnapToGrid = FALSE;       // check box 1111
    BOOL m_bStartEmpty = FALSE;       // check box 1114
    BOOL m_bStartTemplate = FALSE;    // check box 1115
    CSpinButtonCtrl m_spinGridX;      // 1104
    CSpinButtonCtrl m_spinGridY;      // 1106

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDeltaposOptionsSpinGridX(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDeltaposOptionsSpinGridY(NMHDR* pNMHDR, LRESULT* pResult);
    void OnChangeOptionsEditGridX();
    void OnChangeOptionsEditGridY();
    void OnSelchangeOptionsComboUnits();
    DECLARE_MESSAGE_MAP()

private:
    void StepGrid(int editId, int delta);
    void GridTextChanged(int editId, CString& previous);

    // The unit the grid texts are written in, and the last grid texts that were numbers.
    int m_nShownUnits = 0;
    CString m_strPrevGridX;
    CString m_strPrevGridY;
    BOOL m_bInitialized = FALSE;
};
