#include "WhatSaveDialog.h"
#include "resource.h"

CWhatSaveDialog::CWhatSaveDialog(CWnd* pParent) : CDialog(IDD_WHAT_SAVE, pParent) {}

void CWhatSaveDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_WHATSAVE_PDF, m_nWhatSave);
}
