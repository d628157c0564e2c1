#include "DBImportPage_1_2.h"
#include "DBImport.h"
#include "UtilFn.h"
#include "resource.h"

CDBImportPage_1_2::CDBImportPage_1_2() : CPropertyPage(IDD_DBIMPORT_PAGE_1_2)
{
    m_psp.dwFlags &= ~PSP_HASHELP;
}

BOOL CDBImportPage_1_2::OnInitDialog()
{
    DEF_TRY("CDBImportPage_1_2::OnInitDialog")
        CPropertyPage::OnInitDialog();
        m_pSheet = DYNAMIC_DOWNCAST(CDBImport, GetSheet());
        CString text;
        text.LoadString(m_pSheet && !m_pSheet->IsImportMode() ? IDS_DBWIZ_EXPORT_TABLE_TEXT : IDS_DBWIZ_IMPORT_TABLE_TEXT);
        SetDlgItemText(IDC_DBWIZ_TEXT_1_2, text);
        return TRUE;
    DEF_CATCH(TRUE)
}

BOOL CDBImportPage_1_2::OnSetActive()
{
    DEF_TRY("CDBImportPage_1_2::OnSetActive")
        CPropertyPage::OnSetActive();
        if (m_pSheet) {
            CString caption;
            caption.LoadString(m_pSheet->IsImportMode() ? IDS_DBWIZ_IMPORT_TABLE_CAPTION : IDS_DBWIZ_EXPORT_TABLE_CAPTION);
            m_pSheet->SetTitle(caption);
        }
        PostWizardButtons(this, PSWIZB_BACK | PSWIZB_NEXT);
        return TRUE;
    DEF_CATCH(TRUE)
}
