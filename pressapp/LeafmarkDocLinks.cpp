// CLeafmarkDoc: what the document reads from the application object and tells the main
// frame and its views.
#include "LeafmarkDoc.h"
#include "Leafmark.h"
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

void CLeafmarkDoc::MainFrameUpdateTools() {}

void CLeafmarkDoc::MainFrameSetDefaultDrawingAttr() {}

void CLeafmarkDoc::MainFrameDocumentTitleChanged() {}

void CLeafmarkDoc::DeactivateActiveViewObject() {}

int CLeafmarkDoc::GetFirstViewActivePage()
{
    return 0;
}

void CLeafmarkDoc::NotifyViewsProgramModeChanged() {}

void CLeafmarkDoc::NotifyViewsPrinterSettings() {}
