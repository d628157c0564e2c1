// Test helpers for the page view: a view whose neighbours (printer, main frame) are stand-ins
// the test sets, shown in a hidden frame over a document made on the spot.
#pragma once
#include <memory>
#include <vector>
#include <gtest/gtest.h>
#include "DocumentFakes.h"
#include "LeafmarkDoc.h"
#include "LeafmarkView.h"

class TestView : public CLeafmarkView {
    DECLARE_DYNCREATE(TestView)
public:
    static PRINTERMETRICS s_metrics;
    static BOOL s_snap;
    static CSize s_grid;
    static std::vector<int> s_list;    // the last list handed to the zoom combo
    static int s_selIndex;             // the zoom combo's selection

    void SetScreenResolution(CSize res) { m_ScreenResolution = res; }
    using CLeafmarkView::GetDrawArea;

protected:
    BOOL GetPrinterMetrics(PRINTERMETRICS& metrics) override
    {
        metrics = s_metrics;
        return TRUE;
    }
    BOOL MainFrameGetSnapToGrid() override { return s_snap; }
    BOOL MainFrameGetGrid(CSize& grid) override
    {
        grid = s_grid;
        return TRUE;
    }
    void MainFrameSetViewScaleList(const int* values, int count, int selection) override
    {
        s_list.assign(values, values + count);
        s_selIndex = selection;
    }
    void MainFrameSetViewScaleSelIndex(int index) override { s_selIndex = index; }
    int MainFrameGetViewScaleSelIndex() override { return s_selIndex; }
};

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A document whose first page holds an image of the given size, resolution and colour
    // (no image for width 0), and a view of it in a hidden frame whose client area is about
    // `client`. The printer has the image's resolution and a paper of `paper` printer pixels,
    // printable everywhere except `margin` pixels on each side.
    void Open(int width, int height, int dpi, CSize paper, int margin = 0, CSize client = CSize(400, 300),
              COLORREF colour = RGB(0, 0, 255));
    // The view's client size.
    CSize Client() const;

    ResourceLibrary m_resources;
    std::unique_ptr<CLeafmarkDoc> m_doc;
    CFrameWnd* m_frame = nullptr;
    TestView* m_view = nullptr;
};
