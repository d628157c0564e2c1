#include "NewDocDlg.h"
#include "UtilFn.h"
#include "resource.h"

CNewDocDlg::CNewDocDlg(CWnd* pParent) : CDialog(IDD_NEWDOC, pParent) {}

void CNewDocDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_NEWDOC_EMPTY, m_nRadio);
}

void CNewDocDlg::OnOK()
{
    DEF_TRY("CNewDocDlg::OnOK")
        CDialog::OnOK();
    DEF_CATCH_VOID
}

int CNewDocDlg::GetResult()
{
    DEF_TRY("CNewDocDlg::GetResult")
        // The buttons stand as empty, image, template; the modes number them 0, 2, 1.
        static const int kModeOfButton[] = {0, 2, 1};
        if (m_nRadio < 0 || m_nRadio >= (int)(sizeof kModeOfButton / sizeof kModeOfButton[0]))
            return -1;
        return kModeOfButton[m_nRadio];
    DEF_CATCH(-1)
}
