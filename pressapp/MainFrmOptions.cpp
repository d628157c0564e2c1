#include "MainFrm.h"

void CMainFrame::OnOptions() {}
