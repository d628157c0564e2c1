#include "PNGOptions.h"
#include "MainFrm.h"
#include "Leafmark.h"
#include "UtilFn.h"
#include "resource.h"

CPNGOptions::CPNGOptions(CWnd* pParent) : CDialog(IDD_PNG_OPTIONS, pParent)
{
    DEF_TRY("CPNGOptions::CPNGOptions")
        if (CMainFrame* frame = GetMainFrame())
            m_nPNGChoice = frame->GetPNGChoice();
    DEF_CATCH_VOID
}

void CPNGOptions::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_PNG_NONINTERLACED, m_nPNGChoice);
}

void CPNGOptions::OnOK()
{
    DEF_TRY("CPNGOptions::OnOK")
        if (!UpdateData(TRUE))
            return;
        if (CMainFrame* frame = GetMainFrame())
            frame->SetPNGChoice(m_nPNGChoice);
        EndDialog(IDOK);
    DEF_CATCH_VOID
}
