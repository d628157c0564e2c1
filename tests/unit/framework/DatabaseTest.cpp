// The database classes against the SQLite driver through the ODBC driver manager: both ways of
// connecting, moving through snapshot and forward-only record sets, field exchange of every
// type, new rows, names that need quoting, and the driver's errors.
// The databases are built by tests/data/odbc/make-databases.sh in $ODBCSYSINI.
#include <gtest/gtest.h>
#include <cstdlib>
#include "TestApp.h"
#include "fwdb.h"

namespace {

CString DatabaseFile()
{
    const char* dir = getenv("ODBCSYSINI");
    return CString(dir ? dir : ".") + "/records.db";
}

void OpenRecords(CDatabase& db)
{
    CString connect = "ODBC;Driver={SQLite3};Database=" + DatabaseFile() + ";";
    ASSERT_TRUE(db.Open(nullptr, FALSE, FALSE, connect));
}

// The text of the first column of a statement's first row.
CString Scalar(CDatabase& db, const char* sql)
{
    CRecordset rs(&db);
    rs.Open(CRecordset::forwardOnly, sql);
    CString value;
    if (!rs.IsEOF())
        rs.GetFieldValue((short)0, value);
    return value;
}

class CContactSet : public CRecordset {
public:
    using CRecordset::CRecordset;
    CString name;
    int age = 0;
    double score = 0;
    TIMESTAMP_STRUCT born = {};
    BOOL member = FALSE;
    CByteArray photo;
    CString GetDefaultSQL() override { return "contacts"; }
    void DoFieldExchange(CFieldExchange* pFX) override {
        pFX->SetFieldType(CFieldExchange::outputColumn);
        RFX_Text(pFX, "name", name);
        RFX_Int(pFX, "age", age);
        RFX_Double(pFX, "score", score);
        RFX_Date(pFX, "born", born);
        RFX_Bool(pFX, "member", member);
        RFX_Binary(pFX, "photo", photo);
    }
};

// One text column of a table chosen by the test.
class CNameSet : public CRecordset {
public:
    CNameSet(CDatabase* db, const char* table, const char* column) : CRecordset(db), table(table), column(column) {}
    CString table, column, value;
    BOOL flag = FALSE;
    bool withFlag = false;
    CString GetDefaultSQL() override { return m_pDatabase->QuoteIdentifier(table); }
    void DoFieldExchange(CFieldExchange* pFX) override {
        RFX_Text(pFX, column, value);
        if (withFlag)
            RFX_Bool(pFX, "member", flag);
    }
};

TEST(Database, OpensByDataSourceNameAndByDriverWithTheFile)
{
    CDatabase byName;
    ASSERT_TRUE(byName.Open("PresslineRecords"));
    EXPECT_TRUE(byName.IsOpen());
    EXPECT_EQ(std::string(DatabaseFile()), std::string(byName.GetDatabaseName()));
    CDatabase byDriver;
    OpenRecords(byDriver);
    EXPECT_EQ(std::string("3"), std::string(Scalar(byDriver, "SELECT COUNT(*) FROM contacts")));
    byDriver.Close();
    EXPECT_FALSE(byDriver.IsOpen());
}

TEST(Database, ConnectStringWithoutSourceAsksThePromptAndCancelLeavesItClosed)
{
    static int asked;
    asked = 0;
    AFX_DSN_PROMPT old = AfxSetDataSourcePrompt([](HWND, CString& connect) -> BOOL {
        ++asked;
        connect = "DSN=PresslineRecords;" + connect;
        return TRUE;
    });
    CDatabase db;
    EXPECT_TRUE(db.Open(nullptr, FALSE, FALSE, "ODBC;"));
    EXPECT_EQ(1, asked);
    EXPECT_TRUE(db.IsOpen());
    AfxSetDataSourcePrompt([](HWND, CString&) -> BOOL { return FALSE; });
    CDatabase cancelled;
    EXPECT_FALSE(cancelled.Open(nullptr, FALSE, FALSE, "ODBC;"));
    EXPECT_FALSE(cancelled.IsOpen());
    AfxSetDataSourcePrompt(old);
}

TEST(Database, SnapshotExchangesEveryTypeAndMovesBothWays)
{
    CDatabase db;
    OpenRecords(db);
    CContactSet rs(&db);
    rs.Open(CRecordset::snapshot);
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(std::string("Ann"), std::string(rs.name));
    EXPECT_EQ(31, rs.age);
    EXPECT_DOUBLE_EQ(1.5, rs.score);
    EXPECT_EQ(1990, rs.born.year);
    EXPECT_EQ(4, rs.born.month);
    EXPECT_EQ(1, rs.born.day);
    EXPECT_TRUE(rs.member);
    ASSERT_EQ(2, rs.photo.GetSize());
    EXPECT_EQ(2, rs.photo[1]);
    rs.MoveNext();
    EXPECT_EQ(std::string("Bob"), std::string(rs.name));
    EXPECT_FALSE(rs.member);
    rs.MoveNext();
    EXPECT_EQ(std::string("Cy"), std::string(rs.name));
    EXPECT_EQ(0, rs.photo.GetSize()) << "a NULL binary gives no bytes";
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_EQ(3, rs.GetRecordCount());
    EXPECT_THROW(rs.MoveNext(), CDBException);
    rs.MovePrev();
    EXPECT_EQ(std::string("Cy"), std::string(rs.name));
    rs.MoveFirst();
    EXPECT_EQ(std::string("Ann"), std::string(rs.name));
    EXPECT_TRUE(rs.IsOpen());
    rs.Close();
    EXPECT_FALSE(rs.IsOpen());
}

TEST(Database, ForwardOnlyMovesOnlyForward)
{
    CDatabase db;
    OpenRecords(db);
    CContactSet rs(&db);
    rs.Open(CRecordset::forwardOnly);
    rs.MoveNext();
    EXPECT_EQ(std::string("Bob"), std::string(rs.name));
    EXPECT_THROW(rs.MovePrev(), CDBException);
    EXPECT_THROW(rs.MoveFirst(), CDBException);
}

TEST(Database, NewRowWritesSetFieldsAndNullForTheOthers)
{
    CDatabase db;
    OpenRecords(db);
    CNameSet rs(&db, "outbox", "name");
    rs.withFlag = true;
    rs.Open(CRecordset::snapshot);
    rs.AddNew();
    rs.value = "framework new row";
    rs.Update();
    rs.AddNew();
    rs.flag = FALSE;
    rs.Update();
    EXPECT_EQ(std::string("1"),
              std::string(Scalar(db, "SELECT COUNT(*) FROM outbox WHERE name = 'framework new row' AND member IS NULL")));
    EXPECT_EQ(std::string("1"),
              std::string(Scalar(db, "SELECT COUNT(*) FROM outbox WHERE name IS NULL AND member = 0")));
    EXPECT_THROW(rs.Update(), CDBException) << "Update without AddNew";
}

TEST(Database, NamesNeedingQuotesReachOnlyTheirTable)
{
    CDatabase db;
    OpenRecords(db);
    struct Case { const char* table; const char* column; const char* first; } cases[] = {
        {"a]b", "na]me", "bracket one"},
        {"x; DROP TABLE y", "name", "semicolon"},
        {"my contacts", "name", "Dee"},
    };
    for (const Case& c : cases) {
        CNameSet rs(&db, c.table, c.column);
        rs.Open(CRecordset::snapshot);
        ASSERT_FALSE(rs.IsEOF()) << c.table;
        EXPECT_EQ(std::string(c.first), std::string(rs.value)) << c.table;
    }
    CNameSet out(&db, "out]box", "name");
    out.Open(CRecordset::snapshot);
    out.AddNew();
    out.value = "quoted insert";
    out.Update();
    EXPECT_EQ(std::string("1"), std::string(Scalar(db, "SELECT COUNT(*) FROM \"out]box\" WHERE name = 'quoted insert'")));
    EXPECT_EQ(std::string("1"), std::string(Scalar(db, "SELECT COUNT(*) FROM y")));
}

TEST(Database, DriverErrorsCarryTheDriversText)
{
    CDatabase db;
    OpenRecords(db);
    CRecordset rs(&db);
    try {
        rs.Open(CRecordset::snapshot, "SELECT x FROM missing_table");
        FAIL() << "no exception";
    } catch (CDBException& e) {
        EXPECT_NE(std::string::npos, std::string(e.GetErrorMessage()).find("missing_table")) << e.GetErrorMessage();
    }
    EXPECT_FALSE(rs.IsOpen());
    CDatabase bad;
    EXPECT_THROW(bad.Open(nullptr, FALSE, FALSE, "ODBC;Driver={No Such Driver};"), CDBException);
}

}
