// CMainFrame: the page images of the active document window as a new document.
#include "MainFrm.h"
#include "Leafmark.h"
#include "LeafmarkDoc.h"
#include "LeafmarkView.h"
#include "LMyBitmap.h"
#include "LMyBitmapList.h"
#include "MyProcs.h"
#include "SelectDocOrPage.h"
#include "UtilFn.h"
#include "resource.h"

void CMainFrame::OnImageText()
{
    DEF_TRY("CMainFrame::OnImageText")
        CLeafmarkView* view = dynamic_cast<CLeafmarkView*>(GetActiveDocView());
        CLeafmarkDoc* doc = view ? view->GetDocument() : nullptr;
        if (!doc)
            return;
        int choice = CSelectDocOrPage::SELECT_PAGE;
        if (doc->GetPageCount() > 1) {
            CSelectDocOrPage dlg(this);
            dlg.SetCaption(IDS_SELECT_RANGE_CAPTION);
            if (dlg.DoModal() != IDOK)
                return;
            choice = dlg.GetSelection();
        }
        CLeafmarkApp* app = GetLeafmarkApp();
        if (choice == CSelectDocOrPage::SELECT_PAGE) {
            LMyBitmap bitmap;
            if (!view->GetActivePageAsBitmap(bitmap)) {
                ErrorBox(IDP_RENDER_FAILED);
                return;
            }
            app->CreateDocFromBitmap(&bitmap, nullptr);
        } else {
            LMyBitmapList list;
            if (!view->GetDocumentAsBitmapList(list)) {
                ErrorBox(IDP_RENDER_FAILED);
                return;
            }
            app->CreateDocFromBitmapList(&list, nullptr);
        }
    DEF_CATCH_VOID
}
