// Control bars: CControlBar and its kinds CToolBar, CStatusBar and CDialogBar, and the dock
// bars that hold them along the four sides of a frame.
//
// A bar is a child of its frame (the dock site) or of one of the frame's dock bars (ids
// AFX_IDW_DOCKBAR_TOP..BOTTOM). Each bar takes its share of the frame's client area when the
// frame lays itself out (WM_SIZEPARENT); a dock bar stacks its bars in rows, in the order
// they were docked. Bars do not float.
//
// Commands and notifications of a bar's children (toolbar buttons, controls in a bar, the
// toolbar control itself) go first to the child's own wrapper (reflection) and the bar's
// message map; what neither handles is passed on to the dock site, so the frame's message map
// and its OnNotify see it (without reflecting it to the child a second time). At idle time each bar asks the frame for the state of its items
// (CCmdUI). A bar with CBRS_TOOLTIPS shows the part after '\n' of the command's string as its
// tip; CBRS_FLYBY shows the part before it in the status bar while the mouse is on the item.
#pragma once
#include <vector>
#include "fwframe.h"
#include "fwctrl.h"

// Bar styles (the low word is left to the window styles of the bar kinds).
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L
#define CBRS_BORDER_LEFT 0x0100L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_RIGHT 0x0400L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_BORDER_ANY 0x0F00L
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define CBRS_FLOAT_MULTI 0x0040L
#define CBRS_BORDER_3D 0x0080L
#define CBRS_HIDE_INPLACE 0x0008L
#define CBRS_SIZE_DYNAMIC 0x0004L
#define CBRS_SIZE_FIXED 0x0002L
#define CBRS_FLOATING 0x0001L
#define CBRS_GRIPPER 0x00400000L
#define CBRS_ORIENT_HORZ (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)
#define CBRS_ORIENT_VERT (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)
#define CBRS_ORIENT_ANY (CBRS_ORIENT_HORZ | CBRS_ORIENT_VERT)
#define CBRS_ALL 0x0040FFFFL
#define CBRS_NOALIGN 0x00000000L
#define CBRS_LEFT (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_RIGHT (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)

// Toolbar button styles: the low word is the button's TBSTYLE_, the high word its TBSTATE_
// with the enabled bit inverted (so 0 is a plain, enabled button).
#define TBBS_BUTTON MAKELONG(TBSTYLE_BUTTON, 0)
#define TBBS_SEPARATOR MAKELONG(TBSTYLE_SEP, 0)
#define TBBS_CHECKBOX MAKELONG(TBSTYLE_CHECK, 0)
#define TBBS_GROUP MAKELONG(TBSTYLE_GROUP, 0)
#define TBBS_CHECKGROUP (TBBS_GROUP | TBBS_CHECKBOX)
#define TBBS_DROPDOWN MAKELONG(TBSTYLE_DROPDOWN, 0)
#define TBBS_AUTOSIZE MAKELONG(TBSTYLE_AUTOSIZE, 0)
#define TBBS_NOPREFIX MAKELONG(TBSTYLE_NOPREFIX, 0)
#define TBBS_CHECKED MAKELONG(0, TBSTATE_CHECKED)
#define TBBS_PRESSED MAKELONG(0, TBSTATE_PRESSED)
#define TBBS_DISABLED MAKELONG(0, TBSTATE_ENABLED)
#define TBBS_INDETERMINATE MAKELONG(0, TBSTATE_INDETERMINATE)
#define TBBS_HIDDEN MAKELONG(0, TBSTATE_HIDDEN)
#define TBBS_WRAPPED MAKELONG(0, TBSTATE_WRAP)

// Status bar pane styles.
#define SBPS_NORMAL 0x0000
#define SBPS_NOBORDERS SBT_NOBORDERS
#define SBPS_POPOUT SBT_POPOUT
#define SBPS_OWNERDRAW SBT_OWNERDRAW
#define SBPS_DISABLED 0x04000000
#define SBPS_STRETCH 0x08000000

class CDockBar;

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar() = default;
    ~CControlBar() override;

    // Bar style (CBRS_ flags); the alignment part follows the side the bar is docked at.
    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD dwStyle);
    // Sides the bar may be docked at (CBRS_ALIGN_ flags); 0 keeps it where it was created.
    void EnableDocking(DWORD dwDockStyle);
    DWORD GetDockStyle() const { return m_dwDockStyle; }
    // Space kept free around the bar's items inside its borders.
    void SetBorders(int cxLeft = 0, int cyTop = 0, int cxRight = 0, int cyBottom = 0);
    CRect GetBorders() const { return CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder); }

    CFrameWnd* GetDockingFrame() const { return m_pDockSite; }
    CDockBar* GetDockBar() const { return m_pDockBar; }
    BOOL IsVisible() const;
    BOOL IsFloating() const { return FALSE; }
    // The id of the side the bar is docked at (AFX_IDW_DOCKBAR_...), 0 when it is not docked.
    UINT GetDockSide() const;
    // Shows or hides the bar; the frame lays itself out at the next idle time.
    void DelayShow(BOOL bShow);

    // The bar's size with its borders: bStretch fills the given length, bHorz lays it out
    // along a horizontal side.
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    // Sets the state of every item of the bar from the handlers reachable from pTarget.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;
    // The command under a point of the bar's client area, 0 for none.
    virtual UINT HitTestCommand(CPoint point) const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    BOOL m_bAutoDelete = FALSE;   // the object is deleted with its window

protected:
    // Takes the bar's share of the free rectangle when the frame lays itself out.
    virtual void SizeParent(AFX_SIZEPARENTPARAMS* layout);
    // Binds the bar to its frame: called once the bar's window exists.
    void AttachToFrame(CWnd* pParentWnd);
    // Orientation changes (a bar docked at the left after the top).
    virtual void OnOrientationChanged(BOOL bHorz);
    void PostNcDestroy() override;
    void CalcInsideRect(CRect& rect, BOOL bHorz) const;
    int GripperSize() const;
    void DrawBorders(CDC* pDC, CRect& rect);
    void DrawGripper(CDC* pDC, const CRect& rect);
    // Sends the fly-by text of nID (0: the idle text) to the frame's status bar.
    void ShowFlyBy(UINT nID);
    BOOL TooltipText(NMHDR* pHdr);

    DWORD m_dwStyle = 0;
    DWORD m_dwDockStyle = 0;
    int m_cxLeftBorder = 6, m_cxRightBorder = 6, m_cyTopBorder = 2, m_cyBottomBorder = 2;
    int m_nMRUWidth = 32767;
    CFrameWnd* m_pDockSite = nullptr;
    CDockBar* m_pDockBar = nullptr;
    BOOL m_bDelayedLayout = FALSE;
    UINT m_nFlyByID = 0;
    BOOL m_bTracking = FALSE;

    friend class CDockBar;
    friend class CFrameWnd;
};

// One side of a frame: holds its bars in rows, laid out along the side.
class CDockBar : public CControlBar {
    DECLARE_DYNAMIC(CDockBar)
public:
    CDockBar() = default;
    BOOL Create(CFrameWnd* pParentWnd, DWORD dwStyle, UINT nID);
    BOOL IsHorz() const { return (m_dwStyle & CBRS_ORIENT_HORZ) != 0; }
    // Docks the bar in the row that holds lpRect's top (left for a vertical side), before the
    // first bar that starts after lpRect; without a rectangle, or outside every row, in a new
    // last row. lpRect is in screen coordinates.
    void DockControlBar(CControlBar* pBar, const RECT* lpRect = nullptr);
    // Docks the bar at a given row and place in that row (for restoring a saved layout).
    void DockAt(CControlBar* pBar, int nRow, int nPos);
    BOOL RemoveControlBar(CControlBar* pBar);
    // Row and place of a docked bar; FALSE when it is not on this side.
    BOOL FindBar(const CControlBar* pBar, int& nRow, int& nPos) const;
    int GetRowCount() const { return (int)m_rows.size(); }
    int GetRowLength(int nRow) const;
    CControlBar* GetBarAt(int nRow, int nPos) const;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

protected:
    void SizeParent(AFX_SIZEPARENTPARAMS* layout) override;
    // Positions the bars (when hDWP is set) and gives the side's thickness.
    int Layout(HDWP* phDWP, const CRect& rect);
    void Compact();
    std::vector<std::vector<CControlBar*>> m_rows;
};

// Thin wrapper of the toolbar control of a CToolBar.
class CToolBarCtrl {
public:
    HWND m_hWnd = nullptr;
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    }
    DWORD SetExtendedStyle(DWORD dwExStyle) { return (DWORD)SendMessage(TB_SETEXTENDEDSTYLE, 0, (LPARAM)dwExStyle); }
    DWORD GetExtendedStyle() const { return (DWORD)SendMessage(TB_GETEXTENDEDSTYLE); }
    BOOL CheckButton(int nID, BOOL bCheck = TRUE) { return (BOOL)SendMessage(TB_CHECKBUTTON, nID, MAKELPARAM(bCheck, 0)); }
    BOOL IsButtonChecked(int nID) const { return (BOOL)SendMessage(TB_ISBUTTONCHECKED, nID); }
    BOOL EnableButton(int nID, BOOL bEnable = TRUE) { return (BOOL)SendMessage(TB_ENABLEBUTTON, nID, MAKELPARAM(bEnable, 0)); }
    BOOL IsButtonEnabled(int nID) const { return (BOOL)SendMessage(TB_ISBUTTONENABLED, nID); }
    BOOL PressButton(int nID, BOOL bPress = TRUE) { return (BOOL)SendMessage(TB_PRESSBUTTON, nID, MAKELPARAM(bPress, 0)); }
    int GetButtonCount() const { return (int)SendMessage(TB_BUTTONCOUNT); }
    BOOL GetButton(int nIndex, LPTBBUTTON lpButton) const { return (BOOL)SendMessage(TB_GETBUTTON, nIndex, (LPARAM)lpButton); }
    BOOL GetItemRect(int nIndex, LPRECT lpRect) const { return (BOOL)SendMessage(TB_GETITEMRECT, nIndex, (LPARAM)lpRect); }
    int CommandToIndex(UINT nID) const { return (int)SendMessage(TB_COMMANDTOINDEX, nID); }
    int HitTest(LPPOINT ppt) const { return (int)SendMessage(TB_HITTEST, 0, (LPARAM)ppt); }
    HWND GetToolTips() const { return (HWND)SendMessage(TB_GETTOOLTIPS); }
};

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar() = default;
    // dwCtrlStyle: TBSTYLE_ flags of the control (TBSTYLE_FLAT ...); dwStyle: window and bar
    // styles; rcBorders: margins around the buttons.
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                  DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect rcBorders = CRect(0, 0, 0, 0),
                  UINT nID = AFX_IDW_TOOLBAR);
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
    // Loads the buttons from the toolbar resource nIDResource (type 241: WORD version 1,
    // width, height, count, then count command ids with 0 for a separator) and the pictures
    // from the bitmap of the same id. FALSE for a missing or malformed resource.
    BOOL LoadToolBar(UINT nIDResource);
    BOOL LoadToolBar(const char* lpszResourceName);
    // Replaces the buttons by nIDCount buttons with the given ids (ID_SEPARATOR for a gap).
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);

    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);
    void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
    // For a separator iImage is its width: room for a control placed over it.
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
    // Fixed height of the bar (its buttons are centred in it); 0 returns to the natural one.
    void SetHeight(int cyHeight);
    void SetSizes(SIZE sizeButton, SIZE sizeImage);
    CToolBarCtrl& GetToolBarCtrl() const { return const_cast<CToolBarCtrl&>(m_ctrl); }
    int GetCount() const;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    UINT HitTestCommand(CPoint point) const override;

protected:
    void OnOrientationChanged(BOOL bHorz) override;
    BOOL CreateControl(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID);
    CToolBarCtrl m_ctrl;
    int m_cyFixed = 0;
    CSize m_sizeImage = CSize(16, 15);
    CSize m_sizeButton = CSize(23, 22);
    BOOL m_bHorz = TRUE;
};

class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
public:
    CStatusBar() = default;
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);
    // One pane per id: ID_SEPARATOR gives a pane without an indicator (the first one stretches),
    // any other id a pane as wide as its indicator string (the string with that id).
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    int GetCount() const { return (int)m_panes.size(); }
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    BOOL SetPaneText(int nIndex, const char* lpszNewText, BOOL bUpdate = TRUE);
    CString GetPaneText(int nIndex) const;
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    struct Pane {
        UINT nID;
        UINT nStyle;
        int cxText;
        CString strText;
        CString strIndicator;
    };
    void UpdateParts();
    LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    void OnSize(UINT nType, int cx, int cy);
    std::vector<Pane> m_panes;
    friend class CStatusCmdUI;
    DECLARE_MESSAGE_MAP()
};

class CDialogBar : public CControlBar {
    DECLARE_DYNAMIC(CDialogBar)
public:
    CDialogBar() = default;
    // The bar is the dialog nIDTemplate of the resource module (else the program file), made
    // a child with id nID; its controls' notifications go to the frame.
    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);
    BOOL Create(CWnd* pParentWnd, const char* lpszTemplateName, UINT nStyle, UINT nID);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    CSize m_sizeDefault;
};
