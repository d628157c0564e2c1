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
            // One page rendered at a time, each handed to the new document before the next: the
            // new document keeps them as it keeps any page, a long one is never held whole. A page
            // that cannot be rendered makes no document, as when the first one fails.
            CLeafmarkDoc* made = nullptr;
            for (int page = 0; page < doc->GetPageCount(); ++page) {
                LMyBitmap bitmap;
                BOOL placed = view->GetPageAsBitmap(page, bitmap);
                if (placed && page == 0) {
                    LMyBitmapList first;
                    placed = first.InsertItem(&bitmap) == SUCCESS;
                    if (placed && (made = app->CreateDocFromBitmapList(&first, nullptr)) == nullptr)
                        return;
                } else if (placed) {
                    placed = made->AppendPageTakingBitmap(bitmap);
                }
                if (!placed) {
                    if (made)
                        made->OnCloseDocument();
                    ErrorBox(IDP_RENDER_FAILED);
                    return;
                }
            }
            app->ShowAppendedPages(made);
        }
    DEF_CATCH_VOID
}
