// Test helpers for the page view: a view whose neighbours (printer, main frame) are stand-ins
// the test sets, shown in a hidden frame over a document made on the spot.
#pragma once
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "DocumentFakes.h"
#include "LeafmarkDoc.h"
#include "LeafmarkView.h"
#include "ldialog.h"

class TestView : public CLeafmarkView {
    DECLARE_DYNCREATE(TestView)
public:
    static PRINTERMETRICS s_metrics;
    static BOOL s_snap;
    static CSize s_grid;
    static std::vector<int> s_list;    // the last list handed to the zoom combo
    static int s_selIndex;             // the zoom combo's selection
    static int s_mode;                 // the program mode the view reads
    static COLORREF s_lineColour;
    static int s_lineWidth;            // document units
    static int s_eraseSize;            // page pixels
    static BOOL s_checkPrintable;
    static int s_outsideShown;         // how often the outside-printable message was shown
    static std::vector<std::string> s_forwardedFiles;   // the files handed on to the main frame
    // Makes the spelling pass's server when set; the registered class otherwise.
    static std::function<HRESULT(IQpadSpellChecker**)> s_createSpeller;
    static LDialog s_imageDialog;      // the application's image dialog
    static std::vector<HGLOBAL> s_collected;           // blocks handed to the collection shelf
    static std::map<std::string, std::string> s_settings;  // the "Settings" strings
    static std::vector<std::string> s_notLoaded;       // pictures reported as unreadable
    // The view's message map, for the tests that read its entries.
    static const AFX_MSGMAP* ViewMessageMap() { return CLeafmarkView::GetThisMessageMap(); }

    TestView() { m_pProgramMode = &s_mode; }
    void SetScreenResolution(CSize res) { m_ScreenResolution = res; }
    using CLeafmarkView::GetDrawArea;
    IDropTarget& DropTarget() { return m_DropTarget; }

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
    BOOL MainFrameGetTextStyle(TEXTSTYLE& style) override;
    BOOL MainFrameGetLineColor(COLORREF& color) override
    {
        color = s_lineColour;
        return TRUE;
    }
    BOOL MainFrameGetLineWidth(int& width) override
    {
        width = s_lineWidth;
        return TRUE;
    }
    int MainFrameGetEraseSize() override { return s_eraseSize; }
    BOOL MainFrameGetCheckPrintableArea() override { return s_checkPrintable; }
    void MainFrameSetTextStyle(const TEXTSTYLE&) override {}
    void MainFrameSetLineColor(COLORREF) override {}
    void MainFrameSetLineWidth(int) override {}
    void ShowOutsidePrintableArea() override { ++s_outsideShown; }
    // As the main frame does: the mode changes, then the view leaves what the old one did.
    void MainFrameSetProgramMode(int mode, BOOL) override
    {
        s_mode = mode;
        ProgramModeChanged();
    }
    void MainFrameDropFiles(HDROP hDrop) override;
    HRESULT CreateSpellChecker(IQpadSpellChecker** ppSpeller) override
    {
        return s_createSpeller ? s_createSpeller(ppSpeller) : CLeafmarkView::CreateSpellChecker(ppSpeller);
    }
    LDialog* AppGetImageDialog() override { return &s_imageDialog; }
    void MainFrameAddObjectToCollection(HGLOBAL hObData) override
    {
        if (hObData)
            s_collected.push_back(hObData);
    }
    CWnd* MainFrameWindow() override { return nullptr; }
    CString AppGetSettingsString(const char* lpszEntry) override { return s_settings[lpszEntry].c_str(); }
    void AppWriteSettingsString(const char* lpszEntry, const char* lpszValue) override
    {
        s_settings[lpszEntry] = lpszValue;
    }
    void ShowPictureNotLoaded(const char* lpszPath) override { s_notLoaded.push_back(lpszPath); }
};

// The client area of a window as 32-bit pixels.
struct Shot {
    int cx = 0, cy = 0;
    std::vector<DWORD> bits;
    COLORREF At(int x, int y) const
    {
        DWORD v = bits[y * cx + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    bool operator==(const Shot& o) const { return cx == o.cx && cy == o.cy && bits == o.bits; }
    // The smallest rectangle holding every pixel that differs from `o`; empty when none does.
    CRect Changed(const Shot& o) const
    {
        return Bounds([&](int i) { return bits[i] != o.bits[i]; });
    }
    // The smallest rectangle holding every pixel of the colour; empty when there is none.
    CRect Bounds(COLORREF colour) const
    {
        DWORD want = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
        return Bounds([&](int i) { return bits[i] == want; });
    }
    template <class Pred>
    CRect Bounds(Pred pred) const
    {
        CRect r(0, 0, 0, 0);
        bool any = false;
        for (int y = 0; y < cy; ++y)
            for (int x = 0; x < cx; ++x)
                if (pred(y * cx + x)) {
                    if (!any)
                        r.SetRect(x, y, x + 1, y + 1);
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1);
                    r.bottom = std::max<LONG>(r.bottom, y + 1);
                    any = true;
                }
        return r;
    }
};

// A hidden frame of `rect` (outer size) showing `doc` in a TestView whose printer settings are
// read; sets `frame` and `view` (fatal failures when either cannot be made).
void ShowInFrame(CDocument* doc, CFrameWnd*& frame, TestView*& view,
                 const CRect& rect = CRect(0, 0, 400, 300));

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
    // Paints whatever is pending, so that nothing repaints under what the test draws.
    void Settle();
    // The view's client area as it is on the screen.
    Shot Take();

    ResourceLibrary m_resources;
    std::unique_ptr<CLeafmarkDoc> m_doc;
    CFrameWnd* m_frame = nullptr;
    TestView* m_view = nullptr;
};
