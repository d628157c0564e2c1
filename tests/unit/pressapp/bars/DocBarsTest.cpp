#include <gtest/gtest.h>
#include <atomic>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include "BarTestFixture.h"
#include "ChildFrm.h"
#include "DatabaseBar.h"
#include "DialogScript.h"
#include "DocumentsBar.h"
#include "GroupBar.h"
#include "LeafmarkView.h"
#include "MyDocTemplate.h"
#include "MyProcs.h"
#include "TemplatesBar.h"
#include "DocumentFakes.h"
#include "TranspText.h"
#include "UtilFn.h"
#include "resource.h"

// The documents, templates and group bars of a real main frame, worked as a user works them:
// clicks on the tab strips and toolbar buttons, the template dialog and the context menu.
namespace {

// The application's list of templates, which the framework keeps to itself.
struct TemplateList : CWinApp {
    static CPtrList& Of(CWinApp* app) { return app->*(&TemplateList::m_templateList); }
};

// A left or right click in the middle of a window's client rectangle `r`, as the mouse gives
// it; the cursor is put there first, since controls ask for it.
void Click(HWND window, const CRect& r, bool right = false) {
    CPoint at = r.CenterPoint();
    CPoint screen = at;
    ::ClientToScreen(window, &screen);
    ::SetCursorPos(screen.x, screen.y);
    LPARAM pos = MAKELPARAM(at.x, at.y);
    ::SendMessageA(window, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON, pos);
    ::SendMessageA(window, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, pos);
}

void ClickTab(HWND tab, int index, bool right = false) {
    CRect r;
    ASSERT_TRUE(::SendMessageA(tab, TCM_GETITEMRECT, (WPARAM)index, (LPARAM)&r));
    Click(tab, r, right);
}

// Closes the first popup menu of this thread that shows, with the Escape key. A menu still open
// 5 s after that fails the test with what the screen showed, and is sent Escape and a cancel
// again until it closes, so that the call that opened it returns.
class MenuCloser {
public:
    MenuCloser() {
        DWORD thread = ::GetCurrentThreadId();
        m_thread = std::thread([this, thread] {
            DWORD escaped = 0;
            while (!m_stop) {
                HWND menu = nullptr;
                ::EnumThreadWindows(thread, FindMenu, (LPARAM)&menu);
                const DWORD now = ::GetTickCount();
                if (!menu) {
                    if (m_seen) return;
                } else if (!m_seen) {
                    m_seen = true;
                    escaped = now;
                    ::PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
                } else if (now - escaped >= kPatienceMs) {
                    {
                        std::lock_guard<std::mutex> hold(m_lock);
                        if (m_failure.empty())
                            m_failure = "menu still open " + std::to_string(kPatienceMs) +
                                        " ms after Escape; on the screen:\n" + DialogScript::Screen();
                    }
                    ::PostMessageA(menu, WM_CANCELMODE, 0, 0);
                    ::PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
                    escaped = now;
                }
                ::Sleep(10);
            }
        });
    }
    ~MenuCloser() { Stop(); }
    bool Stop() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        std::lock_guard<std::mutex> hold(m_lock);
        if (!m_failure.empty()) {
            ADD_FAILURE() << m_failure;
            m_failure.clear();
        }
        return m_seen;
    }

private:
    static BOOL CALLBACK FindMenu(HWND window, LPARAM param) {
        char cls[16] = "";
        ::GetClassNameA(window, cls, sizeof cls);
        if (strcmp(cls, "#32768") == 0 && ::IsWindowVisible(window)) {
            *(HWND*)param = window;
            return FALSE;
        }
        return TRUE;
    }
    static constexpr DWORD kPatienceMs = 5000;
    std::mutex m_lock;
    std::string m_failure;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_seen{false};
    std::thread m_thread;  // last: it starts with the members above in place
};

// Removes every file of a folder (not its subfolders' files) and the subfolders' own files.
void EmptyFolder(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE find = ::FindFirstFileA((folder + "\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        std::string path = folder + "\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            EmptyFolder(path);
            ::RemoveDirectoryA(path.c_str());
        } else {
            ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            ::DeleteFileA(path.c_str());
        }
    } while (::FindNextFileA(find, &found));
    ::FindClose(find);
}

bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void WriteFile(const std::string& path, const char* text = "not a template") {
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadLog() { return FileBytes((const char*)GetErrorLogPath()); }

// The main frame with a document template, and a templates folder of the test's own making.
// The test program's templates folder holds nothing but what these tests put there.
class DocBarsTest : public BarTestFixture {
protected:
    DocBarsTest() : BarTestFixture("DocBarsTest") {}

    void SetUp() override {
        m_dir = (const char*)GetLeafmarkApp()->GetTemplateDir();
        ::CreateDirectoryA(m_dir.c_str(), nullptr);
        EmptyFolder(m_dir);
        PrepareTemplates();
        BarTestFixture::SetUp();
        if (HasFatalFailure()) return;
        m_template = new CMyDocTemplate(IDR_LEAFMATYPE, RUNTIME_CLASS(CLeafmarkDoc), RUNTIME_CLASS(CChildFrame),
                                        RUNTIME_CLASS(CLeafmarkView));
        m_app->AddDocTemplate(m_template);
    }

    void TearDown() override {
        if (m_template) {
            for (POSITION pos = m_template->GetFirstDocPosition(); pos; pos = m_template->GetFirstDocPosition())
                m_template->GetNextDoc(pos)->OnCloseDocument();
            CPtrList& templates = TemplateList::Of(m_app);
            POSITION at = templates.Find(m_template);
            if (at) templates.RemoveAt(at);
            delete m_template;
        }
        BarTestFixture::TearDown();
        EmptyFolder(m_dir);
    }

    // Files put into the templates folder before the frame is made.
    virtual void PrepareTemplates() {}

    CLeafmarkDoc* OpenEmpty() {
        m_app->CreateEmptyDoc(FALSE);
        Drain();
        return ActiveDoc();
    }
    CLeafmarkDoc* ActiveDoc() const {
        CMDIChildWnd* child = m_frame->MDIGetActive();
        return child ? dynamic_cast<CLeafmarkDoc*>(child->GetActiveDocument()) : nullptr;
    }
    std::vector<CDocument*> Documents() const {
        std::vector<CDocument*> docs;
        for (POSITION pos = m_template->GetFirstDocPosition(); pos;) docs.push_back(m_template->GetNextDoc(pos));
        return docs;
    }
    static CWnd* ChildOf(CDocument* doc) {
        POSITION pos = doc->GetFirstViewPosition();
        return pos ? doc->GetNextView(pos)->GetParent() : nullptr;
    }

    CDocumentsBar& DocBar() {
        return *static_cast<CDocumentsBar*>(m_frame->GetBarForCommand(ID_VIEW_DOCUMENTS_BAR));
    }
    CTemplatesBar& TplBar() {
        return *static_cast<CTemplatesBar*>(m_frame->GetBarForCommand(ID_VIEW_TEMPLATES_BAR));
    }
    CGroupBar& GroupBar() { return *static_cast<CGroupBar*>(m_frame->GetBarForCommand(ID_VIEW_ALIGN_TOOLS_BAR)); }
    static HWND TabsOf(CWnd& bar) { return ::GetDlgItem(bar.m_hWnd, IDC_BAR_TABS); }

    std::vector<std::string> DocTabs() {
        std::vector<std::string> tabs;
        for (int i = 0; i < DocBar().GetTabCount(); ++i) tabs.emplace_back((const char*)DocBar().GetTabText(i));
        return tabs;
    }
    std::vector<CDocument*> DocTabDocuments() {
        std::vector<CDocument*> docs;
        for (int i = 0; i < DocBar().GetTabCount(); ++i) docs.push_back(DocBar().GetTabDocument(i));
        return docs;
    }
    static std::vector<std::string> Titles(const std::vector<CDocument*>& docs) {
        std::vector<std::string> titles;
        for (CDocument* doc : docs) titles.emplace_back((const char*)doc->GetTitle());
        return titles;
    }
    std::vector<std::string> TplTabs() {
        std::vector<std::string> tabs;
        for (int i = 0; i < TplBar().GetTabCount(); ++i) tabs.emplace_back((const char*)TplBar().GetTabText(i));
        return tabs;
    }
    std::string InDir(const char* name) const { return m_dir + "\\" + name; }

    std::string m_dir;
    CMyDocTemplate* m_template = nullptr;
};

// ---- documents bar

TEST_F(DocBarsTest, TabsFollowDocumentsOpenedActivatedAndClosed) {
    std::vector<CLeafmarkDoc*> opened;
    for (int i = 0; i < 3; ++i) {
        opened.push_back(OpenEmpty());
        ASSERT_NE(nullptr, opened.back());
        EXPECT_EQ(i, DocBar().GetSelectedTab()) << "the new window is the active one";
    }
    EXPECT_EQ(Documents(), DocTabDocuments());
    EXPECT_EQ(Titles(Documents()), DocTabs());

    // Another window activated the way the frame's window menu does it.
    m_frame->MDIActivate(ChildOf(opened[0]));
    Drain();
    EXPECT_EQ(0, DocBar().GetSelectedTab());

    opened[1]->OnCloseDocument();
    Drain();
    const std::vector<CDocument*> left = {opened[0], opened[2]};
    EXPECT_EQ(left, DocTabDocuments());
    EXPECT_EQ(Titles(left), DocTabs());
}

TEST_F(DocBarsTest, ANewPathRetitlesOnlyItsDocumentsTab) {
    CLeafmarkDoc* first = OpenEmpty();
    CLeafmarkDoc* second = OpenEmpty();
    ASSERT_TRUE(first && second);
    const std::string untouched = (const char*)first->GetTitle();
    // What saving under a new name does to the document.
    second->SetPathName(InDir("Quarterly report.pdt").c_str());
    Drain();
    EXPECT_EQ(std::string("Quarterly report.pdt"), (const char*)second->GetTitle());
    const std::vector<std::string> expected = {untouched, "Quarterly report.pdt"};
    EXPECT_EQ(expected, DocTabs());
}

TEST_F(DocBarsTest, ClickingATabActivatesItsDocumentWindow) {
    std::vector<CLeafmarkDoc*> opened;
    for (int i = 0; i < 3; ++i) opened.push_back(OpenEmpty());
    ASSERT_EQ(opened[2], ActiveDoc());
    for (int tab : {0, 1, 2, 0}) {
        ClickTab(TabsOf(DocBar()), tab);
        Drain();
        EXPECT_EQ(opened[tab], ActiveDoc()) << "tab " << tab;
        EXPECT_EQ(tab, DocBar().GetSelectedTab());
    }
}

TEST_F(DocBarsTest, DocumentsStripSpansTheFrameBelowItsTopMargin) {
    OpenEmpty();
    m_frame->RecalcLayout();
    CRect frameClient, bar, strip;
    m_frame->GetClientRect(&frameClient);
    DocBar().GetWindowRect(&bar);
    EXPECT_EQ(frameClient.Width(), bar.Width());
    CRect barClient;
    DocBar().GetClientRect(&barClient);
    ::GetWindowRect(TabsOf(DocBar()), &strip);
    DocBar().ScreenToClient(&strip);
    EXPECT_EQ(CRect(10, 4, barClient.right - 10, barClient.bottom), strip);
}

// ---- templates bar

class TemplatesFolderTest : public DocBarsTest {
protected:
    void PrepareTemplates() override {
        for (const char* name : {"b.pdt", "Alpha.pdt", "c.pdt", "notes.txt", "x.pdtx", "pdt"}) WriteFile(InDir(name));
        ::CreateDirectoryA(InDir("folder.pdt").c_str(), nullptr);
    }
    // The template files in the order the system lists the folder.
    std::vector<std::string> SystemOrder() {
        std::vector<std::string> names;
        WIN32_FIND_DATAA found;
        HANDLE find = ::FindFirstFileA(InDir("*").c_str(), &found);
        if (find == INVALID_HANDLE_VALUE) return names;
        do {
            std::string name = found.cFileName;
            if (name == "b.pdt" || name == "Alpha.pdt" || name == "c.pdt") names.push_back(name);
        } while (::FindNextFileA(find, &found));
        ::FindClose(find);
        return names;
    }
};

TEST_F(TemplatesFolderTest, ListsTheTemplateFilesInTheOrderTheSystemGives) {
    EXPECT_EQ(SystemOrder(), TplTabs());
    EXPECT_EQ(3, TplBar().GetTemplateCount());
    EXPECT_EQ(-1, TplBar().GetSelectedTab());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(InDir(TplTabs()[i].c_str()), (const char*)TplBar().GetTemplatePath(i));
    EXPECT_EQ(std::string(), (const char*)TplBar().GetTemplatePath(3));
    EXPECT_EQ(std::string(), (const char*)TplBar().GetTemplatePath(-1));
}

TEST_F(TemplatesFolderTest, AMissingFolderIsMadeAndListsNothing) {
    RestartFrame([this] {
        EmptyFolder(m_dir);
        ASSERT_TRUE(::RemoveDirectoryA(m_dir.c_str()));
    });
    EXPECT_TRUE(Exists(m_dir));
    EXPECT_EQ(0, TplBar().GetTabCount());
}

TEST_F(TemplatesFolderTest, SavedTemplatesJoinOnceAndOnlyFromTheTemplatesFolder) {
    const std::vector<std::string> before = TplTabs();
    TempFolder elsewhere;
    const struct {
        std::string path;
        bool added;
    } cases[] = {
        {InDir("new.pdt"), true},
        {InDir("new.pdt"), false},            // already listed
        {InDir("NEW.pdt"), false},            // the same file: file names ignore case
        {InDir("Alpha.pdt"), false},          // listed from the folder
        {elsewhere.Path("other.pdt"), false}, // a file outside the templates folder
        {InDir("sub\\deeper.pdt"), false},
        {"", false},
    };
    std::vector<std::string> expected = before;
    for (const auto& c : cases) {
        m_frame->AddTemplate(c.path.c_str());
        if (c.added) expected.push_back((const char*)ExtractFileName(c.path.c_str()));
        EXPECT_EQ(expected, TplTabs()) << c.path;
        EXPECT_EQ((int)expected.size(), TplBar().GetTemplateCount());
        EXPECT_EQ(-1, TplBar().GetSelectedTab());
    }
}

TEST_F(DocBarsTest, NewTemplateFileNameIsTheFirstFreeNumber) {
    const struct {
        std::vector<const char*> listed;
        const char* expected;
    } cases[] = {
        {{}, "templ000.pdt"},
        {{"templ001.pdt"}, "templ000.pdt"},
        {{"templ000.pdt", "templ001.pdt", "templ003.pdt"}, "templ002.pdt"},
    };
    for (const auto& c : cases) {
        for (const char* name : c.listed) m_frame->AddTemplate(InDir(name).c_str());
        EXPECT_EQ(InDir(c.expected), (const char*)m_frame->GetNewTemplateFileName());
    }
}

TEST_F(TemplatesFolderTest, DeleteAsksAndRemovesOnlyTheChosenFile) {
    const std::vector<std::string> before = TplTabs();
    const std::string chosen = before[1];
    const struct {
        int answer;
        bool deleted;
    } cases[] = {{IDNO, false}, {IDYES, true}};
    for (const auto& c : cases) {
        MenuCloser menu;
        ClickTab(TabsOf(TplBar()), 1, true);
        EXPECT_TRUE(menu.Stop()) << "the context menu showed";
        EXPECT_EQ(1, TplBar().GetRClickIndex());
        BoxWatcher box(c.answer);
        TplBar().SendMessage(WM_COMMAND, ID_TEMPLATEBAR_DELETE, 0);
        EXPECT_NE(std::string::npos, box.Stop().find(chosen)) << "the question names the template";
        EXPECT_EQ(!c.deleted, Exists(InDir(chosen.c_str())));
        std::vector<std::string> expected = before;
        if (c.deleted) expected.erase(expected.begin() + 1);
        EXPECT_EQ(expected, TplTabs());
    }
    for (const char* kept : {"notes.txt", "x.pdtx", "pdt", "folder.pdt"}) EXPECT_TRUE(Exists(InDir(kept))) << kept;
    for (const std::string& name : before) {
        if (name != chosen) {
            EXPECT_TRUE(Exists(InDir(name.c_str()))) << name;
        }
    }
}

TEST_F(TemplatesFolderTest, DeleteWithoutATemplateAsksNothing) {
    const std::vector<std::string> before = TplTabs();
    for (int index : {-1, 3, 100}) {
        BoxWatcher box(IDYES);
        TplBar().DeleteTemplate(index);
        EXPECT_EQ(std::string(), box.Stop()) << index;
        EXPECT_EQ(before, TplTabs());
    }
    // A right click beside the tabs chooses none.
    CRect strip;
    ::GetClientRect(TabsOf(TplBar()), &strip);
    MenuCloser menu;
    Click(TabsOf(TplBar()), CRect(strip.right - 4, strip.top, strip.right - 2, strip.bottom), true);
    EXPECT_FALSE(menu.Stop());
    EXPECT_EQ(-1, TplBar().GetRClickIndex());
}

TEST_F(TemplatesFolderTest, OpenCommandOpensTheChosenTemplateFile) {
    CLeafmarkDoc* named = OpenEmpty();
    CLeafmarkDoc* other = OpenEmpty();
    ASSERT_TRUE(named && other);
    // The first document already stands for the template file, so opening that file shows it.
    named->SetPathName(InDir(TplTabs()[2].c_str()).c_str());
    ASSERT_EQ(other, ActiveDoc());
    MenuCloser menu;
    ClickTab(TabsOf(TplBar()), 2, true);
    EXPECT_TRUE(menu.Stop());
    TplBar().SendMessage(WM_COMMAND, ID_TEMPLATEMENU_OPEN, 0);
    Drain();
    EXPECT_EQ(named, ActiveDoc());
    EXPECT_EQ(2u, Documents().size());
}

TEST_F(TemplatesFolderTest, ClickWithoutADocumentCreatesFromTheTemplateWithoutAsking) {
    DialogScript dialogs;   // cancels the message of the document's refusal
    ClickTab(TabsOf(TplBar()), 1);
    Drain();
    for (const std::string& title : dialogs.Stop()) EXPECT_NE("Template", title);
    EXPECT_EQ(CREATE_FROM_TEMPLATE, m_app->GetCreationMode());
    EXPECT_EQ(InDir(TplTabs()[1].c_str()), (const char*)m_app->m_strTemplatePath);
    EXPECT_EQ(-1, TplBar().GetSelectedTab());
}

TEST_F(TemplatesFolderTest, TemplateDialogChoosesBetweenNewDocumentAndMerge) {
    CLeafmarkDoc* doc = OpenEmpty();
    ASSERT_NE(nullptr, doc);
    const std::string path = InDir(TplTabs()[0].c_str());
    {
        // A real template of one text box.
        auto made = NewDocument();
        CTranspText* text = new CTranspText(nullptr, 10, 20, TEXTSTYLE(), "Hi", 0, TRUE);
        text->SetObjectName("Text0");
        made->AddObjectToList(text);
        made->AddDBField(text, 0);
        ASSERT_TRUE(made->OnSaveDocument(path.c_str()));
    }
    const struct {
        int button;         // what the user presses in the dialog
        int radio;          // the choice made before
        int preselected;    // the radio button checked when the dialog shows
        int lastChoice;     // remembered afterwards
        bool created;       // a new document was asked of the application
        bool merged;        // the template was read into the active document
    } cases[] = {
        {IDCANCEL, IDC_TEMPLATE_MERGE, IDC_TEMPLATE_NEW, 0, false, false},
        {IDOK, IDC_TEMPLATE_MERGE, IDC_TEMPLATE_NEW, 1, false, true},
        {IDOK, IDC_TEMPLATE_NEW, IDC_TEMPLATE_MERGE, 0, true, false},
        {IDOK, IDC_TEMPLATE_MERGE, IDC_TEMPLATE_NEW, 1, false, true},
    };
    for (const auto& c : cases) {
        m_app->m_strTemplatePath.Empty();
        const size_t docs = Documents().size();
        const size_t logged = ReadLog().size();
        std::atomic<int> preselected{0};
        DialogScript dialogs({[&](HWND dialog) {
            preselected = ::IsDlgButtonChecked(dialog, IDC_TEMPLATE_MERGE) ? IDC_TEMPLATE_MERGE : IDC_TEMPLATE_NEW;
            DialogScript::CheckRadio(dialog, IDC_TEMPLATE_NEW, IDC_TEMPLATE_MERGE, c.radio);
            DialogScript::Press(dialog, c.button);
        }});
        ClickTab(TabsOf(TplBar()), 0);
        Drain();
        const std::vector<std::string> titles = dialogs.Stop();
        ASSERT_FALSE(titles.empty());
        EXPECT_EQ("Template", titles[0]);
        EXPECT_EQ(c.preselected, preselected.load());
        EXPECT_EQ(c.lastChoice, TplBar().GetLastChoice());
        EXPECT_EQ(-1, TplBar().GetSelectedTab());
        EXPECT_EQ(c.created ? path : std::string(), (const char*)m_app->m_strTemplatePath);
        // A merge reads the template's text box into the document, which is then modified.
        const std::string log = ReadLog().substr(logged);
        EXPECT_EQ(std::string::npos, log.find("CLeafmarkDoc::MergeToDoc")) << log;
        EXPECT_EQ(c.merged, doc->IsModified() != FALSE);
        EXPECT_EQ(c.merged ? 1 : 0, doc->GetObjectsList(0)->GetCount());
        doc->DeleteAllObjectsAndPages();
        PAGEINFO* page = new PAGEINFO(doc);
        doc->InitPageDBTable(page);
        doc->AppendPage(page);
        doc->SetModifiedFlag(FALSE);
        // A new document made from the template holds its text box.
        EXPECT_EQ(docs + (c.created ? 1 : 0), Documents().size());
        if (c.created) {
            CLeafmarkDoc* made = ActiveDoc();
            ASSERT_NE(doc, made);
            EXPECT_EQ(1, made->GetObjectsList(0)->GetCount());
            made->OnCloseDocument();
            Drain();
        }
        EXPECT_EQ(doc, ActiveDoc());
    }
}

// ---- group bar

// Records the commands that reach the frame window.
class CommandRecorder {
public:
    explicit CommandRecorder(HWND frame) : m_frame(frame) {
        s_self = this;
        m_previous = (WNDPROC)::SetWindowLongPtrA(frame, GWLP_WNDPROC, (LONG_PTR)Proc);
    }
    ~CommandRecorder() {
        ::SetWindowLongPtrA(m_frame, GWLP_WNDPROC, (LONG_PTR)m_previous);
        s_self = nullptr;
    }
    std::vector<UINT> ids;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_COMMAND && s_self) s_self->ids.push_back(LOWORD(wParam));
        return ::CallWindowProcA(s_self->m_previous, window, message, wParam, lParam);
    }
    static CommandRecorder* s_self;
    HWND m_frame;
    WNDPROC m_previous;
};
CommandRecorder* CommandRecorder::s_self = nullptr;

TEST_F(DocBarsTest, GroupBarButtonsSendTheirCommandsToTheFrame) {
    CGroupBar& bar = GroupBar();
    const struct {
        UINT id;
        bool checkable;
    } cases[] = {
        {ID_GROUPBAR_ALIGN_LEFT, false}, {ID_GROUPBAR_ALIGN_RIGHT, false}, {ID_GROUPBAR_ALIGN_TOP, false},
        {ID_GROUPBAR_ALIGN_BOTTOM, false}, {ID_GROUPBAR_SPACE_HORZ, false}, {ID_GROUPBAR_SPACE_VERT, false},
        {ID_GROUPBAR_SNAP_TO_GRID, true},
    };
    for (const auto& c : cases) {
        int index = bar.CommandToIndex(c.id);
        ASSERT_GE(index, 0) << c.id;
        EXPECT_EQ(c.checkable, (bar.GetButtonStyle(index) & TBBS_CHECKBOX) == TBBS_CHECKBOX) << c.id;
        bar.GetToolBarCtrl().EnableButton((int)c.id, TRUE);
        CRect r;
        bar.GetItemRect(index, &r);
        CommandRecorder recorder(m_frame->m_hWnd);
        Click(bar.m_hWnd, r);
        Drain();
        const std::vector<UINT> expected = {c.id};
        EXPECT_EQ(expected, recorder.ids) << c.id;
    }
}

TEST_F(DocBarsTest, SnapButtonShowsAndSetsTheOption) {
    CGroupBar& bar = GroupBar();
    EXPECT_FALSE(bar.GetSnapToGrid());
    CRect r;
    bar.GetItemRect(bar.CommandToIndex(ID_GROUPBAR_SNAP_TO_GRID), &r);
    for (BOOL expected : {TRUE, FALSE, TRUE}) {
        Click(bar.m_hWnd, r);
        Drain();
        EXPECT_EQ(expected, bar.GetSnapToGrid());
        EXPECT_EQ(expected, m_frame->GetSnapToGrid());
    }
    // The stored option shows on the button when the frame is made.
    for (int32_t stored : {1, 0}) {
        RestartFrame([&] {
            GENERALOPTIONS options;
            SetDefaultGeneralOptions(options);
            options.snapToGrid = stored;
            WriteRecord("Options", &options, sizeof options);
        });
        EXPECT_EQ(stored != 0, GroupBar().GetSnapToGrid() != 0) << stored;
    }
}

}  // namespace

// ---- record-number bar

namespace {

class DatabaseBarTest : public DocBarsTest {
protected:
    CDatabaseBar& DbBar() { return *static_cast<CDatabaseBar*>(m_frame->GetBarForCommand(ID_VIEW_DB_BAR)); }
    std::string BoxText() { return Text(DbBar().m_RecNumEdit); }
};

}  // namespace

TEST_F(DatabaseBarTest, BoxFillsTheSeparatorInPlaceOfItsButton) {
    CDatabaseBar& bar = DbBar();
    CEdit& box = bar.m_RecNumEdit;
    ASSERT_TRUE(::IsWindow(box.m_hWnd));
    EXPECT_EQ(bar.m_hWnd, ::GetParent(box.m_hWnd));
    EXPECT_EQ(ID_DB_RECORD_NUMBER, (UINT)box.GetDlgCtrlID());
    int index = bar.CommandToIndex(ID_DB_RECORD_NUMBER);
    ASSERT_GE(index, 0);
    UINT id = 0, style = 0;
    int width = 0;
    bar.GetButtonInfo(index, id, style, width);
    EXPECT_TRUE(style & TBBS_SEPARATOR);
    CRect place, at;
    bar.GetItemRect(index, &place);
    EXPECT_EQ(56, place.Width());
    box.GetWindowRect(&at);
    bar.ScreenToClient(&at);
    place.DeflateRect(2, 1);
    EXPECT_EQ(place, at);
    const DWORD styles = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
    EXPECT_EQ(styles, (DWORD)::GetWindowLongA(box.m_hWnd, GWL_STYLE) & styles);
    const DWORD exStyles = WS_EX_CONTROLPARENT | WS_EX_CLIENTEDGE;
    EXPECT_EQ(exStyles, (DWORD)::GetWindowLongA(box.m_hWnd, GWL_EXSTYLE) & exStyles);
    EXPECT_EQ(10u, box.GetLimitText());
}

TEST_F(DatabaseBarTest, BoxShowsTheActiveDocumentsRecordIndex) {
    EXPECT_FALSE(DbBar().m_RecNumEdit.IsWindowEnabled()) << "no document yet";
    EXPECT_EQ("", BoxText());
    CLeafmarkDoc* doc = OpenEmpty();
    ASSERT_NE(nullptr, doc);
    EXPECT_TRUE(DbBar().m_RecNumEdit.IsWindowEnabled());
    EXPECT_EQ("0", BoxText()) << "the first record";
    doc->AddRecord();
    doc->AddRecord();
    m_frame->SendMessage(WM_COMMAND, ID_DB_MOVE_LAST, 0);
    EXPECT_EQ("2", BoxText()) << "the third record";
    m_frame->SendMessage(WM_COMMAND, ID_DB_MOVE_PREV, 0);
    EXPECT_EQ("1", BoxText());
    m_frame->SendMessage(WM_COMMAND, ID_DB_INSERT_RECORD, 0);
    EXPECT_EQ("2", BoxText());
    EXPECT_EQ(4, doc->GetRecordsCount());
    doc->SetCurRecord(3);
    doc->UpdateRecNumEdit();
    EXPECT_EQ("3", BoxText());

    doc->OnCloseDocument();
    Drain();
    EXPECT_FALSE(DbBar().m_RecNumEdit.IsWindowEnabled()) << "the last document closed";
    EXPECT_EQ("", BoxText());
}

TEST_F(DatabaseBarTest, BoxNeverKeepsTheFocus) {
    ASSERT_NE(nullptr, OpenEmpty());
    CEdit& box = DbBar().m_RecNumEdit;
    box.SetFocus();
    EXPECT_NE(box.m_hWnd, ::GetFocus());
    EXPECT_EQ(DbBar().m_hWnd, ::GetFocus());
}

TEST_F(DatabaseBarTest, RecNumReadsTheBoxAsADecimalNumber) {
    ASSERT_NE(nullptr, OpenEmpty());
    const struct {
        const char* text;
        int number;
    } cases[] = {{"42", 42}, {"", 0}, {"abc", 0}, {"7x", 7}, {"-3", -3}};
    for (const auto& c : cases) {
        DbBar().m_RecNumEdit.SetWindowText(c.text);
        EXPECT_EQ(c.number, DbBar().GetRecNum()) << c.text;
    }
    DbBar().SetRecNum(1234567);
    EXPECT_EQ("1234567", BoxText());
}
