#include "StartBox.h"
#include <shellapi.h>
#include "UtilFn.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CStartBox, CDialog)
    ON_BN_CLICKED(IDC_STARTBOX_VISIT_PAGE, OnButtonVisitPage)
END_MESSAGE_MAP()

namespace {

const char kPublisherPage[] = "https://www.tesselby.com/";

}  // namespace

CStartBox::CStartBox(CWnd* pParent) : CDialog(IDD_STARTBOX, pParent) {}

void CStartBox::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_STARTBOX_DONT_SHOW, m_bDontShow);
}

void CStartBox::OnButtonVisitPage()
{
    DEF_TRY("CStartBox::OnButtonVisitPage")
        ::ShellExecuteA(m_hWnd, "open", kPublisherPage, nullptr, nullptr, SW_SHOWNORMAL);
    DEF_CATCH_VOID
}

BOOL CStartBox::DestroyWindow()
{
    DEF_TRY("CStartBox::DestroyWindow")
        if (m_hWnd)
            UpdateData(TRUE);
        return CDialog::DestroyWindow();
    DEF_CATCH(FALSE)
}
