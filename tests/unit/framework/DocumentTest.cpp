// Document templates, opening and saving documents, closing, shell registration and the
// shell's DDE open command.
#include "TestDocView.h"
#include "TestResources.h"
#include <fstream>
#include <iterator>
#include <shlwapi.h>

namespace {

// GetTempPathA returns a directory that ends in a backslash, so the name can be appended directly.
std::string TempPath(const char* name) {
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    return std::string(dir) + name;
}

// Binary mode keeps every byte as stored. A file that can't be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary that is destroyed at the end of the statement, so the file is written
// out and closed before the function returns.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The bytes CTestDoc::Serialize stores for `content`.
std::string Stored(const std::string& content) {
    // The layout is a four-byte mark, the length as a native int, then the text without a NUL:
    // "old" becomes 4 + 4 + 3 = 11 bytes.
    std::string s = "FWST";
    int n = (int)content.size();
    s.append(reinterpret_cast<const char*>(&n), 4);
    return s + content;
}

// GetNextDoc moves the position on, so the loop has no step of its own. Only documents of the test
// template are counted.
int OpenDocuments() {
    int n = 0;
    for (POSITION pos = TestTemplate()->GetFirstDocPosition(); pos; TestTemplate()->GetNextDoc(pos)) ++n;
    return n;
}

using Documents = MdiFixture;

}  // namespace

TEST(DocTemplate, DocumentStringParts) {
    CMultiDocTemplate* t = TestTemplate();
    // The first row expects an empty text and still a TRUE result: a part that is present but
    // empty counts as found.
    const struct { CDocTemplate::DocStringIndex index; const char* text; } cases[] = {
        {CDocTemplate::windowTitle, ""},
        {CDocTemplate::docName, "TestDoc"},
        {CDocTemplate::fileNewName, "Test Document"},
        {CDocTemplate::filterName, "Test Files (*.tst)"},
        {CDocTemplate::filterExt, ".tst"},
        {CDocTemplate::regFileTypeId, "FwTest.Document"},
        {CDocTemplate::regFileTypeName, "Framework Test Document"},
    };
    for (const auto& c : cases) {
        CString s;
        EXPECT_TRUE(t->GetDocString(s, c.index)) << c.index;
        EXPECT_STREQ(c.text, s) << c.index;
    }
    EXPECT_NE(nullptr, t->m_hMenuShared);
}

TEST(DocTemplate, MatchByExtensionAndOpenFile) {
    CMultiDocTemplate* t = TestTemplate();
    CDocument* match = nullptr;
    // The path ends in .TST while the template's filter is .tst, so the extension has to match
    // without regard to case. No document is open under either path, which is why `match` stays
    // null.
    EXPECT_EQ(CDocTemplate::yesAttemptNative, t->MatchDocType("C:\\x\\file.TST", match));
    EXPECT_EQ(CDocTemplate::yesAttemptForeign, t->MatchDocType("C:\\x\\file.tif", match));
    EXPECT_EQ(nullptr, match);
}

TEST_F(Documents, SaveWritesTheFileAndOpenReadsIt) {
    std::string path = TempPath("fwtest-save.tst");
    // A file left by an earlier run could hold the same bytes, so it is removed before the save is
    // judged by its contents.
    DeleteFileA(path.c_str());
    doc->content = "page data";
    // The flag is set first so that finding it clear afterwards shows that the save reset it.
    doc->SetModifiedFlag();
    ASSERT_TRUE(doc->DoSave(path.c_str()));
    EXPECT_EQ(Stored("page data"), ReadFile(path));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_STREQ("fwtest-save.tst", doc->GetTitle());
    // Case is ignored, so the document may keep the path in another spelling of upper and lower
    // case than the one passed in.
    EXPECT_EQ(0, CString(path.c_str()).CompareNoCase(doc->GetPathName()));

    CloseDocuments();
    // CloseDocuments has ended the document that the fixture's pointer names, so the pointer is
    // cleared before anything can use it.
    doc = nullptr;
    EXPECT_EQ(0, OpenDocuments());
    CTestDoc* opened = static_cast<CTestDoc*>(TestApp().OpenDocumentFile(path.c_str()));
    ASSERT_NE(nullptr, opened);
    EXPECT_EQ("page data", opened->content);
    EXPECT_FALSE(opened->IsModified());
    // Opening it again activates the open document.
    EXPECT_EQ(opened, TestApp().OpenDocumentFile(path.c_str()));
    // The same pointer came back above, and the count shows that no second document was made along
    // the way.
    EXPECT_EQ(1, OpenDocuments());
    DeleteFileA(path.c_str());
}

TEST_F(Documents, FailedSaveKeepsTheOldFile) {
    std::string path = TempPath("fwtest-keep.tst");
    WriteFile(path, Stored("old"));
    doc->content = "new";
    // The file already holds "old", so a save that wrote straight into it before failing would
    // show in the bytes compared below.
    doc->failWrite = true;
    EXPECT_FALSE(doc->OnSaveDocument(path.c_str()));
    EXPECT_EQ(Stored("old"), ReadFile(path));
    // This has to be an ASSERT, because the next check indexes the first message.
    ASSERT_EQ(1u, TestApp().messages.size());
    EXPECT_NE(std::string::npos, TestApp().messages[0].find("fwtest-keep.tst")) << TestApp().messages[0];
    // No temporary file is left beside it.
    WIN32_FIND_DATAA fd;
    // FindFirstFileA returns INVALID_HANDLE_VALUE when nothing matches, so the handle is closed
    // only in the failing case, where a file was found.
    HANDLE find = FindFirstFileA(TempPath("fw*.tmp").c_str(), &fd);
    EXPECT_EQ(INVALID_HANDLE_VALUE, find);
    if (find != INVALID_HANDLE_VALUE) FindClose(find);
    DeleteFileA(path.c_str());
}

TEST_F(Documents, DamagedFileIsRefusedAndNoDocumentStays) {
    std::string path = TempPath("fwtest-bad.tst");
    // After the mark come the bytes of the little-endian length 0x7fffffff, about two billion,
    // with no text behind them. Reading must end in an error message and not in a document of that
    // size.
    WriteFile(path, "FWST\xff\xff\xff\x7f");
    CloseDocuments();
    doc = nullptr;
    EXPECT_EQ(nullptr, TestApp().OpenDocumentFile(path.c_str()));
    EXPECT_EQ(0, OpenDocuments());
    ASSERT_EQ(1u, TestApp().messages.size());
    EXPECT_NE(std::string::npos, TestApp().messages[0].find("invalid format")) << TestApp().messages[0];
    EXPECT_EQ(nullptr, TestApp().OpenDocumentFile(TempPath("fwtest-missing.tst").c_str()));
    // Messages pile up in one list: the damaged file left the first, so the missing file's message
    // is the second.
    ASSERT_EQ(2u, TestApp().messages.size());
    EXPECT_NE(std::string::npos, TestApp().messages[1].find("was not found")) << TestApp().messages[1];
    DeleteFileA(path.c_str());
}

TEST_F(Documents, ClosingAModifiedDocumentAsks) {
    CFrameWnd* frame = main->GetActiveFrame();
    doc->SetModifiedFlag();
    // The reply has to be in place before WM_CLOSE is sent, since the question is asked while
    // SendMessage is still running.
    TestApp().answers = {IDCANCEL};
    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(1, OpenDocuments()) << "cancelled";
    EXPECT_EQ("Save changes to TestDoc1?", TestApp().messages.back());
    TestApp().answers = {IDNO};
    frame->SendMessage(WM_CLOSE);
    // Messages posted while the window closes are handled here, before the documents are counted.
    PumpMessages();
    EXPECT_EQ(0, OpenDocuments()) << "closed without saving";
    doc = nullptr;
    EXPECT_EQ(nullptr, main->MDIGetActive());
}

TEST_F(Documents, ViewsAreToldOfChanges) {
    CTestView* view = ActiveView();
    EXPECT_EQ(1, view->updates) << "the initial update";
    // A null sender excludes no view, so the count goes from 1 to 2; naming the view as sender
    // below leaves it at 2.
    doc->UpdateAllViews(nullptr);
    EXPECT_EQ(2, view->updates);
    doc->UpdateAllViews(view);
    EXPECT_EQ(2, view->updates) << "the sender is not told";
}

TEST_F(Documents, SecondWindowOnTheSameDocumentIsNumbered) {
    main->SendMessage(WM_COMMAND, ID_WINDOW_NEW);
    PumpMessages();
    int views = 0;
    for (POSITION pos = doc->GetFirstViewPosition(); pos; doc->GetNextView(pos)) ++views;
    EXPECT_EQ(2, views);
    char text[64] = {};
    // The new window is the active one, so its title carries the number 2.
    GetWindowTextA(main->GetActiveFrame()->m_hWnd, text, sizeof text);
    EXPECT_STREQ("TestDoc1:2", text);
    // Closing one window keeps the document.
    main->GetActiveFrame()->SendMessage(WM_CLOSE);
    PumpMessages();
    EXPECT_EQ(1, OpenDocuments());
}

TEST_F(Documents, ShellRegistrationUnderClassesRoot) {
    CMultiDocTemplate* t = TestTemplate();
    // The template is shared with the other tests, so its strings are put back at the end.
    CString saved = t->m_strDocStrings;
    char id[64];
    // The process id in the type name and the extension keeps the keys apart from those of other
    // programs and of a test run going on at the same time. For the extension it is cut to at most
    // five digits: process 123456 gives ".fw23456".
    wsprintfA(id, "FwTest.Document.%lu", GetCurrentProcessId());
    char ext[32];
    wsprintfA(ext, ".fw%lu", GetCurrentProcessId() % 100000);
    // The parts follow the order of DocStringIndex, separated by newlines. The leading newline
    // leaves the window title empty.
    t->m_strDocStrings.Format("\nTestDoc\nTest Document\nTest Files\n%s\n%s\nFramework Test Document", ext, id);
    TestApp().EnableShellOpen();
    TestApp().RegisterShellFileTypes(FALSE);

    // RegQueryValueA reads the unnamed default value of a key. "<missing>" keeps a key that isn't
    // there apart from one whose value is empty.
    auto value = [](const std::string& key) {
        char buf[512] = {};
        LONG size = sizeof buf;
        return RegQueryValueA(HKEY_CLASSES_ROOT, key.c_str(), buf, &size) == ERROR_SUCCESS ? std::string(buf)
                                                                                            : std::string("<missing>");
    };
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, sizeof exe);
    EXPECT_EQ("Framework Test Document", value(id));
    // The program's path is quoted because it may contain spaces. The command line holds no file
    // name; that comes in the ddeexec command, where the shell replaces %1.
    EXPECT_EQ(std::string("\"") + exe + "\" /dde", value(std::string(id) + "\\shell\\open\\command"));
    EXPECT_EQ("[open(\"%1\")]", value(std::string(id) + "\\shell\\open\\ddeexec"));
    EXPECT_EQ("<missing>", value(std::string(id) + "\\shell\\print\\command"));
    EXPECT_EQ("<missing>", value(std::string(id) + "\\DefaultIcon"));
    // The extension's key holds the type name, and through it the shell finds the commands checked
    // above.
    EXPECT_EQ(id, value(ext));

    TestApp().UnregisterShellFileTypes();
    EXPECT_EQ("<missing>", value(id));
    EXPECT_EQ("<missing>", value(ext));
    t->m_strDocStrings = saved;
}

namespace {

// The shell's side of a DDE conversation.
class CDdeClient : public CWnd {
public:
    // Stays null until the first acknowledgement arrives; OnAck uses that to tell the reply to the
    // initiate message from the reply to a command.
    HWND server = nullptr;
    int acks = 0;
    bool executeAcked = false;
    bool executeOk = false;
protected:
    // WM_DDE_ACK has two layouts. Answering WM_DDE_INITIATE it carries the server's window and two
    // atoms; answering WM_DDE_EXECUTE it carries a packed status and the command's memory handle.
    // The first one received is taken as the initiate reply.
    LRESULT OnAck(WPARAM wParam, LPARAM lParam) {
        ++acks;
        if (!server) {
            server = (HWND)wParam;
            // The receiver of an initiate reply owns the two atoms in it and has to delete them,
            // or their reference counts would stay raised.
            GlobalDeleteAtom(LOWORD(lParam));
            GlobalDeleteAtom(HIWORD(lParam));
            return 0;
        }
        UINT_PTR status = 0, data = 0;
        // The packed value is read before it is freed. The memory handle in it comes back to the
        // client, which frees it now that the server has finished with the command.
        UnpackDDElParam(WM_DDE_ACK, lParam, &status, &data);
        FreeDDElParam(WM_DDE_ACK, lParam);
        GlobalFree((HGLOBAL)data);
        // The high bit of the status word says that the server accepted the command.
        executeOk = (status & 0x8000) != 0;
        executeAcked = true;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CDdeClient, CWnd)
    ON_MESSAGE(WM_DDE_ACK, OnAck)
END_MESSAGE_MAP()

}  // namespace

TEST_F(Documents, ShellOpensFilesByDde) {
    std::string path = TempPath("fwtest-dde.tst");
    WriteFile(path, Stored("by dde"));
    CloseDocuments();
    doc = nullptr;
    TestApp().EnableShellOpen();
    CDdeClient client;
    // DDE messages pass between windows, so the client needs one, though it is never shown.
    ASSERT_TRUE(client.CreateEx(0, nullptr, "dde client", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
    ATOM service = GlobalAddAtomA(TestApp().m_pszExeName);
    ATOM topic = GlobalAddAtomA("system");
    // The message is sent rather than posted, so the server's reply has arrived when the call
    // returns; the window handle can be checked and the test's own atom references dropped at
    // once.
    main->SendMessage(WM_DDE_INITIATE, (WPARAM)client.m_hWnd, MAKELPARAM(service, topic));
    GlobalDeleteAtom(service);
    GlobalDeleteAtom(topic);
    ASSERT_EQ(main->m_hWnd, client.server);

    std::string command = "[open(\"" + path + "\")]";
    // The command travels in movable global memory, and the extra byte holds its NUL.
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, command.size() + 1);
    memcpy(GlobalLock(mem), command.c_str(), command.size() + 1);
    GlobalUnlock(mem);
    // The execute message is posted, so nothing has happened yet when the call returns. The
    // command runs and its reply arrives while PumpUntil dispatches messages.
    PostMessageA(client.server, WM_DDE_EXECUTE, (WPARAM)client.m_hWnd,
                 PackDDElParam(WM_DDE_EXECUTE, 0, (UINT_PTR)mem));
    ASSERT_TRUE(PumpUntil([&] { return client.executeAcked; }));
    EXPECT_TRUE(client.executeOk);
    ASSERT_EQ(1, OpenDocuments());
    POSITION pos = TestTemplate()->GetFirstDocPosition();
    EXPECT_EQ("by dde", static_cast<CTestDoc*>(TestTemplate()->GetNextDoc(pos))->content);
    client.DestroyWindow();
    DeleteFileA(path.c_str());
}
