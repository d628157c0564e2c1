// The MDI frame and its child frames.
#include "fwframe.h"
#include "fwview.h"
#include "fwdoctempl.h"
#include "fwwinapp.h"
#include "fwstate.h"

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_COMMAND_EX(ID_WINDOW_ARRANGE, OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_CASCADE, OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_TILE_HORZ, OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_TILE_VERT, OnMDIWindowCmd)
    ON_UPDATE_COMMAND_UI_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, OnUpdateMDIWindowCmd)
    ON_COMMAND(ID_WINDOW_NEW, OnWindowNew)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_NEW, OnUpdateMDIWindowCmd)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_MDIACTIVATE()
    ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*) {
    if (!m_hMenuDefault) m_hMenuDefault = ::GetMenu(m_hWnd);
    HMENU window = GetWindowMenuPopup(m_hMenuDefault);
    return CreateClient(lpcs, window ? CMenu::FromHandle(window) : nullptr);
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT, CMenu* pWindowMenu) {
    CLIENTCREATESTRUCT ccs = {};
    ccs.hWindowMenu = pWindowMenu ? pWindowMenu->m_hMenu : nullptr;
    ccs.idFirstChild = AFX_IDM_FIRST_MDICHILD;
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_HSCROLL | WS_VSCROLL |
                  MDIS_ALLCHILDSTYLES;
    m_hWndMDIClient = ::CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr, style, 0, 0, 0, 0, m_hWnd,
                                        (HMENU)(UINT_PTR)AFX_IDW_PANE_FIRST, AfxGetInstanceHandle(), &ccs);
    return m_hWndMDIClient != nullptr;
}

HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar) {
    if (!hMenuBar) return nullptr;
    for (int i = ::GetMenuItemCount(hMenuBar) - 1; i >= 0; --i) {
        HMENU popup = ::GetSubMenu(hMenuBar, i);
        if (!popup) continue;
        for (int j = 0, n = ::GetMenuItemCount(popup); j < n; ++j) {
            UINT id = ::GetMenuItemID(popup, j);
            if (id >= AFX_IDM_WINDOW_FIRST && id <= AFX_IDM_WINDOW_LAST) return popup;
        }
    }
    return nullptr;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const {
    BOOL maximized = FALSE;
    HWND h = m_hWndMDIClient ? (HWND)::SendMessageA(m_hWndMDIClient, WM_MDIGETACTIVE, 0, (LPARAM)&maximized) : nullptr;
    if (pbMaximized) *pbMaximized = h ? maximized : FALSE;
    CWnd* p = FromHandlePermanent(h);
    return p && p->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)) ? static_cast<CMDIChildWnd*>(p) : nullptr;
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate) {
    if (pWndActivate) ::SendMessageA(m_hWndMDIClient, WM_MDIACTIVATE, (WPARAM)pWndActivate->m_hWnd, 0);
}
void CMDIFrameWnd::MDIMaximize(CWnd* pWnd) {
    if (pWnd) ::SendMessageA(m_hWndMDIClient, WM_MDIMAXIMIZE, (WPARAM)pWnd->m_hWnd, 0);
}
void CMDIFrameWnd::MDIRestore(CWnd* pWnd) {
    if (pWnd) ::SendMessageA(m_hWndMDIClient, WM_MDIRESTORE, (WPARAM)pWnd->m_hWnd, 0);
}
void CMDIFrameWnd::MDINext() { ::SendMessageA(m_hWndMDIClient, WM_MDINEXT, 0, 0); }
void CMDIFrameWnd::MDICascade() { ::SendMessageA(m_hWndMDIClient, WM_MDICASCADE, 0, 0); }
void CMDIFrameWnd::MDITile(int nType) { ::SendMessageA(m_hWndMDIClient, WM_MDITILE, (WPARAM)nType, 0); }
void CMDIFrameWnd::MDIIconArrange() { ::SendMessageA(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0); }

CMenu* CMDIFrameWnd::MDISetMenu(CMenu* pFrameMenu, CMenu* pWindowMenu) {
    HMENU old = (HMENU)::SendMessageA(m_hWndMDIClient, WM_MDISETMENU, (WPARAM)(pFrameMenu ? pFrameMenu->m_hMenu : nullptr),
                                      (LPARAM)(pWindowMenu ? pWindowMenu->m_hMenu : nullptr));
    DrawMenuBar();
    return CMenu::FromHandle(old);
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
    CMDIChildWnd* child = MDIGetActive();
    return child ? static_cast<CFrameWnd*>(child) : this;
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    if (!(GetStyle() & FWS_ADDTOTITLE)) return;
    BOOL maximized = FALSE;
    CMDIChildWnd* child = MDIGetActive(&maximized);
    // A maximized child's title is added by the MDI frame itself.
    CDocument* doc = (child && !maximized && bAddToTitle) ? child->GetActiveDocument() : nullptr;
    if (!doc) {
        UpdateFrameTitleForDocument(nullptr);
        return;
    }
    CString name = doc->GetTitle();
    if (child->m_nWindow > 0) {
        CString n;
        n.Format(":%d", child->m_nWindow);
        name += n;
    }
    UpdateFrameTitleForDocument(name);
}

void CMDIFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt) {
    if (CMDIChildWnd* child = MDIGetActive()) {
        child->OnUpdateFrameMenu(TRUE, child, hMenuAlt);
        return;
    }
    HMENU menu = hMenuAlt ? hMenuAlt : m_hMenuDefault;
    if (!menu || !m_hWndMDIClient) return;
    ::SendMessageA(m_hWndMDIClient, WM_MDISETMENU, (WPARAM)menu, (LPARAM)GetWindowMenuPopup(menu));
    DrawMenuBar();
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // The active document window first: its view, document and the child frame itself.
    CMDIChildWnd* child = MDIGetActive();
    if (child && child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        if (m_hAccelTable && ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, pMsg)) return TRUE;
        if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) && m_hWndMDIClient &&
            ::TranslateMDISysAccel(m_hWndMDIClient, pMsg))
            return TRUE;
    }
    return FALSE;
}

LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefFrameProcA(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

BOOL CMDIFrameWnd::OnMDIWindowCmd(UINT nID) {
    switch (nID) {
    case ID_WINDOW_ARRANGE: MDIIconArrange(); break;
    case ID_WINDOW_CASCADE: MDICascade(); break;
    case ID_WINDOW_TILE_HORZ: MDITile(MDITILE_HORIZONTAL); break;
    case ID_WINDOW_TILE_VERT: MDITile(MDITILE_VERTICAL); break;
    default: return FALSE;
    }
    return TRUE;
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI) { pCmdUI->Enable(MDIGetActive() != nullptr); }

void CMDIFrameWnd::OnWindowNew() {
    CMDIChildWnd* child = MDIGetActive();
    CDocument* doc = child ? child->GetActiveDocument() : nullptr;
    CDocTemplate* tmpl = doc ? doc->GetDocTemplate() : nullptr;
    if (!tmpl) return;
    CFrameWnd* frame = tmpl->CreateNewFrame(doc, child);
    if (frame) tmpl->InitialUpdateFrame(frame, doc);
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const {
    HWND client = ::GetParent(m_hWnd);
    CWnd* frame = client ? FromHandlePermanent(::GetParent(client)) : nullptr;
    return frame && frame->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) ? static_cast<CMDIFrameWnd*>(frame) : nullptr;
}

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCTA& cs) {
    cs.style |= WS_CHILD;
    return CFrameWnd::PreCreateWindow(cs);
}

BOOL CMDIChildWnd::Create(const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext) {
    if (!pParentWnd) pParentWnd = DYNAMIC_DOWNCAST(CMDIFrameWnd, AfxGetMainWnd());
    if (!pParentWnd || !pParentWnd->m_hWndMDIClient) {
        PostNcDestroy();
        return FALSE;
    }
    m_strTitle = lpszWindowName;
    CREATESTRUCTA cs = {};
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = (LONG)(dwStyle | WS_CHILD);
    Placement(rect, cs.x, cs.y, cs.cx, cs.cy);
    cs.hwndParent = pParentWnd->m_hWndMDIClient;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = pContext;
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    // The child starts hidden; ActivateFrame shows it (maximized when asked for).
    MDICREATESTRUCTA mcs = {};
    mcs.szClass = cs.lpszClass;
    mcs.szTitle = cs.lpszName;
    mcs.hOwner = cs.hInstance;
    mcs.x = cs.x;
    mcs.y = cs.y;
    mcs.cx = cs.cx;
    mcs.cy = cs.cy;
    mcs.style = (DWORD)cs.style & ~(WS_MAXIMIZE | WS_VISIBLE);
    mcs.lParam = (LPARAM)cs.lpCreateParams;
    HWND hWnd;
    bool bound;
    {
        FwCreateHook hook(this, IS_INTRESOURCE(mcs.szClass) ? nullptr : mcs.szClass);
        hWnd = (HWND)::SendMessageA(pParentWnd->m_hWndMDIClient, WM_MDICREATE, 0, (LPARAM)&mcs);
        bound = hook.Bound();
    }
    if (!hWnd) {
        if (!bound) PostNcDestroy();
        return FALSE;
    }
    if (!bound) SubclassWindow(hWnd);
    if (cs.style & WS_MAXIMIZE) ModifyStyle(0, WS_MAXIMIZE);
    return TRUE;
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    LoadTitle(nIDResource);
    CString title = m_strTitle;
    // Document windows show their type's menu and use its accelerators.
    auto* tmpl = pContext ? DYNAMIC_DOWNCAST(CMultiDocTemplate, pContext->m_pNewDocTemplate) : nullptr;
    if (tmpl && !m_hMenuShared) m_hMenuShared = tmpl->m_hMenuShared;
    if (tmpl && !m_hAccelTable) m_hAccelTable = tmpl->m_hAccelTable;
    const char* cls = RegisterFrameClass(nIDResource, dwDefaultStyle | WS_CHILD);
    CMDIFrameWnd* parent = DYNAMIC_DOWNCAST(CMDIFrameWnd, pParentWnd);
    return Create(cls, title, dwDefaultStyle, rectDefault, parent, pContext);
}

void CMDIChildWnd::MDIDestroy() {
    if (CMDIFrameWnd* frame = GetMDIFrame()) ::SendMessageA(frame->m_hWndMDIClient, WM_MDIDESTROY, (WPARAM)m_hWnd, 0);
}
void CMDIChildWnd::MDIActivate() {
    if (CMDIFrameWnd* frame = GetMDIFrame()) frame->MDIActivate(this);
}
void CMDIChildWnd::MDIMaximize() {
    if (CMDIFrameWnd* frame = GetMDIFrame()) frame->MDIMaximize(this);
}
void CMDIChildWnd::MDIRestore() {
    if (CMDIFrameWnd* frame = GetMDIFrame()) frame->MDIRestore(this);
}

BOOL CMDIChildWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    CMDIFrameWnd* frame = GetMDIFrame();
    if (!frame) return CFrameWnd::DestroyWindow();
    // The view is told first that it is no longer active, while the frame has no active view
    // any more: what it updates then sees no document in this window. The MDI client's own
    // deactivation comes while it still names this window as the active one.
    SetActiveView(nullptr);
    // The MDI client destroys its children (this object is deleted then).
    MDIDestroy();
    if (!frame->MDIGetActive()) {
        frame->OnUpdateFrameMenu(nullptr);
        frame->OnUpdateFrameTitle(TRUE);
    }
    return TRUE;
}

void CMDIChildWnd::ActivateFrame(int nCmdShow) {
    CMDIFrameWnd* frame = GetMDIFrame();
    if (!frame) {
        CFrameWnd::ActivateFrame(nCmdShow);
        return;
    }
    if (nCmdShow == -1) {
        BOOL maximized = FALSE;
        CMDIChildWnd* active = frame->MDIGetActive(&maximized);
        if (!IsWindowVisible())
            nCmdShow = ((active && maximized) || (GetStyle() & WS_MAXIMIZE)) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    if (nCmdShow != -1) ShowWindow(nCmdShow);
    frame->MDIActivate(this);
    BringWindowToTop();
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    if (GetStyle() & FWS_ADDTOTITLE) {
        CDocument* doc = GetActiveDocument();
        CString title = doc ? doc->GetTitle() : m_strTitle;
        if (doc && m_nWindow > 0) {
            CString n;
            n.Format(":%d", m_nWindow);
            title += n;
        }
        CString current;
        GetWindowText(current);
        if (current != title) SetWindowText(title);
    }
    if (CMDIFrameWnd* frame = GetMDIFrame()) frame->OnUpdateFrameTitle(bAddToTitle);
}

void CMDIChildWnd::OnUpdateFrameMenu(BOOL bActivate, CWnd*, HMENU hMenuAlt) {
    CMDIFrameWnd* frame = GetMDIFrame();
    if (!frame) return;
    HMENU menu = hMenuAlt;
    if (!menu && bActivate) menu = m_hMenuShared;
    if (!menu) menu = frame->m_hMenuDefault;
    if (!menu) return;
    ::SendMessageA(frame->m_hWndMDIClient, WM_MDISETMENU, (WPARAM)menu, (LPARAM)CMDIFrameWnd::GetWindowMenuPopup(menu));
    frame->DrawMenuBar();
}

void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd*) {
    Default();
    // The frame shows the menu of the active document type, its own when no child is left.
    if (bActivate) OnUpdateFrameMenu(TRUE, pActivateWnd, nullptr);
    else if (!pActivateWnd) OnUpdateFrameMenu(FALSE, nullptr, nullptr);
    if (CView* view = GetActiveView()) view->OnActivateView(bActivate, view, view);
    if (CMDIFrameWnd* frame = GetMDIFrame()) frame->OnUpdateFrameTitle(TRUE);
}

int CMDIChildWnd::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
    int result = CFrameWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    if (result == MA_NOACTIVATE || result == MA_NOACTIVATEANDEAT) return result;
    // A click into an inactive document window activates it.
    if (CMDIFrameWnd* frame = GetMDIFrame())
        if (frame->MDIGetActive() != this) MDIActivate();
    return result;
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg) {
    // The document type's accelerators send their commands to the MDI frame.
    CMDIFrameWnd* frame = GetMDIFrame();
    if (frame && m_hAccelTable && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
        return ::TranslateAcceleratorA(frame->m_hWnd, m_hAccelTable, pMsg);
    return FALSE;
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefMDIChildProcA(m_hWnd, message, wParam, lParam);
}
