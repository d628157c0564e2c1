// Message maps, command targets and command-state updates.
//
// A class with DECLARE_MESSAGE_MAP() gets a table, written between BEGIN_MESSAGE_MAP(class,
// base) and END_MESSAGE_MAP(), whose entries name a message (or a command, control
// notification or WM_NOTIFY code and its control ids), a signature code and a member
// function. Lookups walk from the class's table to its base's. Handlers are named bare, as in
// ON_COMMAND(ID_APP_ABOUT, OnAppAbout), or through a base, as in ON_COMMAND(ID_FILE_NEW,
// CWinApp::OnFileNew); each entry checks at compile time that the handler has the signature
// its message requires.
//
// Commands (WM_COMMAND from menus, accelerators and controls; WM_NOTIFY; command-state
// queries) reach OnCmdMsg, which command targets override to route them on: a view to its
// document, a frame to its active view, itself and the application.
#pragma once
#include "fwobject.h"
#include "fwstring.h"
#include "fwtypes.h"
#include "fwres.h"
#include <commctrl.h>
#include <shellapi.h>

class CCmdTarget;
class CCmdUI;
class CWnd;
class CMenu;
class CDC;
class CScrollBar;

typedef void (CCmdTarget::*AFX_PMSG)();

// How an entry's member function is called: its parameters and result.
enum AfxSig : UINT_PTR {
    AfxSig_end = 0,
    // commands, command states and notifications (dispatched by OnCmdMsg)
    AfxSigCmd_v,        // void ()
    AfxSigCmd_bv,       // BOOL ()                         reflected, FALSE lets the parent see it too
    AfxSigCmd_w,        // void (UINT id)                  ranges
    AfxSigCmd_b,        // BOOL (UINT id)                  FALSE routes on
    AfxSigCmdUI,        // void (CCmdUI*)
    AfxSigNotify_v,     // void (NMHDR*, LRESULT*)
    AfxSigNotify_b,     // BOOL (NMHDR*, LRESULT*)         reflected, FALSE lets the parent see it too
    AfxSigNotify_w,     // void (UINT id, NMHDR*, LRESULT*)
    AfxSigNotify_bw,    // BOOL (UINT id, NMHDR*, LRESULT*) FALSE routes on
    // window messages (dispatched by CWnd::OnWndMsg)
    AfxSig_lwl,         // LRESULT (WPARAM, LPARAM)
    AfxSig_is,          // int (LPCREATESTRUCT)
    AfxSig_bs,          // BOOL (LPCREATESTRUCT)
    AfxSig_vv,          // void ()
    AfxSig_bv,          // BOOL ()
    AfxSig_wv,          // UINT ()
    AfxSig_vw,          // void (UINT)
    AfxSig_vb,          // void (BOOL)
    AfxSig_bb,          // BOOL (BOOL)
    AfxSig_vwii,        // void (UINT, int, int)            WM_SIZE
    AfxSig_vii,         // void (int, int)                  WM_MOVE
    AfxSig_bD,          // BOOL (CDC*)
    AfxSig_vt,          // void (UINT_PTR)                  WM_TIMER
    AfxSig_vwp,         // void (UINT, CPoint)              mouse
    AfxSig_vwww,        // void (UINT, UINT, UINT)          keys and characters
    AfxSig_vW,          // void (CWnd*)
    AfxSig_vwwx,        // void (UINT, UINT, CScrollBar*)   scrolling
    AfxSig_bWww,        // BOOL (CWnd*, UINT, UINT)         WM_SETCURSOR
    AfxSig_iWww,        // int (CWnd*, UINT, UINT)          WM_MOUSEACTIVATE
    AfxSig_vM,          // void (CMenu*)
    AfxSig_vMwb,        // void (CMenu*, UINT, BOOL)
    AfxSig_vWp,         // void (CWnd*, CPoint)
    AfxSig_vH,          // void (HDROP)
    AfxSig_vwWb,        // void (UINT, CWnd*, BOOL)         WM_ACTIVATE
    AfxSig_vbWW,        // void (BOOL, CWnd*, CWnd*)        WM_MDIACTIVATE
    AfxSig_vMinMax,     // void (MINMAXINFO*)
    AfxSig_vPos,        // void (WINDOWPOS*)
    AfxSig_bwsp,        // BOOL (UINT, short, CPoint)       WM_MOUSEWHEEL
    AfxSig_vbw,         // void (BOOL, UINT)                WM_SHOWWINDOW
    AfxSig_hDWw,        // HBRUSH (CDC*, CWnd*, UINT)       WM_CTLCOLOR
    AfxSig_hDw,         // HBRUSH (CDC*, UINT)              reflected WM_CTLCOLOR
    AfxSig_vDraw,       // void (int, LPDRAWITEMSTRUCT)
    AfxSig_vMeasure,    // void (int, LPMEASUREITEMSTRUCT)
    AfxSig_vwl,         // void (UINT, LPARAM)
    AfxSig_lp,          // LRESULT (CPoint)                 WM_NCHITTEST
    AfxSig_vbd,         // void (BOOL, DWORD)               WM_ACTIVATEAPP
    AfxSig_bHelp,       // BOOL (HELPINFO*)
    AfxSig_vwwh,        // void (UINT, UINT, HMENU)         WM_MENUSELECT
    AfxSig_vCalc,       // void (BOOL, NCCALCSIZE_PARAMS*)
};

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;      // window message, or WM_COMMAND / WM_NOTIFY (+ WM_REFLECT_BASE)
    UINT nCode;         // control notification or WM_NOTIFY code (low word), CN_UPDATE_COMMAND_UI
    UINT nID;           // first control or command id
    UINT nLastID;       // last one (ranges), nID otherwise
    UINT_PTR nSig;      // AfxSig, or for registered messages the address of the message number
    AFX_PMSG pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// pExtra of a WM_NOTIFY command.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// Filled instead of calling the handler when a caller only asks who would handle a command.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    AFX_PMSG pmf;
};

#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))

#ifndef WM_CTLCOLOR
#define WM_CTLCOLOR 0x0019    // stands for every WM_CTLCOLORxxx message in a map
#endif
// Registered messages are marked by this message number in their entries.
#define AFX_REGISTERED_MESSAGE_ 0xC000

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;

    // Looks up nID/nCode in this target's map and calls the handler. nCode is CN_COMMAND,
    // CN_UPDATE_COMMAND_UI (pExtra: CCmdUI*), a control notification code, or
    // MAKELONG(code, WM_NOTIFY) (pExtra: AFX_NOTIFY*). With pHandlerInfo the handler is only
    // reported, not called. TRUE when handled.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

    // The first entry of `entries` (a map's own table) for the message, code and id.
    static const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP_ENTRY* entries, UINT nMsg, UINT nCode, UINT nID);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
    // Calls a command-kind entry's handler on `target`.
    static BOOL DispatchCmdMsg(CCmdTarget* target, UINT nID, int nCode, AFX_PMSG pfn, void* pExtra, UINT_PTR nSig);
};

// The state of one user-interface item (menu item, toolbar button, control) for one command,
// handed to ON_UPDATE_COMMAND_UI handlers.
class CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    UINT m_nID = 0;
    UINT m_nIndex = 0;              // position of the item in its menu or bar
    CMenu* m_pMenu = nullptr;       // set when the item is a menu item
    CMenu* m_pSubMenu = nullptr;    // set when the item opens a popup
    CMenu* m_pParentMenu = nullptr;
    CWnd* m_pOther = nullptr;       // set when the item is a window (a control or a bar)
    UINT m_nIndexMax = 0;           // item count while a menu is updated; handlers that add or
                                    // remove items keep it current
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);   // 0 unchecked, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(const char* lpszText);
    // Called by a handler that wants the targets after it to decide the state as well.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks `target` (and the targets it routes to) for the state. When no handler sets it and
    // bDisableIfNoHndler is set, the item is enabled exactly when some target handles the
    // command itself. TRUE when an update handler ran.
    BOOL DoUpdate(CCmdTarget* target, BOOL bDisableIfNoHndler);
};

#define DECLARE_MESSAGE_MAP() \
protected: \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

// The entries convert each handler to the one member-pointer type of the map (the dispatch
// casts it back by the entry's signature): the map silences the cast warning for itself only.
#define BEGIN_MESSAGE_MAP(theClass, baseClass) \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wcast-function-type\"") \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() { \
        typedef theClass ThisClass; \
        typedef baseClass TheBaseClass; \
        (void)sizeof(ThisClass); \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP() \
            {0, 0, 0, 0, AfxSig_end, (AFX_PMSG)nullptr} \
        }; \
        static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
        return &messageMap; \
    } \
    _Pragma("GCC diagnostic pop")

// Member-function conversions used by the entries: the static_cast checks the signature.
#define FW_CMD_(type, fn) reinterpret_cast<AFX_PMSG>(static_cast<type>(&ThisClass::fn))
#define FW_WND_(type, fn) reinterpret_cast<AFX_PMSG>(static_cast<type>(&ThisClass::fn))

// Commands and command states.
#define ON_COMMAND(id, fn) \
    {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(id), AfxSigCmd_v, FW_CMD_(void (CCmdTarget::*)(), fn)},
#define ON_COMMAND_EX(id, fn) \
    {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(id), AfxSigCmd_b, FW_CMD_(BOOL (CCmdTarget::*)(UINT), fn)},
#define ON_COMMAND_RANGE(id, idLast, fn) \
    {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(idLast), AfxSigCmd_w, FW_CMD_(void (CCmdTarget::*)(UINT), fn)},
#define ON_COMMAND_EX_RANGE(id, idLast, fn) \
    {WM_COMMAND, CN_COMMAND, (WORD)(id), (WORD)(idLast), AfxSigCmd_b, FW_CMD_(BOOL (CCmdTarget::*)(UINT), fn)},
#define ON_UPDATE_COMMAND_UI(id, fn) \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, (WORD)(id), (WORD)(id), AfxSigCmdUI, FW_CMD_(void (CCmdTarget::*)(CCmdUI*), fn)},
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, fn) \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, (WORD)(id), (WORD)(idLast), AfxSigCmdUI, FW_CMD_(void (CCmdTarget::*)(CCmdUI*), fn)},

// Control notifications (WM_COMMAND with a notification code).
#define ON_CONTROL(code, id, fn) \
    {WM_COMMAND, (WORD)(code), (WORD)(id), (WORD)(id), AfxSigCmd_v, FW_CMD_(void (CCmdTarget::*)(), fn)},
#define ON_CONTROL_RANGE(code, id, idLast, fn) \
    {WM_COMMAND, (WORD)(code), (WORD)(id), (WORD)(idLast), AfxSigCmd_w, FW_CMD_(void (CCmdTarget::*)(UINT), fn)},
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_BN_SETFOCUS(id, fn) ON_CONTROL(BN_SETFOCUS, id, fn)
#define ON_BN_KILLFOCUS(id, fn) ON_CONTROL(BN_KILLFOCUS, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_DBLCLK(id, fn) ON_CONTROL(CBN_DBLCLK, id, fn)
#define ON_CBN_SETFOCUS(id, fn) ON_CONTROL(CBN_SETFOCUS, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(CBN_KILLFOCUS, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_EDITUPDATE(id, fn) ON_CONTROL(CBN_EDITUPDATE, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_CLOSEUP(id, fn) ON_CONTROL(CBN_CLOSEUP, id, fn)
#define ON_CBN_SELENDOK(id, fn) ON_CONTROL(CBN_SELENDOK, id, fn)
#define ON_CBN_SELENDCANCEL(id, fn) ON_CONTROL(CBN_SELENDCANCEL, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_EN_MAXTEXT(id, fn) ON_CONTROL(EN_MAXTEXT, id, fn)
#define ON_EN_HSCROLL(id, fn) ON_CONTROL(EN_HSCROLL, id, fn)
#define ON_EN_VSCROLL(id, fn) ON_CONTROL(EN_VSCROLL, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_LBN_SELCANCEL(id, fn) ON_CONTROL(LBN_SELCANCEL, id, fn)
#define ON_LBN_SETFOCUS(id, fn) ON_CONTROL(LBN_SETFOCUS, id, fn)
#define ON_LBN_KILLFOCUS(id, fn) ON_CONTROL(LBN_KILLFOCUS, id, fn)
#define ON_STN_CLICKED(id, fn) ON_CONTROL(STN_CLICKED, id, fn)
#define ON_STN_DBLCLK(id, fn) ON_CONTROL(STN_DBLCLK, id, fn)

// WM_NOTIFY notifications.
#define ON_NOTIFY(code, id, fn) \
    {WM_NOTIFY, (WORD)(code), (WORD)(id), (WORD)(id), AfxSigNotify_v, FW_CMD_(void (CCmdTarget::*)(NMHDR*, LRESULT*), fn)},
#define ON_NOTIFY_RANGE(code, id, idLast, fn) \
    {WM_NOTIFY, (WORD)(code), (WORD)(id), (WORD)(idLast), AfxSigNotify_w, FW_CMD_(void (CCmdTarget::*)(UINT, NMHDR*, LRESULT*), fn)},
#define ON_NOTIFY_EX(code, id, fn) \
    {WM_NOTIFY, (WORD)(code), (WORD)(id), (WORD)(id), AfxSigNotify_bw, FW_CMD_(BOOL (CCmdTarget::*)(UINT, NMHDR*, LRESULT*), fn)},
#define ON_NOTIFY_EX_RANGE(code, id, idLast, fn) \
    {WM_NOTIFY, (WORD)(code), (WORD)(id), (WORD)(idLast), AfxSigNotify_bw, FW_CMD_(BOOL (CCmdTarget::*)(UINT, NMHDR*, LRESULT*), fn)},

// Notifications reflected back to the control that sent them (entries of the control's map).
#define ON_CONTROL_REFLECT(code, fn) \
    {WM_REFLECT_BASE + WM_COMMAND, (WORD)(code), 0, 0, AfxSigCmd_v, FW_CMD_(void (CCmdTarget::*)(), fn)},
#define ON_CONTROL_REFLECT_EX(code, fn) \
    {WM_REFLECT_BASE + WM_COMMAND, (WORD)(code), 0, 0, AfxSigCmd_bv, FW_CMD_(BOOL (CCmdTarget::*)(), fn)},
#define ON_NOTIFY_REFLECT(code, fn) \
    {WM_REFLECT_BASE + WM_NOTIFY, (WORD)(code), 0, 0, AfxSigNotify_v, FW_CMD_(void (CCmdTarget::*)(NMHDR*, LRESULT*), fn)},
#define ON_NOTIFY_REFLECT_EX(code, fn) \
    {WM_REFLECT_BASE + WM_NOTIFY, (WORD)(code), 0, 0, AfxSigNotify_b, FW_CMD_(BOOL (CCmdTarget::*)(NMHDR*, LRESULT*), fn)},
#define ON_WM_CTLCOLOR_REFLECT() \
    {WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0, AfxSig_hDw, FW_WND_(HBRUSH (CWnd::*)(CDC*, UINT), CtlColor)},

// Window messages.
#define ON_MESSAGE(message, fn) \
    {(UINT)(message), 0, 0, 0, AfxSig_lwl, FW_WND_(LRESULT (CWnd::*)(WPARAM, LPARAM), fn)},
// `var` is a UINT holding a RegisterWindowMessage number.
#define ON_REGISTERED_MESSAGE(var, fn) \
    {AFX_REGISTERED_MESSAGE_, 0, 0, 0, (UINT_PTR)(const UINT*)(&(var)), FW_WND_(LRESULT (CWnd::*)(WPARAM, LPARAM), fn)},

#define FW_ON_WM_(msg, sig, type, fn) {msg, 0, 0, 0, sig, FW_WND_(type, fn)},
#define ON_WM_CREATE() FW_ON_WM_(WM_CREATE, AfxSig_is, int (CWnd::*)(LPCREATESTRUCT), OnCreate)
#define ON_WM_NCCREATE() FW_ON_WM_(WM_NCCREATE, AfxSig_bs, BOOL (CWnd::*)(LPCREATESTRUCT), OnNcCreate)
#define ON_WM_CLOSE() FW_ON_WM_(WM_CLOSE, AfxSig_vv, void (CWnd::*)(), OnClose)
#define ON_WM_DESTROY() FW_ON_WM_(WM_DESTROY, AfxSig_vv, void (CWnd::*)(), OnDestroy)
#define ON_WM_NCDESTROY() FW_ON_WM_(WM_NCDESTROY, AfxSig_vv, void (CWnd::*)(), OnNcDestroy)
#define ON_WM_PAINT() FW_ON_WM_(WM_PAINT, AfxSig_vv, void (CWnd::*)(), OnPaint)
#define ON_WM_NCPAINT() FW_ON_WM_(WM_NCPAINT, AfxSig_vv, void (CWnd::*)(), OnNcPaint)
#define ON_WM_SIZE() FW_ON_WM_(WM_SIZE, AfxSig_vwii, void (CWnd::*)(UINT, int, int), OnSize)
#define ON_WM_MOVE() FW_ON_WM_(WM_MOVE, AfxSig_vii, void (CWnd::*)(int, int), OnMove)
#define ON_WM_ERASEBKGND() FW_ON_WM_(WM_ERASEBKGND, AfxSig_bD, BOOL (CWnd::*)(CDC*), OnEraseBkgnd)
#define ON_WM_TIMER() FW_ON_WM_(WM_TIMER, AfxSig_vt, void (CWnd::*)(UINT_PTR), OnTimer)
#define ON_WM_LBUTTONDOWN() FW_ON_WM_(WM_LBUTTONDOWN, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnLButtonDown)
#define ON_WM_LBUTTONUP() FW_ON_WM_(WM_LBUTTONUP, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() FW_ON_WM_(WM_LBUTTONDBLCLK, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() FW_ON_WM_(WM_RBUTTONDOWN, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnRButtonDown)
#define ON_WM_RBUTTONUP() FW_ON_WM_(WM_RBUTTONUP, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() FW_ON_WM_(WM_RBUTTONDBLCLK, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() FW_ON_WM_(WM_MBUTTONDOWN, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnMButtonDown)
#define ON_WM_MBUTTONUP() FW_ON_WM_(WM_MBUTTONUP, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnMButtonUp)
#define ON_WM_MOUSEMOVE() FW_ON_WM_(WM_MOUSEMOVE, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnMouseMove)
#define ON_WM_NCLBUTTONDOWN() FW_ON_WM_(WM_NCLBUTTONDOWN, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnNcLButtonDown)
#define ON_WM_NCLBUTTONDBLCLK() FW_ON_WM_(WM_NCLBUTTONDBLCLK, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnNcLButtonDblClk)
#define ON_WM_NCMOUSEMOVE() FW_ON_WM_(WM_NCMOUSEMOVE, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnNcMouseMove)
#define ON_WM_MOUSEWHEEL() FW_ON_WM_(WM_MOUSEWHEEL, AfxSig_bwsp, BOOL (CWnd::*)(UINT, short, CPoint), OnMouseWheel)
#define ON_WM_MOUSELEAVE() FW_ON_WM_(WM_MOUSELEAVE, AfxSig_vv, void (CWnd::*)(), OnMouseLeave)
#define ON_WM_MOUSEACTIVATE() FW_ON_WM_(WM_MOUSEACTIVATE, AfxSig_iWww, int (CWnd::*)(CWnd*, UINT, UINT), OnMouseActivate)
#define ON_WM_KEYDOWN() FW_ON_WM_(WM_KEYDOWN, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnKeyDown)
#define ON_WM_KEYUP() FW_ON_WM_(WM_KEYUP, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnKeyUp)
#define ON_WM_CHAR() FW_ON_WM_(WM_CHAR, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnChar)
#define ON_WM_SYSKEYDOWN() FW_ON_WM_(WM_SYSKEYDOWN, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnSysKeyDown)
#define ON_WM_SYSKEYUP() FW_ON_WM_(WM_SYSKEYUP, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnSysKeyUp)
#define ON_WM_SYSCHAR() FW_ON_WM_(WM_SYSCHAR, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnSysChar)
#define ON_WM_SETFOCUS() FW_ON_WM_(WM_SETFOCUS, AfxSig_vW, void (CWnd::*)(CWnd*), OnSetFocus)
#define ON_WM_KILLFOCUS() FW_ON_WM_(WM_KILLFOCUS, AfxSig_vW, void (CWnd::*)(CWnd*), OnKillFocus)
#define ON_WM_CAPTURECHANGED() FW_ON_WM_(WM_CAPTURECHANGED, AfxSig_vW, void (CWnd::*)(CWnd*), OnCaptureChanged)
#define ON_WM_PALETTECHANGED() FW_ON_WM_(WM_PALETTECHANGED, AfxSig_vW, void (CWnd::*)(CWnd*), OnPaletteChanged)
#define ON_WM_QUERYNEWPALETTE() FW_ON_WM_(WM_QUERYNEWPALETTE, AfxSig_bv, BOOL (CWnd::*)(), OnQueryNewPalette)
#define ON_WM_HSCROLL() FW_ON_WM_(WM_HSCROLL, AfxSig_vwwx, void (CWnd::*)(UINT, UINT, CScrollBar*), OnHScroll)
#define ON_WM_VSCROLL() FW_ON_WM_(WM_VSCROLL, AfxSig_vwwx, void (CWnd::*)(UINT, UINT, CScrollBar*), OnVScroll)
#define ON_WM_SETCURSOR() FW_ON_WM_(WM_SETCURSOR, AfxSig_bWww, BOOL (CWnd::*)(CWnd*, UINT, UINT), OnSetCursor)
#define ON_WM_INITMENU() FW_ON_WM_(WM_INITMENU, AfxSig_vM, void (CWnd::*)(CMenu*), OnInitMenu)
#define ON_WM_INITMENUPOPUP() FW_ON_WM_(WM_INITMENUPOPUP, AfxSig_vMwb, void (CWnd::*)(CMenu*, UINT, BOOL), OnInitMenuPopup)
#define ON_WM_MENUSELECT() FW_ON_WM_(WM_MENUSELECT, AfxSig_vwwh, void (CWnd::*)(UINT, UINT, HMENU), OnMenuSelect)
#define ON_WM_CONTEXTMENU() FW_ON_WM_(WM_CONTEXTMENU, AfxSig_vWp, void (CWnd::*)(CWnd*, CPoint), OnContextMenu)
#define ON_WM_DROPFILES() FW_ON_WM_(WM_DROPFILES, AfxSig_vH, void (CWnd::*)(HDROP), OnDropFiles)
#define ON_WM_ACTIVATE() FW_ON_WM_(WM_ACTIVATE, AfxSig_vwWb, void (CWnd::*)(UINT, CWnd*, BOOL), OnActivate)
#define ON_WM_ACTIVATEAPP() FW_ON_WM_(WM_ACTIVATEAPP, AfxSig_vbd, void (CWnd::*)(BOOL, DWORD), OnActivateApp)
#define ON_WM_NCACTIVATE() FW_ON_WM_(WM_NCACTIVATE, AfxSig_bb, BOOL (CWnd::*)(BOOL), OnNcActivate)
#define ON_WM_MDIACTIVATE() FW_ON_WM_(WM_MDIACTIVATE, AfxSig_vbWW, void (CWnd::*)(BOOL, CWnd*, CWnd*), OnMDIActivate)
#define ON_WM_GETMINMAXINFO() FW_ON_WM_(WM_GETMINMAXINFO, AfxSig_vMinMax, void (CWnd::*)(MINMAXINFO*), OnGetMinMaxInfo)
#define ON_WM_WINDOWPOSCHANGING() FW_ON_WM_(WM_WINDOWPOSCHANGING, AfxSig_vPos, void (CWnd::*)(WINDOWPOS*), OnWindowPosChanging)
#define ON_WM_WINDOWPOSCHANGED() FW_ON_WM_(WM_WINDOWPOSCHANGED, AfxSig_vPos, void (CWnd::*)(WINDOWPOS*), OnWindowPosChanged)
#define ON_WM_SHOWWINDOW() FW_ON_WM_(WM_SHOWWINDOW, AfxSig_vbw, void (CWnd::*)(BOOL, UINT), OnShowWindow)
#define ON_WM_CTLCOLOR() FW_ON_WM_(WM_CTLCOLOR, AfxSig_hDWw, HBRUSH (CWnd::*)(CDC*, CWnd*, UINT), OnCtlColor)
#define ON_WM_DRAWITEM() FW_ON_WM_(WM_DRAWITEM, AfxSig_vDraw, void (CWnd::*)(int, LPDRAWITEMSTRUCT), OnDrawItem)
#define ON_WM_MEASUREITEM() FW_ON_WM_(WM_MEASUREITEM, AfxSig_vMeasure, void (CWnd::*)(int, LPMEASUREITEMSTRUCT), OnMeasureItem)
#define ON_WM_SYSCOMMAND() FW_ON_WM_(WM_SYSCOMMAND, AfxSig_vwl, void (CWnd::*)(UINT, LPARAM), OnSysCommand)
#define ON_WM_PARENTNOTIFY() FW_ON_WM_(WM_PARENTNOTIFY, AfxSig_vwl, void (CWnd::*)(UINT, LPARAM), OnParentNotify)
#define ON_WM_QUERYENDSESSION() FW_ON_WM_(WM_QUERYENDSESSION, AfxSig_bv, BOOL (CWnd::*)(), OnQueryEndSession)
#define ON_WM_ENDSESSION() FW_ON_WM_(WM_ENDSESSION, AfxSig_vb, void (CWnd::*)(BOOL), OnEndSession)
#define ON_WM_ENABLE() FW_ON_WM_(WM_ENABLE, AfxSig_vb, void (CWnd::*)(BOOL), OnEnable)
#define ON_WM_NCHITTEST() FW_ON_WM_(WM_NCHITTEST, AfxSig_lp, LRESULT (CWnd::*)(CPoint), OnNcHitTest)
#define ON_WM_NCCALCSIZE() FW_ON_WM_(WM_NCCALCSIZE, AfxSig_vCalc, void (CWnd::*)(BOOL, NCCALCSIZE_PARAMS*), OnNcCalcSize)
#define ON_WM_GETDLGCODE() FW_ON_WM_(WM_GETDLGCODE, AfxSig_wv, UINT (CWnd::*)(), OnGetDlgCode)
#define ON_WM_CANCELMODE() FW_ON_WM_(WM_CANCELMODE, AfxSig_vv, void (CWnd::*)(), OnCancelMode)
#define ON_WM_CHILDACTIVATE() FW_ON_WM_(WM_CHILDACTIVATE, AfxSig_vv, void (CWnd::*)(), OnChildActivate)
#define ON_WM_SYSCOLORCHANGE() FW_ON_WM_(WM_SYSCOLORCHANGE, AfxSig_vv, void (CWnd::*)(), OnSysColorChange)
#define ON_WM_RENDERFORMAT() FW_ON_WM_(WM_RENDERFORMAT, AfxSig_vw, void (CWnd::*)(UINT), OnRenderFormat)
#define ON_WM_RENDERALLFORMATS() FW_ON_WM_(WM_RENDERALLFORMATS, AfxSig_vv, void (CWnd::*)(), OnRenderAllFormats)
#define ON_WM_DESTROYCLIPBOARD() FW_ON_WM_(WM_DESTROYCLIPBOARD, AfxSig_vv, void (CWnd::*)(), OnDestroyClipboard)
#define ON_WM_HELPINFO() FW_ON_WM_(WM_HELP, AfxSig_bHelp, BOOL (CWnd::*)(HELPINFO*), OnHelpInfo)
