// The About box (dialog 100): product name and version. Carries no data.
#pragma once
#include "fw.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
};
