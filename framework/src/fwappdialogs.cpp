// CWinApp dialogs: the printer selection and the file dialog of the document types.
#include "fwwinapp.h"
#include "fwcommdlg.h"
#include "fwdoctempl.h"
#include "fwstate.h"

void CWinApp::UpdatePrinterSelection(BOOL bForceDefaults) {
    if (m_hDevNames && !bForceDefaults) return;
    PRINTDLGA pd = {};
    pd.lStructSize = sizeof pd;
    pd.Flags = PD_RETURNDEFAULT;
    if (!::PrintDlgA(&pd)) return;   // no printer installed
    SelectPrinter(pd.hDevNames, pd.hDevMode, TRUE);
}

BOOL CWinApp::GetPrinterDeviceDefaults(PRINTDLGA* pPrintDlg) {
    UpdatePrinterSelection(m_hDevNames == nullptr);
    if (!m_hDevNames) return FALSE;
    pPrintDlg->hDevMode = m_hDevMode;
    pPrintDlg->hDevNames = m_hDevNames;
    return TRUE;
}

void CWinApp::SelectPrinter(HANDLE hDevNames, HANDLE hDevMode, BOOL bFreeOld) {
    if (bFreeOld) {
        if (m_hDevNames && m_hDevNames != hDevNames) ::GlobalFree(m_hDevNames);
        if (m_hDevMode && m_hDevMode != hDevMode) ::GlobalFree(m_hDevMode);
    }
    m_hDevNames = (HGLOBAL)hDevNames;
    m_hDevMode = (HGLOBAL)hDevMode;
}

BOOL CWinApp::CreatePrinterDC(CDC& dc) {
    UpdatePrinterSelection(FALSE);
    HDC h = FwCreatePrinterDC(m_hDevNames, m_hDevMode);
    return h ? dc.Attach(h) : FALSE;
}

INT_PTR CWinApp::DoPrintDialog(CPrintDialog* pPD) {
    UpdatePrinterSelection(FALSE);
    pPD->m_pd.hDevMode = m_hDevMode;
    pPD->m_pd.hDevNames = m_hDevNames;
    INT_PTR result = pPD->DoModal();
    // A selection the printer system no longer knows: drop it and ask again with the defaults.
    while (result != IDOK && result != IDCANCEL) {
        DWORD err = ::CommDlgExtendedError();
        if (err != PDERR_PRINTERNOTFOUND && err != PDERR_DNDMMISMATCH && err != PDERR_DEFAULTDIFFERENT) return result;
        SelectPrinter(nullptr, nullptr, TRUE);
        pPD->m_pd.hDevMode = nullptr;
        pPD->m_pd.hDevNames = nullptr;
        result = pPD->DoModal();
        if (err == PDERR_DEFAULTDIFFERENT && result != IDOK && result != IDCANCEL) break;
    }
    // The dialog may have replaced the handles; they are the application's now.
    m_hDevMode = pPD->m_pd.hDevMode;
    m_hDevNames = pPD->m_pd.hDevNames;
    return result;
}

void CWinApp::OnFilePrintSetup() {
    CPrintDialog pd(TRUE);
    DoPrintDialog(&pd);
}

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                               CDocTemplate* pTemplate) {
    CString filter, defExt;
    auto addTemplate = [&](CDocTemplate* t) {
        CString name, ext;
        if (t->GetDocString(name, CDocTemplate::filterName) && !name.IsEmpty() &&
            t->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty()) {
            if (defExt.IsEmpty()) defExt = ext[0] == '.' ? ext.Mid(1) : ext;
            filter += name + "|*" + ext + "|";
        }
    };
    if (pTemplate) addTemplate(pTemplate);
    else
        for (POSITION pos = GetFirstDocTemplatePosition(); pos;) addTemplate(GetNextDocTemplate(pos));
    filter += "All Files (*.*)|*.*||";

    CFileDialog dlg(bOpenFileDialog, defExt.IsEmpty() ? nullptr : (const char*)defExt, fileName,
                    lFlags | (bOpenFileDialog ? 0 : OFN_OVERWRITEPROMPT), filter, nullptr);
    CString title;
    if (nIDSTitle && title.LoadString(nIDSTitle)) dlg.m_ofn.lpstrTitle = title;
    if (dlg.DoModal() != IDOK) return FALSE;
    fileName = dlg.GetPathName();
    return TRUE;
}
