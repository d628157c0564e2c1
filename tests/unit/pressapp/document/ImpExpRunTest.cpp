// Records from and to a database through the import and export commands: the wizard is
// answered by the test (database, table and pairs chosen as the user would), the run goes on
// its worker thread behind the real progress dialog, against SQLite through ODBC. The
// databases are built by tests/data/odbc/make-databases.sh in $ODBCSYSINI.
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>
#include "Columns.h"
#include "DBImport.h"
#include "DocumentFakes.h"
#include "ImpExpProgressDlg.h"
#include "MyProcs.h"
#include "SQLRecordset.h"
#include "resource.h"

namespace {

std::string S(const CString& text) { return std::string((const char*)text); }

CString Connect()
{
    const char* dir = getenv("ODBCSYSINI");
    return "ODBC;Driver={SQLite3};Database=" + CString(dir ? dir : ".") + "/records.db;";
}

// One column of the first rows of a query, joined by "|".
std::string Column(const char* sql)
{
    CDatabase db;
    db.Open(nullptr, FALSE, FALSE, Connect());
    CRecordset rs(&db);
    rs.Open(CRecordset::forwardOnly, sql);
    std::string text;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        CString value;
        rs.GetFieldValue((short)0, value);
        text += (text.empty() ? "" : "|") + S(value);
    }
    return text;
}

void Execute(const char* sql)
{
    CDatabase db;
    ASSERT_TRUE(db.Open(nullptr, FALSE, FALSE, Connect()));
    db.ExecuteSQL(sql);
}

// What the user does in the wizard: opens the records database, chooses the table and pairs
// document fields with table columns ({document field, table column} in any order); Finish.
BOOL Choose(CDBImport& wizard, const char* table, std::vector<std::pair<int, int>> pairs)
{
    if (!wizard.m_Database.Open(nullptr, FALSE, FALSE, Connect()))
        return FALSE;
    wizard.m_strTableName = table;
    CColumns columns(&wizard.m_Database);
    if (!columns.Open(nullptr, nullptr, table, nullptr))
        return FALSE;
    for (; !columns.IsEOF(); columns.MoveNext()) {
        FIELDNAMEANDTYPE field;
        field.strName = columns.m_strColumnName;
        field.nType = SQLTypeToValueType(columns.m_nDataType);
        wizard.m_TableColumns.Add(field);
    }
    columns.Close();
    std::sort(pairs.begin(), pairs.end());
    for (auto& p : pairs) {
        FIELDNUMBERSCOLLATION pair;
        pair.nDocField = p.first;
        pair.nTableColumn = p.second;
        wizard.m_Pairs.Add(pair);
    }
    wizard.CreateResultRecordset();
    return TRUE;
}

// A document whose wizard, progress dialog and message boxes are the test's.
class TransferDoc : public CLeafmarkDoc {
public:
    std::function<INT_PTR(CDBImport&)> wizard;
    // Called with the running dialog (on a thread of the test's) while the run goes on.
    std::function<void(CImpExpProgressDlg&)> whileRunning;
    std::vector<std::string> errors;
    std::vector<UINT> messages;
    int wizards = 0;
    std::string lastStatus;
    std::string caption;
    CImpExpProgressDlg* running = nullptr;
    using CLeafmarkDoc::RunImpExp;

protected:
    INT_PTR RunDBWizard(CDBImport& w) override
    {
        ++wizards;
        return wizard ? wizard(w) : IDCANCEL;
    }
    INT_PTR RunImpExpProgress(CImpExpProgressDlg& dialog) override
    {
        running = &dialog;
        caption = S(dialog.m_strCaption);
        std::thread helper;
        if (whileRunning)
            helper = std::thread([&] { whileRunning(dialog); });
        INT_PTR result = CLeafmarkDoc::RunImpExpProgress(dialog);
        if (helper.joinable())
            helper.join();
        lastStatus = S(dialog.GetStatusText());
        running = nullptr;
        return result;
    }
    void MainFrameErrorBox(const CString& text) override { errors.push_back(S(text)); }
    int MainFrameMessageBox(UINT text, UINT, UINT) override
    {
        messages.push_back(text);
        return IDOK;
    }
};

// A page with a text box and a check mark, `records` records (record r: "r<r>", mark r % 2),
// showing record 0.
struct Form {
    explicit Form(int records) : doc(new TransferDoc)
    {
        text = Place(*doc, OBJKIND_TEXT, 0);
        check = Place(*doc, OBJKIND_CHECKMARK, 0);
        FillRecords(*doc, text, check, records);
    }
    std::string Shown() const { return S(text->m_text) + "," + std::to_string(check->m_checked); }
    void Command(UINT id) { ASSERT_TRUE(doc->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr)) << "no handler for " << id; }

    std::unique_ptr<TransferDoc> doc;
    FakeObject* text;
    FakeObject* check;
};

class ImpExpRun : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_resources.Loaded()) << "pressapp.eng is not beside the test program"; }
    ResourceLibrary m_resources;
};

TEST_F(ImpExpRun, ImportAppendsOneRecordPerFittingRow)
{
    CString refused;
    refused.Format(LoadText(IDP_IMPORT_ROWS_REFUSED), 2);
    const struct {
        const char* table;
        std::vector<std::pair<int, int>> pairs;
        const char* records;   // the page's table afterwards
        const char* status;    // the last status of the run; "" when it read no row
        std::string error;
    } cases[] = {
        {"contacts", {{1, 5}, {0, 0}}, "Text0,CheckMark0/typed,1/Ann,1/Bob,0/Cy,1", "Records read: 2", ""},
        {"no_rows", {{0, 0}, {1, 1}}, "Text0,CheckMark0/typed,1", "", ""},
        {"marks", {{0, 0}, {1, 1}}, "Text0,CheckMark0/typed,1/one,1/three,0", "Records read: 3", S(refused)},
        {"a]b", {{0, 0}}, "Text0,CheckMark0/typed,1/bracket one,-/bracket two,-", "Records read: 1", ""},
        {"x; DROP TABLE y", {{0, 0}}, "Text0,CheckMark0/typed,1/semicolon,-", "Records read: 0", ""},
        {"my contacts", {{1, 1}}, "Text0,CheckMark0/typed,1/-,1/-,0", "Records read: 1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        Form form(1);
        // Typed into record 0 and not yet saved by a record change.
        form.text->m_text = "typed";
        form.check->m_checked = 1;
        form.doc->wizard = [&](CDBImport& w) {
            EXPECT_TRUE(w.IsImportMode());
            EXPECT_EQ(2, w.GetFieldsCount());
            EXPECT_EQ("Text0", S(w.GetFieldName(0)));
            EXPECT_EQ(VALUE_STRING, w.m_DocFields[0].nType);
            EXPECT_EQ(VALUE_BOOLEAN, w.m_DocFields[1].nType);
            EXPECT_TRUE(Choose(w, c.table, c.pairs));
            return (INT_PTR)ID_WIZFINISH;
        };
        form.Command(ID_DB_IMPORT_DATA);
        EXPECT_EQ(c.records, Table(*form.doc, 0));
        EXPECT_EQ(S(LoadText(IDS_IMPORT_CAPTION)), form.doc->caption);
        EXPECT_EQ(c.status, form.doc->lastStatus);
        EXPECT_EQ(c.error.empty() ? 0u : 1u, form.doc->errors.size());
        if (!c.error.empty() && !form.doc->errors.empty()) {
            EXPECT_EQ(c.error, form.doc->errors[0]);
        }
        EXPECT_EQ(0, form.doc->GetCurRecord());
        EXPECT_EQ("typed,1", form.Shown()) << "the current record is shown again";
        bool added = form.doc->GetRecordsCount() > 1;
        EXPECT_EQ(added, !!form.doc->IsModified()) << "modified exactly when records came in";
    }
    EXPECT_EQ("still here", Column("SELECT keep FROM y")) << "the odd table names changed nothing else";
}

TEST_F(ImpExpRun, ExportWritesEveryRecordWithWhatTheObjectsShow)
{
    Execute("DELETE FROM exported");
    Form form(5);
    form.doc->SetCurRecord(2);
    form.doc->DoFieldsExchange(FALSE);
    // Edited in the current record and not saved by a record change.
    form.text->m_text = "edited";
    form.check->m_checked = 1;
    form.doc->wizard = [&](CDBImport& w) {
        EXPECT_FALSE(w.IsImportMode());
        EXPECT_TRUE(Choose(w, "exported", {{0, 0}, {1, 1}}));
        return (INT_PTR)ID_WIZFINISH;
    };
    form.Command(ID_DB_EXPORT_DATA);
    EXPECT_EQ("r0|r1|edited|r3|r4", Column("SELECT name FROM exported ORDER BY rowid"));
    EXPECT_EQ("0|1|1|1|0", Column("SELECT member FROM exported ORDER BY rowid")) << "check marks are exported";
    EXPECT_EQ(S(LoadText(IDS_EXPORT_CAPTION)), form.doc->caption);
    EXPECT_EQ("Writing record 4 of 5", form.doc->lastStatus);
    EXPECT_TRUE(form.doc->errors.empty());
    EXPECT_EQ(5, form.doc->GetRecordsCount());
    EXPECT_EQ("edited,1", form.Shown());
}

TEST_F(ImpExpRun, CancelKeepsTheRowsReadSoFar)
{
    Form form(1);
    std::atomic<bool> posted{false};
    form.doc->wizard = [&](CDBImport& w) {
        EXPECT_TRUE(Choose(w, "many", {{0, 0}}));
        return (INT_PTR)ID_WIZFINISH;
    };
    // Cancel as soon as the dialog shows that rows are coming in.
    form.doc->whileRunning = [&](CImpExpProgressDlg& dialog) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < until) {
            if (!dialog.GetStatusText().IsEmpty() && dialog.GetSafeHwnd()) {
                ::PostMessageA(dialog.GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
                posted = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    form.Command(ID_DB_IMPORT_DATA);
    ASSERT_TRUE(posted);
    int count = form.doc->GetRecordsCount();
    EXPECT_GT(count, 1);
    EXPECT_LT(count, 50001) << "the run went on to the end";
    // The rows kept are the table's first rows, in order, and the worker has ended: nothing
    // arrives after the dialog closed.
    CDynTable& table = form.doc->GetPageInfo(0)->m_DBTable;
    for (int r = 1; r < count; r += std::max(1, count / 50))
        EXPECT_EQ("row " + std::to_string(r - 1), S(table.GetFieldValue(r, 0).GetString()));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(count, form.doc->GetRecordsCount());
    EXPECT_TRUE(form.doc->IsModified());
    EXPECT_TRUE(form.doc->errors.empty());
}

// A wizard whose Update fails on its third call, with a database error without text or with
// another kind of failure.
class FailingWizard : public CDBImport {
public:
    bool database = true;
    int updates = 0;
    BOOL Update() override
    {
        if (++updates == 3) {
            if (database)
                throw CDBException(SQL_ERROR);
            throw std::runtime_error("not the database");
        }
        return CDBImport::Update();
    }
};

TEST_F(ImpExpRun, AFailedRowEndsTheExportAndTheDialogAndIsReported)
{
    for (bool database : {true, false}) {
        SCOPED_TRACE(database ? "database error" : "other failure");
        Execute("DELETE FROM exported");
        Form form(5);
        FailingWizard wizard;
        wizard.database = database;
        CFieldObjectInfoArray list;
        form.doc->GetAllFieldObjectsInfoArray(list);
        form.doc->AddFieldsFromArrayToMaster(list, &wizard);
        wizard.SetImportMode(0);
        ASSERT_TRUE(Choose(wizard, "exported", {{0, 0}, {1, 1}}));
        ASSERT_TRUE(wizard.IsResultSetOpen());
        form.doc->RunImpExp(wizard, list, FALSE);
        EXPECT_EQ("r0|r1", Column("SELECT name FROM exported ORDER BY rowid"));
        ASSERT_EQ(1u, form.doc->errors.size());
        EXPECT_EQ(S(LoadText(database ? IDS_DATABASE_ERROR_NO_TEXT : IDP_TRANSFER_FAILED)), form.doc->errors[0]);
        EXPECT_EQ("Writing record 1 of 5", form.doc->lastStatus);
    }
}

TEST_F(ImpExpRun, NothingToExchangeOrNoOpenTableStopsWithAMessage)
{
    // No fillable object: the wizard does not open.
    {
        TransferDoc doc;
        Place(doc, OBJKIND_RECTANGLE, 0);
        ASSERT_TRUE(doc.OnCmdMsg(ID_DB_IMPORT_DATA, CN_COMMAND, nullptr, nullptr));
        EXPECT_EQ(0, doc.wizards);
        EXPECT_EQ(std::vector<UINT>{IDP_NO_FIELD_OBJECTS}, doc.messages);
    }
    for (UINT command : {ID_DB_IMPORT_DATA, ID_DB_EXPORT_DATA}) {
        // Finished, but the paired columns did not open (the table is gone).
        Form form(2);
        form.doc->wizard = [&](CDBImport& w) {
            Choose(w, "contacts", {{0, 0}});
            w.m_strTableName = "no such table";
            w.CreateResultRecordset();
            return (INT_PTR)ID_WIZFINISH;
        };
        form.Command(command);
        EXPECT_EQ(std::vector<std::string>{S(LoadText(IDP_RESULT_SET_NOT_OPEN))}, form.doc->errors) << command;
        EXPECT_EQ(2, form.doc->GetRecordsCount());
        // Cancelled: nothing further.
        Form cancelled(2);
        cancelled.doc->wizard = [](CDBImport&) { return (INT_PTR)IDCANCEL; };
        cancelled.Command(command);
        EXPECT_TRUE(cancelled.doc->errors.empty());
        EXPECT_FALSE(cancelled.doc->IsModified());
    }
}

// The dialog closes only after its worker has left: a cancel waits for a worker that takes its
// time to notice, and a worker that fails to post still ends the run.
UINT SlowWorker(LPVOID pParam)
{
    auto* dialog = static_cast<CImpExpProgressDlg*>(pParam);
    while (!dialog->m_bStop)
        ::Sleep(1);
    ::Sleep(150);
    dialog->SetText1("ended");
    return 0;
}

TEST_F(ImpExpRun, CancelWaitsForTheWorker)
{
    CImpExpProgressDlg dialog(nullptr);
    dialog.m_pfnThreadProc = SlowWorker;
    std::thread canceller([&] {
        for (int i = 0; i < 5000 && !dialog.GetSafeHwnd(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ::PostMessageA(dialog.GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    canceller.join();
    EXPECT_EQ("ended", S(dialog.GetStatusText()));
    EXPECT_EQ(1, dialog.m_bStop.load());
}

}  // namespace
