// Text fields saved through the real PDF component (ikpdf.dll beside the test program) become
// fillable form fields. objectspdf/check_textfield_pdf.sh runs this test with TEXTFIELD_PDF_OUT set and
// then reads the document with qpdf and pdftotext; without the variable it is skipped.
#include <cstdlib>
#include <cstring>
#include <string>
#include "PdfDispatch.h"
#include "TranspBaseTestShape.h"
#include "TranspTextField.h"

namespace {

const DISPID PDF_ROTATION = 0x3A;

IDispatch* CreatePdfComponent()
{
    char path[MAX_PATH];
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dll(path);
    dll = dll.substr(0, dll.find_last_of("\\/") + 1) + "ikpdf.dll";
    HMODULE module = ::LoadLibraryA(dll.c_str());
    if (!module)
        return nullptr;
    auto reg = reinterpret_cast<HRESULT(__stdcall*)()>(reinterpret_cast<void*>(::GetProcAddress(module, "DllRegisterServer")));
    const HRESULT registered = reg ? reg() : E_NOINTERFACE;
    ::FreeLibrary(module);
    if (FAILED(registered))
        return nullptr;
    CLSID clsid;
    IDispatch* disp = nullptr;
    if (FAILED(::CLSIDFromProgID(L"Inkforge.ikPDFDocument", &clsid)) ||
        FAILED(::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, (void**)&disp)))
        return nullptr;
    return disp;
}

TEXTSTYLE Style()
{
    TEXTSTYLE s = {};
    std::strcpy(s.logFont.lfFaceName, "Arial");
    s.logFont.lfItalic = 1;
    s.pointSize = 12;
    s.color = RGB(0, 0, 200);
    return s;
}

// Four fields on a letter page: one line high at 1:1, three lines high, one saved while the
// view shows the page at 1:2 (its frame's left edge at 1.01 inch would land at 1 inch if the
// rectangle went through the zoomed screen), and one drawn through the PDF page's context moved
// to (30, 20) as the page drawing moves it for the printer's and the document's offsets.
TEST_F(ShapeViewTest, TextFieldsBecomeFillablePdfFields)
{
    const char* out = std::getenv("TEXTFIELD_PDF_OUT");
    if (!out)
        GTEST_SKIP() << "run by check_textfield_pdf.sh";
    OpenPage(1);
    ::CoInitialize(nullptr);
    IDispatch* pdf = CreatePdfComponent();
    ASSERT_TRUE(pdf) << "ikpdf.dll beside the test program";
    ASSERT_EQ(S_OK, PdfPutString(pdf, PDFID_PATH, out));
    ASSERT_EQ(S_OK, PdfCall(pdf, PDFID_BEGIN, nullptr, 0));
    long res = 0;
    ASSERT_EQ(S_OK, PdfGetI4(pdf, PDFID_RESOLUTION, res));
    ASSERT_EQ(S_OK, PdfPutI4(pdf, PDF_ROTATION, 0));
    ASSERT_EQ(S_OK, PdfPutI4(pdf, PDFID_PAGE_WIDTH, res * 17 / 2));
    ASSERT_EQ(S_OK, PdfPutI4(pdf, PDFID_PAGE_HEIGHT, res * 11));

    struct Field {
        const char* name;
        int zoom;
        CRect frame;   // empty: as the text-field tool makes it
        const char* value;
        bool pageContext;
    } fields[] = {
        {"Text0", 1, CRect(), "Hello field", false},
        {"Text1", 1, CRect(100000, 200000, 300000, 260000), "two\r\nlines", false},
        {"Text2", -2, CRect(101000, 300000, 251000, 315000), "Zoomed", false},
        {"Text3", 1, CRect(100000, 400000, 300000, 415000), "Moved", true},
    };
    for (const Field& f : fields) {
        m_view->SetViewScale(f.zoom);
        CTranspTextField field(m_view, 100000, 100000, Style(), 0);
        if (!f.frame.IsRectEmpty())
            field.SetFrame(f.frame);
        field.SetObjectName(f.name);
        field.SetText(f.value, FALSE);
        if (f.pageContext) {
            long handle = 0;
            ASSERT_EQ(S_OK, PdfGetI4(pdf, PDFID_PAGE_DC, handle));
            HDC page = (HDC)(INT_PTR)handle;
            POINT old = {0, 0};
            ::SetViewportOrgEx(page, 30, 20, &old);
            field.GetFrameObject()->DrawOnPDFPage(CDC::FromHandle(page), pdf, CSize(res, res));
            ::SetViewportOrgEx(page, old.x, old.y, nullptr);
            continue;
        }
        CClientDC dc(m_view);
        field.GetFrameObject()->DrawOnPDFPage(&dc, pdf, CSize(res, res));
    }
    EXPECT_EQ(S_OK, PdfCall(pdf, PDFID_END, nullptr, 0));
    pdf->Release();
    ::CoUninitialize();
}

}  // namespace
