// CMainFrame: the program's multiple-document main window of class "PresslineMainFrame".
// Owns the general options record, the two PDF option records and the program mode; the
// view and the document reach it as the application's main window.
#pragma once
#include <cstddef>
#include "fw.h"
#include "TextStyle.h"
#include "MainBar.h"
#include "MultipageToolBar.h"
#include "TextStyleBar.h"
#include "DrawingToolsBar.h"
#include "GroupBar.h"
#include "CollectionBar.h"
#include "DocumentsBar.h"
#include "TemplatesBar.h"
#include "DatabaseBar.h"
#include "LMultiTwain.h"
#include "ProgramMode.h"
#include "PdfOptions.h"

// The general settings record, stored whole as the binary value "Options" of "Settings".
#pragma pack(push, 4)
struct GENERALOPTIONS {
    int32_t reserved0;            // carried through the general options page unchanged
    int32_t checkPrintableArea;   // placed objects must lie in the printable area
    int32_t maximizeChildren;     // maximise a document window when it is shown
    int32_t units;                // 0 inches, 1 millimetres, 2 points
    int32_t tiffCompression;
    int32_t pngChoice;
    int32_t jpegQuality;          // index into the JPEG quality list
    int32_t openFilterIndex;      // filter index of the File Open dialog
    int32_t unused8;
    int32_t gridX;                // grid step, text units
    int32_t gridY;
    int32_t snapToGrid;
    int32_t startEmptyDoc;        // create an empty document at start
    int32_t startTemplate;        // open the start template at start
};
#pragma pack(pop)
static_assert(sizeof(GENERALOPTIONS) == 56, "GENERALOPTIONS is stored as 56 bytes");

// Resets a record to its defaults.
void SetDefaultGeneralOptions(GENERALOPTIONS& options);

// The style text tools start with: Arial, 12 points, black, character step 20000.
TEXTSTYLE GetDefaultTextStyle();

// Forward to the main window's progress display; FALSE / nothing without a main window.
BOOL DoProgress(int percent);
void HideProgress();

// Posted by the main frame to itself at the end of its creation, so that it comes before
// anything else once the message loop runs: what the first window does without (FinishStart).
const UINT WM_FINISH_START = WM_APP + 1;

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNAMIC(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Sees every message of the message loop first; Alt switches zoom in and zoom out. Lets
    // every message pass on (FALSE).
    BOOL PreProcessMessage(MSG* pMsg);

    // Puts an object on the collection shelf with its default label; the shelf takes over
    // the block. A null block does nothing.
    void AddObjectToCollection(HGLOBAL hObData);

    // General options.
    int GetUnits() const { return m_Options.units; }
    void SetUnits(int units) { m_Options.units = units; }
    CSize GetGrid() const { return CSize(m_Options.gridX, m_Options.gridY); }
    void SetGrid(CSize grid) {
        m_Options.gridX = grid.cx;
        m_Options.gridY = grid.cy;
    }
    BOOL GetCheckPrintableArea() const { return m_Options.checkPrintableArea; }
    void SetCheckPrintableArea(BOOL on) { m_Options.checkPrintableArea = on; }
    BOOL GetMaximizeChildren() const { return m_Options.maximizeChildren; }
    void SetMaximizeChildren(BOOL on) { m_Options.maximizeChildren = on; }
    BOOL GetStartEmptyDoc() const { return m_Options.startEmptyDoc; }
    void SetStartEmptyDoc(BOOL on) { m_Options.startEmptyDoc = on; }
    BOOL GetStartTemplate() const { return m_Options.startTemplate; }
    void SetStartTemplate(BOOL on) { m_Options.startTemplate = on; }
    int GetReserved0() const { return m_Options.reserved0; }
    void SetReserved0(int value) { m_Options.reserved0 = value; }
    BOOL GetSnapToGrid() const { return m_Options.snapToGrid; }
    void SetSnapToGrid(BOOL snap);
    int GetOpenFilterIndex() const { return m_Options.openFilterIndex; }
    void SetOpenFilterIndex(int index) { m_Options.openFilterIndex = index; }
    int GetJPEGQuality() const { return m_Options.jpegQuality; }
    void SetJPEGQuality(int quality) { m_Options.jpegQuality = quality; }
    int GetTIFFCompression() const { return m_Options.tiffCompression; }
    void SetTIFFCompression(int compression) { m_Options.tiffCompression = compression; }
    int GetPNGChoice() const { return m_Options.pngChoice; }
    void SetPNGChoice(int choice) { m_Options.pngChoice = choice; }
    PDFOPTIONS* GetPDFOptions() { return &m_PDFOptions; }
    PDFOPTIONS2* GetPDFOptions2() { return &m_PDFOptions2; }

    // The program mode, a ProgramMode value (ProgramMode.h).
    int GetProgramMode() const { return m_nProgramMode; }
    int* GetProgramModePtr() { return &m_nProgramMode; }
    void SetProgramMode(int mode, BOOL resetOtherBars);

    // Progress in the status bar. TRUE when the user pressed Escape (cancellable only).
    BOOL DoProgress(int percent, BOOL cancellable);
    void HideProgress();
    BOOL IsProgressVisible() const { return m_wndProgress.m_hWnd && m_wndProgress.IsWindowVisible(); }

    // The temporary folder with its trailing backslash; empty on failure.
    CString GetTempDirPath();
    // Deletes every file the wildcard finds (folders stay).
    static void DeleteFiles(const char* wildcard);

    TEXTSTYLE GetTextStyle() const { return m_TextStyle; }
    void SetTextStyle(const TEXTSTYLE& style);
    void TextStyleChanged(BOOL setFocus);
    BOOL GetLineColor(COLORREF& color);
    void SetLineColor(COLORREF color);
    BOOL GetLineWidth(int& width);
    void SetLineWidth(int width);
    int GetEraseSize();
    BOOL GetCharPitch();
    void SetCharPitch();
    int CurrentToTextunit(double value) const;
    double TextunitToCurrent(int value) const;
    void SetDefaultDrawingAttr();

    void DocumentAdded(CDocument* pDoc);
    void DocumentRemoved(CDocument* pDoc);
    void DocumentActivated(CDocument* pDoc);
    void DocumentTitleChanged(CDocument* pDoc);
    void AddTemplate(const char* path);
    CString GetNewTemplateFileName();
    void OnNewDocumentOpened(CDocument* pDoc);
    void UpdateTools();
    // The record box of the database bar shows the record index.
    void SetRecNum(int nRecord);
    void SetViewScaleList(const int* values, int count, int selection);
    void SetViewScaleSelIndex(int index);
    int GetViewScaleSelIndex();

    CStatusBar& GetStatusBar() { return m_wndStatusBar; }
    CControlBar* GetBarForCommand(UINT viewCommand);
    BOOL IsScanBusy() const { return m_bScanBusy; }
    void RecalcLayout(BOOL bNotify = TRUE) override;
    void SetScanBusy(BOOL busy) { m_bScanBusy = busy; }
    // Once, right after the main window first shows: the printer and its metrics, the face
    // list, drops onto the frame and the shelf, the rich edit and imaging libraries. A printer
    // context, a font enumeration and loading libraries take long, and the first window needs
    // none of them; each part that is needed earlier also happens by itself where it is needed.
    void FinishStart();

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnClose();
    void OnSize(UINT nType, int cx, int cy);
    void OnInitMenu(CMenu* pMenu);
    void OnButtonFontStyle();
    void OnSelchangeComboFontSize();
    void OnButtonPitch();
    void OnChangeEditPitch();
    void OnDeltaposSpinPitch(NMHDR* pNMHDR, LRESULT* pResult);
    void OnStylebarAlignment();
    void OnStylebarOrientation();
    void OnSelchangeComboTextColor();
    void OnSelchangeComboLineColor();
    void OnSelchangeTSComboLineWidth();
    void OnSelchangeComboLineWidth();
    void OnViewBar(UINT nID);
    void OnUpdateViewBar(CCmdUI* pCmdUI);
    void OnGroupbarSnapToGrid();
    void OnCollectionbarSmall();
    void OnUpdateFileNewMd(CCmdUI* pCmdUI);
    void OnUpdateAppExit(CCmdUI* pCmdUI);
    void OnToolCommand(UINT nID);
    void OnUpdateDrawingTools(CCmdUI* pCmdUI);
    void OnUpdateImageTools(CCmdUI* pCmdUI);
    void OnUpdateToolbarTools(CCmdUI* pCmdUI);
    void OnUpdateDrawingToolsEraser(CCmdUI* pCmdUI);
    void OnUpdateDrawingToolsUneraser(CCmdUI* pCmdUI);
    void OnHelpTopic(UINT nID);
    void OnHelpFaq();
    void OnHelpHowto();
    void OnExample(UINT nID);
    void OnSpellingSelectLanguage();
    void OnUpdateGroupbarSelect(CCmdUI* pCmdUI);
    // Options sheet (MainFrmOptions.cpp).
    void OnOptions();
    // Print-job hand-over from the print-capture program (MainFrmIntake.cpp).
    LRESULT OnGetFiles(WPARAM wParam, LPARAM lParam);
    LRESULT OnFinishStart(WPARAM wParam, LPARAM lParam);
    // A new document from the active page or the whole document (MainFrmImageText.cpp).
    void OnImageText();
    // Scanning (MainFrmScan.cpp).
    void OnFileSelectSource();
    void OnFileAcquire();
    void OnUpdateFileAcquire(CCmdUI* pCmdUI);
    // Page commands of the multipage toolbar (MainFrmPages.cpp).
    void OnMultipageToolsAdd();
    void OnMultipageToolsConvertPageToDoc();
    void OnMultipageToolsDel();
    void OnMultipageToolsMoveleft();
    void OnMultipageToolsMoveright();
    void OnMultipageToolsPrevious();
    void OnMultipageToolsNext();
    void OnUpdateMultipageToolsAdd(CCmdUI* pCmdUI);
    void OnUpdateMultipageToolsConvertPageToDoc(CCmdUI* pCmdUI);
    void OnUpdateMultipageToolsDel(CCmdUI* pCmdUI);
    void OnUpdateMultipageToolsMoveleft(CCmdUI* pCmdUI);
    void OnUpdateMultipageToolsMoveright(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    BOOL RegisterSimilarClass(const char* newName, CREATESTRUCT& cs, UINT iconId);
    BOOL CreateControlFont();
    // The parts of OnCreate (MainFrmBars.cpp): every bar and the status bar created, the text
    // style taken from the text style bar; the bars docked in their first places; the layout
    // the user left restored. FALSE stops the frame's creation.
    BOOL CreateBars();
    BOOL DockBars();
    BOOL RestoreBarLayout();
    void DockControlBarLeftOf(CControlBar* pBar, CControlBar* pLeftOf);
    void HandleDropDown(UINT buttonId, UINT menuId);
    CView* GetActiveDocView();
    // The calls into the active view.
    static void ViewSetTextStyle(CView* pView, const TEXTSTYLE& style);
    static void ViewSetLineColor(CView* pView, COLORREF color);
    static void ViewSetLineWidth(CView* pView, int width);
    static HCURSOR ViewSetClassCursor(CView* pView, HCURSOR cursor);

    CStatusBar m_wndStatusBar;
    CMainBar m_wndMainBar;
    CDocumentsBar m_wndDocumentsBar;
    CMultipageToolBar m_wndMultipageToolBar;
    CTextStyleBar m_wndTextStyleBar;
    CDrawingToolsBar m_wndDrawingToolsBar;
    CGroupBar m_wndGroupBar;
    CCollectionBar m_wndCollectionBar;
    CTemplatesBar m_wndTemplatesBar;
    CDatabaseBar m_wndDatabaseBar;
    CProgressCtrl m_wndProgress;
    CFont m_ControlFont;
    BOOL m_bScanBusy = FALSE;
    GENERALOPTIONS m_Options;
    int m_nProgramMode = MODE_TEXT_FIELD;
    TEXTSTYLE m_TextStyle;
    PDFOPTIONS m_PDFOptions;
    PDFOPTIONS2 m_PDFOptions2;
    LMultiTwain m_Twain;
    CString m_strTempDir;
    // TRUE only while OnCreate pushes the first style right after the text style bar was made:
    // its face list, still to be filled, is not filled a second time.
    BOOL m_bFaceListFresh = FALSE;
    BOOL m_bStartFinished = FALSE;
    // TRUE while OnCreate docks and restores the bars one by one: the layout is made once, when
    // every bar is in its place.
    BOOL m_bHoldLayout = FALSE;
};
