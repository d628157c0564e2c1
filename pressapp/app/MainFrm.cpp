// The main frame's construction, window class, settings read at creation and saved at closing,
// and its temporary folder. The other concerns live in the MainFrm*.cpp files beside this one.
#include "MainFrm.h"
#include "Leafmark.h"
#include "MyProcs.h"
#include "Units.h"
#include "UtilFn.h"
#include "resource.h"
#include "LeafmarkDoc.h"
#include "limaging.h"
#include "HandOverRecord.h"

namespace {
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



TEXTSTYLE GetDefaultTextStyle() {
    TEXTSTYLE style;
    memset(&style, 0, sizeof style);
    style.logFont.lfHeight = 100;
    style.logFont.lfWeight = FW_NORMAL;
    lstrcpynA(style.logFont.lfFaceName, "Arial", LF_FACESIZE);
    style.pointSize = 12;
    style.charStep = 20000;
    return style;
}

IMPLEMENT_DYNAMIC(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_INITMENU()
    ON_COMMAND(ID_BUTTON_BOLD, OnButtonFontStyle)
    ON_COMMAND(ID_BUTTON_ITALIC, OnButtonFontStyle)
    ON_COMMAND(ID_BUTTON_UNDERLINE, OnButtonFontStyle)
    ON_CBN_SELCHANGE(ID_COMBO_FONT_NAME, OnButtonFontStyle)
    ON_CBN_SELCHANGE(ID_COMBO_FONT_CHARSET, OnButtonFontStyle)
    ON_CBN_SELCHANGE(ID_COMBO_FONT_SIZE, OnSelchangeComboFontSize)
    ON_COMMAND(ID_BUTTON_PITCH, OnButtonPitch)
    ON_EN_CHANGE(ID_EDIT_PITCH, OnChangeEditPitch)
    ON_NOTIFY(UDN_DELTAPOS, ID_SPIN_PITCH, OnDeltaposSpinPitch)
    ON_COMMAND(ID_STYLEBAR_ALIGN_LEFT, OnStylebarAlignment)
    ON_COMMAND(ID_STYLEBAR_ALIGN_CENTER, OnStylebarAlignment)
    ON_COMMAND(ID_STYLEBAR_ALIGN_RIGHT, OnStylebarAlignment)
    ON_COMMAND(ID_STYLEBAR_ORIENT_UP, OnStylebarOrientation)
    ON_COMMAND(ID_STYLEBAR_ORIENT_DOWN, OnStylebarOrientation)
    ON_COMMAND(ID_STYLEBAR_ORIENT_HORZ, OnStylebarOrientation)
    ON_CBN_SELCHANGE(ID_COMBO_TEXT_COLOR, OnSelchangeComboTextColor)
    ON_CBN_SELCHANGE(ID_COMBO_LINE_COLOR, OnSelchangeComboLineColor)
    ON_CBN_SELCHANGE(ID_COMBO_TS_LINE_WIDTH, OnSelchangeTSComboLineWidth)
    ON_CBN_SELCHANGE(ID_COMBO_LINE_WIDTH, OnSelchangeComboLineWidth)
    ON_COMMAND_RANGE(ID_VIEW_MAIN_BAR, ID_VIEW_ALIGN_TOOLS_BAR, OnViewBar)
    ON_COMMAND_RANGE(ID_VIEW_SHELF_BAR, ID_VIEW_TEMPLATES_BAR, OnViewBar)
    ON_COMMAND_RANGE(ID_VIEW_MULTIPAGE_TOOLS_BAR, ID_VIEW_MULTIPAGE_TOOLS_BAR, OnViewBar)
    ON_COMMAND_RANGE(ID_VIEW_DB_BAR, ID_VIEW_DB_BAR, OnViewBar)
    ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_MAIN_BAR, ID_VIEW_ALIGN_TOOLS_BAR, OnUpdateViewBar)
    ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_SHELF_BAR, ID_VIEW_TEMPLATES_BAR, OnUpdateViewBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_MULTIPAGE_TOOLS_BAR, OnUpdateViewBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_DB_BAR, OnUpdateViewBar)
    ON_COMMAND(ID_GROUPBAR_SNAP_TO_GRID, OnGroupbarSnapToGrid)
    ON_COMMAND(IDC_COLLECTION_SMALL, OnCollectionbarSmall)
    ON_UPDATE_COMMAND_UI(ID_FILE_NEW_FROM_PAGES, OnUpdateFileNewMd)
    ON_UPDATE_COMMAND_UI(ID_APP_EXIT, OnUpdateAppExit)
    ON_COMMAND_RANGE(ID_GROUPBAR_SELECT, ID_STYLEBAR_TEXTMODE, OnToolCommand)
    ON_COMMAND_RANGE(ID_DRAWINGTOOLS_RECTANGLE, ID_DRAWINGTOOLS_LINE, OnToolCommand)
    ON_COMMAND_RANGE(ID_DRAWINGTOOLS_FREEHAND, ID_DRAWINGTOOLS_FREEHAND, OnToolCommand)
    ON_COMMAND_RANGE(ID_DRAWINGTOOLS_CIRCLE, ID_DRAWINGTOOLS_CIRCLE, OnToolCommand)
    ON_COMMAND_RANGE(ID_ZOOM_IN, ID_ZOOM_IN, OnToolCommand)
    ON_COMMAND_RANGE(ID_TOOLBAR_CROP, ID_TOOLBAR_CROP, OnToolCommand)
    ON_COMMAND_RANGE(ID_TOOLBAR_REFPOINTS, ID_TOOLBAR_REFPOINTS, OnToolCommand)
    ON_COMMAND_RANGE(ID_TOOLBAR_BASE_POINT, ID_TOOLBAR_BASE_POINT, OnToolCommand)
    ON_COMMAND_RANGE(ID_TOOLBAR_RIGHT_BASE_POINT, ID_TOOLBAR_RIGHT_BASE_POINT, OnToolCommand)
    ON_COMMAND_RANGE(ID_DRAWINGTOOLS_ERASER, ID_DRAWINGTOOLS_UNERASER, OnToolCommand)
    ON_COMMAND_RANGE(ID_STYLEBAR_TEXT_FIELDS_MODE, ID_STYLEBAR_TEXT_FIELDS_MODE, OnToolCommand)
    ON_COMMAND_RANGE(ID_TOOLBAR_COL_CORRECTION_A, ID_TOOLBAR_COL_CORRECTION_B, OnToolCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_DRAWINGTOOLS_RECTANGLE, ID_DRAWINGTOOLS_LINE, OnUpdateDrawingTools)
    ON_UPDATE_COMMAND_UI(ID_DRAWINGTOOLS_FREEHAND, OnUpdateDrawingTools)
    ON_UPDATE_COMMAND_UI(ID_DRAWINGTOOLS_CHECKMARK, OnUpdateDrawingTools)
    ON_UPDATE_COMMAND_UI(ID_STYLEBAR_TEXTMODE, OnUpdateDrawingTools)
    ON_UPDATE_COMMAND_UI(ID_DRAWINGTOOLS_CIRCLE, OnUpdateDrawingTools)
    ON_UPDATE_COMMAND_UI(ID_STYLEBAR_TEXT_FIELDS_MODE, OnUpdateDrawingTools)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_IN, OnUpdateToolbarTools)
    ON_UPDATE_COMMAND_UI(ID_TOOLBAR_DO_IMAGE_TRANSFORMATION, OnUpdateToolbarTools)
    ON_UPDATE_COMMAND_UI(ID_TOOLBAR_BASE_POINT, OnUpdateImageTools)
    ON_UPDATE_COMMAND_UI(ID_TOOLBAR_RIGHT_BASE_POINT, OnUpdateImageTools)
    ON_UPDATE_COMMAND_UI(ID_TOOLBAR_REFPOINTS, OnUpdateImageTools)
    ON_UPDATE_COMMAND_UI(ID_TOOLBAR_CROP, OnUpdateImageTools)
    ON_UPDATE_COMMAND_UI(ID_TOOLBAR_COL_CORRECTION_A, OnUpdateImageTools)
    ON_UPDATE_COMMAND_UI(ID_TOOLBAR_COL_CORRECTION_B, OnUpdateImageTools)
    ON_UPDATE_COMMAND_UI(ID_DRAWINGTOOLS_ERASER, OnUpdateDrawingToolsEraser)
    ON_UPDATE_COMMAND_UI(ID_DRAWINGTOOLS_UNERASER, OnUpdateDrawingToolsUneraser)
    ON_UPDATE_COMMAND_UI(ID_GROUPBAR_SELECT, OnUpdateGroupbarSelect)
    ON_COMMAND_RANGE(ID_HELP_YOURFIRSTSTEP, ID_HELP_TECHNICALSUPPORT, OnHelpTopic)
    ON_COMMAND(ID_HELP_FAQ, OnHelpFaq)
    ON_COMMAND(ID_HELP_HOWTO, OnHelpHowto)
    ON_COMMAND_RANGE(ID_EXAMPLES_1, ID_EXAMPLES_5, OnExample)
    ON_COMMAND(ID_SPELLING_SELECT_LANGUAGE, OnSpellingSelectLanguage)
    ON_COMMAND(ID_OPTIONS, OnOptions)
    ON_MESSAGE(kHandOverMessage, OnGetFiles)
    ON_MESSAGE(WM_FINISH_START, OnFinishStart)
    ON_COMMAND(ID_IMAGE_TEXT, OnImageText)
    ON_COMMAND(ID_FILE_SELECT_SOURCE, OnFileSelectSource)
    ON_COMMAND(ID_FILE_ACQUIRE, OnFileAcquire)
    ON_UPDATE_COMMAND_UI(ID_FILE_ACQUIRE, OnUpdateFileAcquire)
    ON_COMMAND(ID_MULTIPAGE_TOOLS_ADD, OnMultipageToolsAdd)
    ON_COMMAND(ID_MULTIPAGE_TOOLS_CONVERT_PAGE_TO_DOC, OnMultipageToolsConvertPageToDoc)
    ON_COMMAND(ID_MULTIPAGE_TOOLS_DEL, OnMultipageToolsDel)
    ON_COMMAND(ID_MULTIPAGE_TOOLS_MOVELEFT, OnMultipageToolsMoveleft)
    ON_COMMAND(ID_MULTIPAGE_TOOLS_MOVERIGHT, OnMultipageToolsMoveright)
    ON_COMMAND(ID_MULTIPAGE_TOOLS_PREVIOUS, OnMultipageToolsPrevious)
    ON_COMMAND(ID_MULTIPAGE_TOOLS_NEXT, OnMultipageToolsNext)
    ON_UPDATE_COMMAND_UI(ID_MULTIPAGE_TOOLS_ADD, OnUpdateMultipageToolsAdd)
    ON_UPDATE_COMMAND_UI(ID_MULTIPAGE_TOOLS_CONVERT_PAGE_TO_DOC, OnUpdateMultipageToolsConvertPageToDoc)
    ON_UPDATE_COMMAND_UI(ID_MULTIPAGE_TOOLS_DEL, OnUpdateMultipageToolsDel)
    ON_UPDATE_COMMAND_UI(ID_MULTIPAGE_TOOLS_MOVELEFT, OnUpdateMultipageToolsMoveleft)
    ON_UPDATE_COMMAND_UI(ID_MULTIPAGE_TOOLS_PREVIOUS, OnUpdateMultipageToolsMoveleft)
    ON_UPDATE_COMMAND_UI(ID_MULTIPAGE_TOOLS_MOVERIGHT, OnUpdateMultipageToolsMoveright)
    ON_UPDATE_COMMAND_UI(ID_MULTIPAGE_TOOLS_NEXT, OnUpdateMultipageToolsMoveright)
END_MESSAGE_MAP()

// The imaging library's support libraries, loaded while the main frame lives.
static const unsigned kImagingLibraries = 0x0FBF7FFF;

CMainFrame::CMainFrame() {
    SetDefaultGeneralOptions(m_Options);
    memset(&m_TextStyle, 0, sizeof m_TextStyle);
    SetDefaultPDFOptions(m_PDFOptions);
    SetDefaultPDFOptions2(m_PDFOptions2);
    m_nProgramMode = MODE_TEXT_FIELD;
    CString dir = GetTempDirPath();
    if (!dir.IsEmpty()) {
        CreateDirectoryA(dir, nullptr);
        DeleteFiles(dir + "*.*");
    }
}

CMainFrame::~CMainFrame() {
    DEF_TRY("CMainFrame::~CMainFrame")
        LBase::UnloadLibraries(kImagingLibraries);
        CString dir = GetTempDirPath();
        if (!dir.IsEmpty()) {
            DeleteFiles(dir + "*.*");
            RemoveDirectoryA(dir);
        }
    DEF_CATCH_VOID
}

CString CMainFrame::GetTempDirPath() {
    DEF_TRY("CMainFrame::GetTempDirPath")
        if (m_strTempDir.IsEmpty()) m_strTempDir = GetProgramTempFolder();
        return m_strTempDir;
    DEF_CATCH(CString())
}

void CMainFrame::DeleteFiles(const char* wildcard) {
    DEF_TRY("CMainFrame::DeleteFiles")
        if (!wildcard || !*wildcard) return;
        CString folder = wildcard;
        int slash = folder.ReverseFind('\\');
        folder = slash >= 0 ? folder.Left(slash + 1) : CString();
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA(wildcard, &fd);
        if (h == INVALID_HANDLE_VALUE) return;
        do {
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileA(folder + fd.cFileName);
        } while (FindNextFileA(h, &fd));
        FindClose(h);
    DEF_CATCH_VOID
}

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
        if (!RegisterSimilarClass(kHandOverWindowClass, cs, kMainIcon)) return FALSE;
        cs.lpszClass = g_registeredClassName;
        return TRUE;
    DEF_CATCH(FALSE)
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    DEF_TRY("CMainFrame::OnCreate")
        if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
        CLeafmarkApp* app = GetLeafmarkApp();
        // A record that cannot be read starts from its defaults.
        if (!app->GetProfileData("Settings", "Options", &m_Options, sizeof m_Options, HKEY_CURRENT_USER))
            SetDefaultGeneralOptions(m_Options);
        m_TextStyle.charStep = (int)app->GetProfileInt("Settings", "CharStep", 20000);
        if (!app->GetProfileData("Settings", "PDFOptions", &m_PDFOptions, sizeof m_PDFOptions, HKEY_CURRENT_USER))
            SetDefaultPDFOptions(m_PDFOptions);
        if (!app->GetProfileData("Settings", "PDFOptions2", &m_PDFOptions2, sizeof m_PDFOptions2, HKEY_CURRENT_USER))
            SetDefaultPDFOptions2(m_PDFOptions2);

        m_bHoldLayout = TRUE;
        BOOL placed = CreateBars();
        placed = placed && DockBars();
        placed = placed && RestoreBarLayout();
        m_bHoldLayout = FALSE;
        if (!placed) return -1;
        RecalcLayout();

        CString title("Pressline 1.10");
        SetTitle(title);
        SetWindowText(title);
        SetProgramMode(m_nProgramMode, TRUE);
        m_Twain.SetWindow(m_hWnd);
        UpdateTools();
        PostMessage(WM_FINISH_START);
        return 0;
    DEF_CATCH(-1)
}

LRESULT CMainFrame::OnFinishStart(WPARAM, LPARAM) {
    FinishStart();
    return 0;
}

void CMainFrame::FinishStart() {
    DEF_TRY("CMainFrame::FinishStart")
        if (m_bStartFinished) return;
        m_bStartFinished = TRUE;
        // Drops need OLE; the start sets it up before the first document or once the window shows.
        AfxOleInit();
        GetLeafmarkApp()->EnsurePrinterSettings();
        m_wndTextStyleBar.FillFaceList();
        DragAcceptFiles(TRUE);
        m_wndCollectionBar.AcceptDrops();
        // Only dialogs of the resource library hold rich edit controls.
        AfxInitRichEdit();
        LBase::LoadLibraries(kImagingLibraries);
    DEF_CATCH_VOID
}

void CMainFrame::OnClose() {
    DEF_TRY("CMainFrame::OnClose")
        m_Twain.CloseSession();
        CLeafmarkApp* app = GetLeafmarkApp();
        WINDOWPLACEMENT wp = {};
        wp.length = sizeof wp;
        if (GetWindowPlacement(&wp))
            app->WriteProfileData("Settings", "WINDOWPLACEMENT", &wp, sizeof wp, HKEY_CURRENT_USER);
        SaveBarState("Settings\\BarState");
        app->WriteProfileInt("Settings", "CharStep", m_TextStyle.charStep);
        app->WriteProfileData("Settings", "Options", &m_Options, sizeof m_Options, HKEY_CURRENT_USER);
        app->WriteProfileData("Settings", "PDFOptions", &m_PDFOptions, sizeof m_PDFOptions, HKEY_CURRENT_USER);
        app->WriteProfileData("Settings", "PDFOptions2", &m_PDFOptions2, sizeof m_PDFOptions2, HKEY_CURRENT_USER);
        CMDIFrameWnd::OnClose();
    DEF_CATCH_VOID
}

void CMainFrame::OnSize(UINT nType, int cx, int cy) {
    DEF_TRY("CMainFrame::OnSize")
        CMDIFrameWnd::OnSize(nType, cx, cy);
        RecalcLayout(TRUE);
    DEF_CATCH_VOID
}

void CMainFrame::OnInitMenu(CMenu* pMenu) { CMDIFrameWnd::OnInitMenu(pMenu); }

void CMainFrame::RecalcLayout(BOOL bNotify) {
    DEF_TRY("CMainFrame::RecalcLayout")
        if (m_bHoldLayout) return;
        CMDIFrameWnd::RecalcLayout(bNotify);
    DEF_CATCH_VOID
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A running scan owns the session: the window stays.
    if (message == WM_CLOSE && m_bScanBusy) return 0;
    return CMDIFrameWnd::WindowProc(message, wParam, lParam);
}

CView* CMainFrame::GetActiveDocView() {
    DEF_TRY("CMainFrame::GetActiveDocView")
        CMDIChildWnd* child = MDIGetActive();
        return child ? child->GetActiveView() : nullptr;
    DEF_CATCH(nullptr)
}

void CMainFrame::OnUpdateFileNewMd(CCmdUI* pCmdUI) { pCmdUI->Enable(MDIGetActive() != nullptr); }

void CMainFrame::OnUpdateAppExit(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_bScanBusy); }

void CMainFrame::SetSnapToGrid(BOOL snap) {
    DEF_TRY("CMainFrame::SetSnapToGrid")
        m_Options.snapToGrid = snap;
        CWinApp* app = AfxGetApp();
        for (POSITION tp = app->GetFirstDocTemplatePosition(); tp;) {
            CDocTemplate* t = app->GetNextDocTemplate(tp);
            for (POSITION dp = t->GetFirstDocPosition(); dp;) t->GetNextDoc(dp)->UpdateAllViews(nullptr);
        }
    DEF_CATCH_VOID
}
