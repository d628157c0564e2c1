// The view's neighbours: the application's printer metrics, the main frame and the child
// frame. Each call is one function here so that a neighbour's interface is met in one place.
#include "LeafmarkView.h"
#include "LeafmarkDoc.h"
#include "Leafmark.h"
#include "MainFrm.h"
#include "UtilFn.h"

namespace {

CMainFrame* GetMainFrame()
{
    return dynamic_cast<CMainFrame*>(AfxGetMainWnd());
}

} // namespace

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

// The main frame does not hand out its grid steps yet: no grid is drawn until it does.
BOOL CLeafmarkView::MainFrameGetGrid(CSize&)
{
    return FALSE;
}

// The main frame's zoom combo is not there yet: the list and its selection have no reader.
void CLeafmarkView::MainFrameSetViewScaleList(const int*, int, int) {}

void CLeafmarkView::MainFrameSetViewScaleSelIndex(int) {}

// Without the combo the selection is the view's own step.
int CLeafmarkView::MainFrameGetViewScaleSelIndex()
{
    return ScaleToIndex(m_nViewScale);
}

void CLeafmarkView::MainFrameDocumentActivated() {}

void CLeafmarkView::MainFrameUpdateTools() {}

void CLeafmarkView::MainFrameOnNewDocumentOpened() {}

void CLeafmarkView::ChildFrameUpdatePagesBar(int) {}
