#include <gtest/gtest.h>
#include <algorithm>
#include "ChildFrm.h"
#include "DialogScript.h"
#include "LMyBitmapList.h"
#include "LeafmarkView.h"
#include "MainFrameFixture.h"
#include "MyDocTemplate.h"
#include "MyProcs.h"
#include "NewDocDlg.h"
#include "NewDocMultipageDlg.h"
#include "NewDocTemplateDlg.h"
#include "SelectDocOrPage.h"
#include "resource.h"
#include <dlgs.h>

// Document creation through the application's entry points and commands, in a real main
// frame with the program's document template, as the running program does it.
namespace {

// The application's template list, to take the test's template out again.
struct AppAccess : CLeafmarkApp {
    using CWinApp::m_templateList;
};

// The colour of pixel (x, y) of a 24-bit bitmap, counted from the top.
COLORREF Pixel(LBitmapBase& bitmap, int x, int y)
{
    std::vector<BYTE> row(bitmap.GetBytesPerLine());
    if (bitmap.GetRow(y, row.data(), row.size()) != SUCCESS)
        return CLR_INVALID;
    return RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
}

// Types a path into the name box of the system's file dialog.
void TypeFileName(HWND dialog, const std::string& path)
{
    HWND name = ::GetDlgItem(dialog, cmb13);
    if (!name)
        name = ::GetDlgItem(dialog, edt1);
    ::SendMessageA(name, WM_SETTEXT, 0, (LPARAM)path.c_str());
}

class CreationTest : public MainFrameFixture {
protected:
    CreationTest() : MainFrameFixture("CreationTest") {}

    void SetUp() override
    {
        MainFrameFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_template = new CMyDocTemplate(IDR_LEAFMATYPE, RUNTIME_CLASS(CLeafmarkDoc), RUNTIME_CLASS(CChildFrame),
                                        RUNTIME_CLASS(CLeafmarkView));
        m_app->AddDocTemplate(m_template);
        m_app->UpdatePrinterSettings();
    }

    void TearDown() override
    {
        if (m_template) {
            CloseAll();
            CPtrList& templates = m_app->*(&AppAccess::m_templateList);
            if (POSITION pos = templates.Find(m_template))
                templates.RemoveAt(pos);
            delete m_template;
        }
        MainFrameFixture::TearDown();
    }

    std::vector<CLeafmarkDoc*> Documents()
    {
        CPtrList list;
        m_app->GetDocumentsList(list);
        std::vector<CLeafmarkDoc*> docs;
        for (POSITION pos = list.GetHeadPosition(); pos;)
            docs.push_back((CLeafmarkDoc*)list.GetNext(pos));
        return docs;
    }
    void CloseAll()
    {
        for (CLeafmarkDoc* doc : Documents())
            doc->OnCloseDocument();
        Drain();
    }
    bool IsOpen(CLeafmarkDoc* doc)
    {
        for (CLeafmarkDoc* open : Documents())
            if (open == doc)
                return true;
        return false;
    }
    CLeafmarkDoc* Newest()
    {
        std::vector<CLeafmarkDoc*> docs = Documents();
        return docs.empty() ? nullptr : docs.back();
    }
    void Command(UINT id) { m_frame->SendMessage(WM_COMMAND, id, 0); }

    // A document of one image of the given size and resolution in one colour, at `position`.
    CLeafmarkDoc* MakeImageDoc(int width, int height, int dpi, COLORREF colour, CPoint position = CPoint(0, 0))
    {
        LMyBitmap bitmap;
        MakeImage(bitmap, width, height, dpi, colour);
        m_app->CreateDocFromBitmap(&bitmap, &position);
        return Newest();
    }
    // A document of `pages` pages of widths firstWidth, firstWidth + 1, ...
    CLeafmarkDoc* MakePagesDoc(int pages, int firstWidth, const char* title)
    {
        LMyBitmapList list;
        FillList(list, pages, firstWidth, 100);
        CString name(title);
        m_app->CreateDocFromBitmapList(&list, &name);
        return Newest();
    }
    std::string WriteBitmap(const char* name)
    {
        LBitmapBase bitmap;
        MakeImage(bitmap, 8, 6, 100, RGB(0, 128, 0));
        std::string path = m_folder.Path(name);
        EXPECT_EQ(SUCCESS, bitmap.Save(path.c_str(), FILE_BMP, 24, 0));
        return path;
    }
    std::string WriteMetafile(const char* name)
    {
        std::string path = m_folder.Path(name);
        RECT frame = {0, 0, 2540, 1270};
        HDC dc = ::CreateEnhMetaFileA(nullptr, path.c_str(), &frame, nullptr);
        EXPECT_TRUE(dc != nullptr);
        ::Rectangle(dc, 0, 0, 20, 20);
        ::DeleteEnhMetaFile(::CloseEnhMetaFile(dc));
        return path;
    }
    std::string WriteBytes(const char* name)
    {
        std::string path = m_folder.Path(name);
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        file.Write("not a document", 14);
        return path;
    }
    std::string InitialDir() { return (const char*)m_app->GetProfileString("Settings", "InitialDir"); }

    CMyDocTemplate* m_template = nullptr;
    TempFolder m_folder;
};

}  // namespace

TEST_F(CreationTest, AutoCreatedEmptyDocumentClosesWhenAnImageOpensUnlessChanged)
{
    enum Change { NONE, MODIFIED, OBJECT };
    struct Case {
        Change change;
        bool stays;
    } cases[] = {{NONE, false}, {MODIFIED, true}, {OBJECT, true}};
    std::string image = WriteBitmap("start.bmp");
    for (const Case& c : cases) {
        m_app->CreateEmptyDoc(TRUE);
        CLeafmarkDoc* empty = Newest();
        ASSERT_TRUE(empty != nullptr);
        ASSERT_TRUE(empty->IsAutoCreated());
        // Its own creation never closes it.
        ASSERT_EQ(1u, Documents().size());
        if (c.change == MODIFIED)
            empty->SetModifiedFlag(TRUE);
        if (c.change == OBJECT)
            empty->GetObjectsList(0)->AddTail(new FakeObject(OBJKIND_LINE));

        EXPECT_EQ(CLeafmarkApp::OPENED_IMAGE, m_app->OpenFileByKind(image.c_str()));
        EXPECT_EQ(c.stays, IsOpen(empty)) << "change " << c.change;
        EXPECT_EQ(c.stays ? 2u : 1u, Documents().size()) << "change " << c.change;
        CloseAll();
    }
}

TEST_F(CreationTest, FileOpenGoesByTheLowerCasedExtension)
{
    struct Case {
        const char* name;
        char kind;  // b bitmap, e metafile, x other bytes
        int route;
        bool creates;
        bool fromImageFile;
    } cases[] = {
        {"a.EMF", 'e', CLeafmarkApp::OPENED_EMF, true, false},
        {"b.emf", 'e', CLeafmarkApp::OPENED_EMF, true, false},
        {"c.bmp", 'b', CLeafmarkApp::OPENED_IMAGE, true, true},
        {"d.BMP", 'b', CLeafmarkApp::OPENED_IMAGE, true, true},
        {"e.pdt", 'x', CLeafmarkApp::OPENED_NATIVE, false, false},
        {"f.PDT", 'x', CLeafmarkApp::OPENED_NATIVE, false, false},
        // Not a metafile, and not an image either: nothing is made.
        {"g.emf", 'x', CLeafmarkApp::OPENED_EMF, false, false},
    };
    for (const Case& c : cases) {
        std::string path = c.kind == 'b' ? WriteBitmap(c.name) : c.kind == 'e' ? WriteMetafile(c.name) : WriteBytes(c.name);
        size_t before = Documents().size();
        DialogScript boxes;  // the refusals of files that are not what their names say
        EXPECT_EQ(c.route, m_app->OpenFileByKind(path.c_str())) << c.name;
        boxes.Stop();
        ASSERT_EQ(before + (c.creates ? 1 : 0), Documents().size()) << c.name;
        if (!c.creates)
            continue;
        CLeafmarkDoc* doc = Newest();
        EXPECT_TRUE(doc->IsImageAvailable(0)) << c.name;
        // A metafile arrives as a rendered bitmap, not as an image file the pages come from.
        EXPECT_EQ(c.fromImageFile ? path : std::string(), (const char*)doc->GetImagePath()) << c.name;
    }
}

TEST_F(CreationTest, NewDocDlgMapsItsButtonsToCreationModes)
{
    struct Case {
        int button;
        int result;
    } cases[] = {{IDC_NEWDOC_EMPTY, CREATE_EMPTY},
                 {IDC_NEWDOC_IMAGE, CREATE_FROM_IMAGE},
                 {IDC_NEWDOC_TEMPLATE, CREATE_FROM_TEMPLATE}};
    for (const Case& c : cases) {
        bool startsEmpty = false;
        DialogScript script({[&](HWND dlg) {
            startsEmpty = ::IsDlgButtonChecked(dlg, IDC_NEWDOC_EMPTY) == BST_CHECKED;
            DialogScript::CheckRadio(dlg, IDC_NEWDOC_EMPTY, IDC_NEWDOC_TEMPLATE, c.button);
            DialogScript::Press(dlg, IDOK);
        }});
        CNewDocDlg dlg(m_frame);
        ASSERT_EQ(IDOK, dlg.DoModal());
        script.Stop();
        EXPECT_TRUE(startsEmpty);
        EXPECT_EQ(c.result, dlg.GetResult()) << c.button;
    }
    CNewDocDlg none;
    none.m_nRadio = -1;
    EXPECT_EQ(-1, none.GetResult());
}

TEST_F(CreationTest, NewDocTemplateDlgOpensOnTheCallersChoiceAndGivesMergeAsOne)
{
    struct Case {
        int start;
        int click;  // 0: leave the buttons as they are
        bool mergeShown;
        int result;
    } cases[] = {{0, 0, false, 0}, {1, 0, true, 1}, {1, IDC_TEMPLATE_NEW, true, 0}, {0, IDC_TEMPLATE_MERGE, false, 1}};
    for (const Case& c : cases) {
        bool mergeShown = false;
        DialogScript script({[&](HWND dlg) {
            mergeShown = ::IsDlgButtonChecked(dlg, IDC_TEMPLATE_MERGE) == BST_CHECKED;
            if (c.click)
                DialogScript::CheckRadio(dlg, IDC_TEMPLATE_NEW, IDC_TEMPLATE_MERGE, c.click);
            DialogScript::Press(dlg, IDOK);
        }});
        CNewDocTemplateDlg dlg(m_frame);
        dlg.m_nRadio = c.start;
        ASSERT_EQ(IDOK, dlg.DoModal());
        script.Stop();
        EXPECT_EQ(c.mergeShown, mergeShown) << c.start << " " << c.click;
        EXPECT_EQ(c.result, dlg.GetResult()) << c.start << " " << c.click;
    }
}

TEST_F(CreationTest, FileNewFromPagesTakesListOrderNotClickOrder)
{
    CLeafmarkDoc* a = MakePagesDoc(2, 10, "Alpha");
    CLeafmarkDoc* b = MakePagesDoc(1, 20, "Beta");
    ASSERT_TRUE(a && b && a != b);
    std::string caption, count, pageColumn[3], docColumn[3];
    DialogScript script({[&](HWND dlg) {
        caption = DialogScript::Text(dlg);
        HWND list = ::GetDlgItem(dlg, IDC_MULTIPAGE_LIST);
        for (int item = 0; item < 3; ++item) {
            char text[64] = "";
            LVITEMA lv = {};
            lv.iSubItem = 1;
            lv.pszText = text;
            lv.cchTextMax = sizeof text;
            ::SendMessageA(list, LVM_GETITEMTEXTA, item, (LPARAM)&lv);
            pageColumn[item] = text;
            lv.iSubItem = 0;
            ::SendMessageA(list, LVM_GETITEMTEXTA, item, (LPARAM)&lv);
            docColumn[item] = text;
        }
        // Beta's page first, then Alpha's first page.
        for (int item : {2, 0}) {
            LVITEMA state = {};
            state.stateMask = LVIS_SELECTED;
            state.state = LVIS_SELECTED;
            ::SendMessageA(list, LVM_SETITEMSTATE, item, (LPARAM)&state);
        }
        count = DialogScript::ItemText(dlg, IDC_MULTIPAGE_COUNT);
        DialogScript::Press(dlg, IDOK);
    }});
    Command(ID_FILE_NEW_FROM_PAGES);
    script.Stop();

    EXPECT_EQ(std::string(LoadText(IDS_NEW_FROM_PAGES_CAPTION)), caption);
    EXPECT_EQ("2", count);
    EXPECT_EQ("Alpha", docColumn[0]);
    EXPECT_EQ("Alpha", docColumn[1]);
    EXPECT_EQ("Beta", docColumn[2]);
    EXPECT_EQ("1", pageColumn[0]);
    EXPECT_EQ("2", pageColumn[1]);
    EXPECT_EQ("", pageColumn[2]);  // a one-page document shows no page number

    ASSERT_EQ(3u, Documents().size());
    CLeafmarkDoc* made = Newest();
    ASSERT_EQ(2, made->GetPageCount());
    EXPECT_EQ(10, made->GetPageSize(0).x);
    EXPECT_EQ(20, made->GetPageSize(1).x);
}

TEST_F(CreationTest, FileNewFromPagesWithNothingSelectedCreatesNothing)
{
    MakePagesDoc(2, 10, "Alpha");
    DialogScript script({[](HWND dlg) { DialogScript::Press(dlg, IDOK); }});
    Command(ID_FILE_NEW_FROM_PAGES);
    EXPECT_EQ(1u, script.Stop().size());
    EXPECT_EQ(1u, Documents().size());
}

TEST_F(CreationTest, ImageTextOnOnePageRendersTheCurrentPageWithoutAsking)
{
    // An 80 x 60 red image at 100 dpi; the part left of the paper is cut off.
    struct Case {
        CPoint position;  // TEXTUNIT
        int shownWidth;   // image columns on the paper
    } cases[] = {{CPoint(0, 0), 80}, {CPoint(-20000, 0), 60}, {CPoint(10000, 10000), 80}};
    CSize paper = m_app->GetPaperSize();
    CSize printer = m_app->GetPrinterResolution();
    CSize expected(Round(paper.cx * (100.0 / printer.cx)), Round(paper.cy * (100.0 / printer.cy)));
    for (const Case& c : cases) {
        CLeafmarkDoc* source = MakeImageDoc(80, 60, 100, RGB(255, 0, 0), c.position);
        ASSERT_TRUE(source != nullptr);
        CRect erased(5, 5, 10, 10);
        source->GetErasedList(0)->AddErased(erased);
        // The command is offered for a page that holds objects; this one draws nothing.
        source->GetObjectsList(0)->AddTail(new FakeObject(OBJKIND_LINE));
        CPoint at(c.position.x / 1000, c.position.y / 1000);  // page pixels at 100 dpi
        at.x = std::max<LONG>(at.x, 0);

        DialogScript script;
        Command(ID_IMAGE_TEXT);
        EXPECT_TRUE(script.Stop().empty()) << "no question for one page";
        CLeafmarkDoc* made = Newest();
        ASSERT_NE(source, made);
        LMyBitmap* page = made->GetCurrentBitmap(0);
        ASSERT_TRUE(page != nullptr);
        EXPECT_EQ(expected.cx, page->GetWidth());
        EXPECT_EQ(expected.cy, page->GetHeight());
        EXPECT_EQ(100, page->GetXResolution());
        const COLORREF red = RGB(255, 0, 0), white = RGB(255, 255, 255);
        EXPECT_EQ(red, Pixel(*page, at.x + 2, at.y + 2));
        EXPECT_EQ(white, Pixel(*page, 7, 7)) << "erased area";
        EXPECT_EQ(red, Pixel(*page, at.x + c.shownWidth - 1, at.y + 30));
        EXPECT_EQ(white, Pixel(*page, at.x + c.shownWidth, at.y + 30));
        EXPECT_EQ(white, Pixel(*page, at.x + 30, at.y + 60));
        CloseAll();
    }
}

TEST_F(CreationTest, ImageTextOnSeveralPagesAsksForTheRange)
{
    struct Case {
        int choice;  // 0 cancel
        size_t documents;
        int pages;
    } cases[] = {{0, 1, 0}, {IDC_SELECT_PAGE, 2, 1}, {IDC_SELECT_DOCUMENT, 2, 3}};
    for (const Case& c : cases) {
        // The command is offered for a page that holds objects.
        MakePagesDoc(3, 10, "Three")->GetObjectsList(0)->AddTail(new FakeObject(OBJKIND_LINE));
        std::string caption;
        DialogScript script({[&](HWND dlg) {
            caption = DialogScript::Text(dlg);
            if (!c.choice) {
                DialogScript::Press(dlg, IDCANCEL);
                return;
            }
            DialogScript::CheckRadio(dlg, IDC_SELECT_DOCUMENT, IDC_SELECT_PAGE, c.choice);
            DialogScript::Press(dlg, IDOK);
        }});
        Command(ID_IMAGE_TEXT);
        script.Stop();
        EXPECT_EQ(std::string(LoadText(IDS_SELECT_RANGE_CAPTION)), caption);
        ASSERT_EQ(c.documents, Documents().size()) << c.choice;
        if (c.pages) {
            EXPECT_EQ(c.pages, Newest()->GetPageCount()) << c.choice;
        }
        CloseAll();
    }
}

TEST_F(CreationTest, FileOpenKeepsFolderAndFilterOnlyOnOk)
{
    std::string image = WriteBitmap("open.bmp");
    const char kBefore[] = "C:\\windows\\";
    struct Case {
        bool ok;
        std::string initialDir;
        int filterIndex;
    } cases[] = {{false, kBefore, 2}, {true, std::string((const char*)ExtractFilePath(image.c_str())), 5}};
    for (const Case& c : cases) {
        m_app->WriteProfileString("Settings", "InitialDir", kBefore);
        m_frame->SetOpenFilterIndex(2);
        int shownFilter = -1;
        DialogScript script({[&](HWND dlg) {
            HWND types = ::GetDlgItem(dlg, cmb1);
            shownFilter = (int)::SendMessageA(types, CB_GETCURSEL, 0, 0) + 1;
            if (!c.ok) {
                DialogScript::Press(dlg, IDCANCEL);
                return;
            }
            ::SendMessageA(types, CB_SETCURSEL, 4, 0);
            ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELENDOK), (LPARAM)types);
            TypeFileName(dlg, image);
            DialogScript::Press(dlg, IDOK);
        }});
        Command(ID_FILE_OPEN);
        script.Stop();
        EXPECT_EQ(2, shownFilter);
        EXPECT_EQ(c.initialDir, InitialDir()) << c.ok;
        EXPECT_EQ(c.filterIndex, m_frame->GetOpenFilterIndex()) << c.ok;
        EXPECT_EQ(c.ok ? 1u : 0u, Documents().size()) << c.ok;
    }
}

TEST_F(CreationTest, FileNewByKindAndTheImageFolderKeptOnlyOnOk)
{
    std::string image = WriteBitmap("new.bmp");
    const char kBefore[] = "C:\\windows\\";
    std::string folder((const char*)ExtractFilePath(image.c_str()));
    struct Case {
        int button;         // 0: cancel the first dialog
        bool fileOk;        // the file dialog (when one opens) ends with OK
        size_t dialogs;
        size_t documents;
        std::string initialDir;
    } cases[] = {
        {0, false, 1, 0, kBefore},
        {IDC_NEWDOC_EMPTY, false, 1, 1, kBefore},
        {IDC_NEWDOC_IMAGE, false, 2, 0, kBefore},
        {IDC_NEWDOC_IMAGE, true, 2, 1, folder},
        {IDC_NEWDOC_TEMPLATE, false, 2, 0, kBefore},
    };
    for (const Case& c : cases) {
        m_app->WriteProfileString("Settings", "InitialDir", kBefore);
        DialogScript script({[&](HWND dlg) {
                                 if (!c.button) {
                                     DialogScript::Press(dlg, IDCANCEL);
                                     return;
                                 }
                                 DialogScript::CheckRadio(dlg, IDC_NEWDOC_EMPTY, IDC_NEWDOC_TEMPLATE, c.button);
                                 DialogScript::Press(dlg, IDOK);
                             },
                             [&](HWND dlg) {
                                 if (!c.fileOk) {
                                     DialogScript::Press(dlg, IDCANCEL);
                                     return;
                                 }
                                 TypeFileName(dlg, image);
                                 DialogScript::Press(dlg, IDOK);
                             }});
        Command(ID_FILE_NEW);
        EXPECT_EQ(c.dialogs, script.Stop().size()) << c.button;
        EXPECT_EQ(c.documents, Documents().size()) << c.button;
        EXPECT_EQ(c.initialDir, InitialDir()) << c.button;
        CloseAll();
    }
}
