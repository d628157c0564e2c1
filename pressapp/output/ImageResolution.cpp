#include "ImageResolution.h"
#include "MyProcs.h"
#include "UtilFn.h"
#include "resource.h"
#include <climits>

BEGIN_MESSAGE_MAP(CImageResolution, CDialog)
    ON_CBN_EDITCHANGE(IDC_IMAGE_RESOLUTION, OnEditChangeResolution)
    ON_CBN_SELCHANGE(IDC_IMAGE_RESOLUTION, OnSelChangeResolution)
END_MESSAGE_MAP()

CImageResolution::CImageResolution(CWnd* pParent) : CDialog(IDD_IMAGE_RESOLUTION, pParent) {}

void CImageResolution::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_IMAGE_RESOLUTION, m_comboResolution);
    DDX_CBStringExact(pDX, IDC_IMAGE_RESOLUTION, m_strResolution);
}

BOOL CImageResolution::OnInitDialog()
{
    DEF_TRY("CImageResolution::OnInitDialog")
        CDialog::OnInitDialog();
        m_comboResolution.LimitText(kMaxChars);
        return TRUE;
    DEF_CATCH(TRUE)
}

void CImageResolution::SetResolution(int nResolution)
{
    DEF_TRY("CImageResolution::SetResolution")
        m_strResolution.Format("%d", nResolution);
    DEF_CATCH_VOID
}

int CImageResolution::GetResolution()
{
    DEF_TRY("CImageResolution::GetResolution")
        int value = 0;
        if (!StrToInt(m_strResolution, value))
            return 0;
        // The text may come from SetResolution, so the most negative int must not overflow.
        return value == INT_MIN ? INT_MAX : (value < 0 ? -value : value);
    DEF_CATCH(0)
}

void CImageResolution::OnEditChangeResolution()
{
    DEF_TRY("CImageResolution::OnEditChangeResolution")
        CString previous = m_strResolution;
        CString text;
        GetDlgItemText(IDC_IMAGE_RESOLUTION, text);
        if (IsValidInt(text) && text[0] != '-') {
            m_strResolution = text;
            return;
        }
        SetDlgItemText(IDC_IMAGE_RESOLUTION, previous);
        // Putting the text back moves the caret to the start; the user goes on typing at the end.
        m_comboResolution.SetEditSel(previous.GetLength(), previous.GetLength());
    DEF_CATCH_VOID
}

void CImageResolution::OnSelChangeResolution()
{
    DEF_TRY("CImageResolution::OnSelChangeResolution")
        // A value picked from the list is the text to go back to after a refused keystroke. The
        // edit part still shows the old text while this notification runs, so take the item's.
        int index = m_comboResolution.GetCurSel();
        if (index != CB_ERR)
            m_comboResolution.GetLBText(index, m_strResolution);
    DEF_CATCH_VOID
}

void CImageResolution::OnOK()
{
    DEF_TRY("CImageResolution::OnOK")
        if (!UpdateData(TRUE))
            return;
        int value = 0;
        if (StrToInt(m_strResolution, value) && value != 0) {
            EndDialog(IDOK);
            return;
        }
        WarningBox(IDP_INVALID_RESOLUTION);
    DEF_CATCH_VOID
}
