#include <gtest/gtest.h>
#include "fw.h"
#include <algorithm>

namespace {

std::vector<BYTE> Store(void (*fill)(CArchive&)) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store, 16);  // small buffer: writes cross buffer ends
        fill(ar);
        ar.Close();
    }
    return file.Detach();
}

}  // namespace

TEST(Archive, WritesLittleEndianPrimitives) {
    auto bytes = Store([](CArchive& ar) {
        ar << (BYTE)0xAB << (WORD)0x1234 << (int)-2 << (DWORD)0x01020304 << 1.5;
    });
    const std::vector<BYTE> expected = {0xAB, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01,
                                        0, 0, 0, 0, 0, 0, 0xF8, 0x3F};
    EXPECT_EQ(expected, bytes);
}

TEST(Archive, RoundTripsAcrossBufferBoundaries) {
    auto bytes = Store([](CArchive& ar) {
        for (int i = 0; i < 100; ++i) ar << i << (double)i / 3;
    });
    CMemFile file(bytes.data(), (UINT)bytes.size());
    CArchive ar(&file, CArchive::load, 16);
    for (int i = 0; i < 100; ++i) {
        int n = -1;
        double d = 0;
        ar >> n >> d;
        ASSERT_EQ(i, n);
        ASSERT_DOUBLE_EQ((double)i / 3, d);
    }
    EXPECT_EQ(0u, ar.Remaining());
}

TEST(Archive, ReadingPastTheEndThrowsEndOfFile) {
    BYTE three[3] = {1, 2, 3};
    CMemFile file(three, 3);
    CArchive ar(&file, CArchive::load);
    EXPECT_EQ(3u, ar.Remaining());
    int n = 0;
    try {
        ar >> n;
        FAIL() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(CArchiveException::endOfFile, e.m_cause);
    }
}

TEST(Archive, WrongDirectionThrows) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    int n = 0;
    EXPECT_THROW(ar >> n, CArchiveException);
}

TEST(Archive, StringsCarryTheirLengthInOneThreeOrSevenBytes) {
    const struct { int length; std::vector<BYTE> prefix; } cases[] = {
        {0, {0x00}}, {3, {0x03}}, {254, {0xFE}}, {255, {0xFF, 0xFF, 0x00}},
        {0xFFFE, {0xFF, 0xFE, 0xFF}}, {0x10000, {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
    };
    for (const auto& c : cases) {
        CString text(std::string((size_t)c.length, 'x'));
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            ar << text;
            ar.Close();
        }
        std::vector<BYTE> bytes = file.Detach();
        ASSERT_EQ(c.prefix.size() + (size_t)c.length, bytes.size()) << c.length;
        EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), bytes.begin())) << c.length;
        CMemFile in(bytes.data(), (UINT)bytes.size());
        CArchive ar(&in, CArchive::load);
        CString back;
        ar >> back;
        EXPECT_EQ(text, back) << c.length;
    }
}

TEST(Archive, StringLongerThanTheFileIsRefused) {
    const BYTE bytes[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b'};
    CMemFile file(bytes, sizeof bytes);
    CArchive ar(&file, CArchive::load);
    CString s("kept");
    try {
        ar >> s;
        FAIL() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(CArchiveException::badIndex, e.m_cause);
    }
    EXPECT_STREQ("kept", s);
}

TEST(File, MissingFileReportsFileNotFound) {
    CFile f;
    CFileException e;
    EXPECT_FALSE(f.Open("Z:\\nonexistent-dir-xyz\\none.bin", CFile::modeRead, &e));
    EXPECT_TRUE(e.m_cause == CFileException::fileNotFound || e.m_cause == CFileException::badPath) << e.m_cause;
}

TEST(File, WritesAndReadsBack) {
    char path[MAX_PATH], dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    GetTempFileNameA(dir, "fwt", 0, path);
    {
        CFile f(path, CFile::modeCreate | CFile::modeWrite);
        f.Write("hello", 5);
    }
    CFile f(path, CFile::modeRead);
    EXPECT_EQ(5u, f.GetLength());
    char buf[8] = {};
    EXPECT_EQ(5u, f.Read(buf, 8));
    EXPECT_STREQ("hello", buf);
    f.Close();
    CFile::Remove(path);
    EXPECT_THROW(CFile::Remove(path), CFileException);
}
