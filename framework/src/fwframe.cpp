// CFrameWnd: creation from resources, layout, views, titles, command routing and menus.
#include "fwframe.h"
#include "fwview.h"
#include "fwdoc.h"
#include "fwwinapp.h"
#include "fwstate.h"

// Templates create frames from a runtime class, so the class must support CreateObject.
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_INITMENUPOPUP()
    ON_WM_DROPFILES()
    ON_WM_QUERYENDSESSION()
    ON_WM_ENDSESSION()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_DDE_INITIATE, OnDDEInitiate)
    ON_MESSAGE(WM_DDE_EXECUTE, OnDDEExecute)
    ON_MESSAGE(WM_DDE_TERMINATE, OnDDETerminate)
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

CFrameWnd::~CFrameWnd() = default;

// The frame owns itself, so it must be allocated with new and not touched once its window is gone.
void CFrameWnd::PostNcDestroy() { delete this; }

const char* CFrameWnd::RegisterFrameClass(UINT nIDResource, DWORD dwStyle) {
    HICON icon = nullptr;
    if (nIDResource) {
        HINSTANCE inst = AfxFindResourceHandle(MAKEINTRESOURCEA(nIDResource), (LPCSTR)RT_GROUP_ICON);
        icon = ::LoadIconA(inst, MAKEINTRESOURCEA(nIDResource));
    }
    // Window classes take a system colour as its index plus one, because a zero brush means no
    // background.
    HBRUSH background = (dwStyle & WS_CHILD) ? (HBRUSH)(COLOR_WINDOW + 1) : (HBRUSH)(COLOR_APPWORKSPACE + 1);
    return AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, (LPCSTR)IDC_ARROW), background, icon);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTA& cs) {
    // Used when the caller gave no class. The icon comes from m_nIDHelp, which LoadTitle sets.
    if (!cs.lpszClass) cs.lpszClass = RegisterFrameClass(m_nIDHelp, (DWORD)cs.style);
    return TRUE;
}

BOOL CFrameWnd::Create(const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, const char* lpszMenuName, DWORD dwExStyle, CCreateContext* pContext) {
    m_strTitle = lpszWindowName;
    HMENU hMenu = nullptr;
    if (lpszMenuName) {
        hMenu = ::LoadMenuA(AfxFindResourceHandle(lpszMenuName, (LPCSTR)RT_MENU), lpszMenuName);
        if (!hMenu) {
            // No window exists yet, so no window message will delete the frame. Doing it here lets
            // callers rely on one rule: after a failure the frame is gone.
            PostNcDestroy();
            return FALSE;
        }
    }
    int x, y, cx, cy;
    Placement(rect, x, y, cx, cy);
    // OnCreate, and with it the creation of the view, runs inside this call. After a failure the
    // frame may already be deleted, so the failure path uses only the local menu handle.
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, cx, cy, AfxGetSafeHwnd(pParentWnd), hMenu,
                  pContext)) {
        // A window that existed took its menu with it; one that never existed did not.
        if (hMenu && ::IsMenu(hMenu)) ::DestroyMenu(hMenu);
        return FALSE;
    }
    // Remembered so that OnUpdateFrameMenu and OnDestroy can put the frame's own menu back after
    // another one was shown.
    m_hMenuDefault = ::GetMenu(m_hWnd);
    return TRUE;
}

void CFrameWnd::Placement(const RECT& rect, int& x, int& y, int& cx, int& cy) {
    // With the default marker on the left side all four values are passed as CW_USEDEFAULT, since
    // a size worked out from the marker would be meaningless. Otherwise corners become a size: 10,
    // 20, 110, 220 gives position 10, 20 and size 100 by 200.
    bool useDefault = rect.left == CW_USEDEFAULT;
    x = useDefault ? CW_USEDEFAULT : rect.left;
    y = useDefault ? CW_USEDEFAULT : rect.top;
    cx = useDefault ? CW_USEDEFAULT : rect.right - rect.left;
    cy = useDefault ? CW_USEDEFAULT : rect.bottom - rect.top;
}

void CFrameWnd::LoadTitle(UINT nIDResource) {
    m_nIDHelp = nIDResource;
    CString full;
    full.LoadString(nIDResource);
    // The title is the first newline-separated field: "App\nDoc" gives "App". A document template
    // passes the same ID, so both share one string.
    AfxExtractSubString(m_strTitle, full, 0);
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    LoadTitle(nIDResource);
    // Create assigns its window name to m_strTitle, so it gets a separate copy and not a pointer
    // into the string being changed.
    CString title = m_strTitle;
    const char* cls = RegisterFrameClass(nIDResource, dwDefaultStyle);
    const char* menuName = MAKEINTRESOURCEA(nIDResource);
    // Create treats a named menu that won't load as an error, so a resource without a menu must be
    // passed as null.
    if (!::FindResourceA(AfxFindResourceHandle(menuName, (LPCSTR)RT_MENU), menuName, (LPCSTR)RT_MENU)) menuName = nullptr;
    if (!Create(cls, title, dwDefaultStyle, rectDefault, pParentWnd, menuName, 0, pContext)) return FALSE;
    LoadAccelTable(MAKEINTRESOURCEA(nIDResource));
    // With a context the caller still has to fill the document and then calls InitialUpdateFrame,
    // so the first update is left to it.
    if (!pContext) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

BOOL CFrameWnd::LoadAccelTable(const char* lpszResourceName) {
    // The first table stays; a second call changes nothing and returns FALSE.
    if (m_hAccelTable) return FALSE;
    HINSTANCE inst = AfxFindResourceHandle(lpszResourceName, (LPCSTR)RT_ACCELERATOR);
    m_hAccelTable = ::LoadAcceleratorsA(inst, lpszResourceName);
    return m_hAccelTable != nullptr;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
    CCreateContext* pContext = static_cast<CCreateContext*>(lpcs->lpCreateParams);
    // An MDI child receives an MDICREATESTRUCT as its creation parameter, and the context is
    // carried in that structure's lParam.
    if ((GetExStyle() & WS_EX_MDICHILD) && lpcs->lpCreateParams)
        pContext = reinterpret_cast<CCreateContext*>(static_cast<MDICREATESTRUCTA*>(lpcs->lpCreateParams)->lParam);
    return OnCreateHelper(lpcs, pContext);
}

// Returning -1 makes the window's creation fail. The client view is created before the layout so
// that there is a pane to size.
int CFrameWnd::OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext) {
    if (CWnd::OnCreate(lpcs) == -1) return -1;
    if (!OnCreateClient(lpcs, pContext)) return -1;
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
    // Without a view class the frame is still valid and simply stays empty.
    if (pContext && pContext->m_pNewViewClass) return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

// The view is created with an empty rectangle and gets its size from RecalcLayout. Its ID matters:
// AFX_IDW_PANE_FIRST is how RecalcLayout and InitialUpdateFrame find it.
CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
    if (!pContext || !pContext->m_pNewViewClass) return nullptr;
    CObject* object = pContext->m_pNewViewClass->CreateObject();
    CWnd* pView = DYNAMIC_DOWNCAST(CWnd, object);
    if (!pView) {
        delete object;
        return nullptr;
    }
    // A view that fails to be created deletes itself.
    if (!pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this, nID, pContext))
        return nullptr;
    return pView;
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
    CView* pViewOld = m_pViewActive;
    if (pViewNew == pViewOld) return;
    // While the old view is told it is losing activation, the frame has no active view, so code
    // called from there can't reach the old one through the frame. The new view is set before it
    // is notified.
    m_pViewActive = nullptr;
    if (pViewOld && bNotify) pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    m_pViewActive = pViewNew;
    if (pViewNew && bNotify) pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

CDocument* CFrameWnd::GetActiveDocument() {
    CView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

CFrameWnd* CFrameWnd::GetActiveFrame() { return this; }

void CFrameWnd::RecalcLayout(BOOL) {
    // Moving the panes can send size messages that lead back here; the flag stops that recursion.
    if (m_bInRecalcLayout || !m_hWnd) return;
    m_bInRecalcLayout = TRUE;
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST);
    m_bInRecalcLayout = FALSE;
}

// -1 means choose by state: a hidden frame is shown, a minimised one is restored, and one already
// visible is left alone, not even raised.
void CFrameWnd::ActivateFrame(int nCmdShow) {
    if (nCmdShow == -1) {
        if (!IsWindowVisible()) nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic()) nCmdShow = SW_RESTORE;
    }
    if (nCmdShow != -1) {
        ShowWindow(nCmdShow);
        BringWindowToTop();
    }
}

// Completes a frame made with a context, once its document holds its data. It picks the first pane
// as active view if there is none, updates the views, shows the frame and sets the title.
void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
    CView* pView = nullptr;
    if (!GetActiveView()) {
        CWnd* pane = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        if (pane && pane->IsKindOf(RUNTIME_CLASS(CView))) {
            pView = static_cast<CView*>(pane);
            // Set without notice, because the view is told further down, when the frame is
            // visible.
            SetActiveView(pView, FALSE);
        }
    }
    if (bMakeVisible) {
        // Sent before the frame is shown, so that the views are prepared by the time they first
        // paint.
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        if (pView) pView->OnActivateFrame(WA_INACTIVE, this);
        int nCmdShow = -1;
        CWinApp* app = AfxGetApp();
        if (app && app->m_pMainWnd == this) {
            // The application's start-up show state applies once, to the main window. Resetting it
            // to -1 makes later calls choose by the frame's state.
            nCmdShow = app->m_nCmdShow;
            app->m_nCmdShow = -1;
        }
        ActivateFrame(nCmdShow);
        // A child frame tells its view when the MDI frame activates it.
        if (pView && !(GetStyle() & WS_CHILD)) pView->OnActivateView(TRUE, pView, pView);
    }
    if (pDoc) pDoc->UpdateFrameCounts();
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    if (!(GetStyle() & FWS_ADDTOTITLE)) return;
    CDocument* doc = GetActiveDocument();
    if (bAddToTitle && doc) UpdateFrameTitleForDocument(doc->GetTitle());
    else UpdateFrameTitleForDocument(nullptr);
}

// With title "App", document "Notes" and m_nWindow 2 the result is "App - Notes:2", or "Notes:2 -
// App" with FWS_PREFIXTITLE. A null name leaves the frame's title alone.
void CFrameWnd::UpdateFrameTitleForDocument(const char* lpszDocName) {
    CString title = m_strTitle;
    if (lpszDocName) {
        CString doc = lpszDocName;
        if (m_nWindow > 0) {
            CString n;
            n.Format(":%d", m_nWindow);
            doc += n;
        }
        if (m_strTitle.IsEmpty()) title = doc;
        else if (GetStyle() & FWS_PREFIXTITLE) title = doc + " - " + m_strTitle;
        else title = m_strTitle + " - " + doc;
    }
    CString current;
    GetWindowText(current);
    // Setting the same text again would only repaint the caption.
    if (current != title) SetWindowText(title);
}

// A null argument brings back the frame's own menu. SetMenu does not destroy the menu it replaces,
// so a shared menu survives the switch.
void CFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt) {
    HMENU menu = hMenuAlt ? hMenuAlt : m_hMenuDefault;
    if (menu && ::GetMenu(m_hWnd) != menu) ::SetMenu(m_hWnd, menu);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
    // Only keyboard messages can match an accelerator, so others skip the lookup.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable)
        return ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, pMsg);
    return FALSE;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // The active view first (it hands the command on to its document).
    CView* view = GetActiveView();
    // The first object that handles the command ends the search, so a view's handler hides one for
    // the same command in the frame or application.
    if (view && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    // The application last; a frame inside another frame leaves that to the outer one.
    if (!GetParentFrame()) {
        CWinApp* app = AfxGetApp();
        if (app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    }
    return FALSE;
}

void CFrameWnd::OnDestroy() {
    // The menu the window has is destroyed with it: make that the frame's own one, not a
    // document type's shared menu.
    if (::GetMenu(m_hWnd) != m_hMenuDefault) ::SetMenu(m_hWnd, m_hMenuDefault);
    // WM_DESTROY reaches the frame before its child windows, so the pointer is dropped while the
    // view still exists.
    m_pViewActive = nullptr;
    CWnd::OnDestroy();
}

// The document can refuse first. The main window then asks all documents to save and closes them
// before itself, while another frame closes its document only if it is the last one showing it.
void CFrameWnd::OnClose() {
    CWinApp* app = AfxGetApp();
    CDocument* doc = GetActiveDocument();
    if (doc && !doc->CanCloseFrame(this)) return;
    if (app && app->m_pMainWnd == this) {
        if (!app->SaveAllModified()) return;
        app->CloseAllDocuments(FALSE);
        DestroyWindow();
        return;
    }
    if (doc && doc->m_bAutoDelete) {
        // The last frame of its document closes the document (and with it this frame).
        bool otherFrame = false;
        // A single view in a different frame is enough to keep the document open.
        for (POSITION pos = doc->GetFirstViewPosition(); pos;)
            if (doc->GetNextView(pos)->GetParentFrame() != this) otherFrame = true;
        if (!otherFrame) {
            doc->OnCloseDocument();
            // The frame may be gone by now, so nothing may touch it after this call.
            return;
        }
        doc->PreCloseFrame(this);
    }
    DestroyWindow();
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // A minimised window has no client area, and laying out would shrink the panes to nothing.
    if (nType != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd) {
    // Passes the focus on so that keystrokes reach the view and not the bare frame.
    if (m_pViewActive && m_pViewActive->m_hWnd) m_pViewActive->SetFocus();
    else CWnd::OnSetFocus(pOldWnd);
}

void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu) {
    if (bSysMenu) {
        // The system menu's items belong to Windows, which sets their state itself.
        Default();
        return;
    }
    CCmdUI state;
    state.m_pMenu = pPopupMenu;
    state.m_nIndexMax = pPopupMenu->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        state.m_nID = pPopupMenu->GetMenuItemID((int)state.m_nIndex);
        if (state.m_nID == 0 || state.m_nID == (UINT)-1) continue;   // separators and popups
        state.m_pSubMenu = nullptr;
        // Commands of the system's range (the MDI window list among them) keep their state.
        state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
        // An update handler may insert or remove items, so the limit is read again before the next
        // step.
        state.m_nIndexMax = pPopupMenu->GetMenuItemCount();
    }
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
    // A child window has no menu bar; GetMenu's result is undefined for one, so the style is
    // tested first.
    if (GetStyle() & WS_CHILD) return 0;
    HMENU hMenu = ::GetMenu(m_hWnd);
    if (!hMenu) return 0;
    // Commands placed directly on the menu bar follow their state like popup items do.
    CCmdUI state;
    state.m_pMenu = CMenu::FromHandle(hMenu);
    state.m_nIndexMax = state.m_pMenu->GetMenuItemCount();
    bool changed = false;
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        state.m_nID = state.m_pMenu->GetMenuItemID((int)state.m_nIndex);
        if (state.m_nID == 0 || state.m_nID == (UINT)-1) continue;
        // Windows does not repaint the menu bar when an item's state changes, so the states are
        // compared and the bar is redrawn once, only if something changed.
        UINT before = state.m_pMenu->GetMenuState(state.m_nIndex, MF_BYPOSITION);
        state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
        if (state.m_pMenu->GetMenuState(state.m_nIndex, MF_BYPOSITION) != before) changed = true;
    }
    if (changed) DrawMenuBar();
    return 0;
}

void CFrameWnd::OnDropFiles(HDROP hDropInfo) {
    SetActiveWindow();
    CWinApp* app = AfxGetApp();
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    UINT count = ::DragQueryFileA(hDropInfo, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count && app; ++i) {
        UINT len = ::DragQueryFileA(hDropInfo, i, nullptr, 0);
        CString name;
        // The reported length leaves out the closing zero: for "C:\a.txt" it is 8, so 9 bytes are
        // needed. ReleaseBuffer then sets the length from the zero.
        char* p = name.GetBufferSetLength((int)len + 1);
        ::DragQueryFileA(hDropInfo, i, p, len + 1);
        name.ReleaseBuffer();
        app->OpenDocumentFile(name);
    }
    ::DragFinish(hDropInfo);
}

BOOL CFrameWnd::OnQueryEndSession() {
    CWinApp* app = AfxGetApp();
    // Only the main window asks about unsaved documents, so the user is not asked again for each
    // frame. FALSE objects to ending the session.
    if (app && app->m_pMainWnd == this) return app->SaveAllModified();
    return TRUE;
}

void CFrameWnd::OnEndSession(BOOL bEnding) {
    CWinApp* app = AfxGetApp();
    // bEnding is FALSE when the shutdown was called off, and then everything must stay open.
    if (!bEnding || !app || app->m_pMainWnd != this) return;
    app->CloseAllDocuments(TRUE);
    // Windows may end the process as soon as this message returns, so the application's exit work
    // is done here and not left to the message loop.
    app->ExitInstance();
}
