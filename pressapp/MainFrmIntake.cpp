#include "MainFrm.h"

LRESULT CMainFrame::OnGetFiles(WPARAM, LPARAM) { return 0; }
