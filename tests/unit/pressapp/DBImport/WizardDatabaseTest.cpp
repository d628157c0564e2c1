// The wizard's database side against the SQLite driver through ODBC: the table and column
// catalogs, the result record set over paired columns (names quoted whatever they hold), its
// values by type, and rows written through it. The databases are built by
// tests/data/odbc/make-databases.sh in $ODBCSYSINI.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>
#include "Columns.h"
#include "DBImport.h"
#include "SQLRecordset.h"
#include "Tables.h"

namespace {

std::string S(const CString& text) { return std::string((const char*)text); }

CString DatabaseFile()
{
    const char* dir = getenv("ODBCSYSINI");
    return CString(dir ? dir : ".") + "/records.db";
}

void OpenRecords(CDatabase& db)
{
    ASSERT_TRUE(db.Open(nullptr, FALSE, FALSE, "ODBC;Driver={SQLite3};Database=" + DatabaseFile() + ";"));
}

CString Scalar(CDatabase& db, const char* sql)
{
    CRecordset rs(&db);
    rs.Open(CRecordset::forwardOnly, sql);
    CString value;
    if (!rs.IsEOF())
        rs.GetFieldValue((short)0, value);
    return value;
}

// The wizard with the table's columns read from the catalog, as the table page reads them.
void ChooseTable(CDBImport& wizard, const char* table)
{
    wizard.m_strTableName = table;
    wizard.m_TableColumns.RemoveAll();
    CColumns columns(&wizard.m_Database);
    ASSERT_TRUE(columns.Open(nullptr, nullptr, table, nullptr));
    while (!columns.IsEOF()) {
        FIELDNAMEANDTYPE field;
        field.strName = columns.m_strColumnName;
        field.nType = SQLTypeToValueType(columns.m_nDataType);
        wizard.m_TableColumns.Add(field);
        columns.MoveNext();
    }
}

void Pair(CDBImport& wizard, int docField, int column)
{
    FIELDNUMBERSCOLLATION pair;
    pair.nDocField = docField;
    pair.nTableColumn = column;
    wizard.m_Pairs.Add(pair);
}

TEST(WizardDatabase, CatalogsListTablesAndTypedColumns)
{
    CDBImport wizard;
    OpenRecords(wizard.m_Database);
    CTables tables(&wizard.m_Database);
    ASSERT_TRUE(tables.Open(nullptr, nullptr, nullptr, "TABLE"));
    std::vector<std::string> names;
    for (; !tables.IsEOF(); tables.MoveNext())
        names.push_back(S(tables.m_strName));
    for (const char* expected : {"contacts", "my contacts", "a]b", "x; DROP TABLE y"})
        EXPECT_NE(names.end(), std::find(names.begin(), names.end(), expected)) << expected;
    ChooseTable(wizard, "contacts");
    ASSERT_EQ(7, wizard.m_TableColumns.GetSize());
    int expected[] = {VALUE_STRING, VALUE_STRING, VALUE_INTEGER, VALUE_DOUBLE, VALUE_DATETIME, VALUE_BOOLEAN, VALUE_BINARY};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(expected[i], wizard.m_TableColumns[i].nType) << S(wizard.m_TableColumns[i].strName);
}

TEST(WizardDatabase, ResultSetReadsThePairedColumnsByType)
{
    CDBImport wizard;
    OpenRecords(wizard.m_Database);
    ChooseTable(wizard, "contacts");
    wizard.AddField("Name", VALUE_STRING);
    wizard.AddField("Member", VALUE_BOOLEAN);
    Pair(wizard, 0, 0);
    Pair(wizard, 1, 5);
    ASSERT_TRUE(wizard.CreateResultRecordset());
    ASSERT_TRUE(wizard.MoveFirst());
    std::vector<std::pair<std::string, int>> rows;
    for (; !wizard.IsResultSetEOF(); wizard.MoveNext()) {
        CVariant name = wizard.GetVarFieldValue(0);
        CVariant member = wizard.GetVarFieldValue(1);
        EXPECT_EQ(VALUE_STRING, name.GetType());
        EXPECT_EQ(VALUE_INTEGER, member.GetType()) << "a Boolean column's value is an Integer";
        rows.push_back({S(name.GetString()), member.GetIntRef()});
    }
    std::vector<std::pair<std::string, int>> expected = {{"Ann", 1}, {"Bob", 0}, {"Cy", 1}};
    EXPECT_EQ(expected, rows);
    EXPECT_FALSE(wizard.MoveNext()) << "at the end";
    CVariant untouched;
    EXPECT_FALSE(wizard.ReadFieldValue(0, untouched)) << "no current row";
    EXPECT_EQ(VALUE_INTEGER, wizard.GetVarFieldValue(0).GetType());
    EXPECT_EQ(-1, wizard.GetVarFieldValue(0).GetIntRef());
    wizard.CloseResultSet();
    EXPECT_FALSE(wizard.IsResultSetOpen());
    EXPECT_FALSE(wizard.MoveFirst());
}

TEST(WizardDatabase, NamesAreQuotedSoOddTablesReadAndNothingElseChanges)
{
    struct Case { const char* table; const char* sql; const char* first; } cases[] = {
        {"a]b", "SELECT \"na]me\" FROM \"a]b\"", "bracket one"},
        {"x; DROP TABLE y", "SELECT \"name\" FROM \"x; DROP TABLE y\"", "semicolon"},
        {"my contacts", "SELECT \"name\" FROM \"my contacts\"", "Dee"},
    };
    for (const Case& c : cases) {
        CDBImport wizard;
        OpenRecords(wizard.m_Database);
        ChooseTable(wizard, c.table);
        wizard.AddField("Text", VALUE_STRING);
        Pair(wizard, 0, 0);
        ASSERT_TRUE(wizard.CreateResultRecordset()) << c.table;
        EXPECT_EQ(c.sql, S(wizard.m_pResultSet->BuildSQL()));
        ASSERT_TRUE(wizard.MoveFirst());
        EXPECT_EQ(c.first, S(wizard.GetStrFieldValue(0))) << c.table;
    }
    CDatabase db;
    OpenRecords(db);
    EXPECT_EQ("1", S(Scalar(db, "SELECT COUNT(*) FROM y")));
}

TEST(WizardDatabase, PairedColumnsFollowThePairOrderAndValuesMustMatchTheirType)
{
    CDBImport wizard;
    OpenRecords(wizard.m_Database);
    ChooseTable(wizard, "outbox");
    wizard.AddField("Name", VALUE_STRING);
    wizard.AddField("Member", VALUE_BOOLEAN);
    Pair(wizard, 0, 0);
    Pair(wizard, 1, 2);
    ASSERT_TRUE(wizard.CreateResultRecordset());
    EXPECT_EQ("SELECT \"name\", \"member\" FROM \"outbox\"", S(wizard.m_pResultSet->BuildSQL()));
    int fields[4] = {};
    EXPECT_EQ(2, wizard.GetImportedFields(fields, 4));
    EXPECT_EQ(1, fields[1]);

    wizard.AddNew();
    EXPECT_TRUE(wizard.SetFieldValue(0, CVariant("wizard row")));
    EXPECT_FALSE(wizard.SetFieldValue(0, CVariant())) << "NULL is not a String";
    EXPECT_FALSE(wizard.SetFieldValue(1, CVariant(1))) << "an Integer is not a Boolean";
    CVariant checked(1);
    checked.PreExchange(VALUE_BOOLEAN);
    EXPECT_TRUE(wizard.SetFieldValue(1, checked));
    EXPECT_FALSE(wizard.SetFieldValue(2, CVariant("x"))) << "no third column";
    EXPECT_TRUE(wizard.Update());
    wizard.AddNew();
    EXPECT_TRUE(wizard.SetFieldValue(0, CVariant("wizard row without mark")));
    EXPECT_TRUE(wizard.Update());
    CDatabase db;
    OpenRecords(db);
    EXPECT_EQ("1", S(Scalar(db, "SELECT member FROM outbox WHERE name = 'wizard row'")));
    EXPECT_EQ("1", S(Scalar(db, "SELECT member IS NULL FROM outbox WHERE name = 'wizard row without mark'")));
}

TEST(WizardDatabase, DocumentFieldsAndPairsAnswerByIndexAndName)
{
    CDBImport wizard;
    EXPECT_EQ(0, wizard.AddField("A", VALUE_STRING));
    EXPECT_EQ(1, wizard.AddField("C", VALUE_BOOLEAN));
    EXPECT_EQ(1, wizard.InsertField(1, "B", VALUE_STRING));
    EXPECT_EQ(3, wizard.InsertField(9, "D", VALUE_STRING));
    EXPECT_EQ("C", S(wizard.GetFieldName(2)));
    EXPECT_EQ("", S(wizard.GetFieldName(4)));
    EXPECT_EQ(2, wizard.GetFieldNumber("C"));
    EXPECT_EQ(-1, wizard.GetFieldNumber("c"));
    Pair(wizard, 2, 0);
    EXPECT_TRUE(wizard.FieldIsImported(2));
    EXPECT_FALSE(wizard.FieldIsImported(-1));
    EXPECT_TRUE(wizard.FieldIsImported("C"));
    EXPECT_FALSE(wizard.FieldIsImported(""));
    EXPECT_FALSE(wizard.DeleteField(4));
    EXPECT_TRUE(wizard.DeleteField(0));
    EXPECT_EQ(3, wizard.GetFieldsCount());
}

}
