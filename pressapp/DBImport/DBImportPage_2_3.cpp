#include "DBImportPage_2_3.h"
#include "DBImport.h"
#include "UtilFn.h"
#include "resource.h"

CDBImportPage_2_3::CDBImportPage_2_3() : CPropertyPage(IDD_DBIMPORT_PAGE_2_3)
{
    m_psp.dwFlags &= ~PSP_HASHELP;
}

BOOL CDBImportPage_2_3::OnInitDialog()
{
    DEF_TRY("CDBImportPage_2_3::OnInitDialog")
        CPropertyPage::OnInitDialog();
        m_pSheet = DYNAMIC_DOWNCAST(CDBImport, GetSheet());
        CString text;
        text.LoadString(m_pSheet && !m_pSheet->IsImportMode() ? IDS_DBWIZ_PAIR_TEXT : IDS_DBWIZ_PAIR_TEXT);
        SetDlgItemText(IDC_DBWIZ_TEXT_2_3, text);
        return TRUE;
    DEF_CATCH(TRUE)
}

BOOL CDBImportPage_2_3::OnSetActive()
{
    DEF_TRY("CDBImportPage_2_3::OnSetActive")
        CPropertyPage::OnSetActive();
        if (m_pSheet) {
            CString caption;
            caption.LoadString(m_pSheet->IsImportMode() ? IDS_DBWIZ_IMPORT_PAIR_CAPTION : IDS_DBWIZ_EXPORT_PAIR_CAPTION);
            m_pSheet->SetTitle(caption);
        }
        PostWizardButtons(this, PSWIZB_BACK | PSWIZB_NEXT);
        return TRUE;
    DEF_CATCH(TRUE)
}
