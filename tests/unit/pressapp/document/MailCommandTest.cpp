// The mail and fax commands of the document, through a document shown in a real page view whose
// dialogs, mail and direct printing are the test's. The attachments are written by the real
// writers (PDF through the component made from ikpdf.dll beside the test program) and read back
// while the mail is "sent"; afterwards no temporary file of the command is left.
#include <gtest/gtest.h>
#include <algorithm>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>
#include "DocumentFakes.h"
#include "LMyBitmap.h"
#include "MailFormat.h"
#include "MyProcs.h"
#include "PdfComponentLoader.h"
#include "SelectDocOrPage.h"
#include "ViewFixture.h"
#include "resource.h"

namespace {

// One file as the mail got it: its path and its bytes at the time of sending.
struct SentFile {
    std::string path;
    bool existed;
    std::string bytes;
};

// A document whose neighbours answer as the test says (-2 stands for Cancel) and record what
// they were asked.
class MailDoc : public CLeafmarkDoc {
public:
    int docOrPage = CSelectDocOrPage::SELECT_PAGE;
    int format = MAILFORMAT_PDF;
    int tiffChoice = 0, jpegChoice = 7;
    bool componentMissing = false;
    bool renderFails = false;
    std::vector<UINT> docOrPageCaptions;
    std::vector<BOOL> formatAsked;   // the multi-page-only flag of each mail dialog
    std::vector<std::vector<SentFile>> mails;
    // The fax dialog: -2 Cancel, otherwise OK with this printer ("" none).
    bool faxCancelled = false;
    CString faxPrinter = "PresslineFax", faxPort = "CUPS:PresslineFax";
    // The records the direct prints ran with.
    struct Record {
        int command;
        CString file, printer, driver, port;
    };
    std::vector<Record> printed;
    using CLeafmarkDoc::OnFileSendByFax;
    using CLeafmarkDoc::OnFileSendByMail;

protected:
    BOOL AskDocOrPage(int& selection, UINT caption) override
    {
        docOrPageCaptions.push_back(caption);
        selection = docOrPage;
        return docOrPage != -2;
    }
    BOOL AskMailFormat(BOOL multiPageOnly, int& chosen) override
    {
        formatAsked.push_back(multiPageOnly);
        chosen = format;
        return format != -2;
    }
    BOOL AskTIFFCompression(int& choice) override
    {
        choice = tiffChoice;
        return tiffChoice != -2;
    }
    BOOL AskJPEGQuality(int& choice) override
    {
        choice = jpegChoice;
        return jpegChoice != -2;
    }
    IDispatch* CreatePDFComponent() override { return componentMissing ? nullptr : LoadPdfComponentBesideProgram(); }
    BOOL FirstViewGetPageAsBitmap(int page, LMyBitmap& bitmap) override
    {
        return !renderFails && CLeafmarkDoc::FirstViewGetPageAsBitmap(page, bitmap);
    }
    void SendMail(const CStringList& files) override
    {
        std::vector<SentFile> mail;
        for (POSITION pos = files.GetHeadPosition(); pos;) {
            const std::string path = (const char*)files.GetNext(pos);
            mail.push_back({path, FileExists(path.c_str()) != FALSE, FileBytes(path)});
        }
        mails.push_back(mail);
    }
    BOOL AskFaxPrinter(CString& printer, CString& port) override
    {
        if (faxCancelled)
            return FALSE;
        printer = faxPrinter;
        port = faxPrinter.IsEmpty() ? CString() : faxPort;
        return TRUE;
    }
    void PrintDirectWithRecord(CCommandLineInfo& record) override
    {
        printed.push_back({(int)record.m_nShellCommand, record.m_strFileName, record.m_strPrinterName,
                           record.m_strDriverName, record.m_strPortName});
    }
};

const COLORREF kPageColours[] = {RGB(0, 128, 255), RGB(255, 128, 0), RGB(0, 160, 0)};

COLORREF Pixel(const LBitmapBase& image, int x, int y)
{
    std::vector<BYTE> row(image.GetBytesPerLine());
    image.GetRow(y, row.data(), row.size());
    return RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
}

std::string UserTempFolder()
{
    char folder[MAX_PATH + 1] = "";
    ::GetTempPathA(sizeof folder, folder);
    return folder;
}

// The files of the user's temporary folder whose names begin with "pp".
std::set<std::string> PpFiles()
{
    std::set<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE find = ::FindFirstFileA((UserTempFolder() + "pp*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do
        names.insert(found.cFileName);
    while (::FindNextFileA(find, &found));
    ::FindClose(find);
    return names;
}

// The pages of a PDF file's bytes: its page objects.
int PdfPages(const std::string& bytes)
{
    const std::regex page("/Type\\s*/Page[^s]");
    return (int)std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page), std::sregex_iterator());
}

class MailCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!AfxGetInstanceHandle())
            AfxSetInstanceHandle(::GetModuleHandleA(nullptr));
        ASSERT_TRUE(m_resources.Loaded()) << "pressapp.eng is not beside the test program";
        TestView::s_metrics.resolution = CSize(100, 100);
        TestView::s_metrics.paperSize = CSize(120, 90);
        TestView::s_metrics.physicalOffset = CPoint(0, 0);
        TestView::s_metrics.paperSizeMM = CSize(30, 23);
        m_ppBefore = PpFiles();
    }
    void TearDown() override
    {
        if (m_frame)
            m_frame->DestroyWindow();
        m_frame = nullptr;
        m_doc.reset();
    }
    // `pages` pages with 100 x 80 images at 100 dpi in the colours above; the view shows the
    // second page when there is one.
    void Open(int pages)
    {
        TearDown();
        m_doc.reset(new MailDoc);
        m_doc->m_bAutoDelete = FALSE;
        for (int i = 0; i < pages; ++i) {
            LBitmapBase image;
            MakeImage(image, 100, 80, 100, kPageColours[i]);
            ASSERT_TRUE(i == 0 ? m_doc->CreateFromBitmap(&image, 0, 0) : m_doc->AppendPageFromBitmap(&image));
        }
        ASSERT_NO_FATAL_FAILURE(ShowInFrame(m_doc.get(), m_frame, m_view));
        if (pages > 1)
            m_view->SetActivePage(1);
    }
    // What the mail command showed ("" for none).
    std::string Mail()
    {
        BoxWatcher watcher;
        m_doc->OnFileSendByMail();
        return watcher.Stop();
    }
    // No file of the command is left in the user's temporary folder.
    void ExpectNoTempFilesLeft(const std::string& what)
    {
        EXPECT_EQ(m_ppBefore, PpFiles()) << what << ": the temporary files are deleted";
    }

    ResourceLibrary m_resources;
    std::unique_ptr<MailDoc> m_doc;
    CFrameWnd* m_frame = nullptr;
    TestView* m_view = nullptr;
    std::set<std::string> m_ppBefore;
};

}  // namespace

// A document of one page goes straight to the formats of a page; with more pages the
// document-or-page dialog asks (caption 61554): a page offers every format, the document only
// those of every page; Cancel in either dialog ends the command without a file.
TEST_F(MailCommand, PagesAndFormatsOffered)
{
    struct Case {
        const char* what;
        int pages;
        int docOrPage;
        int format;
        std::vector<UINT> captions;
        std::vector<BOOL> formatAsked;
        size_t mails;
    } cases[] = {
        {"one page", 1, CSelectDocOrPage::SELECT_DOCUMENT, MAILFORMAT_PNG, {}, {FALSE}, 1},
        {"a page of three", 3, CSelectDocOrPage::SELECT_PAGE, MAILFORMAT_PNG, {IDS_SEND_MAIL_CAPTION}, {FALSE}, 1},
        {"three pages whole", 3, CSelectDocOrPage::SELECT_DOCUMENT, MAILFORMAT_TIFF, {IDS_SEND_MAIL_CAPTION}, {TRUE},
         1},
        {"pages cancelled", 3, -2, MAILFORMAT_PNG, {IDS_SEND_MAIL_CAPTION}, {}, 0},
        {"format cancelled", 3, CSelectDocOrPage::SELECT_PAGE, -2, {IDS_SEND_MAIL_CAPTION}, {FALSE}, 0},
    };
    for (const Case& c : cases) {
        Open(c.pages);
        m_doc->docOrPage = c.docOrPage;
        m_doc->format = c.format;
        EXPECT_EQ("", Mail()) << c.what;
        EXPECT_EQ(c.captions, m_doc->docOrPageCaptions) << c.what;
        EXPECT_EQ(c.formatAsked, m_doc->formatAsked) << c.what;
        EXPECT_EQ(c.mails, m_doc->mails.size()) << c.what;
        ExpectNoTempFilesLeft(c.what);
    }
}

// Each format's attachment: one file named after a new "pp" file of the user's temporary folder
// with the format's extension, whole when it is sent, holding the active page (or every page of
// the document for PDF and TIFF); both temporary files are gone afterwards.
TEST_F(MailCommand, EachFormatSendsOneWrittenAttachment)
{
    struct Case {
        int format;
        int docOrPage;
        const char* extension;
        int pages;   // in the attachment
    } cases[] = {
        {MAILFORMAT_PDF, CSelectDocOrPage::SELECT_PAGE, "pdf", 1},
        {MAILFORMAT_PDF, CSelectDocOrPage::SELECT_DOCUMENT, "pdf", 3},
        {MAILFORMAT_TIFF, CSelectDocOrPage::SELECT_PAGE, "tif", 1},
        {MAILFORMAT_TIFF, CSelectDocOrPage::SELECT_DOCUMENT, "tif", 3},
        {MAILFORMAT_BMP, CSelectDocOrPage::SELECT_PAGE, "bmp", 1},
        {MAILFORMAT_PCX, CSelectDocOrPage::SELECT_PAGE, "pcx", 1},
        {MAILFORMAT_JPEG, CSelectDocOrPage::SELECT_PAGE, "jpg", 1},
        {MAILFORMAT_PNG, CSelectDocOrPage::SELECT_PAGE, "png", 1},
        {MAILFORMAT_EMF, CSelectDocOrPage::SELECT_PAGE, "emf", 1},
    };
    const std::regex temporary("pp[0-9A-F]{1,4}\\.([a-z]+)", std::regex::icase);
    for (const Case& c : cases) {
        const std::string what = std::string(c.extension) + (c.pages > 1 ? " of the document" : " of a page");
        Open(3);
        m_doc->format = c.format;
        m_doc->docOrPage = c.docOrPage;
        EXPECT_EQ("", Mail()) << what;
        ASSERT_EQ(1u, m_doc->mails.size()) << what;
        ASSERT_EQ(1u, m_doc->mails[0].size()) << what;
        const SentFile& sent = m_doc->mails[0][0];
        EXPECT_TRUE(sent.existed) << what;
        EXPECT_EQ(UserTempFolder(), sent.path.substr(0, sent.path.rfind('\\') + 1)) << what;
        std::smatch name;
        const std::string file = sent.path.substr(sent.path.rfind('\\') + 1);
        ASSERT_TRUE(std::regex_match(file, name, temporary)) << file;
        EXPECT_EQ(c.extension, name[1].str()) << what;
        EXPECT_FALSE(FileExists(sent.path.c_str())) << what;
        EXPECT_FALSE(FileExists(ChangeFileExt(sent.path.c_str(), "tmp"))) << what;
        ExpectNoTempFilesLeft(what);

        if (c.format == MAILFORMAT_PDF) {
            EXPECT_EQ(0u, sent.bytes.find("%PDF-")) << what;
            EXPECT_EQ(c.pages, PdfPages(sent.bytes)) << what;
        } else if (c.format == MAILFORMAT_EMF) {
            ASSERT_GT(sent.bytes.size(), 44u);
            EXPECT_EQ(" EMF", sent.bytes.substr(40, 4)) << what;
        } else {
            // Read back from a copy: the command deleted its file.
            TempFolder folder;
            const std::string copy = folder.Path(file.c_str());
            std::ofstream(copy, std::ios::binary) << sent.bytes;
            for (int page = 0; page < c.pages; ++page) {
                LBitmapBase read;
                LFILEINFO info;
                ASSERT_EQ(SUCCESS, read.Load(copy.c_str(), 24, ORDER_BGR, page + 1, &info)) << what << " " << page;
                EXPECT_EQ(c.pages, info.TotalPages) << what;
                // The active page alone is the second one.
                const int shown = c.pages > 1 ? page : 1;
                if (c.format != MAILFORMAT_JPEG) {
                    EXPECT_EQ(kPageColours[shown], Pixel(read, 50, 40)) << what << " page " << page + 1;
                }
            }
        }
    }
}

// An attachment that could not be written is never sent: the PDF route says why itself, a
// raster page that cannot be rendered gets message 61690, a cancel says nothing; no temporary
// file is left in any case.
TEST_F(MailCommand, AttachmentNotWrittenSendsNothing)
{
    struct Case {
        const char* what;
        int format;
        bool componentMissing, renderFails;
        int jpegChoice, tiffChoice;
        UINT message;   // 0: none
    } cases[] = {
        {"PDF writer missing", MAILFORMAT_PDF, true, false, 7, 0, IDP_PDF_COMPONENT_MISSING},
        {"page not rendered", MAILFORMAT_PNG, false, true, 7, 0, IDP_MAIL_ATTACHMENT_FAILED},
        {"TIFF page not rendered", MAILFORMAT_TIFF, false, true, 7, 0, IDP_MAIL_ATTACHMENT_FAILED},
        {"JPEG quality cancelled", MAILFORMAT_JPEG, false, false, -2, 0, 0},
        {"TIFF compression cancelled", MAILFORMAT_TIFF, false, false, 7, -2, 0},
    };
    for (const Case& c : cases) {
        Open(3);
        m_doc->format = c.format;
        m_doc->componentMissing = c.componentMissing;
        m_doc->renderFails = c.renderFails;
        m_doc->jpegChoice = c.jpegChoice;
        m_doc->tiffChoice = c.tiffChoice;
        EXPECT_EQ(c.message ? (const char*)LoadText(c.message) : "", Mail()) << c.what;
        EXPECT_EQ(0u, m_doc->mails.size()) << c.what;
        ExpectNoTempFilesLeft(c.what);
    }
    EXPECT_EQ("The attachment could not be written, so no mail was sent.", std::string(LoadText(IDP_MAIL_ATTACHMENT_FAILED)));
}

// The fax prints directly with a record naming the document's path, the printer and its port,
// and no driver; Cancel, or OK without a printer, prints nothing.
TEST_F(MailCommand, FaxPrintsDirectlyWithTheChosenPrinter)
{
    struct Case {
        const char* what;
        bool cancelled;
        const char* printer;
        size_t prints;
    } cases[] = {
        {"printer chosen", false, "PresslineFax", 1},
        {"cancelled", true, "PresslineFax", 0},
        {"no printer", false, "", 0},
    };
    for (const Case& c : cases) {
        Open(2);
        m_doc->SetPathName("C:\\forms\\order.pdt", FALSE);
        m_doc->faxCancelled = c.cancelled;
        m_doc->faxPrinter = c.printer;
        BoxWatcher watcher;
        m_doc->OnFileSendByFax();
        EXPECT_EQ("", watcher.Stop()) << c.what;
        ASSERT_EQ(c.prints, m_doc->printed.size()) << c.what;
        if (c.prints) {
            const MailDoc::Record& record = m_doc->printed[0];
            EXPECT_EQ((int)CCommandLineInfo::FilePrintTo, record.command);
            EXPECT_FALSE(m_doc->GetPathName().IsEmpty());
            EXPECT_EQ(m_doc->GetPathName(), record.file);
            EXPECT_EQ(CString("PresslineFax"), record.printer);
            EXPECT_EQ(CString("CUPS:PresslineFax"), record.port);
            EXPECT_EQ(CString(), record.driver);
        }
    }
}
