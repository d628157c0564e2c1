#include "MainFrm.h"

void CMainFrame::OnImageText() {}
