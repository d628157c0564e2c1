#include "NewDocTemplateDlg.h"
#include "UtilFn.h"
#include "resource.h"

CNewDocTemplateDlg::CNewDocTemplateDlg(CWnd* pParent) : CDialog(IDD_NEWDOC_TEMPLATE, pParent) {}

void CNewDocTemplateDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_TEMPLATE_NEW, m_nRadio);
}

void CNewDocTemplateDlg::OnOK()
{
    DEF_TRY("CNewDocTemplateDlg::OnOK")
        CDialog::OnOK();
    DEF_CATCH_VOID
}

int CNewDocTemplateDlg::GetResult()
{
    DEF_TRY("CNewDocTemplateDlg::GetResult")
        return m_nRadio == 1 ? 1 : 0;
    DEF_CATCH(-1)
}
