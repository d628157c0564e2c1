// The mail and fax dialogs shown modally over a real main frame and driven from a second thread,
// and SendFilesByMail against the stand-in mail libraries (standin_mapi.dll records its call
// beside itself, standin_mapi_partial.dll lacks the send function), both loaded by path.
#include <gtest/gtest.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "DialogScript.h"
#include "MailFormat.h"
#include "MailState.h"
#include "MainFrameFixture.h"
#include "MyProcs.h"
#include "SendFaxDialog.h"
#include "SendFilesByMail.h"
#include "SendMailDialog.h"
#include "resource.h"

namespace {

std::string BinPath(const std::string& name)
{
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of("\\/") + 1) + name;
}

// The combo box's items as "text=data" in list order, and its selection.
std::vector<std::string> ComboItems(HWND dialog, int id, int& selection)
{
    std::vector<std::string> items;
    HWND combo = ::GetDlgItem(dialog, id);
    const int count = (int)::SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        char text[256] = "";
        ::SendMessageA(combo, CB_GETLBTEXT, i, (LPARAM)text);
        items.push_back(std::string(text) + "=" + std::to_string(::SendMessageA(combo, CB_GETITEMDATA, i, 0)));
    }
    selection = (int)::SendMessageA(combo, CB_GETCURSEL, 0, 0);
    return items;
}

class MailFaxTest : public MainFrameFixture {
protected:
    MailFaxTest() : MainFrameFixture("MailFaxTest") {}
    void TearDown() override
    {
        ForgetSends();
        ::DeleteFileA(BinPath("mapi_result.txt").c_str());
        MainFrameFixture::TearDown();
    }
    // What the stand-in recorded, and the copies it kept, go.
    static void ForgetSends()
    {
        ::DeleteFileA(BinPath("mapi_sent.txt").c_str());
        WIN32_FIND_DATAA found;
        HANDLE find = ::FindFirstFileA(BinPath("sent_*").c_str(), &found);
        if (find == INVALID_HANDLE_VALUE)
            return;
        do
            ::DeleteFileA(BinPath(found.cFileName).c_str());
        while (::FindNextFileA(find, &found));
        ::FindClose(find);
    }
    static void SetResult(int result) { std::ofstream(BinPath("mapi_result.txt")) << result; }
    static std::string Sent() { return FileBytes(BinPath("mapi_sent.txt")); }
    // The box SendFilesByMail showed ("" for none).
    static std::string Send(CMailState& state, const CStringList& files)
    {
        BoxWatcher watcher;
        SendFilesByMail(state, files);
        return watcher.Stop();
    }
};

// A fax dialog over a printer list of the test's.
class FixedPrintersFaxDialog : public CSendFaxDialog {
public:
    explicit FixedPrintersFaxDialog(std::vector<PRINTER> printers) : m_fixed(std::move(printers)) {}
    using CSendFaxDialog::EnumLocalPrinters;

protected:
    void EnumLocalPrinters(std::vector<PRINTER>& printers) override { printers = m_fixed; }

private:
    std::vector<PRINTER> m_fixed;
};

// The spooler's own list.
class SpoolerFaxDialog : public CSendFaxDialog {
public:
    using CSendFaxDialog::EnumLocalPrinters;
};

std::string Res(UINT id)
{
    return (const char*)LoadText(id);
}

}  // namespace

TEST(MailFormats, TableInListOrder)
{
    const char* expected[] = {"0 1 PDF pdf",  "1 1 TIFF tif", "2 0 Bitmap bmp", "3 0 PCX pcx",
                              "4 0 JPEG jpg", "5 0 PNG png",  "6 0 Enhanced Windows Metafile emf"};
    const MAILFORMAT* formats = GetMailFormats();
    for (int i = 0; i < MAILFORMAT_COUNT; ++i) {
        std::ostringstream row;
        row << formats[i].nId << " " << formats[i].bMultiPage << " " << formats[i].pszName << " "
            << formats[i].pszExtension;
        EXPECT_EQ(expected[i], row.str()) << "entry " << i;
        EXPECT_EQ(&formats[i], FindMailFormat(formats[i].nId));
    }
    EXPECT_EQ(nullptr, FindMailFormat(-1));
    EXPECT_EQ(nullptr, FindMailFormat(MAILFORMAT_COUNT));
}

// Every format for a page, only those of every page for a document; the first entry selected;
// OK gives the identifier of the entry chosen, Cancel none.
TEST_F(MailFaxTest, MailDialogListsTheFormatsAndGivesTheChosenIdentifier)
{
    const std::vector<std::string> all = {"PDF=0", "TIFF=1", "Bitmap=2", "PCX=3",
                                          "JPEG=4", "PNG=5", "Enhanced Windows Metafile=6"};
    const std::vector<std::string> multiPage = {"PDF=0", "TIFF=1"};
    struct Case {
        const char* what;
        BOOL multiPageOnly;
        int pick;   // -1: leave the first entry
        bool ok;
        int format;
    } cases[] = {
        {"page, first entry", FALSE, -1, true, MAILFORMAT_PDF},
        {"page, PNG", FALSE, 5, true, MAILFORMAT_PNG},
        {"page, metafile", FALSE, 6, true, MAILFORMAT_EMF},
        {"document, TIFF", TRUE, 1, true, MAILFORMAT_TIFF},
        {"document, cancelled", TRUE, 1, false, -1},
    };
    for (const Case& c : cases) {
        CSendMailDialog dialog(m_frame);
        dialog.SetMultiPageOnly(c.multiPageOnly);
        std::vector<std::string> items;
        int selection = -2;
        std::string title;
        DialogScript script({[&](HWND dlg) {
            title = DialogScript::Text(dlg);
            items = ComboItems(dlg, IDC_MAIL_FORMAT, selection);
            if (c.pick >= 0)
                ::SendDlgItemMessageA(dlg, IDC_MAIL_FORMAT, CB_SETCURSEL, c.pick, 0);
            DialogScript::Press(dlg, c.ok ? IDOK : IDCANCEL);
        }});
        EXPECT_EQ(c.ok ? IDOK : IDCANCEL, dialog.DoModal()) << c.what;
        script.Stop();
        EXPECT_EQ("Send by Mail", title) << c.what;
        EXPECT_EQ(c.multiPageOnly ? multiPage : all, items) << c.what;
        EXPECT_EQ(0, selection) << c.what;
        EXPECT_EQ(c.format, dialog.GetFormat()) << c.what;
    }
}

// The printer chosen last is selected (letter case aside), else the first; OK stores the chosen
// printer's name and hands out its name and port; Cancel and an empty list store nothing.
TEST_F(MailFaxTest, FaxDialogOpensOnTheLastPrinterAndOkStoresTheChosenOne)
{
    const std::vector<CSendFaxDialog::PRINTER> printers = {
        {"Office Laser", "LPT1:"}, {"PresslineFax", "CUPS:PresslineFax"}, {"presslinefax copy", "FAX2:"}};
    struct Case {
        const char* what;
        std::vector<CSendFaxDialog::PRINTER> list;
        const char* stored;   // nullptr: no setting
        int pick;             // -1: as it opened
        bool ok;
        int shown;
        BOOL chosen;
        const char* name;
        const char* port;
        const char* storedAfter;   // nullptr: no setting
    } cases[] = {
        {"no setting: the first", printers, nullptr, -1, true, 0, TRUE, "Office Laser", "LPT1:", "Office Laser"},
        {"stored in other case", printers, "PRESSLINEFAX", -1, true, 1, TRUE, "PresslineFax", "CUPS:PresslineFax",
         "PresslineFax"},
        {"stored name only a prefix of one", printers, "presslinefax cop", -1, true, 0, TRUE, "Office Laser", "LPT1:",
         "Office Laser"},
        {"another picked", printers, "PresslineFax", 2, true, 1, TRUE, "presslinefax copy", "FAX2:",
         "presslinefax copy"},
        {"cancelled", printers, "PresslineFax", 0, false, 1, FALSE, "", "", "PresslineFax"},
        {"no printer", {}, "PresslineFax", -1, true, -1, FALSE, "", "", "PresslineFax"},
        {"no printer, no setting", {}, nullptr, -1, true, -1, FALSE, "", "", nullptr},
    };
    for (const Case& c : cases) {
        ::RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\PresslineTests");
        if (c.stored)
            m_app->WriteProfileString("Settings", "FaxDriverName", c.stored);
        FixedPrintersFaxDialog dialog(c.list);
        std::vector<std::string> items;
        int selection = -2;
        DialogScript script({[&](HWND dlg) {
            items = ComboItems(dlg, IDC_FAX_PRINTER, selection);
            if (c.pick >= 0)
                ::SendDlgItemMessageA(dlg, IDC_FAX_PRINTER, CB_SETCURSEL, c.pick, 0);
            DialogScript::Press(dlg, c.ok ? IDOK : IDCANCEL);
        }});
        EXPECT_EQ(c.ok ? IDOK : IDCANCEL, dialog.DoModal()) << c.what;
        script.Stop();
        std::vector<std::string> expected;
        for (size_t i = 0; i < c.list.size(); ++i)
            expected.push_back(std::string(c.list[i].strName) + "=" + std::to_string(i));
        EXPECT_EQ(expected, items) << c.what;
        EXPECT_EQ(c.shown, selection) << c.what;
        CString name = "sentinel", port = "sentinel";
        EXPECT_EQ(c.chosen, dialog.GetSelectedPrinter(name, port)) << c.what;
        EXPECT_EQ(std::string(c.name), (const char*)name) << c.what;
        EXPECT_EQ(std::string(c.port), (const char*)port) << c.what;
        const CString after = m_app->GetProfileString("Settings", "FaxDriverName", "(none)");
        EXPECT_EQ(std::string(c.storedAfter ? c.storedAfter : "(none)"), (const char*)after) << c.what;
    }
}

// The spooler's local printers with their ports: the test queue and the fax queue the scripts add
// both appear.
TEST_F(MailFaxTest, FaxDialogEnumeratesTheLocalPrinters)
{
    SpoolerFaxDialog dialog;
    std::vector<CSendFaxDialog::PRINTER> printers;
    dialog.EnumLocalPrinters(printers);
    bool test = false, fax = false;
    for (const auto& printer : printers) {
        EXPECT_FALSE(printer.strName.IsEmpty());
        EXPECT_FALSE(printer.strPort.IsEmpty()) << (const char*)printer.strName;
        test = test || printer.strName == "PresslineTest";
        fax = fax || printer.strName == "PresslineFax";
    }
    if (!test || !fax)
        GTEST_SKIP() << "the queues PresslineTest and PresslineFax are missing (the scripts add them with cupsd)";
    EXPECT_GE(printers.size(), 2u);
}

// The files go in one call: ";" as delimiter, the paths and the names (after the last backslash,
// else the last colon) joined by it without one after the last, the main window as owner holding
// the mouse. Results 0, 1 and 3 say nothing, others show 61842. The library is loaded once.
TEST_F(MailFaxTest, SendFilesByMailHandsEveryFileOverInOneCall)
{
    CMailState state(BinPath("standin_mapi.dll").c_str());
    ASSERT_FALSE(state.IsLoaded());
    CStringList none;
    EXPECT_EQ("", Send(state, none));
    EXPECT_FALSE(state.IsLoaded()) << "an empty list loads nothing";
    EXPECT_EQ("", Sent());

    CStringList files;
    files.AddTail("C:\\mail\\first page.png");
    files.AddTail("D:relative.pdf");
    files.AddTail("plain.tif");
    struct Case {
        int result;
        bool shown;
    } cases[] = {{0, false}, {1, false}, {3, false}, {2, true}, {26, true}};
    for (const Case& c : cases) {
        ForgetSends();
        SetResult(c.result);
        EXPECT_EQ(c.shown ? Res(AFX_IDP_FAILED_MAPI_SEND) : "", Send(state, files)) << "result " << c.result;
        EXPECT_EQ("delimiter=;\n"
                  "paths=C:\\mail\\first page.png;D:relative.pdf;plain.tif\n"
                  "names=first page.png;relative.pdf;plain.tif\n"
                  "reserved=0\n"
                  "owner_class=PresslineMainFrame\n"
                  "capture=1\n"
                  "enabled_others=\n"
                  "file=C:\\mail\\first page.png\nexists=0\nsize=0\n"
                  "file=D:relative.pdf\nexists=0\nsize=0\n"
                  "file=plain.tif\nexists=0\nsize=0\n\n",
                  Sent())
            << "result " << c.result;
        EXPECT_TRUE(state.IsLoaded());
        EXPECT_TRUE(m_frame->IsWindowEnabled()) << "the owner is enabled again";
        EXPECT_EQ(nullptr, ::GetCapture()) << "the mouse is let go";
    }
}

// A floating window of the program is disabled while the mail program has the user, then
// enabled again; one that was disabled before stays so.
TEST_F(MailFaxTest, SendFilesByMailGivesTheModelessWindowsBack)
{
    CMailState state(BinPath("standin_mapi.dll").c_str());
    // Shown without taking the activation: the main window stays the owner.
    HWND floating = ::CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "floating", WS_POPUP, 0, 0, 50, 50,
                                      m_frame->m_hWnd, nullptr, nullptr, nullptr);
    HWND disabled = ::CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "disabled", WS_POPUP | WS_DISABLED, 60, 0, 50, 50,
                                      m_frame->m_hWnd, nullptr, nullptr, nullptr);
    ASSERT_TRUE(floating && disabled);
    ::ShowWindow(floating, SW_SHOWNOACTIVATE);
    ::ShowWindow(disabled, SW_SHOWNOACTIVATE);
    CStringList files;
    files.AddTail("C:\\a.pdf");
    EXPECT_EQ("", Send(state, files));
    EXPECT_NE(std::string::npos, Sent().find("owner_class=PresslineMainFrame\ncapture=1\nenabled_others=\n"))
        << Sent();
    EXPECT_TRUE(::IsWindowEnabled(floating));
    EXPECT_FALSE(::IsWindowEnabled(disabled));
    ::DestroyWindow(floating);
    ::DestroyWindow(disabled);
}

// A library that cannot be loaded shows 61840, one without the send function 61841; neither
// sends anything.
TEST_F(MailFaxTest, SendFilesByMailReportsAMissingOrIncompleteLibrary)
{
    CStringList files;
    files.AddTail("C:\\a.pdf");
    struct Case {
        const char* library;
        UINT message;
        bool loaded;
    } cases[] = {
        {"no_such_mail_library.dll", AFX_IDP_FAILED_MAPI_LOAD, false},
        {"standin_mapi_partial.dll", AFX_IDP_INVALID_MAPI_DLL, true},
    };
    for (const Case& c : cases) {
        CMailState state(BinPath(c.library).c_str());
        EXPECT_EQ(Res(c.message), Send(state, files)) << c.library;
        EXPECT_EQ(c.loaded, (bool)state.IsLoaded()) << c.library;
        EXPECT_EQ("", Sent()) << c.library;
    }
    EXPECT_EQ(std::string("The mail system (MAPI32.DLL) could not be loaded."), Res(AFX_IDP_FAILED_MAPI_LOAD));
}
