// Printing a page: DrawPrint into a device of three times the image's resolution, the printing
// hooks with the command-line printer, and the page rendered at its own resolution with its
// objects (bitmap and metafile).
#include <cstring>
#include "TranspRectangle.h"
#include "ViewFixture.h"

namespace {

const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kMarker = RGB(0, 255, 0);

std::string Hex(COLORREF c)
{
    char text[16];
    snprintf(text, sizeof text, "%06lX", (unsigned long)(c & 0xFFFFFF));
    return text;
}

// A memory context filled with the marker colour; its resolution is the screen's.
class Sheet {
public:
    explicit Sheet(CSize size)
    {
        HDC screen = ::GetDC(nullptr);
        m_dc = ::CreateCompatibleDC(screen);
        m_bitmap = ::CreateCompatibleBitmap(screen, size.cx, size.cy);
        ::ReleaseDC(nullptr, screen);
        m_old = ::SelectObject(m_dc, m_bitmap);
        HBRUSH marker = ::CreateSolidBrush(kMarker);
        RECT all = {0, 0, size.cx, size.cy};
        ::FillRect(m_dc, &all, marker);
        ::DeleteObject(marker);
        m_cdc.Attach(m_dc);
    }
    ~Sheet()
    {
        m_cdc.Detach();
        ::SelectObject(m_dc, m_old);
        ::DeleteObject(m_bitmap);
        ::DeleteDC(m_dc);
    }
    CDC* DC() { return &m_cdc; }
    COLORREF At(int x, int y) const { return ::GetPixel(m_dc, x, y); }

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    CDC m_cdc;
};

COLORREF Pixel(LBitmapBase& bitmap, int x, int y)
{
    std::vector<BYTE> row(bitmap.GetBytesPerLine());
    if (bitmap.GetRow(y, row.data(), row.size()) != SUCCESS)
        return CLR_INVALID;
    return RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
}

class ViewPrint : public ViewTest {
protected:
    // The screen's resolution, a third of it for the image: device pixels are three image pixels.
    int ScreenDpi()
    {
        HDC screen = ::GetDC(nullptr);
        const int dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
        ::ReleaseDC(nullptr, screen);
        return dpi;
    }
};

}  // namespace

// A 40 x 30 image at a third of the device's resolution prints three times as large; erased
// areas print white, later unerased parts of them and unerase entries heading the list do not.
TEST_F(ViewPrint, PrintsImageErasedAreasAndObjectsScaledToTheDevice)
{
    const int dpi = ScreenDpi();
    ASSERT_EQ(0, dpi % 3) << "the screen's resolution is not a multiple of 3";
    Open(40, 30, dpi / 3, CSize(60, 50));
    CEraseList* erased = m_doc->GetErasedList(0);
    _ERASERECT leading = {{0, 0, 5, 5}, 1};
    erased->AddCopy(leading);
    _ERASERECT area = {{10, 10, 30, 20}, 0}, unerased = {{20, 10, 30, 20}, 1};
    erased->AddCopy(area);
    erased->AddCopy(unerased);
    // A red rectangle object from (35, 22) to (38, 28) page pixels; one page pixel is
    // 100000 / (dpi / 3) TEXTUNIT.
    const int unit = 100000 / (dpi / 3);
    m_doc->GetObjectsList(0)->AddTail(
        new CTranspRectangle(m_view, CRect(35 * unit, 22 * unit, 38 * unit, 28 * unit), kRed, 0, 0));
    m_view->SetTranspView(m_view);
    const struct {
        const char* what;
        int x, y;   // device pixels
        COLORREF colour;
    } points[] = {
        {"image inside the leading unerase", 7, 7, kBlue},
        {"erased area (10, 10) becomes (30, 30)", 31, 31, kWhite},
        {"erased area up to (60, 60) of the device", 58, 58, kWhite},
        {"image left of the erased area", 28, 45, kBlue},
        {"image below the erased area", 45, 62, kBlue},
        {"unerased part prints the image", 75, 45, kBlue},
        {"image to its right edge", 118, 88, kBlue},
        {"nothing beyond the image", 125, 45, kMarker},
        {"the object's left edge", 105, 75, kRed},
        {"inside the object's outline", 110, 75, kBlue},
    };
    for (int type : {CLeafmarkView::PRINT_PRINTER, CLeafmarkView::PRINT_PREVIEW}) {
        Sheet sheet(CSize(200, 150));
        m_view->DrawPrint(sheet.DC(), 0, type, nullptr);
        for (const auto& p : points)
            EXPECT_EQ(Hex(p.colour), Hex(sheet.At(p.x, p.y))) << p.what << ", type " << type;
    }
}

// A page without an image prints its objects only: its erase list paints nothing.
TEST_F(ViewPrint, PageWithoutImagePrintsOnlyItsObjects)
{
    Open(0, 0, 100, CSize(300, 200));
    _ERASERECT area = {{0, 0, 50, 50}, 0};
    m_doc->GetErasedList(0)->AddCopy(area);
    m_doc->GetObjectsList(0)->AddTail(new CTranspRectangle(m_view, CRect(0, 0, 10000, 10000), kRed, 0, 0));
    m_view->SetTranspView(m_view);
    Sheet sheet(CSize(200, 150));
    m_view->DrawPrint(sheet.DC(), 0, CLeafmarkView::PRINT_PRINTER, nullptr);
    EXPECT_EQ(Hex(kMarker), Hex(sheet.At(30, 30)));
    const int dpi = ScreenDpi();
    EXPECT_EQ(Hex(kRed), Hex(sheet.At(0, dpi / 20))) << "the object's left edge";
}

// The page at its own resolution: paper white, image, erased area, and now the objects too,
// in the bitmap and in the metafile of the active page.
TEST_F(ViewPrint, PageImagesHoldTheObjects)
{
    Open(40, 30, 100, CSize(60, 50));
    _ERASERECT area = {{10, 10, 20, 20}, 0};
    m_doc->GetErasedList(0)->AddCopy(area);
    m_doc->GetObjectsList(0)->AddTail(new CTranspRectangle(m_view, CRect(30000, 5000, 50000, 45000), kRed, 0, 0));
    m_view->SetTranspView(m_view);
    const struct {
        const char* what;
        int x, y;
        COLORREF colour;
    } points[] = {
        {"image", 5, 5, kBlue},
        {"erased", 15, 15, kWhite},
        {"object's left edge over the image", 30, 20, kRed},
        {"image inside the object's outline", 35, 20, kBlue},
        {"object's top edge beyond the image", 45, 5, kRed},
        {"paper", 55, 47, kWhite},
        {"image below the erased area", 15, 25, kBlue},
    };
    LMyBitmap bitmap;
    ASSERT_TRUE(m_view->GetPageAsBitmap(0, bitmap));
    ASSERT_EQ(60, bitmap.GetWidth());
    ASSERT_EQ(50, bitmap.GetHeight());
    for (const auto& p : points)
        EXPECT_EQ(Hex(p.colour), Hex(Pixel(bitmap, p.x, p.y))) << p.what << " in the bitmap";

    char folder[MAX_PATH], path[MAX_PATH];
    ::GetTempPathA(MAX_PATH, folder);
    ::GetTempFileNameA(folder, "emf", 0, path);
    HENHMETAFILE emf = m_view->GetAsEmf(path);
    ASSERT_NE(nullptr, emf);
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    EXPECT_TRUE(::GetFileAttributesExA(path, GetFileExInfoStandard, &attributes) && attributes.nFileSizeLow > 0)
        << "the metafile is written to its file";
    // Played at its own size on the screen's context, the page lies one metafile pixel to one pixel.
    HDC screen = ::GetDC(nullptr);
    CDC screenDC;
    screenDC.Attach(screen);
    const CSize size = m_view->GetEMFDimension(&screenDC, emf);
    screenDC.Detach();
    ::ReleaseDC(nullptr, screen);
    EXPECT_NEAR(60, size.cx, 1);
    EXPECT_NEAR(50, size.cy, 1);
    Sheet sheet(CSize(60, 50));
    RECT all = {0, 0, size.cx, size.cy};
    ASSERT_TRUE(::PlayEnhMetaFile(sheet.DC()->GetSafeHdc(), emf, &all));
    for (const auto& p : points)
        EXPECT_EQ(Hex(p.colour), Hex(sheet.At(p.x, p.y))) << p.what << " in the metafile";
    ::DeleteEnhMetaFile(emf);
    ::DeleteFileA(path);
}

// The device names block for a printer and port: empty driver at 8, device at 10, port at
// 12 + the device name's length; names too long for the 1024 bytes are cut, never overrun.
TEST_F(ViewPrint, DeviceNamesFromThePrinterRecord)
{
    const struct {
        std::string printer, port;
    } cases[] = {{"Fax", "FAX1:"}, {"", "LPT1:"}, {std::string(1100, 'p'), "COM1:"}, {"Wide", std::string(1100, 'q')}};
    for (const auto& c : cases) {
        HGLOBAL block = CLeafmarkView::BuildDevNames(c.printer.c_str(), c.port.c_str());
        ASSERT_NE(nullptr, block);
        ASSERT_EQ(1024u, ::GlobalSize(block));
        const char* bytes = static_cast<const char*>(::GlobalLock(block));
        const DEVNAMES* names = reinterpret_cast<const DEVNAMES*>(bytes);
        EXPECT_EQ(8, names->wDriverOffset);
        EXPECT_EQ(10, names->wDeviceOffset);
        EXPECT_EQ(0, names->wDefault);
        EXPECT_STREQ("", bytes + 8);
        const std::string device(bytes + 10, strnlen(bytes + 10, 1024 - 10));
        EXPECT_EQ(c.printer.substr(0, device.size()), device);
        EXPECT_EQ(12u + device.size(), names->wOutputOffset);
        ASSERT_LT(names->wOutputOffset, 1024);
        const std::string port(bytes + names->wOutputOffset, strnlen(bytes + names->wOutputOffset, 1024 - names->wOutputOffset));
        EXPECT_EQ(c.port.substr(0, port.size()), port);
        EXPECT_LT(names->wOutputOffset + port.size(), 1024u) << "the port name ends inside the block";
        ::GlobalUnlock(block);
        ::GlobalFree(block);
    }
}

// The print dialog's pages run from 1 to the page count, copies are the loop's; printing
// directly for a command-line record prints on its printer unless device names are set, and
// OnEndPrinting releases only what OnPreparePrinting built.
TEST_F(ViewPrint, PreparingTakesThePageCountAndTheRecordsPrinter)
{
    Open(40, 30, 100, CSize(60, 50));
    LBitmapBase second;
    MakeImage(second, 20, 20, 100, kBlue);
    ASSERT_TRUE(m_doc->AppendPageFromBitmap(&second));
    HANDLE printer = nullptr;
    if (!::OpenPrinterA(const_cast<char*>("Pressline"), &printer, nullptr))
        GTEST_SKIP() << "no print queue Pressline (the scripts add it with cupsd)";
    ::ClosePrinter(printer);
    CWinApp app("ViewPrintTest");
    CCommandLineInfo record;
    record.m_nShellCommand = CCommandLineInfo::FilePrintTo;
    record.m_strPrinterName = "Pressline";
    record.m_strPortName = "CUPS:Pressline";
    app.m_pCmdInfo = &record;

    {
        CPrintInfo info;
        info.m_bDirect = TRUE;
        info.m_pPD->m_pd.Flags |= PD_USEDEVMODECOPIESANDCOLLATE;
        ASSERT_TRUE(m_view->OnPreparePrinting(&info));
        EXPECT_EQ(0u, info.m_pPD->m_pd.Flags & PD_USEDEVMODECOPIESANDCOLLATE);
        EXPECT_EQ(1u, info.GetMinPage());
        EXPECT_EQ((UINT)m_doc->GetPageCount(), info.GetMaxPage());
        EXPECT_EQ(2u, info.GetMaxPage());
        EXPECT_EQ(1, m_view->GetPrintMode());
        ASSERT_NE(nullptr, info.m_pPD->m_pd.hDevNames) << "device names built from the record";
        EXPECT_EQ(std::string("Pressline"), (const char*)info.m_pPD->GetDeviceName());
        EXPECT_EQ(std::string("CUPS:Pressline"), (const char*)info.m_pPD->GetPortName());
        EXPECT_EQ(DT_RASPRINTER, ::GetDeviceCaps(info.m_pPD->m_pd.hDC, TECHNOLOGY));
        m_view->OnEndPrinting(nullptr, &info);
        EXPECT_EQ(nullptr, info.m_pPD->m_pd.hDevNames) << "released and cleared";
    }
    {
        // Device names already set are kept, and left to their owner.
        CPrintInfo info;
        info.m_bDirect = TRUE;
        HGLOBAL own = CLeafmarkView::BuildDevNames("Pressline", "");
        info.m_pPD->m_pd.hDevNames = own;
        ASSERT_TRUE(m_view->OnPreparePrinting(&info));
        EXPECT_EQ(own, info.m_pPD->m_pd.hDevNames);
        m_view->OnEndPrinting(nullptr, &info);
        EXPECT_EQ(own, info.m_pPD->m_pd.hDevNames);
        EXPECT_EQ(0u, ::GlobalFlags(own) & GMEM_INVALID_HANDLE);
        info.m_pPD->m_pd.hDevNames = nullptr;
        ::GlobalFree(own);
    }
    app.m_pCmdInfo = nullptr;
}

// The preview records the page for the printer and shows it scaled: the page image where it
// prints, white paper beside it.
TEST_F(ViewPrint, PreviewShowsThePageAsPrinted)
{
    HDC printer = ::CreateDCA(nullptr, "Pressline", nullptr, nullptr);
    if (!printer)
        GTEST_SKIP() << "no print queue Pressline (the scripts add it with cupsd)";
    // A4 at 100 dpi, white, with a blue block from one to two inches.
    Open(827, 1169, 100, CSize(827, 1169), 0, CSize(400, 300), kWhite);
    LBitmapBase block;
    MakeImage(block, 100, 100, 100, kBlue);
    LMyBitmap* image = m_doc->GetCurrentBitmap(0);
    ASSERT_NE(nullptr, image);
    for (int y = 0; y < 100; ++y) {
        std::vector<BYTE> row(block.GetBytesPerLine());
        ASSERT_EQ(SUCCESS, block.GetRow(y, row.data(), row.size()));
        std::vector<BYTE> target(image->GetBytesPerLine());
        ASSERT_EQ(SUCCESS, image->GetRow(100 + y, target.data(), target.size()));
        std::memcpy(target.data() + 3 * 100, row.data(), 3 * 100);
        ASSERT_EQ(SUCCESS, image->PutRowCol(100 + y, 0, target.data(), target.size()));
    }
    CPreviewDC dc;
    ASSERT_TRUE(dc.StartPreviewPage(printer));
    m_view->DrawPrint(&dc, 0, CLeafmarkView::PRINT_PREVIEW, nullptr);
    HENHMETAFILE page = dc.EndPreviewPage();
    ::DeleteDC(printer);
    ASSERT_NE(nullptr, page);
    // 50 pixels per inch of paper.
    Sheet sheet(CSize(414, 585));
    RECT all = {0, 0, 414, 585};
    ::FillRect(sheet.DC()->GetSafeHdc(), &all, (HBRUSH)::GetStockObject(WHITE_BRUSH));
    ASSERT_TRUE(::PlayEnhMetaFile(sheet.DC()->GetSafeHdc(), page, &all));
    ::DeleteEnhMetaFile(page);
    EXPECT_EQ(Hex(kBlue), Hex(sheet.At(75, 75))) << "the block, at 1.5 inches";
    EXPECT_EQ(Hex(kWhite), Hex(sheet.At(25, 75))) << "left of it";
    EXPECT_EQ(Hex(kWhite), Hex(sheet.At(200, 300))) << "the rest of the page";
}
