#include <gtest/gtest.h>
#include <new>
#include <string>
#include "UtilFn.h"

namespace {

std::string ReadWholeFile(const char* path)
{
    std::string text;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return text;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got)
        text.append(buffer, got);
    CloseHandle(file);
    return text;
}

int CountOccurrences(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

std::string TempFilePath(const char* name)
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + name;
}

SYSTEMTIME Time(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second)
{
    SYSTEMTIME t = {};
    t.wYear = year;
    t.wMonth = month;
    t.wDay = day;
    t.wHour = hour;
    t.wMinute = minute;
    t.wSecond = second;
    return t;
}

// The text LogException writes for an exception caught at `line` of this file.
std::string ExceptionText(int line, const char* function)
{
    return "Exception (DEF_TRY - DEF_CATCH)\r\nFile " __FILE__ "\r\nLine " + std::to_string(line) +
           "\r\nFunction " + function + "\r\n\r\n";
}

// Entries in the program's error log for `function`. Other programs in the same folder may
// log too, so tests count their own entries instead of reading the whole file.
int LoggedCount(const char* function)
{
    return CountOccurrences(ReadWholeFile(GetErrorLogPath()), std::string("\r\nFunction ") + function + "\r\n\r\n");
}

bool Logged(const std::string& text)
{
    return ReadWholeFile(GetErrorLogPath()).find(text) != std::string::npos;
}

struct Tracked {
    explicit Tracked(int& count) : m_count(count) { ++m_count; }
    ~Tracked() { --m_count; }
    int& m_count;
};

int g_catchLine = 0;
int g_alive = 0;

int ThrowsInt(int what)
{
    DEF_TRY("GuardTest::ThrowsInt")
        Tracked tracked(g_alive);
        g_catchLine = __LINE__ + 8;
        switch (what) {
        case 0: return 5;
        case 1: throw 42;
        case 2: throw CArchiveException(CArchiveException::badIndex);
        case 3: throw std::bad_alloc();
        default: throw CString("text");
        }
    DEF_CATCH(-1)
}

CString ThrowsForString(bool doThrow)
{
    DEF_TRY("GuardTest::ThrowsForString")
        g_catchLine = __LINE__ + 4;
        if (doThrow)
            throw 1;
        return "value";
    DEF_CATCH(CString())
}

int g_reached = 0;

void ThrowsVoid()
{
    DEF_TRY("GuardTest::ThrowsVoid")
        g_catchLine = __LINE__ + 3;
        throw 1;
        g_reached = 1;
    DEF_CATCH_VOID
    g_reached = 2;
}

void ThrowsOn()
{
    DEF_TRY("GuardTest::ThrowsOn")
        g_catchLine = __LINE__ + 2;
        throw 9;
    DEF_CATCH_RETHROW
}

}  // namespace

TEST(ErrorLog, EntryFormat)
{
    EXPECT_STREQ("7.3.2026  9:5:3\r\nhello\r\n\r\n", FormatErrorLogEntry(Time(2026, 3, 7, 9, 5, 3), "hello"));
    EXPECT_STREQ("31.12.1999  23:59:58\r\n\r\n\r\n", FormatErrorLogEntry(Time(1999, 12, 31, 23, 59, 58), ""));
}

TEST(ErrorLog, AppendsEntriesToTheFile)
{
    std::string path = TempFilePath("pressline-errorlog-test.log");
    DeleteFileA(path.c_str());
    ASSERT_TRUE(WriteErrorLog(path.c_str(), Time(2026, 3, 7, 9, 5, 3), "first"));
    ASSERT_TRUE(WriteErrorLog(path.c_str(), Time(2026, 3, 7, 10, 0, 0), "second"));
    EXPECT_EQ("7.3.2026  9:5:3\r\nfirst\r\n\r\n7.3.2026  10:0:0\r\nsecond\r\n\r\n", ReadWholeFile(path.c_str()));
    DeleteFileA(path.c_str());
}

TEST(ErrorLog, DropsTheEntryWhenTheFileCannotBeOpened)
{
    std::string missingFolder = TempFilePath("pressline-no-such-folder\\error.log");
    EXPECT_FALSE(WriteErrorLog(missingFolder.c_str(), Time(2026, 1, 1, 0, 0, 0), "lost"));

    // Another writer holds the file: the entry is dropped, the file keeps its contents.
    std::string path = TempFilePath("pressline-errorlog-held.log");
    DeleteFileA(path.c_str());
    ASSERT_TRUE(WriteErrorLog(path.c_str(), Time(2026, 1, 1, 0, 0, 0), "kept"));
    HANDLE held = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_FALSE(WriteErrorLog(path.c_str(), Time(2026, 1, 1, 0, 0, 1), "lost"));
    CloseHandle(held);
    EXPECT_EQ("1.1.2026  0:0:0\r\nkept\r\n\r\n", ReadWholeFile(path.c_str()));
    DeleteFileA(path.c_str());
}

TEST(ErrorLog, PathIsBesideTheProgram)
{
    char module[MAX_PATH];
    ASSERT_NE(0u, GetModuleFileNameA(nullptr, module, MAX_PATH));
    std::string expected(module);
    expected.erase(expected.find_last_of('\\') + 1);
    expected += "error.log";
    EXPECT_STREQ(expected.c_str(), GetErrorLogPath());
}

TEST(ErrorLog, WriteErrorLogStampsCurrentUtcDate)
{
    // Other programs in the same folder may log too: look only for our own entry.
    char marker[64];
    wsprintfA(marker, "marker %lu-%lu", GetCurrentProcessId(), GetTickCount());
    SYSTEMTIME before, after;
    GetSystemTime(&before);
    WriteErrorLog(marker);
    GetSystemTime(&after);
    std::string log = ReadWholeFile(GetErrorLogPath());
    size_t at = log.find(std::string("\r\n") + marker + "\r\n\r\n");
    ASSERT_NE(std::string::npos, at) << log;
    size_t start = log.rfind("\r\n\r\n", at);
    start = start == std::string::npos ? 0 : start + 4;
    const std::string stamp = log.substr(start, at - start);
    // The day may turn between the two readings of the clock.
    char dateBefore[32], dateAfter[32];
    wsprintfA(dateBefore, "%u.%u.%u  ", before.wDay, before.wMonth, before.wYear);
    wsprintfA(dateAfter, "%u.%u.%u  ", after.wDay, after.wMonth, after.wYear);
    EXPECT_TRUE(stamp.rfind(dateBefore, 0) == 0 || stamp.rfind(dateAfter, 0) == 0) << stamp;
}

TEST(Guard, ReturnsFallbackAndLogsEveryKindOfException)
{
    g_alive = 0;
    EXPECT_EQ(5, ThrowsInt(0));
    for (int what = 1; what <= 4; ++what) {
        int before = LoggedCount("GuardTest::ThrowsInt");
        EXPECT_EQ(-1, ThrowsInt(what)) << "exception kind " << what;
        EXPECT_EQ(0, g_alive) << "locals are destroyed on the way out";
        EXPECT_EQ(before + 1, LoggedCount("GuardTest::ThrowsInt")) << "exception kind " << what;
    }
    EXPECT_TRUE(Logged(ExceptionText(g_catchLine, "GuardTest::ThrowsInt")));
}

TEST(Guard, FallbackForStringsAndVoid)
{
    int before = LoggedCount("GuardTest::ThrowsForString");
    EXPECT_STREQ("value", ThrowsForString(false));
    EXPECT_EQ(before, LoggedCount("GuardTest::ThrowsForString"));
    EXPECT_STREQ("", ThrowsForString(true));
    EXPECT_EQ(before + 1, LoggedCount("GuardTest::ThrowsForString"));
    EXPECT_TRUE(Logged(ExceptionText(g_catchLine, "GuardTest::ThrowsForString")));

    g_reached = 0;
    before = LoggedCount("GuardTest::ThrowsVoid");
    ThrowsVoid();
    EXPECT_EQ(2, g_reached) << "the function carries on after the guard";
    EXPECT_EQ(before + 1, LoggedCount("GuardTest::ThrowsVoid"));
    EXPECT_TRUE(Logged(ExceptionText(g_catchLine, "GuardTest::ThrowsVoid")));
}

TEST(Guard, RethrowLogsAndPassesTheExceptionOn)
{
    int before = LoggedCount("GuardTest::ThrowsOn");
    int caught = 0;
    try {
        ThrowsOn();
    } catch (int n) {
        caught = n;
    }
    EXPECT_EQ(9, caught);
    EXPECT_EQ(before + 1, LoggedCount("GuardTest::ThrowsOn"));
    EXPECT_TRUE(Logged(ExceptionText(g_catchLine, "GuardTest::ThrowsOn")));
}
