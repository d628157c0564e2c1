#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "ArchiveBytes.h"
#include "MyProcs.h"

namespace {

// The double-byte cases run for real only under ANSI code page 932 (run-dbcs.sh); in the
// ordinary run they skip, and where the wrapper asked for 932 a different code page fails.
#define REQUIRE_CODE_PAGE_932()                                                      \
    do {                                                                             \
        if (GetACP() != 932) {                                                       \
            if (getenv("PRESSLINE_REQUIRE_DBCS"))                                    \
                FAIL() << "code page " << GetACP() << " where 932 was asked for";    \
            GTEST_SKIP() << "ANSI code page is " << GetACP() << ", not 932";         \
        }                                                                            \
    } while (0)

// Three double-byte characters in Shift-JIS (hiragana a, i, u).
const char kThreeWide[] = "\x82\xA0\x82\xA2\x82\xA4";

}  // namespace

TEST(MyProcs, RoundGoesHalfUp)
{
    const struct { double x; int expected; } cases[] = {
        {2.5, 3}, {-2.5, -2}, {-2.6, -3}, {0.49999, 0}, {-0.5, 0}, {1e300, INT_MAX}, {-1e300, INT_MIN},
        {NAN, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Round(c.x)) << "Round(" << c.x << ")";
    EXPECT_EQ(-3, RoundDown(-2.5));
    EXPECT_EQ(2, RoundDown(2.9));
    EXPECT_DOUBLE_EQ(-0.25, Frac(-3.25));
}

TEST(MyProcs, StrToDoubleTable)
{
    const struct { const char* text; double value; BOOL ok; } cases[] = {
        {"-", 0, TRUE}, {"+", 0, TRUE}, {"1.5x", 1.5, FALSE}, {"", 0, TRUE}, {"  2.25", 2.25, TRUE},
        {"2.25 ", 2.25, FALSE}, {"abc", 0, FALSE}, {"-1e3", -1000, TRUE},
    };
    for (const auto& c : cases) {
        double value = 99;
        EXPECT_EQ(c.ok, StrToDouble(c.text, value)) << "'" << c.text << "'";
        EXPECT_DOUBLE_EQ(c.value, value) << "'" << c.text << "'";
    }
}

TEST(MyProcs, IntegerTextTable)
{
    const struct { const char* text; BOOL valid; int value; } cases[] = {
        {"+", FALSE, 0}, {"", FALSE, 0}, {"-007", TRUE, -7}, {" 7", FALSE, 0}, {"12a", FALSE, 0},
        {"+5", TRUE, 5}, {"--5", FALSE, 0}, {"99999999999", TRUE, INT_MAX}, {"-99999999999", TRUE, INT_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.valid, IsValidInt(c.text)) << "'" << c.text << "'";
        int a = 4711, b = 4711;
        EXPECT_EQ(c.valid, StrToInt(c.text, a)) << "'" << c.text << "'";
        EXPECT_EQ(c.valid, StringToInt(c.text, b)) << "'" << c.text << "'";
        // On failure the out value is left alone.
        EXPECT_EQ(c.valid ? c.value : 4711, a) << "'" << c.text << "'";
        EXPECT_EQ(a, b) << "'" << c.text << "'";
    }
}

TEST(MyProcs, FileNameTable)
{
    const struct { const char* path; const char* ext; const char* name; const char* folder; } cases[] = {
        {"name", "name", "name", ""},
        {"a.tar.gz", "gz", "a.tar.gz", ""},
        {"C:\\a.b\\c", "b\\c", "c", "C:\\a.b\\"},
        {"C:file.txt", "txt", "file.txt", "C:"},
        {"C:\\x\\y.txt", "txt", "y.txt", "C:\\x\\"},
        {"C:\\x\\", "C:\\x\\", "", "C:\\x\\"},
        {"file.txt", "txt", "file.txt", ""},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(c.ext, ExtractFileExt(c.path)) << c.path;
        EXPECT_STREQ(c.name, ExtractFileName(c.path)) << c.path;
        EXPECT_STREQ(c.folder, ExtractFilePath(c.path)) << c.path;
    }
    EXPECT_STREQ("C:\\x\\doc.pdf", ChangeFileExt("C:\\x\\doc", "pdf"));
    EXPECT_STREQ("a.tar.zip", ChangeFileExt("a.tar.gz", "zip"));
    EXPECT_STREQ("C:\\A.B\\Doc.PDF", ChangeFileExt("C:\\A.B\\Doc.pdt", "PDF"));
}

TEST(MyProcs, FileExistsOpensForReading)
{
    char folder[MAX_PATH], file[MAX_PATH];
    ASSERT_NE(0u, GetTempPathA(MAX_PATH, folder));
    ASSERT_NE(0u, GetTempFileNameA(folder, "mpt", 0, file));
    EXPECT_TRUE(FileExists(file));
    ASSERT_TRUE(DeleteFileA(file));
    EXPECT_FALSE(FileExists(file));
    EXPECT_FALSE(FileExists(folder));
    EXPECT_FALSE(FileExists(""));
}

TEST(MyProcs, InchAndMillimetreConversions)
{
    EXPECT_EQ(50000, InchToTEXTUNIT(0.5, 1e-5));
    EXPECT_EQ(100000, MMtoTEXTUNIT(25.4, 1e-5));
    EXPECT_EQ(3, InchToTEXTUNIT(0.25, 0.1));
    EXPECT_DOUBLE_EQ(0.5, TEXTUNITToInch(50000, 1e-5));
    EXPECT_DOUBLE_EQ(25.4, TEXTUNITtoMM(100000, 1e-5));
}

TEST(MyProcs, SingleByteCharacterRoutines)
{
    EXPECT_EQ(0, GetCharCount(nullptr));
    EXPECT_EQ(5, GetCharCount("hello"));
    EXPECT_EQ(0, GetStringByteSize(nullptr));
    EXPECT_EQ(5, GetStringByteSize("hello"));

    const struct { const char* text; int start, count; const char* mid; } mids[] = {
        {"hello", 1, 3, "ell"}, {"hello", 3, 10, "lo"}, {"hello", 9, 2, ""}, {"hello", -2, 2, "he"},
        {"", 0, 1, ""},
    };
    for (const auto& c : mids)
        EXPECT_STREQ(c.mid, ExtractMidChar(c.text, c.start, c.count)) << c.text << " " << c.start << "," << c.count;
    EXPECT_STREQ("he", ExtractLeftChar("hello", 2));
    EXPECT_STREQ("lo", ExtractRightChar("hello", 2));
    EXPECT_STREQ("hello", ExtractRightChar("hello", 7));
    EXPECT_STREQ("", ExtractMidChar(nullptr, 0, 3));

    int position = 3, count = 10;
    EXPECT_EQ(2, ConvertCharToByte("hello", position, count));
    EXPECT_EQ(3, position);
    EXPECT_EQ(2, count);

    EXPECT_EQ('e', GetCharAt("hello", 1));
    EXPECT_EQ('\0', GetCharAt("hello", 10));

    CString text = "hello";
    EXPECT_EQ(3, DeleteChar(text, 1, 2));
    EXPECT_STREQ("hlo", text);
    EXPECT_EQ(3, DeleteChar(text, 5, 2));
    EXPECT_EQ(5, InsertChar(text, 1, "ab"));
    EXPECT_STREQ("hablo", text);
    EXPECT_EQ(6, InsertChar(text, 99, '!', 0));
    EXPECT_STREQ("hablo!", text);
}

TEST(MyProcs, FindNextWordTable)
{
    const struct { const char* text; int position; BOOL backward; int expected; } cases[] = {
        {"ab  cd", 1, FALSE, 4}, {"ab  cd", 5, TRUE, 4}, {"ab  cd", 4, TRUE, 0}, {"ab  cd", 4, FALSE, 6},
        {"ab  cd", 0, TRUE, 0}, {"ab  cd", 6, FALSE, 6}, {"a\tb c", 0, FALSE, 4}, {"a\r\nb", 0, FALSE, 4},
        {"", 0, FALSE, 0}, {"ab cd", 42, TRUE, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, FindNextWord(c.text, c.position, c.backward))
            << "'" << c.text << "' from " << c.position << (c.backward ? " backward" : " forward");
}

TEST(MyProcs, InsertCharPutsLeadBeforeTrail)
{
    CString text = "xy";
    InsertChar(text, 0, '\xA0', '\x82');
    ASSERT_EQ(4, text.GetLength());
    EXPECT_EQ('\x82', text[0]);
    EXPECT_EQ('\xA0', text[1]);
    EXPECT_EQ('x', text[2]);
}

TEST(MyProcs, DbcsCharacterRoutines)
{
    REQUIRE_CODE_PAGE_932();
    ASSERT_TRUE(IsDBCSLeadByte(0x82));

    EXPECT_EQ(3, GetCharCount(kThreeWide));
    EXPECT_STREQ("\x82\xA4", ExtractMidChar(kThreeWide, 2, 1));
    EXPECT_STREQ("\x82\xA2\x82\xA4", ExtractRightChar(kThreeWide, 2));
    EXPECT_STREQ("\x82\xA0", ExtractLeftChar(kThreeWide, 1));
    int position = 1, count = 2;
    EXPECT_EQ(4, ConvertCharToByte(kThreeWide, position, count));
    EXPECT_EQ(2, position);
    EXPECT_EQ(4, count);

    const char mixed[] = "a\x82\xA0" "b";
    EXPECT_EQ(3, GetCharCount(mixed));
    EXPECT_EQ('b', GetCharAt(mixed, 2));
    EXPECT_EQ('\x82', GetCharAt(mixed, 1));
    CString text = mixed;
    EXPECT_EQ(2, DeleteChar(text, 1, 1));
    EXPECT_STREQ("ab", text);
    EXPECT_EQ(3, InsertChar(text, 1, '\xA2', '\x82'));
    EXPECT_STREQ("a\x82\xA2" "b", text);
    EXPECT_EQ(4, InsertChar(text, 3, kThreeWide + 4));
    EXPECT_STREQ("a\x82\xA2" "b\x82\xA4", text);

    // A lead byte without its trail at the end counts as one character.
    EXPECT_EQ(2, GetCharCount("a\x82"));

    // Words: "<wide> <wide><wide>": the second word starts at character 2.
    const char words[] = "\x82\xA0 \x82\xA2\x82\xA4";
    EXPECT_EQ(2, FindNextWord(words, 0, FALSE));
    EXPECT_EQ(4, FindNextWord(words, 2, FALSE));
    EXPECT_EQ(2, FindNextWord(words, 4, TRUE));
}

TEST(MyProcs, DbcsFileNamesIgnoreBackslashTrailBytes)
{
    REQUIRE_CODE_PAGE_932();
    // 0x95 0x5C is one character whose trail byte is the code of a backslash.
    const char path[] = "C:\\\x95\x5C.txt";
    EXPECT_STREQ("\x95\x5C.txt", ExtractFileName(path));
    EXPECT_STREQ("C:\\", ExtractFilePath(path));
    EXPECT_STREQ("txt", ExtractFileExt(path));
    EXPECT_STREQ("C:\\\x95\x5C\\", ExtractFilePath("C:\\\x95\x5C\\a"));
}

TEST(MyProcs, ArchiveStringsRoundTrip)
{
    auto bytes = StoreBytes([](CArchive& ar) {
        WriteString(ar, "abc");
        WriteString(ar, "");
    });
    const std::vector<BYTE> expected = {3, 0, 0, 0, 'a', 'b', 'c', 0, 0, 0, 0};
    EXPECT_EQ(expected, bytes);

    LoadArchive in(bytes);
    CString a = "old", b = "old";
    ReadString(in.ar(), a);
    ReadString(in.ar(), b);
    EXPECT_STREQ("abc", a);
    EXPECT_STREQ("", b);
    EXPECT_EQ(0u, in.Remaining());
}

TEST(MyProcs, ReadStringRefusesBadLengths)
{
    const struct { const char* label; std::vector<BYTE> bytes; int cause; } cases[] = {
        {"negative", {0xFF, 0xFF, 0xFF, 0xFF, 'a'}, CArchiveException::badIndex},
        {"longer than the rest", {5, 0, 0, 0, 'a', 'b'}, CArchiveException::badIndex},
        {"huge", {0xFF, 0xFF, 0xFF, 0x7F}, CArchiveException::badIndex},
        {"no length", {1, 0}, CArchiveException::endOfFile},
    };
    for (const auto& c : cases) {
        LoadArchive in(c.bytes);
        CString text = "unchanged";
        try {
            ReadString(in.ar(), text);
            ADD_FAILURE() << c.label << ": accepted";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(c.cause, e.m_cause) << c.label;
        }
        EXPECT_STREQ("unchanged", text) << c.label;
    }
}

TEST(MyProcs, ReadStringEndsAtFirstNul)
{
    LoadArchive in({4, 0, 0, 0, 'a', 0, 'b', 'c', 7, 0, 0, 0});
    CString text;
    ReadString(in.ar(), text);
    EXPECT_STREQ("a", text);
    int next = 0;
    in.ar() >> next;
    EXPECT_EQ(7, next);
}

TEST(MyProcs, GlobalTextHoldsTextAndNul)
{
    HGLOBAL memory = GetGlobalText("abc");
    ASSERT_NE(nullptr, memory);
    EXPECT_GE(GlobalSize(memory), 4u);
    const char* bytes = (const char*)GlobalLock(memory);
    ASSERT_NE(nullptr, bytes);
    // Movable memory: the handle is not the address.
    EXPECT_NE((const void*)memory, (const void*)bytes);
    EXPECT_EQ(0, memcmp(bytes, "abc", 4));
    GlobalUnlock(memory);
    GlobalFree(memory);

    HGLOBAL empty = GetGlobalText("");
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ('\0', *(const char*)GlobalLock(empty));
    GlobalUnlock(empty);
    GlobalFree(empty);
}

namespace {

int g_pumped = 0;

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP)
        ++g_pumped;
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

TEST(MyProcs, ProcessMessagesEmptiesQueueButKeepsQuit)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = CountingProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "MyProcsPumpTest";
    RegisterClassA(&wc);
    HWND window = CreateWindowA("MyProcsPumpTest", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(nullptr, window);

    g_pumped = 0;
    for (int i = 0; i < 3; ++i)
        PostMessageA(window, WM_APP, 0, 0);
    ProcessMessages();
    EXPECT_EQ(3, g_pumped);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));

    PostQuitMessage(7);
    ProcessMessages();
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ((UINT)WM_QUIT, msg.message);
    EXPECT_EQ(7u, msg.wParam);
    DestroyWindow(window);
}

namespace {

int CALLBACK CollectComment(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data)
{
    if (record->iType == EMR_GDICOMMENT) {
        const EMRGDICOMMENT* comment = (const EMRGDICOMMENT*)record;
        auto* out = (std::vector<BYTE>*)data;
        out->assign(comment->Data, comment->Data + comment->cbData);
    }
    return 1;
}

std::vector<BYTE> RecordComment(int type, const RECT& rect, const char* text)
{
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    WPWriteComment(dc, type, rect, text);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    std::vector<BYTE> data;
    EnumEnhMetaFile(nullptr, emf, CollectComment, &data, nullptr);
    DeleteEnhMetaFile(emf);
    return data;
}

}  // namespace

TEST(MyProcs, CommentRecordLayout)
{
    const RECT rect = {1, 2, 3, -4};
    std::vector<BYTE> data = RecordComment(5, rect, "hi");
    const std::vector<BYTE> expected = {
        5, 0, 0, 0, 0xCD, 0xD5, 0x01, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0xFC, 0xFF, 0xFF, 0xFF,
        2, 0, 0, 0, 'h', 'i', 0, 0};
    EXPECT_EQ(expected, data);

    std::vector<BYTE> empty = RecordComment(1, rect, "");
    ASSERT_EQ(30u, empty.size());
    for (size_t i = 24; i < 30; ++i)
        EXPECT_EQ(0, empty[i]) << "byte " << i;
}
