// The application's settings against the real registry, the recent-file list and the
// command line.
#include <gtest/gtest.h>
#include "TestApp.h"
#include <shlwapi.h>
#include <memory>
#include <string>

namespace {

// Points the application at a registry key of its own and removes it afterwards.
class Profile : public ::testing::Test {
protected:
    void SetUp() override {
        InitTestApp();
        CWinApp& app = TestApp();
        savedKey = app.m_pszRegistryKey ? app.m_pszRegistryKey : "";
        savedProfile = app.m_pszProfileName ? app.m_pszProfileName : "";
        char name[64];
        wsprintfA(name, "FwTest-%lu-%lu", GetCurrentProcessId(), ++counter);
        key = name;
        app.SetRegistryKey(key.c_str());
    }
    void TearDown() override {
        CWinApp& app = TestApp();
        delete app.m_pRecentFileList;
        app.m_pRecentFileList = nullptr;
        free((void*)app.m_pszRegistryKey);
        app.m_pszRegistryKey = savedKey.empty() ? nullptr : _strdup(savedKey.c_str());
        free((void*)app.m_pszProfileName);
        app.m_pszProfileName = _strdup(savedProfile.c_str());
        HKEY software;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_ALL_ACCESS, &software) == ERROR_SUCCESS) {
            SHDeleteKeyA(software, key.c_str());
            RegCloseKey(software);
        }
    }
    // The value as stored under HKCU\Software\<key>\<profile>\<section>.
    static LONG Query(const std::string& subKey, const char* value, DWORD* type, BYTE* data, DWORD* size) {
        HKEY k;
        LONG r = RegOpenKeyExA(HKEY_CURRENT_USER, subKey.c_str(), 0, KEY_READ, &k);
        if (r != ERROR_SUCCESS) return r;
        r = RegQueryValueExA(k, value, nullptr, type, data, size);
        RegCloseKey(k);
        return r;
    }
    std::string SectionPath(const char* section) const {
        return "Software\\" + key + "\\FwTestApp" + (section && *section ? std::string("\\") + section : "");
    }

    std::string key, savedKey, savedProfile;
    static unsigned long counter;
};
unsigned long Profile::counter = 0;

}  // namespace

TEST_F(Profile, ValuesLiveUnderSoftwareKeyAndProfileName) {
    CWinApp& app = TestApp();
    EXPECT_STREQ("FwTestApp", app.m_pszProfileName);
    ASSERT_TRUE(app.WriteProfileInt("Settings", "Number", -5));
    ASSERT_TRUE(app.WriteProfileString("Settings", "Text", "hello"));
    BYTE bytes[] = {1, 0, 255, 7};
    ASSERT_TRUE(app.WriteProfileBinary("Settings", "Blob", bytes, sizeof bytes));
    ASSERT_TRUE(app.WriteProfileInt("", "FirstLaunch", 1));

    DWORD type = 0, value = 0, size = sizeof value;
    ASSERT_EQ(ERROR_SUCCESS, Query(SectionPath("Settings"), "Number", &type, (BYTE*)&value, &size));
    EXPECT_EQ((DWORD)REG_DWORD, type);
    EXPECT_EQ((DWORD)-5, value);
    char text[32] = {};
    size = sizeof text;
    ASSERT_EQ(ERROR_SUCCESS, Query(SectionPath("Settings"), "Text", &type, (BYTE*)text, &size));
    EXPECT_EQ((DWORD)REG_SZ, type);
    EXPECT_STREQ("hello", text);
    size = sizeof value;
    ASSERT_EQ(ERROR_SUCCESS, Query(SectionPath(""), "FirstLaunch", &type, (BYTE*)&value, &size));
    EXPECT_EQ(1u, value);

    EXPECT_EQ(-5, (int)app.GetProfileInt("Settings", "Number", 0));
    EXPECT_STREQ("hello", app.GetProfileString("Settings", "Text"));
    EXPECT_EQ(1, (int)app.GetProfileInt("", "FirstLaunch", -1));
    // Texts around the size the first read takes, and one far longer.
    for (int length : {258, 259, 260, 1000}) {
        std::string longText(length, 'x');
        longText.back() = 'y';
        ASSERT_TRUE(app.WriteProfileString("Settings", "Long", longText.c_str()));
        EXPECT_STREQ(longText.c_str(), app.GetProfileString("Settings", "Long")) << length;
    }
    LPBYTE data = nullptr;
    UINT n = 0;
    ASSERT_TRUE(app.GetProfileBinary("Settings", "Blob", &data, &n));
    std::unique_ptr<BYTE[]> owned(data);
    ASSERT_EQ(sizeof bytes, n);
    EXPECT_EQ(0, memcmp(bytes, data, n));
}

TEST_F(Profile, MissingOrMistypedValuesGiveTheDefault) {
    CWinApp& app = TestApp();
    app.WriteProfileString("Settings", "Text", "12");
    const struct { const char* section; const char* entry; } missing[] = {
        {"Settings", "Nothing"}, {"NoSection", "Nothing"}, {"Settings", "Text"},
    };
    for (const auto& m : missing) EXPECT_EQ(-1, (int)app.GetProfileInt(m.section, m.entry, -1)) << m.entry;
    EXPECT_STREQ("fallback", app.GetProfileString("Settings", "Nothing", "fallback"));
    EXPECT_STREQ("", app.GetProfileString("Settings", "Nothing"));
    LPBYTE data = reinterpret_cast<LPBYTE>(1);
    UINT n = 9;
    EXPECT_FALSE(app.GetProfileBinary("Settings", "Text", &data, &n));
    EXPECT_EQ(nullptr, data);
    EXPECT_EQ(0u, n);
}

TEST_F(Profile, NullEntryDeletesTheSectionAndNullValueTheEntry) {
    CWinApp& app = TestApp();
    app.WriteProfileString("Gone", "A", "1");
    app.WriteProfileString("Gone\\Below", "B", "2");
    app.WriteProfileString("Kept", "A", "1");
    app.WriteProfileString("Kept", "B", "2");
    EXPECT_TRUE(app.WriteProfileString("Kept", "A", nullptr));
    EXPECT_TRUE(app.WriteProfileString("Gone", nullptr, nullptr));
    HKEY k;
    EXPECT_NE(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, SectionPath("Gone").c_str(), 0, KEY_READ, &k));
    EXPECT_STREQ("", app.GetProfileString("Kept", "A"));
    EXPECT_STREQ("2", app.GetProfileString("Kept", "B"));
}

TEST_F(Profile, IniFileWhenThereIsNoRegistryKey) {
    CWinApp& app = TestApp();
    free((void*)app.m_pszRegistryKey);
    app.m_pszRegistryKey = nullptr;
    char dir[MAX_PATH], ini[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    GetTempFileNameA(dir, "fwi", 0, ini);
    free((void*)app.m_pszProfileName);
    app.m_pszProfileName = _strdup(ini);
    EXPECT_TRUE(app.WriteProfileInt("S", "I", 42));
    EXPECT_TRUE(app.WriteProfileString("S", "T", "text"));
    BYTE bytes[] = {0x00, 0xAB, 0x10};
    EXPECT_TRUE(app.WriteProfileBinary("S", "B", bytes, sizeof bytes));
    EXPECT_EQ(42u, app.GetProfileInt("S", "I", 0));
    EXPECT_STREQ("text", app.GetProfileString("S", "T"));
    LPBYTE data = nullptr;
    UINT n = 0;
    ASSERT_TRUE(app.GetProfileBinary("S", "B", &data, &n));
    std::unique_ptr<BYTE[]> owned(data);
    ASSERT_EQ(3u, n);
    EXPECT_EQ(0, memcmp(bytes, data, 3));
    DeleteFileA(ini);
}

TEST_F(Profile, RecentFilesPersistInOrder) {
    CWinApp& app = TestApp();
    app.LoadStdProfileSettings(3);
    ASSERT_NE(nullptr, app.m_pRecentFileList);
    EXPECT_EQ(3, app.m_pRecentFileList->GetSize());
    app.AddToRecentFileList("C:\\docs\\a.tst");
    app.AddToRecentFileList("C:\\docs\\b.tst");
    app.AddToRecentFileList("C:\\docs\\c.tst");
    app.AddToRecentFileList("C:\\DOCS\\A.TST");   // the same file again: to the top, not twice
    app.AddToRecentFileList("C:\\docs\\d.tst");   // the oldest (b) drops out
    app.SaveStdProfileSettings();
    EXPECT_STREQ("C:\\docs\\d.tst", app.GetProfileString("Recent File List", "File1"));
    EXPECT_STREQ("C:\\DOCS\\A.TST", app.GetProfileString("Recent File List", "File2"));
    EXPECT_STREQ("C:\\docs\\c.tst", app.GetProfileString("Recent File List", "File3"));

    app.LoadStdProfileSettings(3);
    CRecentFileList& list = *app.m_pRecentFileList;
    EXPECT_STREQ("C:\\docs\\d.tst", list[0]);
    EXPECT_STREQ("C:\\DOCS\\A.TST", list[1]);
    EXPECT_STREQ("C:\\docs\\c.tst", list[2]);

    // A removed entry does not come back with the next start.
    list.Remove(0);
    app.SaveStdProfileSettings();
    EXPECT_STREQ("C:\\DOCS\\A.TST", app.GetProfileString("Recent File List", "File1"));
    EXPECT_STREQ("", app.GetProfileString("Recent File List", "File3"));
}

TEST_F(Profile, RecentFilesFillTheMenu) {
    CWinApp& app = TestApp();
    app.LoadStdProfileSettings(4);
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ID_FILE_NEW, "&New");
    menu.AppendMenu(MF_STRING, ID_FILE_MRU_FILE1, "Recent File");
    menu.AppendMenu(MF_STRING, ID_APP_EXIT, "E&xit");
    CCmdUI ui;
    ui.m_pMenu = &menu;
    ui.m_nIndex = 1;
    ui.m_nID = ID_FILE_MRU_FILE1;
    ui.m_nIndexMax = menu.GetMenuItemCount();
    app.m_pRecentFileList->UpdateMenu(&ui);
    EXPECT_EQ(MF_GRAYED, menu.GetMenuState(ID_FILE_MRU_FILE1, MF_BYCOMMAND) & MF_GRAYED) << "no file yet";

    app.AddToRecentFileList("C:\\a&b.tst");
    app.AddToRecentFileList("C:\\docs\\second.tst");
    ui.m_nIndex = 1;
    app.m_pRecentFileList->UpdateMenu(&ui);
    ASSERT_EQ(4u, menu.GetMenuItemCount());
    CString first, second;
    menu.GetMenuString(1, first, MF_BYPOSITION);
    menu.GetMenuString(2, second, MF_BYPOSITION);
    EXPECT_STREQ("&1 C:\\docs\\second.tst", first);
    EXPECT_STREQ("&2 C:\\a&&b.tst", second);
    EXPECT_EQ(UINT(ID_FILE_MRU_FILE2), menu.GetMenuItemID(2));
    EXPECT_EQ(UINT(ID_APP_EXIT), menu.GetMenuItemID(3));
    EXPECT_EQ(2u, ui.m_nIndex) << "the menu update goes on after the files";
}

TEST(RecentFileList, DisplayNamesAreShortened) {
    CRecentFileList list(0, "s", "File%d", 4, 20);
    list.Add("C:\\work\\here.tst");
    list.Add("C:\\one\\two\\three\\four.tst");
    CString name;
    EXPECT_TRUE(list.GetDisplayName(name, 1, "C:\\work", 7));
    EXPECT_STREQ("here.tst", name);
    EXPECT_TRUE(list.GetDisplayName(name, 0, "C:\\work", 7));
    EXPECT_STREQ("C:\\...\\four.tst", name);
    EXPECT_FALSE(list.GetDisplayName(name, 3, "", 0));
}

namespace {
struct CommandLineCase {
    std::vector<const char*> args;
    int command;
    const char* file;
    const char* printer;
    const char* driver;
    const char* port;
    BOOL embedded;
};
}  // namespace

TEST(CommandLine, ParsesShellCommands) {
    const CommandLineCase cases[] = {
        {{}, CCommandLineInfo::FileNew, "", "", "", "", FALSE},
        {{"doc.pdt"}, CCommandLineInfo::FileOpen, "doc.pdt", "", "", "", FALSE},
        {{"/p", "doc.pdt"}, CCommandLineInfo::FilePrint, "doc.pdt", "", "", "", FALSE},
        {{"-P", "doc.pdt"}, CCommandLineInfo::FilePrint, "doc.pdt", "", "", "", FALSE},
        {{"/pt", "doc.pdt", "Fax", "winspool", "LPT1:"}, CCommandLineInfo::FilePrintTo, "doc.pdt", "Fax", "winspool", "LPT1:", FALSE},
        {{"/dde"}, CCommandLineInfo::FileDDE, "", "", "", "", FALSE},
        {{"/Embedding"}, CCommandLineInfo::FileNew, "", "", "", "", TRUE},
        {{"/unregserver"}, CCommandLineInfo::AppUnregister, "", "", "", "", FALSE},
        {{"/unknown", "x.tif"}, CCommandLineInfo::FileOpen, "x.tif", "", "", "", FALSE},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv{"prog.exe"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        CCommandLineInfo info;
        AfxParseCommandLine(info, (int)argv.size(), argv.data());
        std::string label = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(c.command, (int)info.m_nShellCommand) << label;
        EXPECT_STREQ(c.file, info.m_strFileName) << label;
        EXPECT_STREQ(c.printer, info.m_strPrinterName) << label;
        EXPECT_STREQ(c.driver, info.m_strDriverName) << label;
        EXPECT_STREQ(c.port, info.m_strPortName) << label;
        EXPECT_EQ(c.embedded, info.m_bRunEmbedded) << label;
        EXPECT_EQ(!c.embedded, info.m_bShowSplash) << label;
    }
}

TEST(Application, NamesComeFromTheProgramFile) {
    InitTestApp();
    CWinApp& app = TestApp();
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string expected = path;
    expected = expected.substr(0, expected.rfind('.')) + ".HLP";
    EXPECT_STREQ(expected.c_str(), app.m_pszHelpFilePath);
    EXPECT_STREQ("framework_tests", app.m_pszExeName);
    EXPECT_STREQ("FwTestApp", AfxGetAppName());
    // A program may replace its name; the framework follows.
    const char* saved = app.m_pszAppName;
    app.m_pszAppName = _strdup("Other Name");
    EXPECT_STREQ("Other Name", AfxGetAppName());
    free((void*)app.m_pszAppName);
    app.m_pszAppName = saved;
    EXPECT_EQ(&app, AfxGetApp());
    EXPECT_EQ(&app, AfxGetThread());
}
