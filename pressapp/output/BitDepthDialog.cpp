#include "BitDepthDialog.h"
#include "UtilFn.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CBitDepthDialog, CDialog)
    ON_COMMAND(IDHELP, OnHelp)
END_MESSAGE_MAP()

CBitDepthDialog::CBitDepthDialog(CWnd* pParent) : CDialog(IDD_BIT_DEPTH, pParent) {}

int CBitDepthDialog::GetBitsPerPixel() const
{
    switch (m_nBitDepth) {
    case 1: return 4;
    case 2: return 8;
    case 3: return 24;
    default: return 1;
    }
}

void CBitDepthDialog::SetBitsPerPixel(int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 4: m_nBitDepth = 1; break;
    case 8: m_nBitDepth = 2; break;
    case 24: m_nBitDepth = 3; break;
    default: m_nBitDepth = 0; break;
    }
}

void CBitDepthDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_BITDEPTH_1, m_nBitDepth);
}

BOOL CBitDepthDialog::OnInitDialog()
{
    DEF_TRY("CBitDepthDialog::OnInitDialog")
        CDialog::OnInitDialog();
        if (m_bDisable4Bits)
            ::EnableWindow(::GetDlgItem(m_hWnd, IDC_BITDEPTH_4), FALSE);
        if (m_bDisable8Bits)
            ::EnableWindow(::GetDlgItem(m_hWnd, IDC_BITDEPTH_8), FALSE);
        return TRUE;
    DEF_CATCH(TRUE)
}

void CBitDepthDialog::OnHelp()
{
    DEF_TRY("CBitDepthDialog::OnHelp")
        AfxGetApp()->WinHelp(8, HELP_CONTEXT);
    DEF_CATCH_VOID
}
