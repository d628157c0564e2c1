// Records benchmark: a document whose page has 8 text fields imports the 10,000 rows of 8 text
// columns of bench.db (tests/data/odbc/make-databases.sh --bench) through the wizard's result
// set, on the worker thread behind the progress dialog, as the import command runs it.
// Prints, best of the runs: the import's time, and for finding where it goes the time of the
// bare ODBC reading (rows fetched through a forward-only record set) and of the wizard's
// result set alone (opened and read to its end, no document); the peak memory the import took
// above what was there before, against the text size of the records; the longest gap between
// two updates of the dialog's status text; and the time from Cancel to the dialog's end.
// Usage: bench_records.exe DATABASE [runs]
#include <windows.h>
#include <psapi.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include "Columns.h"
#include "DBImport.h"
#include "ImpExpProgressDlg.h"
#include "SQLRecordset.h"
#include "ViewBench.h"
#include "resource.h"

namespace {

using bench::Now;

SIZE_T WorkingSet()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
    return counters.WorkingSetSize;
}

// A fillable object of the simplest kind: a text box that holds its text and nothing else.
class BenchField : public CTranspBaseClass {
public:
    explicit BenchField(int page) : CTranspBaseClass(nullptr, page) {}
    int GetObjectKind() const override { return OBJKIND_TEXT; }
    void GetAlignRect(RECT* rect) override { ::SetRectEmpty(rect); }
    void GetBoundsRect(RECT* rect) override { ::SetRectEmpty(rect); }
    void MoveBy(int, int) override {}
    HGLOBAL GetObData() override { return nullptr; }
    CTranspBaseClass* CreateFromObData(CWnd*, HGLOBAL, int, int, int) const override { return nullptr; }
    void SaveFieldValue(CVariant& cell, BOOL) override { cell = m_text; }
    void LoadFieldValue(CVariant& cell) override { m_text = cell.GetString(); }
    CString m_text;
};

// The document with the run's seams open: the progress dialog is watched while it runs.
class BenchDoc : public CLeafmarkDoc {
public:
    using CLeafmarkDoc::RunImpExp;
    // Called on a thread of its own with the running dialog.
    std::function<void(CImpExpProgressDlg&)> watch;
    std::vector<std::string> errors;

protected:
    INT_PTR RunImpExpProgress(CImpExpProgressDlg& dialog) override
    {
        std::thread watcher;
        if (watch)
            watcher = std::thread([&] { watch(dialog); });
        INT_PTR result = CLeafmarkDoc::RunImpExpProgress(dialog);
        if (watcher.joinable())
            watcher.join();
        return result;
    }
    void MainFrameErrorBox(const CString& text) override { errors.push_back((const char*)text); }
};

const int kColumns = 8;
std::string g_connect;

BenchDoc* NewFormDoc(CFieldObjectInfoArray& list)
{
    auto* doc = new BenchDoc;
    doc->m_bAutoDelete = FALSE;
    // A new document has one page and one record.
    for (int i = 0; i < kColumns; ++i) {
        auto* field = new BenchField(0);
        CString name;
        name.Format("Text%d", i);
        field->SetObjectName(name);
        doc->AddObjectToList(field);
        doc->AddDBField(field, 0);
    }
    doc->GetAllFieldObjectsInfoArray(list);
    return doc;
}

// The wizard as the user leaves it: the table "big" chosen, field i paired with column i, Finish.
bool PrepareWizard(CDBImport& wizard, BenchDoc* doc, CFieldObjectInfoArray& list, const char* table = "big")
{
    doc->AddFieldsFromArrayToMaster(list, &wizard);
    if (!wizard.m_Database.Open(nullptr, FALSE, FALSE, g_connect.c_str()))
        return false;
    wizard.m_strTableName = table;
    CColumns columns(&wizard.m_Database);
    columns.Open(nullptr, nullptr, table, nullptr);
    for (; !columns.IsEOF(); columns.MoveNext()) {
        FIELDNAMEANDTYPE field;
        field.strName = columns.m_strColumnName;
        field.nType = SQLTypeToValueType(columns.m_nDataType);
        wizard.m_TableColumns.Add(field);
    }
    columns.Close();
    for (int i = 0; i < kColumns; ++i) {
        FIELDNUMBERSCOLLATION pair;
        pair.nDocField = i;
        pair.nTableColumn = i;
        wizard.m_Pairs.Add(pair);
    }
    return wizard.CreateResultRecordset() != FALSE;
}

struct ImportResult {
    double ms = 0;
    SIZE_T peak = 0;
    SIZE_T before = 0;
    int records = 0;
    size_t textBytes = 0;
    double longestGap = 0;   // between changes of the status control's text
    int updates = 0;
    double cancelMs = -1;
};

// One import of `table` into a fresh document; `cancelAfterMs` >= 0 presses Cancel that long
// after the dialog appeared.
ImportResult Import(const char* table, double cancelAfterMs)
{
    ImportResult result;
    CFieldObjectInfoArray list;
    BenchDoc* doc = NewFormDoc(list);
    {
        CDBImport wizard(nullptr);
        if (!PrepareWizard(wizard, doc, list, table)) {
            fprintf(stderr, "the table does not open\n");
            exit(1);
        }
        std::atomic<bool> running{true};
        std::atomic<SIZE_T> peak{0};
        double cancelPressed = 0;
        double started = 0;
        std::vector<double> changes;
        doc->watch = [&](CImpExpProgressDlg& dialog) {
            for (int i = 0; i < 10000 && !dialog.GetSafeHwnd(); ++i)
                ::Sleep(1);
            started = Now();
            std::string last;
            while (running && dialog.GetSafeHwnd()) {
                SIZE_T now = WorkingSet();
                if (now > peak)
                    peak = now;
                char text[128] = "";
                HWND status = ::GetDlgItem(dialog.GetSafeHwnd(), IDC_IMPEXP_STATUS);
                if (status && ::SendMessageTimeoutA(status, WM_GETTEXT, sizeof text, (LPARAM)text, SMTO_ABORTIFHUNG,
                                                    500, nullptr) && last != text) {
                    last = text;
                    changes.push_back(Now());
                }
                if (cancelAfterMs >= 0 && !cancelPressed && Now() - started >= cancelAfterMs) {
                    cancelPressed = Now();
                    ::PostMessageA(dialog.GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
                }
                ::Sleep(2);
            }
        };
        result.before = WorkingSet();
        peak = result.before;
        double t = Now();
        doc->RunImpExp(wizard, list, TRUE);
        double end = Now();
        running = false;
        result.ms = end - t;
        result.peak = std::max<SIZE_T>(peak, WorkingSet());
        if (cancelPressed)
            result.cancelMs = end - cancelPressed;
        result.updates = (int)changes.size();
        for (size_t i = 1; i < changes.size(); ++i)
            result.longestGap = std::max(result.longestGap, changes[i] - changes[i - 1]);
        for (const std::string& e : doc->errors)
            fprintf(stderr, "run error: %s\n", e.c_str());
    }
    result.records = doc->GetRecordsCount();
    CDynTable& records = doc->GetPageInfo(0)->m_DBTable;
    for (int r = 1; r < records.GetRecordsCount(); ++r)
        for (int f = 0; f < records.GetFieldsCount(); ++f)
            result.textBytes += (size_t)records.GetFieldValue(r, f).GetString().GetLength();

    delete doc;
    return result;
}

// The bare reading: every row and column through a forward-only record set, as text.
double BareRead()
{
    CDatabase db;
    db.Open(nullptr, FALSE, FALSE, g_connect.c_str());
    double t = Now();
    CRecordset rs(&db);
    rs.Open(CRecordset::forwardOnly, "SELECT c1, c2, c3, c4, c5, c6, c7, c8 FROM big");
    size_t bytes = 0;
    CString value;
    for (; !rs.IsEOF(); rs.MoveNext())
        for (short i = 0; i < kColumns; ++i) {
            rs.GetFieldValue(i, value);
            bytes += (size_t)value.GetLength();
        }
    double ms = Now() - t;
    if (!bytes)
        fprintf(stderr, "the bare reading read nothing\n");
    return ms;
}

// The wizard's result set alone: opened and read to its end through the wizard.
double ResultSetRead()
{
    CFieldObjectInfoArray list;
    BenchDoc* doc = NewFormDoc(list);
    double ms = 0;
    {
        CDBImport wizard(nullptr);
        double t = Now();
        PrepareWizard(wizard, doc, list);
        CVariant value;
        if (wizard.MoveFirst())
            for (; !wizard.IsResultSetEOF(); wizard.MoveNext()) {
                wizard.ResultRowFits();
                for (int i = 0; i < kColumns; ++i)
                    wizard.ReadFieldValue(i, value);
            }
        ms = Now() - t;
    }

    delete doc;
    return ms;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: bench_records DATABASE [runs]\n");
        return 2;
    }
    HMODULE resources = bench::LoadProgramResources();
    if (!resources)
        return 1;
    g_connect = std::string("ODBC;Driver={SQLite3};Database=") + argv[1] + ";";
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 3;

    double bare = 1e30, resultSet = 1e30;
    ImportResult best;
    best.ms = 1e30;
    for (int i = 0; i < runs; ++i) {
        bare = std::min(bare, BareRead());
        resultSet = std::min(resultSet, ResultSetRead());
        ImportResult r = Import("big", -1);
        if (r.ms < best.ms)
            best = r;
    }
    // The dialog is watched on the 16 times longer table: the 10,000 rows are in before its
    // first update. Then Cancel half-way through such a run, while the worker is busy.
    ImportResult watched = Import("longer", -1);
    ImportResult cancelled = Import("longer", watched.ms / 2);

    printf("records imported: %d (of 8 columns), text %.2f MB\n", best.records - 1, best.textBytes / 1048576.0);
    printf("import %.1f ms; bare ODBC reading %.1f ms; wizard result set alone %.1f ms\n", best.ms, bare, resultSet);
    printf("import_ms=%.1f\n", best.ms);
    printf("peak above before: %.2f MB, %.2fx the text\n", (best.peak - best.before) / 1048576.0,
           best.textBytes ? (double)(best.peak - best.before) / (double)best.textBytes : 0.0);
    printf("%d records in %.0f ms: %d status updates seen, longest gap between two %.0f ms\n", watched.records - 1,
           watched.ms, watched.updates, watched.longestGap);
    printf("cancel to end: %.0f ms (%d of %d records kept)\n", cancelled.cancelMs, cancelled.records - 1,
           watched.records - 1);
    ::FreeLibrary(resources);
    return 0;
}
