#include "MainFrm.h"

void CMainFrame::OnMultipageToolsAdd() {}
void CMainFrame::OnMultipageToolsConvertPageToDoc() {}
void CMainFrame::OnMultipageToolsDel() {}
void CMainFrame::OnMultipageToolsMoveleft() {}
void CMainFrame::OnMultipageToolsMoveright() {}
void CMainFrame::OnMultipageToolsPrevious() {}
void CMainFrame::OnMultipageToolsNext() {}
void CMainFrame::OnUpdateMultipageToolsAdd(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
void CMainFrame::OnUpdateMultipageToolsConvertPageToDoc(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
void CMainFrame::OnUpdateMultipageToolsDel(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
void CMainFrame::OnUpdateMultipageToolsMoveleft(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
void CMainFrame::OnUpdateMultipageToolsMoveright(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
