// Printing preparation and print preview against the print system's "Pressline" queue.
#include "TestApp.h"
#include <gtest/gtest.h>

namespace {

const char kPrinter[] = "Pressline";

// A view that prints a black square one inch from the paper's corner, at one to two inches,
// and records the pages it was asked for.
class CPrintingView : public CView {
public:
    std::vector<UINT> pages;
    std::vector<BOOL> previewFlags;
    int begun = 0, ended = 0;
    UINT maxPage = 3;

    void OnDraw(CDC*) override {}
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override {
        pInfo->SetMaxPage(maxPage);
        return DoPreparePrinting(pInfo);
    }
    void OnBeginPrinting(CDC*, CPrintInfo*) override { ++begun; }
    void OnEndPrinting(CDC*, CPrintInfo*) override { ++ended; }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
        pages.push_back(pInfo->m_nCurPage);
        previewFlags.push_back(pInfo->m_bPreview);
        const int dpi = pDC->GetDeviceCaps(LOGPIXELSX);
        const CPoint offset(pDC->GetDeviceCaps(PHYSICALOFFSETX), pDC->GetDeviceCaps(PHYSICALOFFSETY));
        CRect square(dpi - offset.x, dpi - offset.y, 2 * dpi - offset.x, 2 * dpi - offset.y);
        pDC->FillRect(&square, CBrush::FromHandle((HBRUSH)::GetStockObject(BLACK_BRUSH)));
    }
};

HGLOBAL DevNamesFor(const char* printer) {
    const size_t device = strlen(printer);
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 64 + device);
    char* bytes = static_cast<char*>(::GlobalLock(block));
    DEVNAMES* names = reinterpret_cast<DEVNAMES*>(bytes);
    names->wDriverOffset = sizeof(DEVNAMES);
    names->wDeviceOffset = sizeof(DEVNAMES) + 1;
    names->wOutputOffset = (WORD)(names->wDeviceOffset + device + 1);
    memcpy(bytes + names->wDeviceOffset, printer, device);
    ::GlobalUnlock(block);
    return block;
}

bool HavePrinter() {
    HANDLE h = nullptr;
    if (!::OpenPrinterA(const_cast<char*>(kPrinter), &h, nullptr)) return false;
    ::ClosePrinter(h);
    return true;
}

class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitTestApp();
        if (!HavePrinter()) GTEST_SKIP() << "no print queue " << kPrinter << " (the scripts add it with cupsd)";
    }
};

}  // namespace

// Printing directly prints on the printer of device names the view set, and on no other.
TEST_F(PreviewTest, DirectPrintingTakesTheDeviceNamesAlreadySet) {
    struct Case {
        const char* printer;
        bool prepared;
    } cases[] = {{kPrinter, true}, {"No Such Printer 7", false}};
    for (const Case& c : cases) {
        CPrintingView view;
        CPrintInfo info;
        info.m_bDirect = TRUE;
        HGLOBAL names = DevNamesFor(c.printer);
        info.m_pPD->m_pd.hDevNames = names;
        EXPECT_EQ(view.OnPreparePrinting(&info) != FALSE, c.prepared) << c.printer;
        EXPECT_EQ(info.m_pPD->m_pd.hDevNames, names) << c.printer;
        if (c.prepared) {
            EXPECT_EQ(::GetDeviceCaps(info.m_pPD->m_pd.hDC, TECHNOLOGY), DT_RASPRINTER);
        }
        info.m_pPD->m_pd.hDevNames = nullptr;
        ::GlobalFree(names);
    }
}

// The preview records the page the view prints in the printer's pixels and shows it on the
// paper in proportion; it pages within the range and ends the view's printing when closed.
TEST_F(PreviewTest, ShowsOnePrintedPageAtATimeInProportion) {
    CPrintingView view;
    CPrintInfo* info = new CPrintInfo;
    info->m_bPreview = TRUE;
    HGLOBAL names = DevNamesFor(kPrinter);
    info->m_pPD->m_pd.hDevNames = names;
    ASSERT_TRUE(view.OnPreparePrinting(info));
    CPreviewView* preview = CPreviewView::Open(&view, info);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(view.begun, 1);
    ASSERT_EQ(view.pages, std::vector<UINT>({1}));
    EXPECT_TRUE(view.previewFlags[0]);

    // The recorded page played onto a bitmap of the paper's proportions: the square lies one
    // to two inches from the corner.
    HENHMETAFILE page = preview->GetPageMetafile();
    ASSERT_NE(page, nullptr);
    HDC printer = ::CreateDCA(nullptr, kPrinter, nullptr, nullptr);
    ASSERT_NE(printer, nullptr);
    const double inchW = ::GetDeviceCaps(printer, PHYSICALWIDTH) / (double)::GetDeviceCaps(printer, LOGPIXELSX);
    const double inchH = ::GetDeviceCaps(printer, PHYSICALHEIGHT) / (double)::GetDeviceCaps(printer, LOGPIXELSY);
    ::DeleteDC(printer);
    const int perInch = 50;
    const int w = (int)(inchW * perInch + 0.5), h = (int)(inchH * perInch + 0.5);
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, w, h);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(mem, bitmap);
    RECT all = {0, 0, w, h};
    ::FillRect(mem, &all, (HBRUSH)::GetStockObject(WHITE_BRUSH));
    ASSERT_TRUE(::PlayEnhMetaFile(mem, page, &all));
    struct Probe {
        double x, y;
        COLORREF colour;
    } probes[] = {{1.5, 1.5, RGB(0, 0, 0)},       {0.8, 1.5, RGB(255, 255, 255)}, {2.2, 1.5, RGB(255, 255, 255)},
                  {1.5, 0.8, RGB(255, 255, 255)}, {1.5, 2.2, RGB(255, 255, 255)}, {1.1, 1.9, RGB(0, 0, 0)}};
    for (const Probe& p : probes)
        EXPECT_EQ(::GetPixel(mem, (int)(p.x * perInch), (int)(p.y * perInch)) & 0xFFFFFF, p.colour)
            << p.x << " in, " << p.y << " in";
    ::SelectObject(mem, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(mem);

    // The paper on the screen keeps its proportions.
    const CRect paper = preview->GetPaperRect();
    EXPECT_NEAR(paper.Height() / (double)paper.Width(), inchH / inchW, 0.02);
    preview->SetZoom(1);
    EXPECT_NEAR(preview->GetPaperRect().Width(), 2 * paper.Width(), 2);

    // Next and previous page: one page printed each time, never beyond the range.
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_PREV);
    EXPECT_EQ(view.pages, std::vector<UINT>({1, 2, 3, 2}));
    EXPECT_EQ(preview->GetCurrentPage(), 2u);

    HWND hwnd = preview->GetSafeHwnd();
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(view.ended, 1);
    ::GlobalFree(names);
}
