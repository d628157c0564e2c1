#include "RotatePictureDlg.h"
#include "MyProcs.h"
#include "UtilFn.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CRotatePictureDlg, CDialog)
    ON_NOTIFY(UDN_DELTAPOS, IDC_ROTATE_SPIN, OnDeltaposSpin)
END_MESSAGE_MAP()

namespace {

const int kMinAngle = -360;
const int kMaxAngle = 360;

}  // namespace

CRotatePictureDlg::CRotatePictureDlg(CWnd* pParent) : CDialog(IDD_ROTATE_PICTURE, pParent) {}

void CRotatePictureDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ROTATE_ANGLE, m_nAngle);
    DDV_MinMaxInt(pDX, m_nAngle, kMinAngle, kMaxAngle);
}

void CRotatePictureDlg::OnDeltaposSpin(NMHDR* pNMHDR, LRESULT* pResult)
{
    DEF_TRY("CRotatePictureDlg::OnDeltaposSpin")
        *pResult = 0;
        CString text;
        GetDlgItemText(IDC_ROTATE_ANGLE, text);
        // A text that is no whole number counts as 0 degrees.
        int angle = 0;
        StrToInt(text, angle);
        const NMUPDOWN* spin = reinterpret_cast<const NMUPDOWN*>(pNMHDR);
        angle = spin->iDelta < 0 ? angle + 1 : angle - 1;
        if (angle < kMinAngle)
            angle = kMinAngle;
        if (angle > kMaxAngle)
            angle = kMaxAngle;
        text.Format("%d", angle);
        SetDlgItemText(IDC_ROTATE_ANGLE, text);
    DEF_CATCH_VOID
}
