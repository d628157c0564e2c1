#include "PDFStfDlg.h"
#include "UtilFn.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CPDFStfDlg, CDialog)
    ON_BN_CLICKED(IDC_PDFSTF_FIELDS, OnFields)
    ON_BN_CLICKED(IDC_PDFSTF_PLAIN, OnPlain)
END_MESSAGE_MAP()

CPDFStfDlg::CPDFStfDlg(CWnd* pParent) : CDialog(IDD_PDF_STF, pParent) {}

BOOL CPDFStfDlg::OnInitDialog()
{
    DEF_TRY("CPDFStfDlg::OnInitDialog")
        CDialog::OnInitDialog();
        ::CheckRadioButton(m_hWnd, IDC_PDFSTF_FIELDS, IDC_PDFSTF_PLAIN,
                           m_nSaveFields ? IDC_PDFSTF_FIELDS : IDC_PDFSTF_PLAIN);
        return TRUE;
    DEF_CATCH(TRUE)
}

void CPDFStfDlg::OnFields() { m_nSaveFields = 1; }

void CPDFStfDlg::OnPlain() { m_nSaveFields = 0; }
