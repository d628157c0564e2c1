// CPDFStfDlg: asks whether text fields become fillable form fields of the PDF or are printed
// into the pages (dialog 373).
#pragma once
#include "fw.h"

class CPDFStfDlg : public CDialog {
public:
    explicit CPDFStfDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    // 1: text fields as form fields (button 1316); 0: printed into the pages (button 1317).
    int m_nSaveFields = 1;

protected:
    void OnFields();
    void OnPlain();
    DECLARE_MESSAGE_MAP()
};
