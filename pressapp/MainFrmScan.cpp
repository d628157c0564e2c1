#include "MainFrm.h"

void CMainFrame::OnFileSelectSource() {}
void CMainFrame::OnFileAcquire() {}
void CMainFrame::OnUpdateFileAcquire(CCmdUI* pCmdUI) { pCmdUI->Enable(!IsScanBusy()); }
