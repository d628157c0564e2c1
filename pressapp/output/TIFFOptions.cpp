#include "TIFFOptions.h"
#include "MainFrm.h"
#include "Leafmark.h"
#include "UtilFn.h"
#include "resource.h"

CTIFFOptions::CTIFFOptions(int nCompression, CWnd* pParent)
    : CDialog(IDD_TIFF_OPTIONS, pParent), m_nCompression(nCompression)
{
}

void CTIFFOptions::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_TIFF_UNCOMPRESSED, m_nCompression);
}

void CTIFFOptions::SetInitData(int nKind)
{
    DEF_TRY("CTIFFOptions::SetInitData")
        m_nKind = nKind;
        if (m_nKind != 1 && m_nCompression > 1)
            m_nCompression = 0;
    DEF_CATCH_VOID
}

void CTIFFOptions::OnOK()
{
    DEF_TRY("CTIFFOptions::OnOK")
        if (!UpdateData(TRUE))
            return;
        if (CMainFrame* frame = GetMainFrame())
            frame->SetTIFFCompression(m_nCompression);
        EndDialog(IDOK);
    DEF_CATCH_VOID
}
