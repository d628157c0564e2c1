#include "DBImportPageEnd.h"
#include "DBImport.h"
#include "DBImportPage1.h"
#include "UtilFn.h"
#include "resource.h"

CDBImportPageEnd::CDBImportPageEnd() : CPropertyPage(IDD_DBIMPORT_PAGE_END)
{
    m_psp.dwFlags &= ~PSP_HASHELP;
}

BOOL CDBImportPageEnd::OnInitDialog()
{
    DEF_TRY("CDBImportPageEnd::OnInitDialog")
        CPropertyPage::OnInitDialog();
        m_pSheet = DYNAMIC_DOWNCAST(CDBImport, GetSheet());
        CreateWizardHeadingFont(m_fontHeading);
        if (CWnd* heading = GetDlgItem(IDC_DBWIZ_END_HEADING))
            heading->SetFont(&m_fontHeading);
        CString text;
        text.LoadString(IDS_DBWIZ_END_HEADING);
        SetDlgItemText(IDC_DBWIZ_END_HEADING, text);
        text.LoadString(m_pSheet && !m_pSheet->IsImportMode() ? IDS_DBWIZ_EXPORT_END_TEXT : IDS_DBWIZ_IMPORT_END_TEXT);
        SetDlgItemText(IDC_DBWIZ_END_TEXT, text);
        return TRUE;
    DEF_CATCH(TRUE)
}

BOOL CDBImportPageEnd::OnSetActive()
{
    DEF_TRY("CDBImportPageEnd::OnSetActive")
        CPropertyPage::OnSetActive();
        if (m_pSheet) {
            CString caption;
            caption.LoadString(IDS_DBWIZ_END_CAPTION);
            m_pSheet->SetTitle(caption);
        }
        PostWizardButtons(this, PSWIZB_BACK | PSWIZB_FINISH);
        return TRUE;
    DEF_CATCH(TRUE)
}

BOOL CDBImportPageEnd::OnWizardFinish()
{
    DEF_TRY("CDBImportPageEnd::OnWizardFinish")
        // The document looks at the result record set afterwards and reports one that is not open.
        if (m_pSheet)
            m_pSheet->CreateResultRecordset();
        return CPropertyPage::OnWizardFinish();
    DEF_CATCH(TRUE)
}
