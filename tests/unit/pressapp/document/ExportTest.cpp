// Export of pages to raster files and metafiles, the bare page images saved to a raster file,
// their revert, and the template save, through a document shown in a real page view whose
// dialogs are the test's.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include "DocumentFakes.h"
#include "LMyBitmap.h"
#include "MyProcs.h"
#include "SelectDocOrPage.h"
#include "TranspRectangle.h"
#include "ViewFixture.h"
#include "resource.h"

namespace {

// A document whose dialogs answer as the test says: a file dialog gives `path` (empty:
// cancelled) and records what it was opened with; the option dialogs give their choice, -2
// standing for Cancel.
class ExportDoc : public CLeafmarkDoc {
public:
    std::string path;
    std::string defExt, proposed, filter, title;
    int fileDialogs = 0;
    int tiffChoice = 0, jpegChoice = 7, docOrPage = CSelectDocOrPage::SELECT_DOCUMENT;
    int tiffAsked = 0, jpegAsked = 0, docOrPageAsked = 0;
    bool noPdfComponent = true;
    using CLeafmarkDoc::GetImageFormatParams;

protected:
    BOOL AskFileName(CFileDialog& dialog, CString& chosen) override
    {
        ++fileDialogs;
        defExt = dialog.m_ofn.lpstrDefExt ? dialog.m_ofn.lpstrDefExt : "";
        proposed = dialog.m_ofn.lpstrFile ? dialog.m_ofn.lpstrFile : "";
        title = dialog.m_ofn.lpstrTitle ? dialog.m_ofn.lpstrTitle : "";
        filter.clear();
        for (const char* p = dialog.m_ofn.lpstrFilter; p && *p; p += strlen(p) + 1)
            filter += std::string(p) + "|";
        if (path.empty())
            return FALSE;
        chosen = path.c_str();
        return TRUE;
    }
    BOOL AskTIFFCompression(int& choice) override
    {
        ++tiffAsked;
        choice = tiffChoice;
        return tiffChoice != -2;
    }
    BOOL AskJPEGQuality(int& choice) override
    {
        ++jpegAsked;
        choice = jpegChoice;
        return jpegChoice != -2;
    }
    BOOL AskDocOrPage(int& selection, UINT) override
    {
        ++docOrPageAsked;
        selection = docOrPage;
        return docOrPage != -2;
    }
    IDispatch* CreatePDFComponent() override { return nullptr; }
};

const COLORREF kPageColours[] = {RGB(0, 128, 255), RGB(255, 128, 0), RGB(0, 160, 0)};
const COLORREF kFrame = RGB(200, 0, 200);

COLORREF Pixel(const LBitmapBase& image, int x, int y)
{
    std::vector<BYTE> row(image.GetBytesPerLine());
    image.GetRow(y, row.data(), row.size());
    return RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
}

void Put(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The files of the folder other than those named.
std::vector<std::string> Others(const TempFolder& folder, std::vector<std::string> known)
{
    std::vector<std::string> others;
    WIN32_FIND_DATAA found;
    HANDLE find = ::FindFirstFileA(folder.Path("*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return others;
    do {
        std::string name = found.cFileName;
        if (name != "." && name != ".." && std::find(known.begin(), known.end(), name) == known.end())
            others.push_back(name);
    } while (::FindNextFileA(find, &found));
    ::FindClose(find);
    return others;
}

class Export : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!AfxGetInstanceHandle())
            AfxSetInstanceHandle(::GetModuleHandleA(nullptr));
        ASSERT_TRUE(m_resources.Loaded()) << "pressapp.eng is not beside the test program";
        // A printer of 100 dots per inch with a paper of 120 x 90 of its pixels: pages of
        // 100-dpi images render at 120 x 90.
        TestView::s_metrics.resolution = CSize(100, 100);
        TestView::s_metrics.paperSize = CSize(120, 90);
        TestView::s_metrics.physicalOffset = CPoint(0, 0);
        TestView::s_metrics.paperSizeMM = CSize(30, 23);
    }
    void TearDown() override
    {
        if (m_frame)
            m_frame->DestroyWindow();
        m_doc.reset();
    }
    // `pages` pages with 100 x 80 images at 100 dpi in the colours above (the second at the
    // image position (10, 5) pixels), and on the first page a rectangle from (20, 20) to
    // (80, 60) pixels drawn 4 pixels wide.
    void Open(int pages)
    {
        m_doc.reset(new ExportDoc);
        m_doc->m_bAutoDelete = FALSE;
        for (int i = 0; i < pages; ++i) {
            LBitmapBase image;
            MakeImage(image, 100, 80, 100, kPageColours[i]);
            ASSERT_TRUE(i == 0 ? m_doc->CreateFromBitmap(&image, 0, 0) : m_doc->AppendPageFromBitmap(&image));
        }
        if (pages > 1)
            m_doc->SetPageImagePos(1, 10000, 5000);
        m_doc->SetImageModified(TRUE);
        ASSERT_NO_FATAL_FAILURE(ShowInFrame(m_doc.get(), m_frame, m_view));
        auto* frame = new CTranspRectangle(m_view, CRect(20000, 20000, 80000, 60000), kFrame, 4000, 0);
        frame->SetObjectName("Rectangle0");
        m_doc->GetObjectsList(0)->AddTail(frame);
    }
    // What the call showed in a message box ("" for none), answering with `answer`.
    std::string Shown(const std::function<void()>& call, int answer = IDOK)
    {
        BoxWatcher watcher(answer);
        call();
        return watcher.Stop();
    }

    ResourceLibrary m_resources;
    TempFolder m_temp;
    std::unique_ptr<ExportDoc> m_doc;
    CFrameWnd* m_frame = nullptr;
    TestView* m_view = nullptr;
};

TEST_F(Export, FormatParametersByExtensionAndDialogChoice)
{
    Open(1);
    struct Case {
        const char* path;
        int tiffChoice, jpegChoice;
        BOOL ok;
        int format, quality;
    };
    const Case cases[] = {
        {"a.bmp", 0, 0, TRUE, 6, 2},      {"a.PCX", 0, 0, TRUE, 1, 2},     {"a.png", 0, 0, TRUE, 75, 2},
        {"a.Tif", 0, 0, TRUE, 3, 2},      {"a.tiff", 1, 0, TRUE, 87, 2},   {"a.tif", 2, 0, TRUE, 0, 2},
        {"page.JPG", 0, 7, TRUE, 10, 51}, {"a.jpg", 0, 0, TRUE, 10, 229},  {"a.jpg", 0, 9, TRUE, 10, 0},
        {"a.tif", -2, 0, FALSE, 0, 0},    {"a.jpg", 0, -2, FALSE, 0, 0},   {"a.jpeg", 0, 0, TRUE, 10, 229},
        {"a.gif", 0, 0, FALSE, 0, 0},     {"bmp", 0, 0, FALSE, 0, 0},
    };
    for (const Case& c : cases) {
        m_doc->tiffChoice = c.tiffChoice;
        m_doc->jpegChoice = c.jpegChoice;
        int format = 0, quality = 0;
        EXPECT_EQ(c.ok, m_doc->GetImageFormatParams(c.path, 24, format, quality)) << c.path;
        if (c.ok) {
            EXPECT_EQ(std::make_pair(c.format, c.quality), std::make_pair(format, quality))
                << c.path << " choices " << c.tiffChoice << "/" << c.jpegChoice;
        }
    }
}

TEST_F(Export, WholeDocumentAsTiffHasEveryPageWithItsObjects)
{
    Open(3);
    const std::string path = m_temp.Path("pages.tif");
    m_doc->tiffChoice = 1;
    EXPECT_EQ("", Shown([&] { EXPECT_TRUE(m_doc->ExportTo(path.c_str(), TRUE)); }));
    for (int page = 0; page < 3; ++page) {
        LBitmapBase read;
        LFILEINFO info;
        ASSERT_EQ(SUCCESS, read.Load(path.c_str(), 24, ORDER_BGR, page + 1, &info)) << "page " << page + 1;
        EXPECT_EQ(3, info.TotalPages);
        ASSERT_EQ(std::make_pair(120, 90), std::make_pair(read.GetWidth(), read.GetHeight()));
        // The page image where it lies, white paper beside it.
        const CPoint at = page == 1 ? CPoint(10, 5) : CPoint(0, 0);
        EXPECT_EQ(kPageColours[page], Pixel(read, at.x + 50, at.y + 10)) << "page " << page + 1;
        EXPECT_EQ(RGB(255, 255, 255), Pixel(read, 115, 85)) << "page " << page + 1;
        // The rectangle drawn on the first page only.
        EXPECT_EQ(page == 0 ? kFrame : kPageColours[page], Pixel(read, 21, 40)) << "page " << page + 1;
    }
    EXPECT_EQ(std::vector<std::string>{}, Others(m_temp, {"pages.tif"}));
}

TEST_F(Export, OnePageIsTheActivePage)
{
    Open(3);
    m_view->SetActivePage(1);
    const std::string path = m_temp.Path("page.png");
    EXPECT_TRUE(m_doc->ExportTo(path.c_str(), FALSE));
    LBitmapBase read;
    LFILEINFO info;
    ASSERT_EQ(SUCCESS, read.Load(path.c_str(), 24, ORDER_BGR, 1, &info));
    EXPECT_EQ(std::make_pair((int)FILE_PNG, 1), std::make_pair(info.Format, info.TotalPages));
    EXPECT_EQ(kPageColours[1], Pixel(read, 60, 40));
    EXPECT_EQ(RGB(255, 255, 255), Pixel(read, 5, 2));

    // "jpeg" is written as "jpg" is.
    const std::string jpeg = m_temp.Path("page.jpeg");
    EXPECT_EQ("", Shown([&] { EXPECT_TRUE(m_doc->ExportTo(jpeg.c_str(), FALSE)); }));
    ASSERT_EQ(SUCCESS, read.Load(jpeg.c_str(), 24, ORDER_BGR, 1, &info));
    EXPECT_EQ((int)FILE_JPEG, info.Format);
}

TEST_F(Export, FailedExportLeavesTheOldFileAndSaysWhy)
{
    Open(3);
    const std::string path = m_temp.Path("pages.bmp");
    Put(path, "the old file");
    // A bitmap file holds one page: the second one fails.
    EXPECT_EQ(LBase::GetErrorString(LERR_MULTIPAGE_FORMAT),
              Shown([&] { EXPECT_FALSE(m_doc->ExportTo(path.c_str(), TRUE)); }));
    EXPECT_EQ("the old file", FileBytes(path));
    EXPECT_EQ(std::vector<std::string>{}, Others(m_temp, {"pages.bmp"}));

    // Cancel in the option dialog writes nothing and says nothing.
    m_doc->jpegChoice = -2;
    const std::string jpeg = m_temp.Path("page.jpg");
    EXPECT_EQ("", Shown([&] { EXPECT_FALSE(m_doc->ExportTo(jpeg.c_str(), FALSE)); }));
    EXPECT_EQ(1, m_doc->jpegAsked);
    EXPECT_FALSE(FileExists(jpeg.c_str()));
}

TEST_F(Export, ByExtensionMetafileUnsupportedAndPdf)
{
    Open(1);
    CString unsupported, failed;
    unsupported.LoadString(IDP_EXPORT_UNSUPPORTED);
    failed.LoadString(IDP_IMAGE_FAILED);
    for (const char* name : {"page.gif", "page"}) {
        const std::string path = m_temp.Path(name);
        EXPECT_EQ((const char*)unsupported, Shown([&] { EXPECT_FALSE(m_doc->ExportTo(path.c_str(), FALSE)); }))
            << name;
        EXPECT_FALSE(FileExists(path.c_str())) << name;
    }
    EXPECT_EQ("", Shown([&] { EXPECT_FALSE(m_doc->ExportTo("", FALSE)); }));

    const std::string emf = m_temp.Path("page.EMF");
    Put(emf, "the old file");
    EXPECT_TRUE(m_doc->ExportTo(emf.c_str(), TRUE));
    HENHMETAFILE read = ::GetEnhMetaFileA(emf.c_str());
    ASSERT_NE(nullptr, read) << "not a metafile";
    ENHMETAHEADER header;
    ::GetEnhMetaFileHeader(read, sizeof header, &header);
    ::DeleteEnhMetaFile(read);
    EXPECT_EQ(std::make_pair(120L, 90L),
              std::make_pair(header.rclBounds.right + 1, header.rclBounds.bottom + 1));
    const std::string nowhere = m_temp.Path("missing\\page.emf");
    EXPECT_EQ((const char*)failed, Shown([&] { EXPECT_FALSE(m_doc->ExportTo(nowhere.c_str(), FALSE)); }));

    // A PDF save that fails is no export.
    const std::string pdf = m_temp.Path("page.pdf");
    EXPECT_NE("", Shown([&] { EXPECT_FALSE(m_doc->ExportTo(pdf.c_str(), TRUE)); }));
    EXPECT_FALSE(FileExists(pdf.c_str()));
}

TEST_F(Export, CommandAsksForPagesOnlyWithSeveralAndProposesTheTitle)
{
    struct Case {
        int pages;
        int docOrPage;
        const char* title;
        int asked, dialogs;
        const char* proposed;
        const char* filterStart;
    };
    const Case cases[] = {
        {1, CSelectDocOrPage::SELECT_DOCUMENT, "Plain", 0, 1, "Plain", "PDF documents (*.pdf)|*.pdf|Windows bitmaps"},
        {3, CSelectDocOrPage::SELECT_DOCUMENT, "Form 2;b", 1, 1, "Form", "PDF documents (*.pdf)|*.pdf|TIFF images"},
        {3, CSelectDocOrPage::SELECT_PAGE, "a#b", 1, 1, "a", "PDF documents (*.pdf)|*.pdf|Windows bitmaps"},
        {3, -2, "x", 1, 0, "", ""},
    };
    for (const Case& c : cases) {
        TearDown();
        Open(c.pages);
        m_doc->SetTitle(c.title);
        m_doc->docOrPage = c.docOrPage;
        m_doc->OnFileExportTo();
        EXPECT_EQ(c.asked, m_doc->docOrPageAsked) << c.title;
        EXPECT_EQ(c.dialogs, m_doc->fileDialogs) << c.title;
        EXPECT_EQ(c.proposed, m_doc->proposed) << c.title;
        EXPECT_EQ(0u, m_doc->filter.find(c.filterStart)) << m_doc->filter;
        if (c.dialogs) {
            EXPECT_EQ("pdf", m_doc->defExt);
        }
    }
}

TEST_F(Export, SaveImageWritesTheBareImagesAndTakesTheFileAsSource)
{
    Open(3);
    const std::string path = m_temp.Path("scan.tif");
    Put(path, "the old file");
    m_doc->tiffChoice = 0;
    m_doc->path = path;
    m_doc->SetModifiedFlag(FALSE);
    m_doc->OnFileSaveImageAs();
    EXPECT_EQ("tif", m_doc->defExt);
    EXPECT_EQ((const char*)LoadText(IDS_SAVE_IMAGE_TITLE), m_doc->title);
    EXPECT_EQ((const char*)(LoadText(IDS_FILTER_SAVE_PAGES) + LoadText(IDS_FILTER_SAVE_PAGES_ALL)),
              m_doc->filter + "|");
    for (int page = 0; page < 3; ++page) {
        LBitmapBase read;
        LFILEINFO info;
        ASSERT_EQ(SUCCESS, read.Load(path.c_str(), 24, ORDER_BGR, page + 1, &info));
        EXPECT_EQ(std::make_pair(100, 80), std::make_pair(read.GetWidth(), read.GetHeight()));
        // The image alone: no rectangle, no paper.
        EXPECT_EQ(kPageColours[page], Pixel(read, 21, 40)) << "page " << page + 1;
    }
    EXPECT_FALSE(m_doc->IsImageModified());
    EXPECT_EQ(CString(path.c_str()), m_doc->GetImagePath());
    EXPECT_NE(-1, m_doc->GetTitle().Find("scan.tif"));
    EXPECT_TRUE(m_doc->IsModified());
    EXPECT_EQ(std::vector<std::string>{}, Others(m_temp, {"scan.tif"}));

    // One page proposes a bitmap.
    TearDown();
    Open(1);
    m_doc->path.clear();
    EXPECT_FALSE(m_doc->SaveImage(nullptr, "proposal"));
    EXPECT_EQ(std::make_pair(std::string("bmp"), std::string("proposal")), std::make_pair(m_doc->defExt, m_doc->proposed));
}

TEST_F(Export, FailedSaveImageKeepsTheOldFileAndTheChanges)
{
    Open(3);
    const std::string path = m_temp.Path("scan.bmp");
    Put(path, "the old file");
    EXPECT_EQ(LBase::GetErrorString(LERR_MULTIPAGE_FORMAT),
              Shown([&] { EXPECT_FALSE(m_doc->SaveImage(path.c_str(), nullptr)); }));
    EXPECT_EQ("the old file", FileBytes(path));
    EXPECT_TRUE(m_doc->IsImageModified());
    EXPECT_EQ(CString(), m_doc->GetImagePath());
    EXPECT_EQ(std::vector<std::string>{}, Others(m_temp, {"scan.bmp"}));
}

TEST_F(Export, RevertReloadsTheImagesOnlyOnYes)
{
    Open(1);
    const std::string path = m_temp.Path("scan.png");
    ASSERT_TRUE(m_doc->SaveImage(path.c_str(), nullptr));
    ASSERT_TRUE(m_doc->InvertImage(0));
    CString question;
    question.Format(LoadText(IDP_REVERT_IMAGE), path.c_str());
    for (int answer : {IDNO, IDCANCEL, IDYES}) {
        EXPECT_EQ((const char*)question, Shown([&] { m_doc->OnFileRevertImage(); }, answer));
        const COLORREF expected = answer == IDYES ? kPageColours[0] : RGB(255, 127, 0);
        EXPECT_EQ(expected, Pixel(*m_doc->GetCurrentBitmap(0), 5, 5)) << answer;
    }
}

// The state the update handler gives.
class UpdateProbe : public CCmdUI {
public:
    void Enable(BOOL on) override { enabled = on; }
    BOOL enabled = -1;
};

TEST_F(Export, ImageCommandsEnabledByTheImages)
{
    Open(1);
    auto state = [&](void (CLeafmarkDoc::*handler)(CCmdUI*)) {
        UpdateProbe probe;
        (m_doc.get()->*handler)(&probe);
        return probe.enabled;
    };
    const auto save = &CLeafmarkDoc::OnUpdateFileSaveImage, saveAs = &CLeafmarkDoc::OnUpdateFileSaveImageAs,
               revert = &CLeafmarkDoc::OnUpdateFileRevertImage;
    // Changed images from no file.
    EXPECT_EQ((std::vector<BOOL>{TRUE, TRUE, FALSE}), (std::vector<BOOL>{state(save), state(saveAs), state(revert)}));
    ASSERT_TRUE(m_doc->SaveImage(m_temp.Path("scan.bmp").c_str(), nullptr));
    EXPECT_EQ((std::vector<BOOL>{FALSE, TRUE, FALSE}), (std::vector<BOOL>{state(save), state(saveAs), state(revert)}));
    m_doc->SetImageModified(TRUE);
    EXPECT_EQ((std::vector<BOOL>{TRUE, TRUE, TRUE}), (std::vector<BOOL>{state(save), state(saveAs), state(revert)}));
}

TEST_F(Export, SaveAsTemplateKeepsTheModifiedStateAndReportsFailure)
{
    Open(1);
    m_doc->SetTitle("Form");
    struct Case {
        BOOL modified;
        const char* name;   // "" cancels the dialog
        BOOL result;
    };
    const Case cases[] = {{TRUE, "a.pdt", TRUE}, {FALSE, "b.pdt", TRUE}, {TRUE, "", FALSE}, {TRUE, "missing\\c.pdt", FALSE}};
    for (const Case& c : cases) {
        m_doc->SetModifiedFlag(c.modified);
        m_doc->path = *c.name ? m_temp.Path(c.name) : "";
        std::string shown = Shown([&] { EXPECT_EQ(c.result, m_doc->SaveAsTemplate()) << c.name; });
        EXPECT_EQ(c.modified, m_doc->IsModified()) << c.name;
        EXPECT_EQ("Form.pdt", m_doc->proposed);
        EXPECT_EQ(c.result && *c.name, FileExists(m_doc->path.c_str())) << c.name;
        // A failure is told; a cancel is not.
        EXPECT_EQ(!c.result && *c.name, !shown.empty()) << c.name << ": " << shown;
    }
    EXPECT_EQ("RKD", FileBytes(m_temp.Path("a.pdt")).substr(0, 3));
    EXPECT_EQ(std::vector<std::string>{}, Others(m_temp, {"a.pdt", "b.pdt"}));
}

TEST_F(Export, ClosingAChangedDocumentAsksToSaveItAsTemplate)
{
    Open(1);
    m_doc->SetTitle("Form");
    CString question;
    question.Format(LoadText(AFX_IDP_ASK_TO_SAVE), "Form");
    struct Case {
        int answer;
        const char* name;   // what the template dialog gives, "" cancels it
        BOOL mayClose;
    };
    const Case cases[] = {{IDCANCEL, "", FALSE}, {IDNO, "", TRUE}, {IDYES, "", FALSE}, {IDYES, "kept.pdt", TRUE}};
    for (const Case& c : cases) {
        m_doc->SetModifiedFlag(TRUE);
        m_doc->path = *c.name ? m_temp.Path(c.name) : "";
        EXPECT_EQ((const char*)question,
                  Shown([&] { EXPECT_EQ(c.mayClose, m_doc->SaveModified()) << c.answer << c.name; }, c.answer));
    }
    EXPECT_TRUE(FileExists(m_temp.Path("kept.pdt").c_str()));
    m_doc->SetModifiedFlag(FALSE);
    EXPECT_EQ("", Shown([&] { EXPECT_TRUE(m_doc->SaveModified()); }));
}

}  // namespace
