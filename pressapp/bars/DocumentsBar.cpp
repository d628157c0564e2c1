#include "DocumentsBar.h"
#include "MainFrm.h"
#include "TabStrip.h"
#include "UtilFn.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CDocumentsBar, CDialogBar)
    ON_WM_SIZE()
    ON_NOTIFY(TCN_SELCHANGE, IDC_BAR_TABS, OnSelchangeDocumentsTab)
END_MESSAGE_MAP()

CDocumentsBar::~CDocumentsBar() = default;

BOOL CDocumentsBar::Create(CWnd* pParent) {
    DEF_TRY("CDocumentsBar::Create")
        return CDialogBar::Create(pParent, IDD_DOCUMENTSBAR, WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC,
                                  IDD_DOCUMENTSBAR);
    DEF_CATCH(FALSE)
}

HWND CDocumentsBar::GetTab() const { return m_hWnd ? ::GetDlgItem(m_hWnd, IDC_BAR_TABS) : nullptr; }

int CDocumentsBar::GetTabCount() const { return TabStripCount(GetTab()); }

int CDocumentsBar::GetSelectedTab() const { return TabStripSelection(GetTab()); }

CString CDocumentsBar::GetTabText(int nIndex) const { return TabStripText(GetTab(), nIndex); }

CDocument* CDocumentsBar::GetTabDocument(int nIndex) const {
    DEF_TRY("CDocumentsBar::GetTabDocument")
        HWND tab = GetTab();
        TCITEMA item = {};
        item.mask = TCIF_PARAM;
        if (!tab || !::SendMessageA(tab, TCM_GETITEMA, (WPARAM)nIndex, (LPARAM)&item)) return nullptr;
        return reinterpret_cast<CDocument*>(item.lParam);
    DEF_CATCH(nullptr)
}

int CDocumentsBar::GetDocumentPosition(CDocument* pDoc) {
    DEF_TRY("CDocumentsBar::GetDocumentPosition")
        CWinApp* app = AfxGetApp();
        int position = 0;
        if (!app) return 0;
        for (POSITION tpos = app->GetFirstDocTemplatePosition(); tpos;) {
            CDocTemplate* tmpl = app->GetNextDocTemplate(tpos);
            for (POSITION dpos = tmpl->GetFirstDocPosition(); dpos;) {
                if (tmpl->GetNextDoc(dpos) == pDoc) return position;
                ++position;
            }
        }
        return position;
    DEF_CATCH(0)
}

BOOL CDocumentsBar::IsOpenDocument(CDocument* pDoc) {
    DEF_TRY("CDocumentsBar::IsOpenDocument")
        CWinApp* app = AfxGetApp();
        if (!app || !pDoc) return FALSE;
        for (POSITION tpos = app->GetFirstDocTemplatePosition(); tpos;) {
            CDocTemplate* tmpl = app->GetNextDocTemplate(tpos);
            for (POSITION dpos = tmpl->GetFirstDocPosition(); dpos;)
                if (tmpl->GetNextDoc(dpos) == pDoc) return TRUE;
        }
        return FALSE;
    DEF_CATCH(FALSE)
}

void CDocumentsBar::DocumentAdded(CDocument* pDoc) {
    DEF_TRY("CDocumentsBar::DocumentAdded")
        HWND tab = GetTab();
        if (!tab || !pDoc) return;
        CString title = pDoc->GetTitle();
        TCITEMA item = {};
        item.mask = TCIF_TEXT | TCIF_PARAM;
        item.pszText = const_cast<char*>((const char*)title);
        item.lParam = reinterpret_cast<LPARAM>(pDoc);
        ::SendMessageA(tab, TCM_INSERTITEMA, (WPARAM)GetDocumentPosition(pDoc), (LPARAM)&item);
        // The strip does not paint its first tab by itself.
        if (GetTabCount() == 1) ::InvalidateRect(tab, nullptr, TRUE);
    DEF_CATCH_VOID
}

void CDocumentsBar::DocumentRemoved(CDocument* pDoc) {
    DEF_TRY("CDocumentsBar::DocumentRemoved")
        HWND tab = GetTab();
        if (!tab) return;
        for (int i = GetTabCount() - 1; i >= 0; --i)
            if (GetTabDocument(i) == pDoc) ::SendMessageA(tab, TCM_DELETEITEM, (WPARAM)i, 0);
    DEF_CATCH_VOID
}

void CDocumentsBar::DocumentActivated(CDocument* pDoc) {
    DEF_TRY("CDocumentsBar::DocumentActivated")
        HWND tab = GetTab();
        if (tab && pDoc) ::SendMessageA(tab, TCM_SETCURSEL, (WPARAM)GetDocumentPosition(pDoc), 0);
    DEF_CATCH_VOID
}

void CDocumentsBar::DocumentTitleChanged(CDocument* pDoc) {
    DEF_TRY("CDocumentsBar::DocumentTitleChanged")
        HWND tab = GetTab();
        if (!tab || !pDoc) return;
        CString title = pDoc->GetTitle();
        for (int i = 0; i < GetTabCount(); ++i) {
            if (GetTabDocument(i) != pDoc) continue;
            TCITEMA item = {};
            item.mask = TCIF_TEXT;
            item.pszText = const_cast<char*>((const char*)title);
            ::SendMessageA(tab, TCM_SETITEMA, (WPARAM)i, (LPARAM)&item);
        }
    DEF_CATCH_VOID
}

void CDocumentsBar::ActivateSelDocument() {
    DEF_TRY("CDocumentsBar::ActivateSelDocument")
        CDocument* doc = GetTabDocument(GetSelectedTab());
        // A tab whose document has gone without telling the bar must not be followed.
        if (!IsOpenDocument(doc)) return;
        POSITION pos = doc->GetFirstViewPosition();
        CView* view = pos ? doc->GetNextView(pos) : nullptr;
        if (!view) return;
        CMDIFrameWnd* frame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
        CWnd* child = view->GetParent();
        if (frame && child) frame->MDIActivate(child);
    DEF_CATCH_VOID
}

void CDocumentsBar::OnSelchangeDocumentsTab(NMHDR*, LRESULT* pResult) {
    DEF_TRY("CDocumentsBar::OnSelchangeDocumentsTab")
        *pResult = 0;
        ActivateSelDocument();
    DEF_CATCH_VOID
}

void CDocumentsBar::OnSize(UINT nType, int cx, int cy) {
    DEF_TRY("CDocumentsBar::OnSize")
        CDialogBar::OnSize(nType, cx, cy);
        PlaceTabStrip(*this, GetTab(), 4, 10);
    DEF_CATCH_VOID
}

// As wide as the parent (the dock bar when docked), as high as the template with the bar's
// borders.
CSize CDocumentsBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    DEF_TRY("CDocumentsBar::CalcFixedLayout")
        CSize size = CDialogBar::CalcFixedLayout(bStretch, bHorz);
        size.cx = ParentClientWidth(*this, m_sizeDefault.cx);
        return size;
    DEF_CATCH(CSize(0, 0))
}
