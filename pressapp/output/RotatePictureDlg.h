// CRotatePictureDlg: asks for a rotation angle in whole degrees, -360 to 360 (dialog 301).
#pragma once
#include "fw.h"

class CRotatePictureDlg : public CDialog {
public:
    explicit CRotatePictureDlg(CWnd* pParent = nullptr);

    // Edit 1149.
    int m_nAngle = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The up arrow (a negative step) adds a degree, the down arrow takes one away; the angle
    // stays within -360 to 360.
    void OnDeltaposSpin(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};
