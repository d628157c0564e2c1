// The view's small commands: a picture inserted from a file, the active object added to the
// collection shelf, the context menu, and the states of the save and image-text commands.
#include "LeafmarkView.h"
#include "LeafmarkDoc.h"
#include "MyProcs.h"
#include "UtilFn.h"
#include "resource.h"

#include <algorithm>

namespace {

// The folder of the last picture inserted, in the "Settings" section.
const char kGraphicInitialDir[] = "GraphicInitialDir";

}  // namespace

void CLeafmarkView::OnEditInsertImage()
{
    DEF_TRY("CLeafmarkView::OnEditInsertImage")
        CString initialDir = AppGetSettingsString(kGraphicInitialDir);
        CString images, all;
        images.LoadString(IDS_FILTER_IMAGES);
        all.LoadString(IDS_FILTER_ALL_FILES);
        CFileDialog dialog(TRUE, "bmp", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, images + all,
                           MainFrameWindow());
        if (!initialDir.IsEmpty())
            dialog.m_ofn.lpstrInitialDir = initialDir;
        if (dialog.DoModal() != IDOK)
            return;
        CString path = dialog.GetPathName();
        AppWriteSettingsString(kGraphicInitialDir, ExtractFilePath(path));
        if (!CreateImageObject(path, CPoint(0, 0), TRUE))
            ShowPictureNotLoaded(path);
    DEF_CATCH_VOID
}

void CLeafmarkView::ShowPictureNotLoaded(const char* lpszPath)
{
    DEF_TRY("CLeafmarkView::ShowPictureNotLoaded")
        CString format, text;
        format.LoadString(IDP_PICTURE_NOT_LOADED);
        text.Format(format, (const char*)ExtractFileName(lpszPath));
        ErrorBox(text);
    DEF_CATCH_VOID
}

void CLeafmarkView::OnEditAddToCollection()
{
    DEF_TRY("CLeafmarkView::OnEditAddToCollection")
        if (!m_pActiveObject)
            return;
        if (HGLOBAL block = m_pActiveObject->GetObData())
            MainFrameAddObjectToCollection(block);
    DEF_CATCH_VOID
}

void CLeafmarkView::OnUpdateEditAddToCollection(CCmdUI* pCmdUI)
{
    DEF_TRY("CLeafmarkView::OnUpdateEditAddToCollection")
        if (pCmdUI)
            pCmdUI->Enable(m_pActiveObject != nullptr);
    DEF_CATCH_VOID
}

void CLeafmarkView::OnUpdateImageText(CCmdUI* pCmdUI)
{
    DEF_TRY("CLeafmarkView::OnUpdateImageText")
        if (pCmdUI)
            pCmdUI->Enable(m_pObjectsList && !m_pObjectsList->IsEmpty());
    DEF_CATCH_VOID
}

void CLeafmarkView::OnUpdateFileSave(CCmdUI* pCmdUI)
{
    DEF_TRY("CLeafmarkView::OnUpdateFileSave")
        if (pCmdUI)
            pCmdUI->Enable(GetDocument() && GetDocument()->IsModified());
    DEF_CATCH_VOID
}

void CLeafmarkView::OnContextMenu(CWnd* pWnd, CPoint point)
{
    DEF_TRY("CLeafmarkView::OnContextMenu")
        (void)pWnd;
        if (GetProgramMode() == MODE_ZOOM_IN)
            return;
        CMenu* popup = m_pContextMenu ? m_pContextMenu->GetSubMenu(0) : nullptr;
        if (!popup)
            return;
        const BOOL active = m_pActiveObject != nullptr;
        const BOOL selected = GetSelObjectsCount() > 0;
        auto state = [](BOOL on) { return MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED); };
        popup->EnableMenuItem(ID_EDIT_DELETE, state(active || selected));
        popup->EnableMenuItem(ID_EDIT_ADD_TO_COLLECTION, state(active));
        popup->EnableMenuItem(ID_EDIT_ALIGN_TO_GRID, state(active || selected));
        // From the keyboard (Shift+F10, the menu key) the menu comes without a place: it opens
        // below the active object's left edge, or at the view's corner, never at the screen's.
        if (point.x == -1 && point.y == -1) {
            CRect client;
            GetClientRect(&client);
            CPoint at(client.left, client.top);
            if (m_pActiveObject) {
                CRect r(0, 0, 0, 0);
                m_pActiveObject->GetRepaintRect(&r);
                at = CPoint(r.left, r.bottom);
            }
            at.x = std::max(client.left, std::min(at.x, client.right - 1));
            at.y = std::max(client.top, std::min(at.y, client.bottom - 1));
            ClientToScreen(&at);
            point = at;
        }
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
    DEF_CATCH_VOID
}
