// Frame windows: CFrameWnd (a top-level window with a menu, accelerators and a view),
// CMDIFrameWnd (the main window of a multiple-document program) and CMDIChildWnd (one
// document window inside it).
//
// A frame lays out its client area with RecalcLayout: children with control-bar ids
// (AFX_IDW_CONTROLBAR_FIRST..LAST) take their share through WM_SIZEPARENT, the pane
// (AFX_IDW_PANE_FIRST: the view, or the MDI client) gets the rest. Frames delete
// themselves when their window is destroyed.
//
// Commands reach the active view (and its document) first, then the frame, then the
// application; an MDI frame hands them to its active child frame before itself.
#pragma once
#include "fwwnd.h"
#include "fwcoll.h"

class CView;
class CDocument;
class CDocTemplate;
class CMDIChildWnd;
class CControlBar;

struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    static const CRect rectDefault;   // position and size chosen by the system

    CFrameWnd() = default;
    ~CFrameWnd() override;

    BOOL Create(const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, const char* lpszMenuName = nullptr,
                DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
    // Creates the frame from resource nIDResource: its title (the first '\n'-separated part
    // of string nIDResource), menu, accelerators and icon, from the resource module or else
    // the program file.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    BOOL LoadAccelTable(const char* lpszResourceName);

    // Creates the view of pContext as the child nID; null on failure.
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    CView* GetActiveView() const { return m_pViewActive; }
    // Makes pViewNew the active view, telling the old and the new one (bNotify).
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();
    // The frame that holds the active view: an MDI frame's active child, otherwise this.
    virtual CFrameWnd* GetActiveFrame();
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    virtual void ActivateFrame(int nCmdShow = -1);
    // Gives the views their first update and shows the frame (bMakeVisible).
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    void UpdateFrameTitleForDocument(const char* lpszDocName);
    virtual void OnUpdateFrameMenu(HMENU hMenuAlt);
    void SetTitle(const char* lpszTitle) { m_strTitle = lpszTitle; }
    CString GetTitle() const { return m_strTitle; }

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // Control bars (fwbar.h). EnableDocking creates the dock bars of the sides named by the
    // CBRS_ALIGN_ flags. DockControlBar docks a bar at the dock bar nDockBarID (0: the first
    // side the bar allows), in the row and place lpRect (screen coordinates) points at.
    void EnableDocking(DWORD dwDockStyle);
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, const RECT* lpRect = nullptr);
    // Shows or hides the bar; bDelay leaves the layout to the next idle time.
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    CControlBar* GetControlBar(UINT nID);
    // Writes each bar's id, visibility, side, row and place under "<profile>-Bar<n>" and their
    // count under "<profile>-Summary" in the application's registry (or INI file).
    void SaveBarState(const char* lpszProfileName) const;
    // Restores what SaveBarState wrote; bars it does not name, and values it cannot read,
    // stay as they are.
    void LoadBarState(const char* lpszProfileName);

    BOOL m_bAutoMenuEnable = TRUE;     // menu commands without a handler are disabled
    CString m_strTitle;                // the application part of the window title
    HMENU m_hMenuDefault = nullptr;    // the frame's own menu
    HACCEL m_hAccelTable = nullptr;
    UINT m_nIDHelp = 0;
    int m_nWindow = -1;                // number of this window among its document's, -1 alone
    CPtrList m_listControlBars;        // control bars of the frame

protected:
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    int OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    void PostNcDestroy() override;
    const char* RegisterFrameClass(UINT nIDResource, DWORD dwStyle);
    // m_nIDHelp and the title: the first '\n'-separated part of string nIDResource.
    void LoadTitle(UINT nIDResource);
    // CreateWindow's position and size for rect (rectDefault: all CW_USEDEFAULT).
    static void Placement(const RECT& rect, int& x, int& y, int& cx, int& cy);

    CView* m_pViewActive = nullptr;
    BOOL m_bInRecalcLayout = FALSE;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnClose();
    void OnSize(UINT nType, int cx, int cy);
    void OnSetFocus(CWnd* pOldWnd);
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    void OnDropFiles(HDROP hDropInfo);
    BOOL OnQueryEndSession();
    void OnEndSession(BOOL bEnding);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    LRESULT OnDDEInitiate(WPARAM wParam, LPARAM lParam);
    LRESULT OnDDEExecute(WPARAM wParam, LPARAM lParam);
    LRESULT OnDDETerminate(WPARAM wParam, LPARAM lParam);

    friend class CView;
    friend class CDocument;
    DECLARE_MESSAGE_MAP()
};

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)
public:
    CMDIFrameWnd() = default;

    HWND m_hWndMDIClient = nullptr;

    // Creates the MDI client (the pane) with pWindowMenu as the menu listing the children.
    virtual BOOL CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu);
    // The popup of hMenu whose items are window commands (ID_WINDOW_...), or null.
    static HMENU GetWindowMenuPopup(HMENU hMenuBar);
    // The active child frame, or null; pbMaximized tells whether it is maximized.
    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
    void MDIActivate(CWnd* pWndActivate);
    void MDIMaximize(CWnd* pWnd);
    void MDIRestore(CWnd* pWnd);
    void MDINext();
    void MDICascade();
    void MDITile(int nType = MDITILE_HORIZONTAL);
    void MDIIconArrange();
    CMenu* MDISetMenu(CMenu* pFrameMenu, CMenu* pWindowMenu);

    CFrameWnd* GetActiveFrame() override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    void OnUpdateFrameMenu(HMENU hMenuAlt) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    BOOL OnMDIWindowCmd(UINT nID);
    void OnWindowNew();
    void OnUpdateMDIWindowCmd(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    CMDIChildWnd() = default;

    HMENU m_hMenuShared = nullptr;   // the document type's menu, shown while this child is active

    virtual BOOL Create(const char* lpszClassName, const char* lpszWindowName,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                        CMDIFrameWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_CHILD | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    CMDIFrameWnd* GetMDIFrame() const;
    void MDIDestroy();
    void MDIActivate();
    void MDIMaximize();
    void MDIRestore();

    BOOL DestroyWindow() override;
    void ActivateFrame(int nCmdShow = -1) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    virtual void OnUpdateFrameMenu(BOOL bActivate, CWnd* pActivateWnd, HMENU hMenuAlt);
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);

    DECLARE_MESSAGE_MAP()
};
