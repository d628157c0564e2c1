#include <gtest/gtest.h>
#include "fw.h"

TEST(String, SubstringsClampToTheText) {
    CString s("abcdef");
    EXPECT_STREQ("ab", s.Left(2));
    EXPECT_STREQ("abcdef", s.Left(99));
    EXPECT_STREQ("", s.Left(-1));
    EXPECT_STREQ("ef", s.Right(2));
    EXPECT_STREQ("cd", s.Mid(2, 2));
    EXPECT_STREQ("", s.Mid(10, 2));
    EXPECT_STREQ("def", s.Mid(3));
}

TEST(String, FindAndReplace) {
    CString s("a.b.c");
    EXPECT_EQ(1, s.Find('.'));
    EXPECT_EQ(3, s.Find('.', 2));
    EXPECT_EQ(3, s.ReverseFind('.'));
    EXPECT_EQ(-1, s.Find('x'));
    EXPECT_EQ(2, s.Find("b.c"));
    EXPECT_EQ(2, s.Replace(".", "::"));
    EXPECT_STREQ("a::b::c", s);
}

TEST(String, FormatGrowsAsNeeded) {
    CString s;
    s.Format("%s-%d", std::string(1000, 'x').c_str(), 42);
    EXPECT_EQ(1003, s.GetLength());
    EXPECT_STREQ("-42", s.Right(3));
}

TEST(String, BufferAccess) {
    CString s;
    char* p = s.GetBuffer(10);
    strcpy(p, "xyz");
    s.ReleaseBuffer();
    EXPECT_EQ(3, s.GetLength());
    EXPECT_STREQ("xyz", s);
}

TEST(String, TrimAndCase) {
    CString s("  Mixed Case \t");
    s.Trim();
    EXPECT_STREQ("Mixed Case", s);
    s.MakeUpper();
    EXPECT_STREQ("MIXED CASE", s);
    EXPECT_EQ(0, s.CompareNoCase("mixed case"));
}
