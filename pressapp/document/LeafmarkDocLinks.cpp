// CLeafmarkDoc: what the document reads from the application object and tells the main
// frame and its views.
#include "LeafmarkDoc.h"
#include "Leafmark.h"
#include "LeafmarkView.h"
#include "MainFrm.h"
#include "UtilFn.h"

BOOL CLeafmarkDoc::GetCreationSource(CREATIONSOURCE& source)
{
    DEF_TRY("CLeafmarkDoc::GetCreationSource")
        CLeafmarkApp* app = GetLeafmarkApp();
        if (!app)
            return FALSE;
        source.nMode = app->GetCreationMode();
        source.bAutoCreated = app->GetAutoCreated();
        source.strTemplatePath = app->m_strTemplatePath;
        source.strImagePath = app->m_strImagePath;
        source.pBitmap = app->m_pSourceBitmap;
        source.ImagePosition = app->m_ImagePosition;
        source.pBitmapList = app->m_pBitmapList;
        source.pPagesList = app->m_pPagesList;
        source.pTitle = app->m_pTitle;
        return TRUE;
    DEF_CATCH(FALSE)
}

// The main frame refreshes its tools and the record number it shows.
void CLeafmarkDoc::MainFrameUpdateTools()
{
    if (CMainFrame* frame = GetMainFrame())
        frame->UpdateTools();
}

// The main frame resets its line colour, line width and text style to their defaults.
void CLeafmarkDoc::MainFrameSetDefaultDrawingAttr()
{
    if (CMainFrame* frame = GetMainFrame())
        frame->SetDefaultDrawingAttr();
}

// The main frame renames the document's tab.
void CLeafmarkDoc::MainFrameDocumentTitleChanged()
{
    if (CMainFrame* frame = GetMainFrame())
        frame->DocumentTitleChanged(this);
}

// The active child frame's view lets go of its active object.
void CLeafmarkDoc::DeactivateActiveViewObject()
{
    DEF_TRY("CLeafmarkDoc::DeactivateActiveViewObject")
        CMDIFrameWnd* frame = GetMainFrame();
        CMDIChildWnd* child = frame ? frame->MDIGetActive() : nullptr;
        CLeafmarkView* view = child ? DYNAMIC_DOWNCAST(CLeafmarkView, child->GetActiveView()) : nullptr;
        if (view)
            view->DeactivateActiveObject();
    DEF_CATCH_VOID
}

int CLeafmarkDoc::GetFirstViewActivePage()
{
    DEF_TRY("CLeafmarkDoc::GetFirstViewActivePage")
        CWnd* first = GetFirstViewHandle();
        CLeafmarkView* view = DYNAMIC_DOWNCAST(CLeafmarkView, first);
        return view ? view->GetActivePage() : 0;
    DEF_CATCH(0)
}

// Every view follows the new program mode.
void CLeafmarkDoc::NotifyViewsProgramModeChanged()
{
    DEF_TRY("CLeafmarkDoc::NotifyViewsProgramModeChanged")
        POSITION pos = GetFirstViewPosition();
        while (pos)
            if (CLeafmarkView* view = DYNAMIC_DOWNCAST(CLeafmarkView, GetNextView(pos)))
                view->ProgramModeChanged();
    DEF_CATCH_VOID
}

void CLeafmarkDoc::NotifyViewsPrinterSettings()
{
    DEF_TRY("CLeafmarkDoc::NotifyViewsPrinterSettings")
        POSITION pos = GetFirstViewPosition();
        while (pos) {
            CView* view = GetNextView(pos);
            if (CLeafmarkView* page = DYNAMIC_DOWNCAST(CLeafmarkView, view))
                page->UpdatePrinterSettings();
        }
    DEF_CATCH_VOID
}
