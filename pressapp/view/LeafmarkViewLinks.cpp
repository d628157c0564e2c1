// The view's neighbours: the application's printer metrics, the main frame and the child
// frame. Each call is one function here so that a neighbour's interface is met in one place.
#include "LeafmarkView.h"
#include "LeafmarkDoc.h"
#include "Leafmark.h"
#include "MainFrm.h"
#include "ChildFrm.h"
#include "MyProcs.h"
#include "UtilFn.h"
#include "resource.h"

int* CLeafmarkView::MainFrameProgramModePtr()
{
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->GetProgramModePtr() : nullptr;
}

BOOL CLeafmarkView::GetPrinterMetrics(PRINTERMETRICS& metrics)
{
    DEF_TRY("CLeafmarkView::GetPrinterMetrics")
        CLeafmarkApp* app = GetLeafmarkApp();
        if (!app)
            return FALSE;
        metrics.resolution = app->GetPrinterResolution();
        metrics.paperSize = app->GetPaperSize();
        metrics.physicalOffset = app->GetPhysicalOffset();
        metrics.paperSizeMM = app->GetPaperSizeMM();
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkView::MainFrameGetSnapToGrid()
{
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->GetSnapToGrid() : FALSE;
}

BOOL CLeafmarkView::MainFrameGetGrid(CSize& grid)
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return FALSE;
    grid = frame->GetGrid();
    return TRUE;
}

void CLeafmarkView::MainFrameSetViewScaleList(const int* values, int count, int selection)
{
    if (CMainFrame* frame = GetMainFrame())
        frame->SetViewScaleList(values, count, selection);
}

void CLeafmarkView::MainFrameSetViewScaleSelIndex(int index)
{
    if (CMainFrame* frame = GetMainFrame())
        frame->SetViewScaleSelIndex(index);
}

// Without a main frame the selection is the view's own step.
int CLeafmarkView::MainFrameGetViewScaleSelIndex()
{
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->GetViewScaleSelIndex() : ScaleToIndex(m_nViewScale);
}

void CLeafmarkView::MainFrameDocumentActivated()
{
    if (CMainFrame* frame = GetMainFrame())
        frame->DocumentActivated(GetDocument());
}

void CLeafmarkView::MainFrameUpdateTools()
{
    if (CMainFrame* frame = GetMainFrame())
        frame->UpdateTools();
}

void CLeafmarkView::MainFrameOnNewDocumentOpened()
{
    if (CMainFrame* frame = GetMainFrame())
        frame->OnNewDocumentOpened(GetDocument());
}

void CLeafmarkView::ChildFrameUpdatePagesBar(int nPageCount)
{
    if (CChildFrame* frame = dynamic_cast<CChildFrame*>(GetParentFrame()))
        frame->UpdatePagesBar(nPageCount);
}

BOOL CLeafmarkView::MainFrameGetTextStyle(TEXTSTYLE& style)
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return FALSE;
    style = frame->GetTextStyle();
    return TRUE;
}

BOOL CLeafmarkView::MainFrameGetLineColor(COLORREF& color)
{
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->GetLineColor(color) : FALSE;
}

BOOL CLeafmarkView::MainFrameGetLineWidth(int& width)
{
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->GetLineWidth(width) : FALSE;
}

int CLeafmarkView::MainFrameGetEraseSize()
{
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->GetEraseSize() : 0;
}

BOOL CLeafmarkView::MainFrameGetCheckPrintableArea()
{
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->GetCheckPrintableArea() : FALSE;
}

void CLeafmarkView::MainFrameSetTextStyle(const TEXTSTYLE& style)
{
    if (CMainFrame* frame = GetMainFrame())
        frame->SetTextStyle(style);
}

void CLeafmarkView::MainFrameSetLineColor(COLORREF color)
{
    if (CMainFrame* frame = GetMainFrame())
        frame->SetLineColor(color);
}

void CLeafmarkView::MainFrameSetLineWidth(int width)
{
    if (CMainFrame* frame = GetMainFrame())
        frame->SetLineWidth(width);
}

void CLeafmarkView::ShowOutsidePrintableArea()
{
    InformationBox(IDP_OUTSIDE_PRINTABLE_AREA);
}

void CLeafmarkView::MainFrameSetProgramMode(int mode, BOOL bResetBars)
{
    if (CMainFrame* frame = GetMainFrame())
        frame->SetProgramMode(mode, bResetBars);
}

void CLeafmarkView::MainFrameDropFiles(HDROP hDrop)
{
    if (CMainFrame* frame = GetMainFrame())
        frame->SendMessage(WM_DROPFILES, (WPARAM)hDrop);
    else
        ::DragFinish(hDrop);
}

LDialog* CLeafmarkView::AppGetImageDialog()
{
    CLeafmarkApp* app = GetLeafmarkApp();
    return app ? &app->GetImageDialog() : nullptr;
}

void CLeafmarkView::MainFrameAddObjectToCollection(HGLOBAL hObData)
{
    DEF_TRY("CLeafmarkView::MainFrameAddObjectToCollection")
        if (!hObData)
            return;
        if (CMainFrame* frame = GetMainFrame())
            frame->AddObjectToCollection(hObData);
        else
            ::GlobalFree(hObData);
    DEF_CATCH_VOID
}

CWnd* CLeafmarkView::MainFrameWindow()
{
    return GetMainFrame();
}

CString CLeafmarkView::AppGetSettingsString(const char* lpszEntry)
{
    DEF_TRY("CLeafmarkView::AppGetSettingsString")
        CWinApp* app = AfxGetApp();
        return app ? app->GetProfileString("Settings", lpszEntry) : CString();
    DEF_CATCH(CString())
}

void CLeafmarkView::AppWriteSettingsString(const char* lpszEntry, const char* lpszValue)
{
    DEF_TRY("CLeafmarkView::AppWriteSettingsString")
        if (CWinApp* app = AfxGetApp())
            app->WriteProfileString("Settings", lpszEntry, lpszValue);
    DEF_CATCH_VOID
}
