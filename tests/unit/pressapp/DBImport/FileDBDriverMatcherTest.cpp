// The choice of a driver for each kind of database file, the file dialog's filter and the
// connect strings; and the value types of ODBC column types.
#include <gtest/gtest.h>
#include "Columns.h"
#include "FileDBDriverMatcher.h"
#include "Variant.h"

namespace {

std::vector<CString> Attributes(const char* usage, const char* extensions)
{
    std::vector<CString> list = {"Driver=x.so", "Setup=x.so"};
    if (usage)
        list.push_back(CString("FileUsage=") + usage);
    if (extensions)
        list.push_back(CString("FileExtns=") + extensions);
    return list;
}

std::string S(const CString& text) { return std::string((const char*)text); }

TEST(FileDBDriverMatcher, AccessDriverMatchesExactlyAndMakesTheFilter)
{
    CFileDBDriverMatcher matcher;
    matcher.OfferDriver("Microsoft Access Driver (*.mdb)", Attributes("2", "*.mdb"));
    const auto& match = matcher.GetMatch(CFileDBDriverMatcher::KIND_ACCESS);
    EXPECT_TRUE(match.bFound);
    EXPECT_TRUE(match.bExact);
    std::vector<int> kinds;
    EXPECT_EQ("Access files (*.mdb)|*.mdb||", S(matcher.BuildFilter(kinds)));
    EXPECT_EQ(std::vector<int>{CFileDBDriverMatcher::KIND_ACCESS}, kinds);
}

TEST(FileDBDriverMatcher, PartialMatchesScoreAndOnlyABetterScoreReplaces)
{
    CFileDBDriverMatcher matcher;
    matcher.OfferDriver("Low dbf driver", Attributes("1", "*.dbf,*.ndx,*.mdx,*.zzz"));
    const auto& dbase = matcher.GetMatch(CFileDBDriverMatcher::KIND_DBASE);
    EXPECT_TRUE(dbase.bFound);
    EXPECT_FALSE(dbase.bExact);
    EXPECT_EQ(2, dbase.nScore);
    EXPECT_FALSE(matcher.GetMatch(CFileDBDriverMatcher::KIND_FOXPRO).bFound) << "*.dbf is dBase's too";
    matcher.OfferDriver("Same dbf driver", Attributes("1", "*.dbf,*.ndx,*.mdx,*.yyy"));
    EXPECT_EQ("Low dbf driver", S(dbase.strDescription)) << "an equal score";
    matcher.OfferDriver("High dbf driver", Attributes("1", "*.dbf,*.ndx,*.mdx"));
    EXPECT_EQ("High dbf driver", S(dbase.strDescription));
    EXPECT_EQ(3, dbase.nScore);
    EXPECT_EQ("*.dbf;*.ndx;*.mdx", S(dbase.strExtensions));
}

TEST(FileDBDriverMatcher, FirstOfTwoExactDriversKeepsTheKindAndUnusableDriversAreIgnored)
{
    CFileDBDriverMatcher matcher;
    matcher.OfferDriver("Paradox on disk", Attributes("0", "*.db"));
    matcher.OfferDriver("Paradox without extensions", Attributes("1", nullptr));
    EXPECT_FALSE(matcher.AnyFound());
    matcher.OfferDriver("Microsoft Access Driver (*.mdb)", Attributes("2", "*.mdb"));
    matcher.OfferDriver("Microsoft Access Driver (*.mdb, *.accdb)", Attributes("2", "*.mdb,*.accdb"));
    EXPECT_EQ("Microsoft Access Driver (*.mdb)", S(matcher.GetMatch(CFileDBDriverMatcher::KIND_ACCESS).strDescription));
}

TEST(FileDBDriverMatcher, ExtensionListsAreReadAsDriversWriteThem)
{
    struct Case { const char* value; const char* expected; } cases[] = {
        {"*.mdb", "*.mdb"},
        {"*.", "*.*"},
        {"*.dbf, *.ndx,*.dbf", "*.dbf|*.ndx"},
        {"*.csv,txt,*.tab", "*.csv"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const CString& e : CFileDBDriverMatcher::ParseExtensions(c.value))
            joined += (joined.empty() ? "" : "|") + S(e);
        EXPECT_EQ(c.expected, joined) << c.value;
    }
}

TEST(FileDBDriverMatcher, ConnectStringsByKindAndTheSQLiteDriversOwnAttribute)
{
    CFileDBDriverMatcher matcher;
    matcher.OfferDriver("Microsoft Paradox Driver (*.db)", Attributes("2", "*.db"));
    matcher.OfferDriver("Microsoft Visual FoxPro Driver", Attributes("2", "*.dbf,*.dbc"));
    EXPECT_EQ("ODBC;Driver={Microsoft Paradox Driver (*.db)};DefaultDir=C:\\data;DBQ=C:\\data",
              S(matcher.BuildConnect(CFileDBDriverMatcher::KIND_PARADOX, "C:\\data\\cust.db")));
    EXPECT_EQ("ODBC;Driver={Microsoft Visual FoxPro Driver};SourceType=dbf;SourceDb=C:\\data\\cust.dbf",
              S(matcher.BuildConnect(CFileDBDriverMatcher::KIND_FOXPRO, "C:\\data\\cust.dbf")));
    CFileDBDriverMatcher sqlite;
    sqlite.OfferDriver("SQLite3", Attributes("1", "*.db"));
    EXPECT_TRUE(sqlite.GetMatch(CFileDBDriverMatcher::KIND_PARADOX).bFound);
    EXPECT_EQ("ODBC;Driver={SQLite3};Database=/data/cust.db",
              S(sqlite.BuildConnect(CFileDBDriverMatcher::KIND_PARADOX, "/data/cust.db")));
}

TEST(SQLTypeToValueType, ColumnTypesMapToValueTypes)
{
    struct Case { int sql; int value; } cases[] = {
        {-7, VALUE_BOOLEAN}, {-6, VALUE_BYTE}, {4, VALUE_INTEGER}, {5, VALUE_INTEGER}, {-5, VALUE_INTEGER},
        {7, VALUE_FLOAT}, {2, VALUE_DOUBLE}, {3, VALUE_DOUBLE}, {6, VALUE_DOUBLE}, {8, VALUE_DOUBLE},
        {9, VALUE_DATETIME}, {10, VALUE_DATETIME}, {11, VALUE_DATETIME}, {91, VALUE_DATETIME},
        {92, VALUE_DATETIME}, {93, VALUE_DATETIME}, {-2, VALUE_BINARY}, {-3, VALUE_BINARY},
        {-4, VALUE_BINARY}, {12, VALUE_STRING}, {1, VALUE_STRING}, {-1, VALUE_STRING}, {-9, VALUE_STRING},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, SQLTypeToValueType(c.sql)) << "ODBC type " << c.sql;
}

}
