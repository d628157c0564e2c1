#include "SelectDocOrPage.h"
#include "UtilFn.h"
#include "resource.h"

CSelectDocOrPage::CSelectDocOrPage(CWnd* pParent) : CDialog(IDD_SELECT_DOC_OR_PAGE, pParent) {}

void CSelectDocOrPage::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_SELECT_DOCUMENT, m_nSelection);
}

void CSelectDocOrPage::SetCaption(UINT nStringId)
{
    DEF_TRY("CSelectDocOrPage::SetCaption")
        m_strCaption.LoadString(nStringId);
    DEF_CATCH_VOID
}

BOOL CSelectDocOrPage::OnInitDialog()
{
    DEF_TRY("CSelectDocOrPage::OnInitDialog")
        CDialog::OnInitDialog();
        if (!m_strCaption.IsEmpty())
            SetWindowText(m_strCaption);
        return TRUE;
    DEF_CATCH(TRUE)
}
