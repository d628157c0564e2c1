// Page commands of the multipage toolbar: add, delete, move and step through the pages of
// the active document window, and turn its active page into a new document.
#include "MainFrm.h"
#include "ChildFrm.h"
#include "Leafmark.h"
#include "LeafmarkDoc.h"
#include "LeafmarkView.h"
#include "MyProcs.h"
#include "NewDocMultipageDlg.h"
#include "UtilFn.h"
#include "resource.h"

namespace {

// The active document window with its view, its document, the view's page and the page count.
struct ActivePages {
    CChildFrame* frame = nullptr;
    CLeafmarkView* view = nullptr;
    CLeafmarkDoc* doc = nullptr;
    int active = 0;
    int count = 0;
};

BOOL GetActivePages(CMDIChildWnd* child, ActivePages& pages) {
    pages.frame = dynamic_cast<CChildFrame*>(child);
    if (!pages.frame) return FALSE;
    pages.view = dynamic_cast<CLeafmarkView*>(pages.frame->GetActiveView());
    if (!pages.view) return FALSE;
    pages.doc = pages.view->GetDocument();
    if (!pages.doc) return FALSE;
    pages.active = pages.view->GetActivePage();
    pages.count = pages.doc->GetPageCount();
    return TRUE;
}

// Shows page `index` in the window and selects its tab.
void ShowPage(const ActivePages& pages, int index) { pages.frame->GetPagesBar().ActivatePage(index); }

// The active document window when it has more than one page and the page `step` places
// from its active page exists.
BOOL GetNeighbourPage(CMDIChildWnd* child, int step, ActivePages& pages) {
    if (!GetActivePages(child, pages) || pages.count < 2) return FALSE;
    int target = pages.active + step;
    return target >= 0 && target < pages.count;
}

// Swaps the active page with the page `step` places from it; the moved page stays shown.
void MoveActivePage(CMDIChildWnd* child, int step) {
    ActivePages pages;
    if (!GetNeighbourPage(child, step, pages)) return;
    if (pages.doc->MovePage(pages.active, pages.active + step)) ShowPage(pages, pages.active + step);
}

// Shows the page `step` places from the active page.
void StepPage(CMDIChildWnd* child, int step) {
    ActivePages pages;
    if (GetNeighbourPage(child, step, pages)) ShowPage(pages, pages.active + step);
}

// A view keeps the object list of the page it shows: every view of the document showing page
// `index` moves to a neighbour before that page is deleted.
void LeavePage(CLeafmarkDoc* doc, int index) {
    int neighbour = index > 0 ? index - 1 : index + 1;
    for (POSITION pos = doc->GetFirstViewPosition(); pos;) {
        CLeafmarkView* view = dynamic_cast<CLeafmarkView*>(doc->GetNextView(pos));
        if (view && view->GetActivePage() == index) view->SetActivePage(neighbour);
    }
}

// After page `deleted` went, every view shows the same page as before under its new index.
void RenumberViews(CLeafmarkDoc* doc, int deleted) {
    for (POSITION pos = doc->GetFirstViewPosition(); pos;) {
        CLeafmarkView* view = dynamic_cast<CLeafmarkView*>(doc->GetNextView(pos));
        if (!view) continue;
        int page = view->GetActivePage();
        view->SetActivePage(page > deleted ? page - 1 : page);
    }
}

}  // namespace

void CMainFrame::OnMultipageToolsAdd() {
    DEF_TRY("CMainFrame::OnMultipageToolsAdd")
        ActivePages pages;
        if (!GetActivePages(MDIGetActive(), pages)) return;
        CPtrList documents;
        GetLeafmarkApp()->GetDocumentsList(documents);
        CNewDocMultipageDlg dlg(this);
        dlg.m_strCaption.LoadString(IDS_ADD_PAGES_CAPTION);
        dlg.m_pDocuments = &documents;
        if (dlg.DoModal() != IDOK) return;
        CWaitCursor wait;
        if (dlg.m_ChosenPages.IsEmpty()) return;
        if (pages.doc->AppendPagesFromPagesList(&dlg.m_ChosenPages))
            pages.frame->UpdatePagesBar(pages.doc->GetPageCount());
        else
            ErrorBox(IDP_ADD_PAGES_FAILED);
    DEF_CATCH_VOID
}

void CMainFrame::OnMultipageToolsConvertPageToDoc() {
    DEF_TRY("CMainFrame::OnMultipageToolsConvertPageToDoc")
        CMDIChildWnd* child = MDIGetActive();
        CLeafmarkDoc* doc = child ? dynamic_cast<CLeafmarkDoc*>(child->GetActiveDocument()) : nullptr;
        if (!doc) return;
        POSITION pos = doc->GetFirstViewPosition();
        CLeafmarkView* view = pos ? dynamic_cast<CLeafmarkView*>(doc->GetNextView(pos)) : nullptr;
        if (!view) return;
        PAGEINFO* page = doc->GetPageInfo(view->GetActivePage());
        if (!page) return;
        CPtrList pages;
        pages.AddTail(page);
        GetLeafmarkApp()->CreateDocFromPagesList(&pages);
    DEF_CATCH_VOID
}

void CMainFrame::OnMultipageToolsDel() {
    DEF_TRY("CMainFrame::OnMultipageToolsDel")
        ActivePages pages;
        if (!GetActivePages(MDIGetActive(), pages) || pages.count < 2) return;
        if (QuestionBoxYesNo(IDP_DELETE_PAGE) != IDYES) return;
        int deleted = pages.active;
        LeavePage(pages.doc, deleted);
        if (!pages.doc->DeletePage(deleted)) {
            ShowPage(pages, deleted);
            ErrorBox(IDP_DELETE_PAGE_FAILED);
            return;
        }
        pages.doc->UpdateAllObjectsPageNumbers();
        RenumberViews(pages.doc, deleted);
        pages.frame->UpdatePagesBar(pages.doc->GetPageCount());
        ShowPage(pages, deleted > 0 ? deleted - 1 : 0);
    DEF_CATCH_VOID
}

void CMainFrame::OnMultipageToolsMoveleft() {
    DEF_TRY("CMainFrame::OnMultipageToolsMoveleft")
        MoveActivePage(MDIGetActive(), -1);
    DEF_CATCH_VOID
}

void CMainFrame::OnMultipageToolsMoveright() {
    DEF_TRY("CMainFrame::OnMultipageToolsMoveright")
        MoveActivePage(MDIGetActive(), 1);
    DEF_CATCH_VOID
}

void CMainFrame::OnMultipageToolsPrevious() {
    DEF_TRY("CMainFrame::OnMultipageToolsPrevious")
        StepPage(MDIGetActive(), -1);
    DEF_CATCH_VOID
}

void CMainFrame::OnMultipageToolsNext() {
    DEF_TRY("CMainFrame::OnMultipageToolsNext")
        StepPage(MDIGetActive(), 1);
    DEF_CATCH_VOID
}

void CMainFrame::OnUpdateMultipageToolsAdd(CCmdUI* pCmdUI) {
    DEF_TRY("CMainFrame::OnUpdateMultipageToolsAdd")
        pCmdUI->Enable(MDIGetActive() != nullptr);
    DEF_CATCH_VOID
}

void CMainFrame::OnUpdateMultipageToolsConvertPageToDoc(CCmdUI* pCmdUI) {
    DEF_TRY("CMainFrame::OnUpdateMultipageToolsConvertPageToDoc")
        pCmdUI->Enable(MDIGetActive() != nullptr);
    DEF_CATCH_VOID
}

void CMainFrame::OnUpdateMultipageToolsDel(CCmdUI* pCmdUI) {
    DEF_TRY("CMainFrame::OnUpdateMultipageToolsDel")
        ActivePages pages;
        pCmdUI->Enable(GetActivePages(MDIGetActive(), pages) && pages.count > 1);
    DEF_CATCH_VOID
}

void CMainFrame::OnUpdateMultipageToolsMoveleft(CCmdUI* pCmdUI) {
    DEF_TRY("CMainFrame::OnUpdateMultipageToolsMoveleft")
        ActivePages pages;
        pCmdUI->Enable(GetNeighbourPage(MDIGetActive(), -1, pages));
    DEF_CATCH_VOID
}

void CMainFrame::OnUpdateMultipageToolsMoveright(CCmdUI* pCmdUI) {
    DEF_TRY("CMainFrame::OnUpdateMultipageToolsMoveright")
        ActivePages pages;
        pCmdUI->Enable(GetNeighbourPage(MDIGetActive(), 1, pages));
    DEF_CATCH_VOID
}
