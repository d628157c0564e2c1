#include "JPEGOptions.h"
#include "MainFrm.h"
#include "Leafmark.h"
#include "UtilFn.h"
#include "resource.h"

CJPEGOptions::CJPEGOptions(int nQuality, CWnd* pParent) : CDialog(IDD_JPEG_OPTIONS, pParent), m_nQuality(nQuality) {}

int CJPEGOptions::QualityFactor(int nIndex)
{
    return (100 - (nIndex + 1) * 10) * 255 / 100;
}

void CJPEGOptions::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_JPEG_QUALITY, m_nQuality);
}

void CJPEGOptions::OnOK()
{
    DEF_TRY("CJPEGOptions::OnOK")
        if (!UpdateData(TRUE))
            return;
        if (CMainFrame* frame = GetMainFrame())
            frame->SetJPEGQuality(m_nQuality);
        EndDialog(IDOK);
    DEF_CATCH_VOID
}
