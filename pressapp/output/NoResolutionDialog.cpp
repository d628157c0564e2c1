#include "NoResolutionDialog.h"
#include <string>
#include "MyProcs.h"
#include "UtilFn.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CNoResolutionDialog, CDialog)
    ON_CBN_EDITCHANGE(IDC_NORES_RESOLUTION, OnEditchangeResolution)
    ON_CBN_SELCHANGE(IDC_NORES_RESOLUTION, OnSelchangeResolution)
END_MESSAGE_MAP()

namespace {

const int kResolutionTextLimit = 5;

}  // namespace

CNoResolutionDialog::CNoResolutionDialog(CWnd* pParent) : CDialog(IDD_NO_RESOLUTION, pParent) {}

void CNoResolutionDialog::SetResolution(int resolution)
{
    DEF_TRY("CNoResolutionDialog::SetResolution")
        m_strResolution.Format("%d", resolution);
        m_strPrevious = m_strResolution;
        if (m_hWnd)
            SetDlgItemText(IDC_NORES_RESOLUTION, m_strResolution);
    DEF_CATCH_VOID
}

int CNoResolutionDialog::GetResolution() const
{
    DEF_TRY("CNoResolutionDialog::GetResolution")
        CString text = m_strResolution;
        if (m_hWnd)
            GetDlgItemText(IDC_NORES_RESOLUTION, text);
        int resolution = 0;
        StrToInt(text, resolution);
        return resolution;
    DEF_CATCH(0)
}

void CNoResolutionDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NORES_FILE, m_strFile);
    DDX_CBString(pDX, IDC_NORES_RESOLUTION, m_strResolution);
}

BOOL CNoResolutionDialog::OnInitDialog()
{
    DEF_TRY("CNoResolutionDialog::OnInitDialog")
        SendDlgItemMessage(IDC_NORES_RESOLUTION, CB_LIMITTEXT, kResolutionTextLimit);
        m_strPrevious = m_strResolution;
        CDialog::OnInitDialog();
        return TRUE;
    DEF_CATCH(TRUE)
}

void CNoResolutionDialog::OnEditchangeResolution()
{
    DEF_TRY("CNoResolutionDialog::OnEditchangeResolution")
        CString text;
        GetDlgItemText(IDC_NORES_RESOLUTION, text);
        if (IsValidInt(text)) {
            m_strPrevious = text;
            return;
        }
        const CString restore = m_strPrevious;
        SetDlgItemText(IDC_NORES_RESOLUTION, restore);
        SendDlgItemMessage(IDC_NORES_RESOLUTION, CB_SETEDITSEL, 0,
                           MAKELPARAM(restore.GetLength(), restore.GetLength()));
    DEF_CATCH_VOID
}

// A pick from the list changes the text without an edit notification: the picked entry is
// what a later invalid edit returns to.
void CNoResolutionDialog::OnSelchangeResolution()
{
    DEF_TRY("CNoResolutionDialog::OnSelchangeResolution")
        const int index = (int)SendDlgItemMessage(IDC_NORES_RESOLUTION, CB_GETCURSEL);
        if (index == CB_ERR)
            return;
        const int length = (int)SendDlgItemMessage(IDC_NORES_RESOLUTION, CB_GETLBTEXTLEN, index);
        if (length < 0)
            return;
        std::string text(length + 1, '\0');
        SendDlgItemMessage(IDC_NORES_RESOLUTION, CB_GETLBTEXT, index, (LPARAM)&text[0]);
        m_strPrevious = text.c_str();
    DEF_CATCH_VOID
}

void CNoResolutionDialog::OnOK()
{
    DEF_TRY("CNoResolutionDialog::OnOK")
        CString text;
        GetDlgItemText(IDC_NORES_RESOLUTION, text);
        int resolution = 0;
        if (!StrToInt(text, resolution) || resolution <= 0) {
            WarningBox(IDP_INVALID_RESOLUTION);
            ::SetFocus(::GetDlgItem(m_hWnd, IDC_NORES_RESOLUTION));
            return;
        }
        CDialog::OnOK();
    DEF_CATCH_VOID
}
