#include <gtest/gtest.h>
#include "Leafmark.h"
#include "MainFrm.h"
#include "UtilFn.h"
#include "fwhandles.h"

// The settings routines of the application object against the real registry, below a key of
// the test's own.
namespace {

const char kTestKey[] = "PresslineTests";
const char kTestProfile[] = "LeafmarkAppTest";

class ProfileDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = GetLeafmarkApp();
        savedKey = app->m_pszRegistryKey;
        savedProfile = app->m_pszProfileName;
        app->m_pszRegistryKey = kTestKey;
        app->m_pszProfileName = kTestProfile;
        RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\PresslineTests");
    }
    void TearDown() override {
        RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\PresslineTests");
        app->m_pszRegistryKey = savedKey;
        app->m_pszProfileName = savedProfile;
    }
    bool KeyExists(const char* path) {
        HKEY key;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
        RegCloseKey(key);
        return true;
    }
    CLeafmarkApp* app = nullptr;
    const char* savedKey = nullptr;
    const char* savedProfile = nullptr;
};

}  // namespace

TEST_F(ProfileDataTest, MissingSectionIsCreatedEmptyAndReadFails) {
    int value = 7;
    EXPECT_FALSE(app->GetProfileData("Settings", "Nothing", &value, sizeof value, HKEY_CURRENT_USER));
    EXPECT_EQ(7, value);
    EXPECT_TRUE(KeyExists("SOFTWARE\\PresslineTests\\LeafmarkAppTest\\Settings"));
}

TEST_F(ProfileDataTest, StoredSizeAgainstBufferSize) {
    const BYTE stored[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(app->WriteProfileData("Settings", "Block", stored, sizeof stored, HKEY_CURRENT_USER));
    struct Case {
        int bufferSize;
        BOOL result;
        int bytesFromStore;
    } cases[] = {{8, TRUE, 6}, {6, TRUE, 6}, {4, FALSE, 0}};
    for (const Case& c : cases) {
        BYTE buffer[8];
        memset(buffer, 0xEE, sizeof buffer);
        EXPECT_EQ(c.result, app->GetProfileData("Settings", "Block", buffer, c.bufferSize, HKEY_CURRENT_USER))
            << "buffer " << c.bufferSize;
        for (int i = 0; i < c.bytesFromStore; ++i) EXPECT_EQ(stored[i], buffer[i]) << "byte " << i;
        // A shorter stored value leaves the rest of the buffer as it was.
        for (int i = c.bytesFromStore; i < c.bufferSize; ++i) EXPECT_EQ(0xEE, buffer[i]) << "byte " << i;
    }
}

TEST_F(ProfileDataTest, DeleteSectionRemovesEverythingBelowIt) {
    int v = 1;
    ASSERT_TRUE(app->WriteProfileData("Settings\\BarState\\Bar0", "x", &v, sizeof v, HKEY_CURRENT_USER));
    ASSERT_TRUE(app->WriteProfileData("Settings\\BarState\\Bar1", "x", &v, sizeof v, HKEY_CURRENT_USER));
    ASSERT_TRUE(app->WriteProfileData("Settings", "Options", &v, sizeof v, HKEY_CURRENT_USER));
    ASSERT_TRUE(app->WriteProfileData("Printer", "DEVMODE", &v, sizeof v, HKEY_CURRENT_USER));
    EXPECT_TRUE(app->DeleteProfileSection("Settings", HKEY_CURRENT_USER));
    EXPECT_FALSE(KeyExists("SOFTWARE\\PresslineTests\\LeafmarkAppTest\\Settings"));
    EXPECT_TRUE(KeyExists("SOFTWARE\\PresslineTests\\LeafmarkAppTest\\Printer"));
    // Nothing left to delete.
    EXPECT_FALSE(app->DeleteProfileSection("Settings", HKEY_CURRENT_USER));
}

TEST(GeneralOptions, Defaults) {
    GENERALOPTIONS o;
    memset(&o, 0xCC, sizeof o);
    SetDefaultGeneralOptions(o);
    const int32_t expected[14] = {1, 1, 1, 0, 0, 0, 7, 8, 0, 19444, 19444, 0, 0, 1};
    EXPECT_EQ(0, memcmp(expected, &o, sizeof o));
}

TEST_F(ProfileDataTest, StoredPrinterRecordsThatDisagreeWithTheirSizesAreNotUsed) {
    // A DEVMODE whose own size fields do not match the stored block, and a DEVNAMES whose offsets
    // point outside it: neither may reach the printer driver.
    BYTE devMode[sizeof(DEVMODEA)] = {};
    ((DEVMODEA*)devMode)->dmSize = 5000;
    BYTE devNames[16] = {};
    ((DEVNAMES*)devNames)->wDriverOffset = 900;
    app->WriteProfileInt("Printer", "DEVMODESIZE", sizeof devMode);
    app->WriteProfileData("Printer", "DEVMODE", devMode, sizeof devMode, HKEY_CURRENT_USER);
    app->WriteProfileInt("Printer", "DEVNAMESSIZE", sizeof devNames);
    app->WriteProfileData("Printer", "DEVNAMES", devNames, sizeof devNames, HKEY_CURRENT_USER);
    app->SelectPrinter(nullptr, nullptr, TRUE);
    app->RestorePrinter();
    EXPECT_EQ(nullptr, app->m_hDevMode);
    EXPECT_EQ(nullptr, app->m_hDevNames);
}

TEST(UnhandledFault, LeavesAnErrorLogEntryAndLetsTheSystemEndTheProcess) {
    EXCEPTION_RECORD record = {};
    record.ExceptionCode = 0xC0DE5EED;  // unique to this test, so a parallel run's entries don't matter
    record.ExceptionAddress = (void*)0x1234;
    EXCEPTION_POINTERS info = {&record, nullptr};
    EXPECT_EQ(EXCEPTION_CONTINUE_SEARCH, LogUnhandledFault(&info));

    CFile log;
    ASSERT_TRUE(log.Open(GetErrorLogPath(), CFile::modeRead | CFile::shareDenyNone));
    std::string text((size_t)log.GetLength(), '\0');
    log.Read(&text[0], (UINT)text.size());
    EXPECT_NE(std::string::npos, text.find("Unhandled exception 0xC0DE5EED at address")) << text;
}

TEST_F(ProfileDataTest, StoredPrinterTheSystemNoLongerKnowsIsDroppedAtItsFirstUse) {
    // Sound records of a printer that is not installed: taken at start, dropped for the system's
    // default printer as soon as the printer or its metrics are first needed.
    const char device[] = "Pressline No Such Printer";
    DEVMODEA devMode = {};
    lstrcpynA((char*)devMode.dmDeviceName, device, CCHDEVICENAME);
    devMode.dmSize = sizeof devMode;
    BYTE devNames[64] = {};
    auto* names = (DEVNAMES*)devNames;
    names->wDriverOffset = sizeof(DEVNAMES);
    lstrcpyA((char*)devNames + names->wDriverOffset, "winspool");
    names->wDeviceOffset = names->wDriverOffset + 9;
    lstrcpyA((char*)devNames + names->wDeviceOffset, device);
    names->wOutputOffset = names->wDeviceOffset + sizeof device;
    lstrcpyA((char*)devNames + names->wOutputOffset, "NUL:");
    app->WriteProfileInt("Printer", "DEVMODESIZE", sizeof devMode);
    app->WriteProfileData("Printer", "DEVMODE", &devMode, sizeof devMode, HKEY_CURRENT_USER);
    app->WriteProfileInt("Printer", "DEVNAMESSIZE", sizeof devNames);
    app->WriteProfileData("Printer", "DEVNAMES", devNames, sizeof devNames, HKEY_CURRENT_USER);
    app->SelectPrinter(nullptr, nullptr, TRUE);
    app->RestorePrinter();
    ASSERT_NE(nullptr, app->m_hDevNames);

    CSize resolution = app->GetPrinterResolution();
    EXPECT_GT(resolution.cx, 0);
    EXPECT_GT(resolution.cy, 0);
    CString selected;
    if (app->m_hDevNames) {
        ScopedGlobalLock<const DEVNAMES> lock(app->m_hDevNames);
        ASSERT_NE(nullptr, lock.Data());
        selected = (const char*)lock.Data() + lock.Data()->wDeviceOffset;
    }
    EXPECT_STRNE(device, selected);
    app->SelectPrinter(nullptr, nullptr, TRUE);
}
