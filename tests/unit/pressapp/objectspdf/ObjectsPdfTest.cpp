// Check marks and pictures drawn on PDF pages through the real PDF component: the documents
// land in IKPDF_OUT, where check_object_pdfs.py reads them with qpdf and poppler. The page
// context is moved as the page drawing moves it for the printer's and the document's offsets.
#include <gtest/gtest.h>
#include <cstdlib>
#include <memory>
#include <string>
#include "PdfComponentLoader.h"
#include "PdfDispatch.h"
#include "TranspCheckMark.h"
#include "TranspImage.h"
#include "TranspRectangle.h"

namespace {

// The page context's origin, as the page drawing moves it (device pixels).
const POINT kOrigin = {30, 20};

// A check mark with the main frame's check-box option given by the test.
class OptionCheckMark : public CTranspCheckMark {
public:
    OptionCheckMark(const RECT& rect, BOOL checked, BOOL boxes, const char* name)
        : CTranspCheckMark(nullptr, rect, RGB(0, 0, 0), 0, 0), m_bBoxes(boxes)
    {
        SetCheck(checked);
        SetObjectName(name);
    }

protected:
    BOOL WantPDFCheckBoxes() override { return m_bBoxes; }

private:
    BOOL m_bBoxes;
};

// The component made from ikpdf.dll beside the program, without the registry.
class PdfObjectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
        m_pdf = LoadPdfComponentBesideProgram();
        ASSERT_NE(nullptr, m_pdf) << "ikpdf.dll beside the test program";
    }
    void TearDown() override
    {
        if (m_pdf)
            m_pdf->Release();
        m_pdf = nullptr;
        ::CoUninitialize();
    }
    // Begins `name` in the output folder with one letter page and gives its context, moved to
    // kOrigin.
    HDC Begin(const char* name)
    {
        const char* out = std::getenv("IKPDF_OUT");
        std::string path = std::string(out ? out : ".") + "\\" + name;
        EXPECT_EQ(S_OK, PdfPutString(m_pdf, PDFID_PATH, path.c_str()));
        EXPECT_EQ(S_OK, PdfCall(m_pdf, PDFID_BEGIN, nullptr, 0));
        long resolution = 0;
        EXPECT_EQ(S_OK, PdfGetI4(m_pdf, PDFID_RESOLUTION, resolution));
        m_resolution = resolution;
        EXPECT_EQ(S_OK, PdfPutI4(m_pdf, PDFID_PAGE_WIDTH, resolution * 17 / 2));
        EXPECT_EQ(S_OK, PdfPutI4(m_pdf, PDFID_PAGE_HEIGHT, resolution * 11));
        long dc = 0;
        EXPECT_EQ(S_OK, PdfGetI4(m_pdf, PDFID_PAGE_DC, dc));
        HDC page = (HDC)(INT_PTR)dc;
        ::SetViewportOrgEx(page, kOrigin.x, kOrigin.y, nullptr);
        return page;
    }
    void End() { EXPECT_EQ(S_OK, PdfCall(m_pdf, PDFID_END, nullptr, 0)); }

    IDispatch* m_pdf = nullptr;
    long m_resolution = 0;
};

// Frames: 1 to 1.2 inch and 2 to 2.2 inch; the ruled frame around the first.
const CRect kFirst(100000, 100000, 120000, 120000);
const CRect kSecond(200000, 100000, 220000, 120000);

TEST_F(PdfObjectsTest, CheckBoxesLieWhereTheFramesPrint)
{
    HDC page = Begin("checkboxes.pdf");
    ASSERT_EQ(96, m_resolution) << "the checker's numbers take 96 units per inch";
    CDC* dc = CDC::FromHandle(page);
    CTranspRectangle frame(nullptr, kFirst, RGB(0, 0, 255), 0, 0);
    frame.DrawOnPDFPage(dc, m_pdf, CSize(300, 300));
    OptionCheckMark checked(kFirst, 1, TRUE, "CheckMark0");
    OptionCheckMark unchecked(kSecond, 0, TRUE, "CheckMark1");
    checked.DrawOnPDFPage(dc, m_pdf, CSize(300, 300));
    unchecked.DrawOnPDFPage(dc, m_pdf, CSize(300, 300));
    End();
}

TEST_F(PdfObjectsTest, WithoutTheOptionOnlyTheTickIsDrawn)
{
    HDC page = Begin("ticks.pdf");
    CDC* dc = CDC::FromHandle(page);
    OptionCheckMark checked(kFirst, 1, FALSE, "CheckMark0");
    OptionCheckMark unchecked(kSecond, 0, FALSE, "CheckMark1");
    checked.DrawOnPDFPage(dc, m_pdf, CSize(300, 300));
    unchecked.DrawOnPDFPage(dc, m_pdf, CSize(300, 300));
    End();
}

TEST_F(PdfObjectsTest, PictureLiesOverThePage)
{
    HDC page = Begin("picture.pdf");
    // A red band under the picture, 2 to 3 inches across and 3 to 3.5 inches down.
    RECT band = {192, 288, 288, 336};
    HBRUSH red = ::CreateSolidBrush(RGB(255, 0, 0));
    ::FillRect(page, &band, red);
    ::DeleteObject(red);
    // 40 x 20 pixels, white left half, black right half, laid over the band.
    LBitmapBase bitmap;
    ASSERT_EQ(SUCCESS, bitmap.Create(40, 20, 24));
    bitmap.Fill(RGB(255, 255, 255));
    std::vector<uint8_t> black(20 * 3, 0);
    for (int row = 0; row < 20; ++row)
        bitmap.PutRowCol(row, 20, black.data(), black.size());
    HGLOBAL dib = bitmap.ConvertToDIB();
    CTranspImage picture(nullptr, 0);
    ASSERT_TRUE(picture.CreateDib(dib, 0, 0));
    ::GlobalFree(dib);
    CImageUndoStep place;
    place.rect = CRect(200000, 300000, 300000, 350000);
    picture.SetUndoState(&place);
    picture.DrawOnPDFPage(CDC::FromHandle(page), m_pdf, CSize(300, 300));
    End();
}

}  // namespace
