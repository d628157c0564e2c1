#include <gtest/gtest.h>
#include <string>
#include "ArchiveBytes.h"
#include "DynTable.h"

namespace {

// A table with the named fields and `records` records whose cells hold "r<record>c<field>".
void Fill(CDynTable& table, std::initializer_list<const char*> fields, int records)
{
    for (const char* name : fields)
        table.AddField(name);
    for (int r = 0; r < records; ++r) {
        table.AddRecord();
        for (int f = 0; f < table.GetFieldsCount(); ++f)
            table[r][f] = ("r" + std::to_string(r) + "c" + std::to_string(f)).c_str();
    }
}

// The table as text: "names|cells of record 0|cells of record 1...", NULL cells as "-".
std::string Describe(CDynTable& table)
{
    std::string text;
    for (int f = 0; f < table.GetFieldsCount(); ++f)
        text += (f ? "," : "") + std::string(table.GetFieldName(f));
    for (int r = 0; r < table.GetRecordsCount(); ++r) {
        text += "|";
        for (int f = 0; f < table.GetFieldsCount(); ++f) {
            CVariant cell = table.GetFieldValue(r, f);
            text += (f ? "," : "") + std::string(cell.GetType() == VALUE_NULL ? "-" : (const char*)cell.GetString());
        }
    }
    return text;
}

std::vector<BYTE> Stored(CDynTable& table)
{
    return StoreBytes([&](CArchive& ar) { table.Serialize(ar); });
}

void Load(CDynTable& table, const std::vector<BYTE>& bytes)
{
    LoadArchive in(bytes);
    table.Serialize(in.ar());
    EXPECT_EQ(0u, in.Remaining());
}

std::vector<BYTE> StringValue(const char* text)
{
    std::vector<BYTE> bytes = Concat({Int32(VALUE_STRING), Int32((int32_t)strlen(text))});
    bytes.insert(bytes.end(), text, text + strlen(text));
    return bytes;
}

}  // namespace

TEST(DynTable, NewTableIsEmptyAndStoresItsHead)
{
    CDynTable table;
    EXPECT_EQ(0, table.GetFieldsCount());
    EXPECT_EQ(0, table.GetRecordsCount());
    EXPECT_EQ((std::vector<BYTE>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), Stored(table));
}

TEST(DynTable, AddFieldGrowsEveryRecord)
{
    CDynTable table;
    Fill(table, {"A", "B"}, 3);
    EXPECT_EQ(2, table.AddField("C"));
    EXPECT_EQ("A,B,C|r0c0,r0c1,-|r1c0,r1c1,-|r2c0,r2c1,-", Describe(table));
}

TEST(DynTable, InsertFieldTable)
{
    const struct { int index; int result; const char* expected; } cases[] = {
        {0, 0, "N,A,B|-,r0c0,r0c1"},
        {1, 1, "A,N,B|r0c0,-,r0c1"},
        {2, 2, "A,B,N|r0c0,r0c1,-"},
        {3, 2, "A,B,N|r0c0,r0c1,-"},
        {-1, 2, "A,B,N|r0c0,r0c1,-"},
        {-7, 2, "A,B,N|r0c0,r0c1,-"},
    };
    for (const auto& c : cases) {
        CDynTable table;
        Fill(table, {"A", "B"}, 1);
        EXPECT_EQ(c.result, table.InsertField(c.index, "N")) << "index " << c.index;
        EXPECT_EQ(c.expected, Describe(table)) << "index " << c.index;
    }
}

TEST(DynTable, InsertRecordTable)
{
    const struct { int index; int result; const char* expected; } cases[] = {
        {0, 0, "A|-|r0c0|r1c0"},
        {1, 1, "A|r0c0|-|r1c0"},
        {2, 2, "A|r0c0|r1c0|-"},
        {5, 2, "A|r0c0|r1c0|-"},
        {-1, 2, "A|r0c0|r1c0|-"},
    };
    for (const auto& c : cases) {
        CDynTable table;
        Fill(table, {"A"}, 2);
        EXPECT_EQ(c.result, table.InsertRecord(c.index)) << "index " << c.index;
        EXPECT_EQ(c.expected, Describe(table)) << "index " << c.index;
    }
    CDynTable table;
    EXPECT_EQ(0, table.AddRecord());
    EXPECT_EQ(1, table.AddRecord());
    EXPECT_EQ(0, table[1].GetSize());
}

TEST(DynTable, RemoveOutsideTheTableChangesNothing)
{
    CDynTable table;
    Fill(table, {"A", "B"}, 2);
    const std::string before = Describe(table);
    EXPECT_FALSE(table.RemoveField(-1));
    EXPECT_FALSE(table.RemoveField(2));
    EXPECT_FALSE(table.RemoveRecord(7));
    EXPECT_FALSE(table.RemoveRecord(-1));
    EXPECT_EQ(before, Describe(table));

    EXPECT_TRUE(table.RemoveField(0));
    EXPECT_EQ("B|r0c1|r1c1", Describe(table));
    EXPECT_TRUE(table.RemoveRecord(0));
    EXPECT_EQ("B|r1c1", Describe(table));
    table.RemoveAllRecords();
    EXPECT_EQ("B", Describe(table));
}

TEST(DynTable, RemoveAllFieldsKeepsRecordsWithoutCells)
{
    CDynTable table;
    Fill(table, {"A", "B", "C"}, 2);
    table.RemoveAllFields();
    EXPECT_EQ(0, table.GetFieldsCount());
    ASSERT_EQ(2, table.GetRecordsCount());
    EXPECT_EQ(0, table[0].GetSize());
    EXPECT_EQ(0, table[1].GetSize());
    EXPECT_EQ((std::vector<BYTE>{1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0}), Stored(table));
}

TEST(DynTable, AppendAddsColumnsAndRecords)
{
    CDynTable table;
    Fill(table, {"A", "B"}, 1);
    CDynTable other;
    Fill(other, {"X"}, 3);
    EXPECT_EQ(3, table.Append(other));
    EXPECT_EQ("A,B,X|r0c0,r0c1,r0c0|-,-,r1c0|-,-,r2c0", Describe(table));

    // Rows beyond the other's keep NULL in the new columns.
    CDynTable longer;
    Fill(longer, {"A"}, 2);
    CDynTable shorter;
    Fill(shorter, {"Y", "Z"}, 1);
    EXPECT_EQ(2, longer.Append(shorter));
    EXPECT_EQ("A,Y,Z|r0c0,r0c0,r0c1|r1c0,-,-", Describe(longer));

    CDynTable self;
    Fill(self, {"A"}, 1);
    EXPECT_EQ(1, self.Append(self));
    EXPECT_EQ("A,A|r0c0,r0c0", Describe(self));
}

TEST(DynTable, CopiesAreDeep)
{
    CDynTable table;
    Fill(table, {"A", "B"}, 2);
    CDynTable copy(table);
    CDynTable assigned;
    Fill(assigned, {"old"}, 5);
    assigned = table;
    CDynTable copied;
    copied.Copy(table);
    for (CDynTable* t : {&copy, &assigned, &copied})
        EXPECT_EQ(Describe(table), Describe(*t));

    copy[0][0] = "changed";
    copy.AddField("C");
    EXPECT_EQ("A,B|r0c0,r0c1|r1c0,r1c1", Describe(table));

    CDynTable& alias = table;
    table.Copy(alias);
    table = alias;
    EXPECT_EQ("A,B|r0c0,r0c1|r1c0,r1c1", Describe(table));
}

TEST(DynTable, ArchiveFormRoundTrips)
{
    CDynTable table;
    table.AddField("Name");
    table.AddField("Ok");
    table.AddRecord();
    table.AddRecord();
    table[0][0] = "ab";
    table[0][1] = 1;
    table[1][1] = 0;
    const std::vector<BYTE> expected = Concat({
        Int32(1), Int32(2), Int32(2), StringValue("Name"), StringValue("Ok"),
        StringValue("ab"), Int32(VALUE_INTEGER), Int32(1),
        Int32(VALUE_NULL), Int32(VALUE_INTEGER), Int32(0)});
    EXPECT_EQ(expected, Stored(table));

    CDynTable back;
    Fill(back, {"Previous"}, 4);
    Load(back, expected);
    EXPECT_EQ("Name,Ok|ab,1|-,0", Describe(back));
    EXPECT_EQ(VALUE_INTEGER, back.GetFieldValue(0, 1).GetType());
}

TEST(DynTable, FieldsWithoutRecordsRoundTrip)
{
    CDynTable table;
    Fill(table, {"A", "B"}, 0);
    const std::vector<BYTE> expected = Concat({Int32(1), Int32(2), Int32(0), StringValue("A"), StringValue("B")});
    EXPECT_EQ(expected, Stored(table));
    CDynTable back;
    Load(back, expected);
    EXPECT_EQ(2, back.GetFieldsCount());
    EXPECT_EQ(0, back.GetRecordsCount());
    EXPECT_EQ("A,B", Describe(back));
}

TEST(DynTable, LoadingIgnoresTheVersionAndAcceptsNullNames)
{
    CDynTable table;
    // Version 7; the first name NULL (an empty name), the second of an unknown code (also
    // left NULL), the third a String.
    Load(table, Concat({Int32(7), Int32(3), Int32(1), Int32(VALUE_NULL), Int32(99), StringValue("C"),
                        Int32(VALUE_NULL), Int32(VALUE_NULL), StringValue("x")}));
    EXPECT_EQ(3, table.GetFieldsCount());
    EXPECT_EQ(",,C|-,-,x", Describe(table));
}

TEST(DynTable, DamagedInputIsRefusedAndLeavesTheTable)
{
    const std::vector<BYTE> head = Int32(1);
    const struct {
        const char* label;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"negative field count", Concat({head, Int32(-1), Int32(0)})},
        {"negative record count", Concat({head, Int32(0), Int32(-1)})},
        {"more names than bytes", Concat({head, Int32(1000), Int32(0), StringValue("A")})},
        {"more cells than bytes", Concat({head, Int32(1), Int32(0x10000000), StringValue("A"), Int32(0)})},
        {"cells overflowing a 64-bit count", Concat({head, Int32(0x7FFFFFFF), Int32(0x7FFFFFFF)})},
        {"records without fields beyond the bound", Concat({head, Int32(0), Int32(CDynTable::kMaxRecordsWithoutFields + 1)})},
        {"name stored as a number", Concat({head, Int32(1), Int32(0), Int32(VALUE_LONG), Int32(5)})},
        {"name stored as a date", Concat({head, Int32(1), Int32(0), Int32(VALUE_DATETIME), std::vector<BYTE>(16, 0)})},
        {"name of bad length", Concat({head, Int32(1), Int32(0), Int32(VALUE_STRING), Int32(50), {'a', 'b'}})},
        {"cell cut short", Concat({head, Int32(1), Int32(2), StringValue("A"), StringValue("x"), Int32(VALUE_DOUBLE), {0, 0}})},
        {"cell of bad length", Concat({head, Int32(1), Int32(1), StringValue("A"), Int32(VALUE_BINARY), Int32(-3)})},
        {"no record count", Concat({head, Int32(0)})},
    };
    for (const auto& c : cases) {
        CDynTable table;
        Fill(table, {"Keep"}, 1);
        LoadArchive in(c.bytes);
        try {
            table.Serialize(in.ar());
            ADD_FAILURE() << c.label << ": accepted";
        } catch (const CArchiveException& e) {
            EXPECT_TRUE(e.m_cause == CArchiveException::badIndex || e.m_cause == CArchiveException::endOfFile)
                << c.label << ": cause " << e.m_cause;
        }
        EXPECT_EQ("Keep|r0c0", Describe(table)) << c.label;
    }
}

TEST(DynTable, RecordsWithoutFieldsLoadUpToTheBound)
{
    CDynTable table;
    Load(table, Concat({Int32(1), Int32(0), Int32(3)}));
    EXPECT_EQ(0, table.GetFieldsCount());
    EXPECT_EQ(3, table.GetRecordsCount());
}

TEST(DynTable, IndexesOutsideTheTable)
{
    CDynTable table;
    Fill(table, {"A"}, 1);
    const int cases[][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(VALUE_NULL, table.GetFieldValue(c[0], c[1]).GetType()) << c[0] << "," << c[1];
    for (int record : {-1, 1}) {
        try {
            table[record];
            ADD_FAILURE() << "record " << record << " accepted";
        } catch (const CInvalidArgException&) {
        }
    }
    EXPECT_EQ("", std::string(table.GetFieldName(1)));
}

TEST(DynTable, ClampRecordIndexNeverGivesMinusOne)
{
    const struct { int index, count, expected; } cases[] = {
        {0, 0, 0}, {-1, 0, 0}, {3, 0, 0}, {5, 3, 2}, {3, 3, 2}, {-1, 3, 0}, {1, 3, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, CDynTable::ClampRecordIndex(c.index, c.count)) << c.index << " of " << c.count;
}
