#include "MainFrm.h"
#include "Leafmark.h"
#include "MyProcs.h"
#include "Units.h"
#include "UtilFn.h"
#include "resource.h"

namespace {
const char kMainFrameClass[] = "PresslineMainFrame";
const UINT kMainIcon = 128;
CString g_registeredClassName;
}

void SetDefaultGeneralOptions(GENERALOPTIONS& o) {
    memset(&o, 0, sizeof o);
    o.reserved0 = 1;
    o.checkPrintableArea = 1;
    o.maximizeChildren = 1;
    o.units = 0;
    o.jpegQuality = 7;
    o.openFilterIndex = 8;
    // 14 points, truncated to whole text units.
    o.gridX = unitConvertToTextunit(14.0, 2);
    o.gridY = o.gridX;
    o.startEmptyDoc = 0;
    o.startTemplate = 1;
}

IMPLEMENT_DYNAMIC(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CMainFrame::CMainFrame() { SetDefaultGeneralOptions(m_Options); }

CMainFrame::~CMainFrame() {}

BOOL CMainFrame::RegisterSimilarClass(const char* newName, CREATESTRUCT& cs, UINT iconId) {
    DEF_TRY("CMainFrame::RegisterSimilarClass")
        if (!g_registeredClassName.IsEmpty()) return TRUE;
        HINSTANCE instance = AfxGetInstanceHandle();
        WNDCLASSA wc = {};
        if (!GetClassInfoA(instance, cs.lpszClass, &wc)) return FALSE;
        wc.lpszClassName = newName;
        // The icon is the program file's own, not the resource library's.
        wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(iconId));
        if (!RegisterClassA(&wc)) return FALSE;
        g_registeredClassName = newName;
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    DEF_TRY("CMainFrame::PreCreateWindow")
        WINDOWPLACEMENT wp = {};
        if (GetLeafmarkApp()->GetProfileData("Settings", "WINDOWPLACEMENT", &wp, sizeof wp, HKEY_CURRENT_USER) &&
            wp.length == sizeof wp) {
            cs.x = wp.rcNormalPosition.left;
            cs.y = wp.rcNormalPosition.top;
            cs.cx = wp.rcNormalPosition.right - wp.rcNormalPosition.left;
            cs.cy = wp.rcNormalPosition.bottom - wp.rcNormalPosition.top;
            GetLeafmarkApp()->m_nCmdShow = wp.showCmd;
        }
        if (!CMDIFrameWnd::PreCreateWindow(cs)) return FALSE;
        if (!RegisterSimilarClass(kMainFrameClass, cs, kMainIcon)) return FALSE;
        cs.lpszClass = g_registeredClassName;
        return TRUE;
    DEF_CATCH(FALSE)
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    DEF_TRY("CMainFrame::OnCreate")
        if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
        CLeafmarkApp* app = GetLeafmarkApp();
        // A record that cannot be read whole starts from its defaults.
        GENERALOPTIONS stored;
        SetDefaultGeneralOptions(stored);
        if (app->GetProfileData("Settings", "Options", &stored, sizeof stored, HKEY_CURRENT_USER)) m_Options = stored;
        m_nCharStep = (int)app->GetProfileInt("Settings", "CharStep", 20000);

        CString title("Pressline 1.10");
        SetTitle(title);
        SetWindowText(title);
        DragAcceptFiles(TRUE);
        return 0;
    DEF_CATCH(-1)
}

void CMainFrame::OnClose() {
    DEF_TRY("CMainFrame::OnClose")
        CLeafmarkApp* app = GetLeafmarkApp();
        WINDOWPLACEMENT wp = {};
        wp.length = sizeof wp;
        if (GetWindowPlacement(&wp))
            app->WriteProfileData("Settings", "WINDOWPLACEMENT", &wp, sizeof wp, HKEY_CURRENT_USER);
        app->WriteProfileInt("Settings", "CharStep", m_nCharStep);
        app->WriteProfileData("Settings", "Options", &m_Options, sizeof m_Options, HKEY_CURRENT_USER);
        CMDIFrameWnd::OnClose();
    DEF_CATCH_VOID
}

BOOL CMainFrame::PreProcessMessage(MSG*) { return FALSE; }
