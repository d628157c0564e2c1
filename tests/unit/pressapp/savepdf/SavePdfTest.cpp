// Save as PDF of a whole document through the real PDF component (ikpdf.dll beside the test
// program): the steps around the save (questions, proposed name, cancel, failures) are checked
// here; the documents written for the table of options land in SAVEPDF_OUT, where
// check_saved_pdfs.py reads them with qpdf and poppler.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "DocSecurPropPage.h"
#include "DocumentFakes.h"
#include "MainFrm.h"
#include "MyProcs.h"
#include "PdfComponentLoader.h"
#include "TranspCheckMark.h"
#include "TranspText.h"
#include "TranspTextField.h"
#include "ViewFixture.h"
#include "resource.h"

namespace {

// A document whose neighbours are the test's: the option records, the component, the
// questions, the file dialog, the shell and the template save.
class PdfSaveDoc : public CLeafmarkDoc {
public:
    PdfSaveDoc()
    {
        SetDefaultPDFOptions(options);
        SetDefaultPDFOptions2(options2);
    }
    PDFOPTIONS options;
    PDFOPTIONS2 options2;
    bool componentMissing = false;
    std::vector<UINT> asked;
    std::function<int(UINT)> answer = [](UINT) { return IDNO; };
    std::string dialogPath;   // empty: the dialog is cancelled
    CString proposed;
    std::vector<CString> opened;
    int templates = 0;

protected:
    void GetPDFSaveOptions(PDFOPTIONS& o, PDFOPTIONS2& o2) override
    {
        o = options;
        o2 = options2;
    }
    IDispatch* CreatePDFComponent() override { return componentMissing ? nullptr : LoadPdfComponentBesideProgram(); }
    int AskPDFQuestion(UINT nMessage, UINT, UINT) override
    {
        asked.push_back(nMessage);
        return answer(nMessage);
    }
    BOOL AskPDFPath(CString& path) override
    {
        proposed = path;
        if (dialogPath.empty())
            return FALSE;
        path = dialogPath.c_str();
        return TRUE;
    }
    void OpenWithShell(const CString& path) override { opened.push_back(path); }
    void SaveAsTemplateAfterPDF() override { ++templates; }
};

TEXTSTYLE Style(int points)
{
    TEXTSTYLE s = {};
    std::strcpy(s.logFont.lfFaceName, "Arial");
    s.logFont.lfWeight = FW_NORMAL;
    s.pointSize = points;
    s.color = RGB(0, 0, 0);
    return s;
}

class SavePdfTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!AfxGetInstanceHandle())
            AfxSetInstanceHandle(::GetModuleHandleA(nullptr));
        ASSERT_TRUE(m_resources.Loaded()) << "pressapp.eng is not beside the test program";
        ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
        // US Letter at 300 dots per inch, no margins.
        TestView::s_metrics.resolution = CSize(300, 300);
        TestView::s_metrics.paperSize = CSize(2550, 3300);
        TestView::s_metrics.physicalOffset = CPoint(0, 0);
        TestView::s_metrics.paperSizeMM = CSize(216, 279);
    }
    void TearDown() override
    {
        if (m_frame)
            m_frame->DestroyWindow();
        m_frame = nullptr;
        m_doc.reset();
        ::CoUninitialize();
    }
    // `pages` pages; the first with a 100-dpi image erased in one corner, a text box, a text
    // field of `fieldPoints` points and a check mark.
    void Open(int pages = 1, int fieldPoints = 12)
    {
        m_doc.reset(new PdfSaveDoc);
        m_doc->m_bAutoDelete = FALSE;
        LBitmapBase bitmap;
        MakeImage(bitmap, 200, 100, 100, RGB(0, 128, 255));
        ASSERT_TRUE(m_doc->CreateFromBitmap(&bitmap, 0, 0));
        m_doc->GetErasedList(0)->AddErased(CRect(0, 0, 20, 20));
        for (int i = 1; i < pages; ++i) {
            LBitmapBase more;
            MakeImage(more, 200, 100, 100, RGB(255, 128, 0));
            ASSERT_TRUE(m_doc->AppendPageFromBitmap(&more));
        }
        ASSERT_NO_FATAL_FAILURE(ShowInFrame(m_doc.get(), m_frame, m_view));
        CTranspObjectList* objects = m_doc->GetObjectsList(0);
        auto* text = new CTranspText(m_view, 100000, 150000, Style(12), "Saved text box", 0, TRUE);
        text->SetObjectName("Text0");
        objects->AddTail(text);
        auto* field = new CTranspTextField(m_view, 100000, 250000, Style(fieldPoints), 0);
        field->SetObjectName("Text1");
        field->SetText("Field value", FALSE);
        objects->AddTail(field->GetFrameObject());
        auto* mark = new CTranspCheckMark(m_view, CRect(300000, 100000, 320000, 120000), RGB(0, 0, 0), 0, 0);
        mark->SetObjectName("CheckMark0");
        objects->AddTail(mark);
    }
    std::string OutPath(const char* name)
    {
        const char* out = std::getenv("SAVEPDF_OUT");
        return std::string(out ? out : m_temp.Path("")) + "\\" + name;
    }

    ResourceLibrary m_resources;
    TempFolder m_temp;
    std::unique_ptr<PdfSaveDoc> m_doc;
    CFrameWnd* m_frame = nullptr;
    TestView* m_view = nullptr;
};

bool Exists(const std::string& path)
{
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Every option of the option pages and of the document, one document each; the checker knows
// what each must give.
struct OptionCase {
    const char* name;
    std::function<void(PDFOPTIONS&, PDFOPTIONS2&, DOCOPTIONS&)> set;
};

void SetPasswords(DOCOPTIONS& d, const char* first, const char* second)
{
    const CString key = CDocSecurPropPage::GetPasswordKey();
    d.bSecurity = 1;
    d.bPassword1 = first != nullptr;
    d.bPassword2 = second != nullptr;
    CDocSecurPropPage::WriteEncodingBuffer(key, d.Password1, sizeof d.Password1, first ? first : "");
    CDocSecurPropPage::WriteEncodingBuffer(key, d.Password2, sizeof d.Password2, second ? second : "");
}

const OptionCase kOptionCases[] = {
    {"defaults", [](PDFOPTIONS&, PDFOPTIONS2&, DOCOPTIONS&) {}},
    {"images_uncompressed", [](PDFOPTIONS& o, PDFOPTIONS2&, DOCOPTIONS&) { o.imageCompression = 0; }},
    {"level_1", [](PDFOPTIONS& o, PDFOPTIONS2&, DOCOPTIONS&) { o.level = 1; }},
    {"level_9", [](PDFOPTIONS& o, PDFOPTIONS2&, DOCOPTIONS&) { o.level = 9; }},
    {"level_damaged", [](PDFOPTIONS& o, PDFOPTIONS2&, DOCOPTIONS&) { o.level = 77; }},
    {"content_uncompressed", [](PDFOPTIONS& o, PDFOPTIONS2&, DOCOPTIONS&) { o.streamCompression = 0; }},
    {"fonts_none", [](PDFOPTIONS&, PDFOPTIONS2& o2, DOCOPTIONS&) { o2.fontEmbedding = 0; }},
    {"fonts_whole", [](PDFOPTIONS&, PDFOPTIONS2& o2, DOCOPTIONS&) { o2.fontEmbedding = 2; }},
    {"layout_two_left", [](PDFOPTIONS& o, PDFOPTIONS2&, DOCOPTIONS&) { o.pageLayout = 3; }},
    {"layout_clamped", [](PDFOPTIONS& o, PDFOPTIONS2&, DOCOPTIONS&) { o.pageLayout = 9; }},
    {"mode_full_screen", [](PDFOPTIONS& o, PDFOPTIONS2&, DOCOPTIONS&) { o.pageMode = 2; }},
    {"mode_clamped", [](PDFOPTIONS& o, PDFOPTIONS2&, DOCOPTIONS&) { o.pageMode = 7; }},
    {"viewer_all",
     [](PDFOPTIONS& o, PDFOPTIONS2&, DOCOPTIONS&) {
         o.hideToolbar = o.hideMenubar = o.hideWindowUI = o.fitWindow = o.centerWindow = 1;
     }},
    {"viewer_toolbar_only", [](PDFOPTIONS& o, PDFOPTIONS2&, DOCOPTIONS&) { o.hideToolbar = 1; }},
    {"info_texts",
     [](PDFOPTIONS&, PDFOPTIONS2&, DOCOPTIONS& d) {
         std::strcpy(d.szDocInfo[0], "The title");
         std::strcpy(d.szDocInfo[1], "The subject");
         std::strcpy(d.szDocInfo[2], "The author");
         std::strcpy(d.szDocInfo[3], "alpha, beta");
     }},
    {"rc4_compatibility",
     [](PDFOPTIONS& o, PDFOPTIONS2&, DOCOPTIONS& d) {
         o.compatibility = 0;
         SetPasswords(d, "open", nullptr);
     }},
    {"aes128",
     [](PDFOPTIONS& o, PDFOPTIONS2&, DOCOPTIONS& d) {
         o.compatibility = 0;
         d.nPDFOption = 1;
         SetPasswords(d, "open", nullptr);
     }},
    {"aes256",
     [](PDFOPTIONS&, PDFOPTIONS2&, DOCOPTIONS& d) {
         d.nPDFOption = 2;
         SetPasswords(d, "open", "owner");
     }},
    {"empty_passwords", [](PDFOPTIONS&, PDFOPTIONS2&, DOCOPTIONS& d) { SetPasswords(d, "", ""); }},
    {"permissions_print_only",
     [](PDFOPTIONS&, PDFOPTIONS2&, DOCOPTIONS& d) {
         SetPasswords(d, nullptr, "owner");
         d.Permissions[0] = 1;
     }},
    {"security_off_keeps_passwords_out",
     [](PDFOPTIONS&, PDFOPTIONS2&, DOCOPTIONS& d) {
         SetPasswords(d, "open", "owner");
         d.bSecurity = 0;
     }},
};

TEST_F(SavePdfTest, EveryOptionReachesTheFile)
{
    if (!std::getenv("SAVEPDF_OUT"))
        GTEST_SKIP() << "run by run_saved_pdfs.sh";
    for (const OptionCase& c : kOptionCases) {
        SCOPED_TRACE(c.name);
        Open();
        c.set(m_doc->options, m_doc->options2, m_doc->GetDocOptions());
        const std::string path = OutPath((std::string(c.name) + ".pdf").c_str());
        EXPECT_EQ(1, m_doc->SaveAsPDF(path.c_str(), -1, -1));
        TearDown();
        SetUp();
    }
    // The field font size: the component takes 0 (its default) to 1000 points.
    const struct {
        const char* name;
        int points;
    } sizes[] = {{"field_font_1000", 1000}, {"field_font_above_limit", 4000}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.name);
        Open(1, s.points);
        EXPECT_EQ(1, m_doc->SaveAsPDF(OutPath((std::string(s.name) + ".pdf").c_str()).c_str(), -1, -1));
        TearDown();
        SetUp();
    }
}

// Pages from an index, counted: (first, count) -> pages written; beyond the last page nothing.
TEST_F(SavePdfTest, PagesFromIndexAndCount)
{
    if (!std::getenv("SAVEPDF_OUT"))
        GTEST_SKIP() << "run by run_saved_pdfs.sh";
    const struct {
        const char* name;
        int first, count;
    } cases[] = {{"pages_all", -1, -1}, {"pages_third_only", 2, 1}, {"pages_from_second", 1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(4);
        EXPECT_EQ(1, m_doc->SaveAsPDF(OutPath((std::string(c.name) + ".pdf").c_str()).c_str(), c.first, c.count));
        TearDown();
        SetUp();
    }
}

TEST_F(SavePdfTest, IndexBeyondTheLastPageWritesNothingAndSaysSo)
{
    Open(2);
    const std::string path = m_temp.Path("beyond.pdf");
    BoxWatcher box;
    EXPECT_EQ(-1, m_doc->SaveAsPDF(path.c_str(), 2, -1));
    EXPECT_NE(std::string::npos, box.Stop().find("no page 3")) << "the message names the page";
    EXPECT_FALSE(Exists(path));
}

TEST_F(SavePdfTest, FailedSaveIsReportedLeavesNoFileAndOffersNoOpening)
{
    Open();
    m_doc->options.openAfterSave = 1;
    m_doc->dialogPath = m_temp.Path("missing folder\\out.pdf");
    BoxWatcher box;
    m_doc->OnFileSaveAsPDF();
    const std::string text = box.Stop();
    EXPECT_NE(std::string::npos, text.find("could not be written")) << text;
    EXPECT_FALSE(Exists(m_doc->dialogPath));
    // The template question still comes; the question to open the PDF does not.
    EXPECT_EQ(std::vector<UINT>({IDP_SAVE_AS_TEMPLATE_TOO}), m_doc->asked);
    EXPECT_TRUE(m_doc->opened.empty());
}

TEST_F(SavePdfTest, AnExistingFileStaysWhenTheSaveFails)
{
    Open();
    const std::string path = m_temp.Path("kept.pdf");
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fputs("old content", f);
    std::fclose(f);
    // A paper the component refuses as a page fails the save before anything is written.
    TestView::s_metrics.paperSize = CSize(0, 0);
    BoxWatcher box;
    EXPECT_EQ(-1, m_doc->SaveAsPDF(path.c_str(), -1, -1));
    EXPECT_NE(std::string::npos, box.Stop().find("cannot be a PDF page"));
    f = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(f);
    char buffer[32] = {};
    std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    EXPECT_STREQ("old content", buffer);
}

TEST_F(SavePdfTest, MissingComponentShowsItsMessage)
{
    Open();
    m_doc->componentMissing = true;
    const std::string path = m_temp.Path("none.pdf");
    BoxWatcher box;
    EXPECT_EQ(-1, m_doc->SaveAsPDF(path.c_str(), -1, -1));
    CString expected;
    expected.LoadString(IDP_PDF_COMPONENT_MISSING);
    EXPECT_EQ(std::string((const char*)expected), box.Stop());
    EXPECT_FALSE(Exists(path));
}

// The questions around a save, by the answers given: (rotated text, dialog, open option) ->
// questions asked, templates saved, files opened.
TEST_F(SavePdfTest, QuestionsAroundTheSave)
{
    const struct {
        const char* name;
        bool rotated;
        int rotatedAnswer;
        bool cancelDialog;
        int openOption;
        int templateAnswer;
        int openAnswer;
        std::vector<UINT> asked;
        int templates;
        int opened;
    } cases[] = {
        {"plain save, both yes", false, IDOK, false, 1, IDYES, IDYES, {IDP_SAVE_AS_TEMPLATE_TOO, IDP_OPEN_PDF}, 1, 1},
        {"no open option", false, IDOK, false, 0, IDNO, IDYES, {IDP_SAVE_AS_TEMPLATE_TOO}, 0, 0},
        {"dialog cancelled", false, IDOK, true, 1, IDYES, IDYES, {}, 0, 0},
        {"rotated text, OK", true, IDOK, false, 1, IDNO, IDNO,
         {IDP_ROTATED_TEXT, IDP_SAVE_AS_TEMPLATE_TOO, IDP_OPEN_PDF}, 0, 0},
        {"rotated text, Cancel", true, IDCANCEL, false, 1, IDYES, IDYES, {IDP_ROTATED_TEXT}, 0, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        if (c.rotated) {
            CTranspText* text = m_doc->GetObjectsList(0)->GetHead()->AsText();
            TEXTSTYLE style = text->GetTextStyle();
            style.orientation = 1;
            text->SetTextStyle(style, FALSE);
        }
        m_doc->options.openAfterSave = c.openOption;
        const std::string path = m_temp.Path((std::to_string(++n) + ".pdf").c_str());
        m_doc->dialogPath = c.cancelDialog ? "" : path;
        m_doc->answer = [&](UINT m) {
            return m == IDP_ROTATED_TEXT ? c.rotatedAnswer : m == IDP_OPEN_PDF ? c.openAnswer : c.templateAnswer;
        };
        m_doc->OnFileSaveAsPDF();
        EXPECT_EQ(c.asked, m_doc->asked);
        EXPECT_EQ(c.templates, m_doc->templates);
        EXPECT_EQ(c.opened, (int)m_doc->opened.size());
        if (c.opened) {
            EXPECT_STREQ(path.c_str(), m_doc->opened[0]);
        }
        EXPECT_EQ(!c.cancelDialog && !(c.rotated && c.rotatedAnswer != IDOK), Exists(path));
        TearDown();
        SetUp();
    }
}

TEST_F(SavePdfTest, TheDialogProposesTitleThenLastPath)
{
    Open();
    m_doc->SetTitle("Letter 7");
    m_doc->dialogPath = m_temp.Path("chosen.pdf");
    EXPECT_EQ(1, m_doc->OnSaveAsPDF());
    EXPECT_STREQ("Letter 7.pdf", m_doc->proposed);
    EXPECT_STREQ(m_doc->dialogPath.c_str(), m_doc->GetLastPDFPath());
    m_doc->dialogPath.clear();
    EXPECT_EQ(0, m_doc->OnSaveAsPDF());
    EXPECT_STREQ(m_temp.Path("chosen.pdf").c_str(), m_doc->proposed);
}

TEST_F(SavePdfTest, NoTemporaryImageIsLeftBehind)
{
    Open(2);
    EXPECT_EQ(1, m_doc->SaveAsPDF(m_temp.Path("clean.pdf").c_str(), -1, -1));
    EXPECT_FALSE(Exists(std::string((const char*)GetProgramTempFolder()) + "bgnd_img.bmp"));
}

}  // namespace
