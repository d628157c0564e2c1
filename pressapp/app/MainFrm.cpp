#include "MainFrm.h"
#include <climits>
#include "Leafmark.h"
#include "MyProcs.h"
#include "Units.h"
#include "UtilFn.h"
#include "resource.h"
#include "LeafmarkDoc.h"
#include "LeafmarkView.h"
#include "limaging.h"
#include "QpadSpellChecker.h"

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


void SetDefaultPDFOptions(PDFOPTIONS& o) {
    memset(&o, 0, sizeof o);
    const int ones[] = {0, 2, 3, 4, 5, 13, 14};
    for (int f : ones) o.field[f] = 1;
}

void SetDefaultPDFOptions2(PDFOPTIONS2& o) {
    memset(&o, 0, sizeof o);
    o.field[0] = 1;
    o.field[1] = 2;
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

BOOL DoProgress(int percent) {
    CMainFrame* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    return frame ? frame->DoProgress(percent, TRUE) : FALSE;
}

void HideProgress() {
    CMainFrame* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (frame) frame->HideProgress();
}

namespace {
const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

// Cursor of each program mode (index = mode); 0 the system arrow.
const UINT kModeCursors[21] = {0,
    IDC_CURSOR_TEXT_BOX, IDC_CURSOR_CHECKMARK, IDC_CURSOR_ZOOM_IN, IDC_CURSOR_ZOOM_OUT, IDC_CURSOR_CROP,
    IDC_CURSOR_REFPOINTS, IDC_CURSOR_BASE_POINT, IDC_CURSOR_RECTANGLE, IDC_CURSOR_CIRCLE, IDC_CURSOR_ELLIPSE,
    IDC_CURSOR_PENCIL, IDC_CURSOR_LINE, IDC_CURSOR_PENCIL, 0, IDC_CURSOR_BASE_POINT, IDC_CURSOR_ERASER,
    IDC_CURSOR_UNERASER, IDC_CURSOR_TEXT_FIELD, IDC_CURSOR_COLOR_A, IDC_CURSOR_COLOR_B};

// Tool commands and the mode each chooses.
const struct {
    UINT command;
    int mode;
} kToolModes[] = {
    {ID_STYLEBAR_TEXTMODE, 1}, {ID_DRAWINGTOOLS_CHECKMARK, 2}, {ID_ZOOM_IN, 3}, {ID_TOOLBAR_CROP, 5},
    {ID_TOOLBAR_REFPOINTS, 6}, {ID_TOOLBAR_BASE_POINT, 7}, {ID_DRAWINGTOOLS_RECTANGLE, 8},
    {ID_DRAWINGTOOLS_CIRCLE, 9}, {ID_DRAWINGTOOLS_ELLIPSE, 10}, {ID_DRAWINGTOOLS_POLYGON, 11},
    {ID_DRAWINGTOOLS_LINE, 12}, {ID_DRAWINGTOOLS_FREEHAND, 13}, {ID_GROUPBAR_SELECT, 14},
    {ID_TOOLBAR_RIGHT_BASE_POINT, 15}, {ID_DRAWINGTOOLS_ERASER, 16}, {ID_DRAWINGTOOLS_UNERASER, 17},
    {ID_STYLEBAR_TEXT_FIELDS_MODE, 18}, {ID_TOOLBAR_COL_CORRECTION_A, 19}, {ID_TOOLBAR_COL_CORRECTION_B, 20},
};

bool ModeIn(int mode, std::initializer_list<int> modes) {
    for (int m : modes)
        if (m == mode) return true;
    return false;
}
}  // namespace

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
    ON_MESSAGE(WM_USER + 6, OnGetFiles)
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
    LBase::LoadLibraries(kImagingLibraries);
    SetDefaultGeneralOptions(m_Options);
    memset(&m_TextStyle, 0, sizeof m_TextStyle);
    SetDefaultPDFOptions(m_PDFOptions);
    SetDefaultPDFOptions2(m_PDFOptions2);
    m_nProgramMode = 18;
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
        if (!m_strTempDir.IsEmpty()) return m_strTempDir;
        char path[MAX_PATH + 1] = "";
        DWORD n = GetTempPathA(MAX_PATH, path);
        if (n == 0 || n > MAX_PATH) return CString();
        CString dir = path;
        if (dir.Right(1) != "\\") dir += "\\";
        m_strTempDir = dir + "QPT_Temp\\";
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
        if (!RegisterSimilarClass(kMainFrameClass, cs, kMainIcon)) return FALSE;
        cs.lpszClass = g_registeredClassName;
        return TRUE;
    DEF_CATCH(FALSE)
}


BOOL CMainFrame::CreateControlFont() {
    DEF_TRY("CMainFrame::CreateControlFont")
        LOGFONTA lf;
        memset(&lf, 0, sizeof lf);
        lf.lfHeight = 80;
        lf.lfWeight = FW_DONTCARE;
        lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        lstrcpynA(lf.lfFaceName, "MS Sans Serif", LF_FACESIZE);
        return m_ControlFont.CreatePointFontIndirect(&lf);
    DEF_CATCH(0)
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    DEF_TRY("CMainFrame::OnCreate")
        // 1-4.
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

        // 5-6.
        if (!CreateControlFont()) return -1;
        if (!m_wndMainBar.Create(this, &m_ControlFont)) return -1;
        if (!m_wndMultipageToolBar.Create(this, &m_ControlFont)) return -1;
        if (!m_wndDatabaseBar.Create(this, &m_ControlFont)) return -1;
        if (!m_wndDrawingToolsBar.Create(this, &m_ControlFont)) return -1;
        if (!m_wndTextStyleBar.Create(this, &m_ControlFont)) return -1;

        // 7.
        m_wndTextStyleBar.GetLogFont(m_TextStyle.logFont);
        int size = 0;
        if (m_wndTextStyleBar.GetFontSize(size)) m_TextStyle.pointSize = size;
        SetCharPitch();
        m_TextStyle.alignment = m_wndTextStyleBar.GetTextAlignment();
        m_TextStyle.orientation = m_wndTextStyleBar.GetTextOrientation();
        if (m_nProgramMode == 18) m_wndTextStyleBar.CheckButton(ID_STYLEBAR_TEXT_FIELDS_MODE, TRUE);
        COLORREF color;
        if (m_wndDrawingToolsBar.GetLineColor(color)) m_wndTextStyleBar.SetLineColor(color);
        int width;
        if (m_wndDrawingToolsBar.GetLineWidth(width)) m_wndTextStyleBar.SetLineWidth(width);

        // 8-11.
        SetDefaultDrawingAttr();
        if (!m_wndGroupBar.Create(this)) return -1;
        m_wndGroupBar.SetSnapToGrid(m_Options.snapToGrid);
        if (!m_wndCollectionBar.CreateBar(this, app->GetProgramDir() + "qpshelf.dat")) return -1;
        if (!m_wndDocumentsBar.Create(this)) return -1;
        if (!m_wndTemplatesBar.Create(this)) return -1;

        // 12-13.
        if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR)) return -1;
        if (!m_wndStatusBar.SetIndicators(kIndicators, 4)) return -1;
        if (!m_wndProgress.Create(WS_CHILD, CRect(0, 0, 0, 0), &m_wndStatusBar, 0)) return -1;

        // 14.
        const struct {
            CWnd* bar;
            UINT caption;
        } captions[] = {{&m_wndMainBar, IDS_CAPTION_MAIN_BAR}, {&m_wndDocumentsBar, IDS_CAPTION_DOCUMENTS_BAR},
                        {&m_wndMultipageToolBar, IDS_CAPTION_MULTIPAGE_BAR},
                        {&m_wndTextStyleBar, IDS_CAPTION_TEXT_STYLE_BAR},
                        {&m_wndDrawingToolsBar, IDS_CAPTION_DRAWING_TOOLS_BAR}, {&m_wndGroupBar, IDS_CAPTION_GROUP_BAR},
                        {&m_wndCollectionBar, IDS_CAPTION_SHELF}, {&m_wndTemplatesBar, IDS_CAPTION_TEMPLATES_BAR},
                        {&m_wndDatabaseBar, IDS_CAPTION_DATABASE_BAR}};
        for (const auto& c : captions) {
            CString text;
            text.LoadString(c.caption);
            c.bar->SetWindowText(text);
        }

        // 15.
        const DWORD topBottom = CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM;
        m_wndMainBar.EnableDocking(topBottom);
        m_wndDatabaseBar.EnableDocking(topBottom);
        m_wndTextStyleBar.EnableDocking(topBottom);
        m_wndDrawingToolsBar.EnableDocking(topBottom);
        m_wndGroupBar.EnableDocking(topBottom);
        m_wndMultipageToolBar.EnableDocking(CBRS_ALIGN_ANY);
        m_wndDocumentsBar.EnableDocking(CBRS_ALIGN_TOP);
        m_wndTemplatesBar.EnableDocking(CBRS_ALIGN_BOTTOM);
        m_wndCollectionBar.EnableDocking(CBRS_ALIGN_RIGHT);
        EnableDocking(CBRS_ALIGN_ANY);

        // 16-17.
        DockControlBar(&m_wndMainBar);
        DockControlBar(&m_wndMultipageToolBar);
        DockControlBarLeftOf(&m_wndDatabaseBar, &m_wndMultipageToolBar);
        DockControlBar(&m_wndTextStyleBar);
        DockControlBar(&m_wndDrawingToolsBar);
        DockControlBarLeftOf(&m_wndGroupBar, &m_wndDrawingToolsBar);
        DockControlBar(&m_wndCollectionBar);
        DockControlBar(&m_wndTemplatesBar);
        DockControlBar(&m_wndDocumentsBar);
        m_wndGroupBar.SetHeight(30);
        m_wndMultipageToolBar.SetHeight(30);
        m_wndDatabaseBar.SetHeight(30);

        // 18. The first start has no saved layout.
        CString barKey;
        barKey.Format("SOFTWARE\\%s\\%s\\%s-Bar0", app->m_pszRegistryKey ? app->m_pszRegistryKey : "",
                      app->m_pszProfileName ? app->m_pszProfileName : "", "Settings\\BarState");
        HKEY key;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, barKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
            RegCloseKey(key);
            LoadBarState("Settings\\BarState");
        } else {
            ShowControlBar(&m_wndMultipageToolBar, FALSE, FALSE);
            ShowControlBar(&m_wndDatabaseBar, FALSE, FALSE);
        }

        // 19-23.
        CString title("Pressline 1.10");
        SetTitle(title);
        SetWindowText(title);
        DragAcceptFiles(TRUE);
        SetProgramMode(m_nProgramMode, TRUE);
        m_Twain.SetWindow(m_hWnd);
        UpdateTools();
        return 0;
    DEF_CATCH(-1)
}

void CMainFrame::DockControlBarLeftOf(CControlBar* pBar, CControlBar* pLeftOf) {
    DEF_TRY("CMainFrame::DockControlBarLeftOf")
        RecalcLayout(TRUE);
        CRect rect;
        pLeftOf->GetWindowRect(&rect);
        rect.OffsetRect(1, 0);
        DWORD style = pLeftOf->GetDockStyle();
        UINT side = (style & CBRS_ALIGN_TOP) ? AFX_IDW_DOCKBAR_TOP
                    : (style & CBRS_ALIGN_BOTTOM) ? AFX_IDW_DOCKBAR_BOTTOM
                    : (style & CBRS_ALIGN_LEFT) ? AFX_IDW_DOCKBAR_LEFT
                                                 : AFX_IDW_DOCKBAR_RIGHT;
        DockControlBar(pBar, side, &rect);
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

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A running scan owns the session: the window stays.
    if (message == WM_CLOSE && m_bScanBusy) return 0;
    return CMDIFrameWnd::WindowProc(message, wParam, lParam);
}

BOOL CMainFrame::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    DEF_TRY("CMainFrame::OnNotify")
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        if (hdr && hdr->code == TBN_DROPDOWN) {
            auto* tb = reinterpret_cast<NMTOOLBARA*>(lParam);
            UINT button = (UINT)tb->iItem;
            if (button == ID_TOOLBAR_BASE_POINT || button == ID_TOOLBAR_RIGHT_BASE_POINT) {
                HandleDropDown(button, IDR_BASEPOINT_DROPDOWN);
                *pResult = 0;
                return TRUE;
            }
            if (button == ID_TOOLBAR_SPELLING) {
                HandleDropDown(button, IDR_SPELLING_DROPDOWN);
                *pResult = 0;
                return TRUE;
            }
        }
        return CMDIFrameWnd::OnNotify(wParam, lParam, pResult);
    DEF_CATCH(FALSE)
}

void CMainFrame::HandleDropDown(UINT buttonId, UINT menuId) {
    DEF_TRY("CMainFrame::HandleDropDown")
        CMenu menu;
        if (!menu.LoadMenu(menuId)) return;
        CMenu* popup = menu.GetSubMenu(0);
        if (!popup) return;
        CRect r;
        m_wndMainBar.GetItemRect(m_wndMainBar.CommandToIndex(buttonId), &r);
        m_wndMainBar.ClientToScreen(&r);
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, r.left, r.bottom, this);
    DEF_CATCH_VOID
}

BOOL CMainFrame::DoProgress(int percent, BOOL cancellable) {
    DEF_TRY("CMainFrame::DoProgress")
        if (!m_wndProgress.m_hWnd) return FALSE;
        if (!m_wndProgress.IsWindowVisible()) {
            CString text;
            if (cancellable) text.LoadString(IDS_PRESS_ESC_TO_CANCEL);
            else text = "   ";
            m_wndStatusBar.SetPaneText(0, text);
            CDC* dc = m_wndStatusBar.GetDC();
            int textWidth = 0;
            if (dc) {
                HGDIOBJ old = ::SelectObject(dc->m_hDC, (HGDIOBJ)m_wndStatusBar.SendMessage(WM_GETFONT));
                SIZE size = {};
                ::GetTextExtentPoint32A(dc->m_hDC, text, text.GetLength(), &size);
                if (old) ::SelectObject(dc->m_hDC, old);
                textWidth = size.cx;
                m_wndStatusBar.ReleaseDC(dc);
            }
            CRect r;
            m_wndStatusBar.GetClientRect(&r);
            int half = r.Width() / 2;
            r.top += 3;
            r.bottom -= 3;
            r.left += textWidth;
            r.right = half;
            if (r.right < r.left) r.right = r.left;
            m_wndProgress.MoveWindow(&r);
            m_wndProgress.SetRange(0, 100);
            m_wndProgress.ShowWindow(SW_SHOW);
        }
        m_wndProgress.SetPos(percent);
        if (percent == 100) HideProgress();
        if (!cancellable) return FALSE;
        // Only key presses are taken from the queue; Escape cancels, other keys are dropped.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) {
            if (msg.wParam == VK_ESCAPE) {
                HideProgress();
                return TRUE;
            }
        }
        return FALSE;
    DEF_CATCH(FALSE)
}

void CMainFrame::HideProgress() {
    DEF_TRY("CMainFrame::HideProgress")
        if (m_wndProgress.m_hWnd) m_wndProgress.ShowWindow(SW_HIDE);
        CString idle;
        idle.LoadString(AFX_IDS_IDLEMESSAGE);
        m_wndStatusBar.SetPaneText(0, idle);
    DEF_CATCH_VOID
}

void CMainFrame::SetProgramMode(int mode, BOOL resetOtherBars) {
    DEF_TRY("CMainFrame::SetProgramMode")
        if (resetOtherBars) {
            if (!ModeIn(mode, {3, 4, 5, 6, 7, 15, 19, 20}) && m_wndMainBar.m_hWnd) m_wndMainBar.ResetButtons();
            if (!ModeIn(mode, {1, 2, 14, 18}) && m_wndTextStyleBar.m_hWnd) m_wndTextStyleBar.ResetButtons();
            if (!ModeIn(mode, {8, 9, 10, 11, 12, 13, 16, 17}) && m_wndDrawingToolsBar.m_hWnd)
                m_wndDrawingToolsBar.ResetButtons();
        }
        m_nProgramMode = mode;
        UINT cursorId = mode >= 1 && mode <= 20 ? kModeCursors[mode] : 0;
        HCURSOR cursor = cursorId ? ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(cursorId)) : nullptr;
        if (!cursor) cursor = ::LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
        if (mode == 3 || mode == 4) ::SetCursor(cursor);
        CView* view = GetActiveDocView();
        HCURSOR previous = ViewSetClassCursor(view, cursor);
        // Cursors loaded from resources are shared: they are not destroyed.
        (void)previous;
        CWinApp* app = AfxGetApp();
        for (POSITION tp = app->GetFirstDocTemplatePosition(); tp;) {
            CDocTemplate* t = app->GetNextDocTemplate(tp);
            for (POSITION dp = t->GetFirstDocPosition(); dp;) {
                CLeafmarkDoc* doc = dynamic_cast<CLeafmarkDoc*>(t->GetNextDoc(dp));
                if (doc) doc->ProgramModeChanged();
            }
        }
    DEF_CATCH_VOID
}

BOOL CMainFrame::PreProcessMessage(MSG* pMsg) {
    DEF_TRY("CMainFrame::PreProcessMessage")
        if (!pMsg || pMsg->wParam != VK_MENU) return FALSE;
        if (pMsg->message == WM_SYSKEYDOWN && m_nProgramMode == 3) SetProgramMode(4, TRUE);
        else if (pMsg->message == WM_SYSKEYUP && m_nProgramMode == 4) SetProgramMode(3, TRUE);
        return FALSE;
    DEF_CATCH(FALSE)
}

void CMainFrame::OnToolCommand(UINT nID) {
    DEF_TRY("CMainFrame::OnToolCommand")
        for (const auto& t : kToolModes)
            if (t.command == nID) {
                SetProgramMode(t.mode, TRUE);
                return;
            }
    DEF_CATCH_VOID
}

CView* CMainFrame::GetActiveDocView() {
    DEF_TRY("CMainFrame::GetActiveDocView")
        CMDIChildWnd* child = MDIGetActive();
        return child ? child->GetActiveView() : nullptr;
    DEF_CATCH(nullptr)
}

void CMainFrame::OnUpdateDrawingTools(CCmdUI* pCmdUI) { pCmdUI->Enable(MDIGetActive() != nullptr); }

void CMainFrame::OnUpdateImageTools(CCmdUI* pCmdUI) {
    DEF_TRY("CMainFrame::OnUpdateImageTools")
        CLeafmarkView* view = dynamic_cast<CLeafmarkView*>(GetActiveDocView());
        pCmdUI->Enable(view && view->IsPageImageAvailable());
    DEF_CATCH_VOID
}

void CMainFrame::OnUpdateToolbarTools(CCmdUI* pCmdUI) { pCmdUI->Enable(MDIGetActive() != nullptr); }

void CMainFrame::OnUpdateDrawingToolsEraser(CCmdUI* pCmdUI) { OnUpdateImageTools(pCmdUI); }

void CMainFrame::OnUpdateDrawingToolsUneraser(CCmdUI* pCmdUI) { OnUpdateImageTools(pCmdUI); }

void CMainFrame::OnUpdateGroupbarSelect(CCmdUI* pCmdUI) {
    DEF_TRY("CMainFrame::OnUpdateGroupbarSelect")
        pCmdUI->Enable(MDIGetActive() != nullptr);
        pCmdUI->SetCheck(m_nProgramMode == 14);
    DEF_CATCH_VOID
}

void CMainFrame::OnUpdateFileNewMd(CCmdUI* pCmdUI) { pCmdUI->Enable(MDIGetActive() != nullptr); }

void CMainFrame::OnUpdateAppExit(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_bScanBusy); }

CControlBar* CMainFrame::GetBarForCommand(UINT viewCommand) {
    DEF_TRY("CMainFrame::GetBarForCommand")
        switch (viewCommand) {
        case ID_VIEW_MAIN_BAR: return &m_wndMainBar;
        case ID_VIEW_MULTIPAGE_TOOLS_BAR: return &m_wndMultipageToolBar;
        case ID_VIEW_DRAWING_TOOLS_BAR: return &m_wndDrawingToolsBar;
        case ID_VIEW_ALIGN_TOOLS_BAR: return &m_wndGroupBar;
        case ID_VIEW_TEXT_STYLE_BAR: return &m_wndTextStyleBar;
        case ID_VIEW_SHELF_BAR: return &m_wndCollectionBar;
        case ID_VIEW_TEMPLATES_BAR: return &m_wndTemplatesBar;
        case ID_VIEW_DOCUMENTS_BAR: return &m_wndDocumentsBar;
        case ID_VIEW_DB_BAR: return &m_wndDatabaseBar;
        default: return nullptr;
        }
    DEF_CATCH(nullptr)
}

void CMainFrame::OnViewBar(UINT nID) {
    DEF_TRY("CMainFrame::OnViewBar")
        CControlBar* bar = GetBarForCommand(nID);
        if (!bar || !bar->m_hWnd) return;
        BOOL show = !bar->IsVisible();
        ShowControlBar(bar, show, FALSE);
        if (HMENU menu = ::GetMenu(m_hWnd)) ::CheckMenuItem(menu, nID, MF_BYCOMMAND | (show ? MF_CHECKED : MF_UNCHECKED));
    DEF_CATCH_VOID
}

void CMainFrame::OnUpdateViewBar(CCmdUI* pCmdUI) {
    DEF_TRY("CMainFrame::OnUpdateViewBar")
        CControlBar* bar = GetBarForCommand(pCmdUI->m_nID);
        if (!bar) return;
        pCmdUI->SetCheck(bar->IsVisible());
    DEF_CATCH_VOID
}

void CMainFrame::OnGroupbarSnapToGrid() { SetSnapToGrid(m_wndGroupBar.GetSnapToGrid()); }

void CMainFrame::OnCollectionbarSmall() {
    DEF_TRY("CMainFrame::OnCollectionbarSmall")
        m_wndCollectionBar.SetSmall(!m_wndCollectionBar.IsSmall());
    DEF_CATCH_VOID
}

void CMainFrame::AddObjectToCollection(HGLOBAL hObData) {
    DEF_TRY("CMainFrame::AddObjectToCollection")
        if (hObData) m_wndCollectionBar.AddItem(hObData);
    DEF_CATCH_VOID
}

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

// ---- text style and drawing attributes

void CMainFrame::SetTextStyle(const TEXTSTYLE& style) {
    DEF_TRY("CMainFrame::SetTextStyle")
        m_TextStyle = style;
        m_wndTextStyleBar.SetLogFont(m_TextStyle.logFont);
        m_wndTextStyleBar.SetFontSize(m_TextStyle.pointSize);
        SetLineColor(m_TextStyle.color);
        SetCharPitch();
        m_wndTextStyleBar.SetTextAlignment(m_TextStyle.alignment);
        m_wndTextStyleBar.SetTextOrientation(m_TextStyle.orientation);
    DEF_CATCH_VOID
}

void CMainFrame::TextStyleChanged(BOOL setFocus) {
    DEF_TRY("CMainFrame::TextStyleChanged")
        CView* view = GetActiveDocView();
        if (!view) return;
        ViewSetTextStyle(view, m_TextStyle);
        if (setFocus) view->SetFocus();
    DEF_CATCH_VOID
}

BOOL CMainFrame::GetLineColor(COLORREF& color) { return m_wndDrawingToolsBar.GetLineColor(color); }

void CMainFrame::SetLineColor(COLORREF color) {
    DEF_TRY("CMainFrame::SetLineColor")
        m_wndTextStyleBar.SetLineColor(color);
        m_wndDrawingToolsBar.SetLineColor(color);
        m_TextStyle.color = color;
    DEF_CATCH_VOID
}

BOOL CMainFrame::GetLineWidth(int& width) { return m_wndDrawingToolsBar.GetLineWidth(width); }

void CMainFrame::SetLineWidth(int width) {
    DEF_TRY("CMainFrame::SetLineWidth")
        m_wndDrawingToolsBar.SetLineWidth(width);
        m_wndTextStyleBar.SetLineWidth(width);
    DEF_CATCH_VOID
}

int CMainFrame::GetEraseSize() {
    DEF_TRY("CMainFrame::GetEraseSize")
        int size = 0;
        return m_wndDrawingToolsBar.GetEraseSize(size) && size > 0 ? size : 1;
    DEF_CATCH(0)
}

BOOL CMainFrame::GetCharPitch() {
    DEF_TRY("CMainFrame::GetCharPitch")
        BOOL stepped = FALSE;
        double step = 0;
        BOOL read = m_wndTextStyleBar.GetCharPitch(stepped, step);
        m_TextStyle.stepped = stepped;
        if (!read) return FALSE;
        m_TextStyle.charStep = CurrentToTextunit(step);
        return TRUE;
    DEF_CATCH(FALSE)
}

void CMainFrame::SetCharPitch() {
    DEF_TRY("CMainFrame::SetCharPitch")
        m_wndTextStyleBar.SetCharPitch(m_TextStyle.stepped,
                                       unitGetStrValue(TextunitToCurrent(m_TextStyle.charStep), m_Options.units));
    DEF_CATCH_VOID
}

int CMainFrame::CurrentToTextunit(double value) const { return unitConvertToTextunit(value, m_Options.units); }

double CMainFrame::TextunitToCurrent(int value) const { return unitConvertTextunitTo(value, m_Options.units); }

void CMainFrame::SetDefaultDrawingAttr() {
    DEF_TRY("CMainFrame::SetDefaultDrawingAttr")
        SetLineColor(0);
        SetLineWidth(0);
        SetTextStyle(GetDefaultTextStyle());
    DEF_CATCH_VOID
}

void CMainFrame::OnButtonFontStyle() {
    if (m_wndTextStyleBar.GetLogFont(m_TextStyle.logFont)) TextStyleChanged(TRUE);
}

void CMainFrame::OnSelchangeComboFontSize() {
    DEF_TRY("CMainFrame::OnSelchangeComboFontSize")
        int size = 0;
        if (m_wndTextStyleBar.GetFontSize(size)) {
            m_TextStyle.pointSize = size;
            TextStyleChanged(TRUE);
        }
    DEF_CATCH_VOID
}

void CMainFrame::OnButtonPitch() {
    DEF_TRY("CMainFrame::OnButtonPitch")
        GetCharPitch();
        SetCharPitch();
        TextStyleChanged(TRUE);
    DEF_CATCH_VOID
}

void CMainFrame::OnChangeEditPitch() {
    DEF_TRY("CMainFrame::OnChangeEditPitch")
        if (GetCharPitch()) TextStyleChanged(FALSE);
        else SetCharPitch();
    DEF_CATCH_VOID
}

void CMainFrame::OnDeltaposSpinPitch(NMHDR* pNMHDR, LRESULT* pResult) {
    DEF_TRY("CMainFrame::OnDeltaposSpinPitch")
        auto* ud = reinterpret_cast<NMUPDOWN*>(pNMHDR);
        int step = unitGetDelta(m_Options.units);
        // Wide arithmetic: a typed step near the int limit must not wrap round on the next click.
        long long next = (long long)m_TextStyle.charStep + (ud->iDelta <= 0 ? -(long long)step : (long long)step);
        if (next < 0) next = 0;
        if (next > INT_MAX) next = INT_MAX;
        m_TextStyle.charStep = (int)next;
        *pResult = 0;
        SetCharPitch();
    DEF_CATCH_VOID
}

void CMainFrame::OnStylebarAlignment() {
    DEF_TRY("CMainFrame::OnStylebarAlignment")
        m_TextStyle.alignment = m_wndTextStyleBar.GetTextAlignment();
        TextStyleChanged(TRUE);
    DEF_CATCH_VOID
}

void CMainFrame::OnStylebarOrientation() {
    DEF_TRY("CMainFrame::OnStylebarOrientation")
        m_TextStyle.orientation = m_wndTextStyleBar.GetTextOrientation();
        TextStyleChanged(TRUE);
    DEF_CATCH_VOID
}

void CMainFrame::OnSelchangeComboTextColor() {
    DEF_TRY("CMainFrame::OnSelchangeComboTextColor")
        COLORREF color;
        if (!m_wndTextStyleBar.GetLineColor(color)) return;
        m_wndDrawingToolsBar.SetLineColor(color);
        OnSelchangeComboLineColor();
    DEF_CATCH_VOID
}

void CMainFrame::OnSelchangeComboLineColor() {
    DEF_TRY("CMainFrame::OnSelchangeComboLineColor")
        COLORREF color;
        if (!GetLineColor(color)) return;
        m_wndTextStyleBar.SetLineColor(color);
        CView* view = GetActiveDocView();
        if (!view) return;
        m_TextStyle.color = color;
        TextStyleChanged(TRUE);
        ViewSetLineColor(view, color);
        view->SetFocus();
    DEF_CATCH_VOID
}

void CMainFrame::OnSelchangeTSComboLineWidth() {
    DEF_TRY("CMainFrame::OnSelchangeTSComboLineWidth")
        int width;
        if (!m_wndTextStyleBar.GetLineWidth(width)) return;
        m_wndDrawingToolsBar.SetLineWidth(width);
        OnSelchangeComboLineWidth();
    DEF_CATCH_VOID
}

void CMainFrame::OnSelchangeComboLineWidth() {
    DEF_TRY("CMainFrame::OnSelchangeComboLineWidth")
        int width;
        if (!GetLineWidth(width)) return;
        m_wndTextStyleBar.SetLineWidth(width);
        CView* view = GetActiveDocView();
        if (!view) return;
        ViewSetLineWidth(view, width);
        view->SetFocus();
    DEF_CATCH_VOID
}

// ---- forwards to the bars

void CMainFrame::DocumentAdded(CDocument* pDoc) { m_wndDocumentsBar.DocumentAdded(pDoc); }
void CMainFrame::DocumentRemoved(CDocument* pDoc) { m_wndDocumentsBar.DocumentRemoved(pDoc); }
void CMainFrame::DocumentActivated(CDocument* pDoc) { m_wndDocumentsBar.DocumentActivated(pDoc); }
void CMainFrame::DocumentTitleChanged(CDocument* pDoc) { m_wndDocumentsBar.DocumentTitleChanged(pDoc); }
void CMainFrame::AddTemplate(const char* path) { m_wndTemplatesBar.AddTemplate(path); }
CString CMainFrame::GetNewTemplateFileName() { return m_wndTemplatesBar.GetNewTemplateFileName(); }

void CMainFrame::OnNewDocumentOpened(CDocument* pDoc) {
    DEF_TRY("CMainFrame::OnNewDocumentOpened")
        OnUpdateFrameTitle(TRUE);
        DocumentAdded(pDoc);
    DEF_CATCH_VOID
}

void CMainFrame::UpdateTools() {
    DEF_TRY("CMainFrame::UpdateTools")
        CLeafmarkDoc* doc = nullptr;
        if (CMDIChildWnd* child = MDIGetActive()) doc = dynamic_cast<CLeafmarkDoc*>(child->GetActiveDocument());
        m_wndDatabaseBar.EnableRecBox(doc != nullptr);
        if (doc) m_wndDatabaseBar.SetRecNum(doc->GetCurRecord());
    DEF_CATCH_VOID
}

void CMainFrame::SetViewScaleList(const int* values, int count, int selection) {
    m_wndMainBar.SetScaleList(values, count, selection);
}
void CMainFrame::SetViewScaleSelIndex(int index) { m_wndMainBar.SetScaleSelIndex(index); }
int CMainFrame::GetViewScaleSelIndex() { return m_wndMainBar.GetScaleSelIndex(); }

// Help topics of the program's help file: 32827 topic 1, 32828 the contents, 32829 topic 2,
// 32830 topic 3.
void CMainFrame::OnHelpTopic(UINT nID) {
    DEF_TRY("CMainFrame::OnHelpTopic")
        CWinApp* app = AfxGetApp();
        switch (nID) {
        case ID_HELP_YOURFIRSTSTEP: app->WinHelp(1, HELP_CONTEXT); break;
        case ID_HELP_CONTENTS: app->WinHelp(0, HELP_CONTENTS); break;
        case ID_HELP_OURDEVELOPMENTS: app->WinHelp(2, HELP_CONTEXT); break;
        case ID_HELP_TECHNICALSUPPORT: app->WinHelp(3, HELP_CONTEXT); break;
        default: break;
        }
    DEF_CATCH_VOID
}

void CMainFrame::OnHelpFaq() {
    DEF_TRY("CMainFrame::OnHelpFaq")
        AfxGetApp()->WinHelp(6, HELP_CONTEXT);
    DEF_CATCH_VOID
}

void CMainFrame::OnHelpHowto() {
    DEF_TRY("CMainFrame::OnHelpHowto")
        AfxGetApp()->WinHelp(7, HELP_CONTEXT);
    DEF_CATCH_VOID
}

// The five examples, played by the outside example player "dfplay.exe" in the program's
// "Samples" folder. A player that cannot be started is not reported.
void CMainFrame::OnExample(UINT nID) {
    DEF_TRY("CMainFrame::OnExample")
        static const char* const kTitles[5] = {
            "Introduction to Pressline", "Placing objects with the base point", "Checking the spelling",
            "Filling forms from database records", "A template with fields"};
        int index = (int)nID - ID_EXAMPLES_1;
        if (index < 0 || index >= 5) return;
        CString folder = GetLeafmarkApp()->GetProgramDir() + "Samples\\";
        CString parameters;
        parameters.Format("example%d.dmf /M /H:ms /t:\"%s\"", index + 1, kTitles[index]);
        ::ShellExecuteA(m_hWnd, "open", folder + "dfplay.exe", parameters, folder, SW_SHOWNORMAL);
    DEF_CATCH_VOID
}

// The spell-check server's options dialog.
void CMainFrame::OnSpellingSelectLanguage() {
    DEF_TRY("CMainFrame::OnSpellingSelectLanguage")
        if (FAILED(::CoInitialize(nullptr))) {
            ErrorBox("CoInitialize Failed: ");
            return;
        }
        struct ComScope {
            ~ComScope() { ::CoUninitialize(); }
        } com;
        IQpadSpellChecker* speller = nullptr;
        if (FAILED(::CoCreateInstance(CLSID_QpadSpellChecker, nullptr, CLSCTX_INPROC_SERVER, IID_IQpadSpellChecker,
                                      (void**)&speller)) || !speller) {
            ErrorBox(IDP_SPELLER_NOT_REGISTERED);
            return;
        }
        HRESULT hr = speller->ShowPreferences();
        speller->Release();
        // A failing server is logged like any other failure of this command.
        if (FAILED(hr)) AfxThrowUserException();
    DEF_CATCH_VOID
}
