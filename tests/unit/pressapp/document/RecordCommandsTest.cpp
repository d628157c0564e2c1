#include <gtest/gtest.h>
#include <string>
#include "DocumentFakes.h"
#include "resource.h"

namespace {

class StateProbe : public CCmdUI {
public:
    explicit StateProbe(UINT id) { m_nID = id; }
    void Enable(BOOL bOn) override { enabled = bOn; }
    BOOL enabled = -1;
};

BOOL Enabled(CLeafmarkDoc& doc, UINT id)
{
    StateProbe probe(id);
    probe.DoUpdate(&doc, TRUE);
    return probe.enabled;
}

void Command(CLeafmarkDoc& doc, UINT id)
{
    ASSERT_TRUE(doc.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr)) << "no handler for " << id;
}

// A document whose first page holds a text box and a check mark, with `records` records
// (at least one); record r holds "r<r>" and the mark r % 2, the objects show record 0.
struct Form {
    explicit Form(int records)
        : doc(NewDocument()),
          text(Place(*doc, OBJKIND_TEXT, 0)),
          check(Place(*doc, OBJKIND_CHECKMARK, 0))
    {
        FillRecords(*doc, text, check, records);
    }
    // What the objects show: "text,checked".
    std::string Shown() const { return std::string(text->m_text) + "," + std::to_string(check->m_checked); }

    std::unique_ptr<CLeafmarkDoc> doc;
    FakeObject* text;
    FakeObject* check;
};

class RecordCommands : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_resources.Loaded()) << "pressapp.eng is not beside the test program"; }
    ResourceLibrary m_resources;
};

TEST_F(RecordCommands, SteppingKeepsWithinTheRecordsAndEnablesByPosition)
{
    const struct {
        int records;
        int start;
        UINT command;
        int current;      // afterwards
        BOOL prev, next;  // enabled afterwards
    } cases[] = {
        {1, 0, ID_DB_MOVE_NEXT, 0, FALSE, FALSE},  {1, 0, ID_DB_MOVE_LAST, 0, FALSE, FALSE},
        {1, 0, ID_DB_MOVE_FIRST, 0, FALSE, FALSE}, {3, 1, ID_DB_MOVE_NEXT, 2, TRUE, FALSE},
        {3, 1, ID_DB_MOVE_PREV, 0, FALSE, TRUE},   {3, 0, ID_DB_MOVE_LAST, 2, TRUE, FALSE},
        {3, 2, ID_DB_MOVE_FIRST, 0, FALSE, TRUE},  {3, 2, ID_DB_MOVE_NEXT, 2, TRUE, FALSE},
        {3, 0, ID_DB_MOVE_PREV, 0, FALSE, TRUE},
    };
    for (const auto& c : cases) {
        Form form(c.records);
        form.doc->SetCurRecord(c.start);
        form.doc->DoFieldsExchange(FALSE);
        Command(*form.doc, c.command);
        SCOPED_TRACE(::testing::Message() << c.records << " records, from " << c.start << ", command " << c.command);
        EXPECT_EQ(c.current, form.doc->GetCurRecord());
        EXPECT_EQ("r" + std::to_string(c.current) + "," + std::to_string(c.current % 2), form.Shown());
        EXPECT_EQ(c.prev, Enabled(*form.doc, ID_DB_MOVE_PREV));
        EXPECT_EQ(c.next, Enabled(*form.doc, ID_DB_MOVE_NEXT));
        EXPECT_TRUE(Enabled(*form.doc, ID_DB_MOVE_FIRST));
        EXPECT_TRUE(Enabled(*form.doc, ID_DB_MOVE_LAST));
        EXPECT_TRUE(form.doc->IsModified());
    }
}

TEST_F(RecordCommands, DeleteCommandsAreDisabledWithOneRecord)
{
    const struct {
        int records;
        BOOL deleteOne, deleteAll;
    } cases[] = {{1, FALSE, FALSE}, {2, TRUE, TRUE}, {4, TRUE, TRUE}};
    for (const auto& c : cases) {
        Form form(c.records);
        EXPECT_EQ(c.deleteOne, Enabled(*form.doc, ID_DB_DELETE_RECORD)) << c.records;
        EXPECT_EQ(c.deleteAll, Enabled(*form.doc, ID_DB_DELETE_ALL_RECORDS)) << c.records;
        EXPECT_TRUE(Enabled(*form.doc, ID_DB_INSERT_RECORD)) << c.records;
        EXPECT_TRUE(Enabled(*form.doc, ID_DB_INSERT_RECORD_DUPLICATE)) << c.records;
    }
}

// What the user changes on the page belongs to the record being left, whichever way it is left.
TEST_F(RecordCommands, LeavingARecordSavesWhatTheObjectsShow)
{
    for (UINT command : {ID_DB_MOVE_NEXT, ID_DB_MOVE_LAST, ID_DB_INSERT_RECORD, ID_DB_INSERT_RECORD_DUPLICATE}) {
        Form form(2);
        form.text->m_text = "typed";
        form.check->m_checked = 1;
        Command(*form.doc, command);
        EXPECT_EQ("typed,1", std::string(form.doc->GetPageInfo(0)->m_DBTable.GetFieldValue(0, 0).GetString()) + "," +
                                 std::string(form.doc->GetPageInfo(0)->m_DBTable.GetFieldValue(0, 1).GetString()))
            << command;
    }
    Form form(2);
    form.doc->SetCurRecord(1);
    form.doc->DoFieldsExchange(FALSE);
    form.text->m_text = "back";
    Command(*form.doc, ID_DB_MOVE_FIRST);
    Command(*form.doc, ID_DB_MOVE_NEXT);
    EXPECT_EQ("back,1", form.Shown());
}

TEST_F(RecordCommands, NewAndDuplicateInsertAfterTheCurrentRecord)
{
    const struct {
        int records;
        int start;
        UINT command;
        const char* table;   // afterwards, once the objects' values are saved
        int current;
        const char* shown;
    } cases[] = {
        {1, 0, ID_DB_INSERT_RECORD, "Text0,CheckMark0/r0,0/,0", 1, ",0"},
        {3, 2, ID_DB_INSERT_RECORD, "Text0,CheckMark0/r0,0/r1,1/r2,0/,0", 3, ",0"},
        {3, 0, ID_DB_INSERT_RECORD, "Text0,CheckMark0/r0,0/,0/r1,1/r2,0", 1, ",0"},
        {2, 0, ID_DB_INSERT_RECORD_DUPLICATE, "Text0,CheckMark0/r0,0/r0,0/r1,1", 1, "r0,0"},
        {2, 1, ID_DB_INSERT_RECORD_DUPLICATE, "Text0,CheckMark0/r0,0/r1,1/r1,1", 2, "r1,1"},
    };
    for (const auto& c : cases) {
        Form form(c.records);
        form.doc->SetCurRecord(c.start);
        form.doc->DoFieldsExchange(FALSE);
        Command(*form.doc, c.command);
        SCOPED_TRACE(::testing::Message() << c.records << " records, from " << c.start << ", command " << c.command);
        EXPECT_EQ(c.current, form.doc->GetCurRecord());
        EXPECT_EQ(c.shown, form.Shown());
        EXPECT_TRUE(form.doc->IsModified());
        form.doc->DoFieldsExchange(TRUE);
        EXPECT_EQ(c.table, Table(*form.doc, 0));
    }
}

TEST_F(RecordCommands, NewRecordOnADocumentWithoutRecords)
{
    Form form(1);
    form.doc->GetPageInfo(0)->m_DBTable.RemoveAllRecords();
    Command(*form.doc, ID_DB_INSERT_RECORD);
    EXPECT_EQ(1, form.doc->GetRecordsCount());
    EXPECT_EQ(0, form.doc->GetCurRecord());
    EXPECT_EQ(",0", form.Shown());
}

TEST_F(RecordCommands, DeleteDropsTheCurrentRecordWithoutSavingIt)
{
    const struct {
        int records;
        int start;
        const char* table;
        int current;
    } cases[] = {
        {3, 2, "Text0,CheckMark0/r0,0/r1,1", 1},
        {3, 0, "Text0,CheckMark0/r1,1/r2,0", 0},
        {2, 1, "Text0,CheckMark0/r0,0", 0},
    };
    for (const auto& c : cases) {
        Form form(c.records);
        form.doc->SetCurRecord(c.start);
        form.doc->DoFieldsExchange(FALSE);
        form.text->m_text = "discarded";
        Command(*form.doc, ID_DB_DELETE_RECORD);
        SCOPED_TRACE(::testing::Message() << c.records << " records, deleting " << c.start);
        EXPECT_EQ(c.table, Table(*form.doc, 0));
        EXPECT_EQ(c.current, form.doc->GetCurRecord());
        EXPECT_EQ("r", std::string(form.text->m_text).substr(0, 1)) << "the objects show the new current record";
        EXPECT_TRUE(form.doc->IsModified());
    }
}

TEST_F(RecordCommands, DeleteAllAsksAndKeepsOneRecordOnYes)
{
    CString question;
    ASSERT_TRUE(question.LoadString(IDP_DELETE_ALL_RECORDS));
    for (int answer : {IDYES, IDNO, IDCANCEL}) {
        Form form(4);
        form.doc->SetCurRecord(2);
        form.doc->DoFieldsExchange(FALSE);
        BoxWatcher watcher(answer);
        Command(*form.doc, ID_DB_DELETE_ALL_RECORDS);
        EXPECT_EQ(std::string(question), watcher.Stop()) << answer;
        if (answer == IDYES) {
            EXPECT_EQ(1, form.doc->GetRecordsCount());
            EXPECT_EQ(0, form.doc->GetCurRecord());
            EXPECT_EQ("r0,0", form.Shown()) << "the objects keep the first record";
            form.doc->DoFieldsExchange(TRUE);
            EXPECT_EQ("Text0,CheckMark0/r0,0", Table(*form.doc, 0));
            EXPECT_TRUE(form.doc->IsModified());
        } else {
            EXPECT_EQ("Text0,CheckMark0/r0,0/r1,1/r2,0/r3,1", Table(*form.doc, 0)) << answer;
            EXPECT_EQ(2, form.doc->GetCurRecord()) << answer;
            EXPECT_FALSE(form.doc->IsModified()) << answer;
        }
    }
}

// Records are one row index across all pages: the commands change every page's table.
TEST_F(RecordCommands, CommandsChangeEveryPage)
{
    LBitmapList list;
    FillList(list, 2, 10, 96);
    auto doc = NewDocument();
    ASSERT_TRUE(doc->CreateFromBitmapList(&list));
    FakeObject* first = Place(*doc, OBJKIND_TEXTFIELD, 0, "a", TRUE);
    FakeObject* second = Place(*doc, OBJKIND_CHECKMARK, 1);
    second->m_checked = 1;
    Command(*doc, ID_DB_INSERT_RECORD_DUPLICATE);
    first->m_text = "b";
    Command(*doc, ID_DB_INSERT_RECORD);
    second->m_checked = 1;
    Command(*doc, ID_DB_MOVE_FIRST);
    EXPECT_EQ("Text0/a/b/", Table(*doc, 0));
    EXPECT_EQ("CheckMark0/1/1/1", Table(*doc, 1));
    doc->SetCurRecord(1);
    Command(*doc, ID_DB_DELETE_RECORD);
    EXPECT_EQ("Text0/a/", Table(*doc, 0));
    EXPECT_EQ("CheckMark0/1/1", Table(*doc, 1));
    EXPECT_EQ(1, doc->GetCurRecord());
}

TEST_F(RecordCommands, FieldInfoAndMissingColumnsFollowTheFillableObjects)
{
    LBitmapList list;
    FillList(list, 2, 10, 96);
    auto doc = NewDocument();
    ASSERT_TRUE(doc->CreateFromBitmapList(&list));
    Place(*doc, OBJKIND_RECTANGLE, 0);
    FakeObject* text = Place(*doc, OBJKIND_TEXT, 0, "t");
    FakeObject* check = Place(*doc, OBJKIND_CHECKMARK, 0);
    Place(*doc, OBJKIND_LINE, 0);
    FakeObject* field = Place(*doc, OBJKIND_TEXTFIELD, 0, "f", TRUE);
    FakeObject* other = Place(*doc, OBJKIND_CHECKMARK, 1);

    CFieldObjectInfoArray infos;
    doc->GetAllFieldObjectsInfoArray(infos);
    const struct {
        int page;
        FakeObject* object;
        int column;
    } expected[] = {{0, text, 0}, {0, check, 1}, {0, field, 2}, {1, other, 0}};
    ASSERT_EQ(4, infos.GetSize());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(doc->GetPageInfo(expected[i].page), infos[i].pPage) << i;
        EXPECT_EQ(expected[i].object, infos[i].pObject) << i;
        EXPECT_EQ(expected[i].column, infos[i].nIndex) << i;
    }

    EXPECT_EQ(0, doc->CorrectFieldsCount()) << "every object has its column";
    CDynTable& table = doc->GetPageInfo(0)->m_DBTable;
    table.RemoveField(2);
    table.RemoveField(1);
    doc->GetPageInfo(1)->m_DBTable.RemoveAllFields();
    EXPECT_EQ(3, doc->CorrectFieldsCount());
    EXPECT_EQ("Text0,CheckMark0,Text1/-,-,-", Table(*doc, 0));
    EXPECT_EQ("CheckMark1/-", Table(*doc, 1));
    EXPECT_EQ(0, doc->CorrectFieldsCount());
}

}  // namespace
