// CLeafmarkDoc: records from and to a database: the import and export commands, which run the
// wizard and then the transfer on a worker thread behind the progress dialog, and the two
// worker procedures.
#include <stdexcept>
#include <vector>
#include "DBImport.h"
#include "ImpExpProgressDlg.h"
#include "LeafmarkDoc.h"
#include "MyProcs.h"
#include "UtilFn.h"
#include "resource.h"

namespace {

// The document-field number of each pair, in pair order, each checked against the list of
// document fields; FALSE when a pair names a field the list does not hold.
BOOL PairedFields(CDBImport& wizard, const CFieldObjectInfoArray& list, std::vector<int>& fields)
{
    int count = wizard.GetPairsCount();
    fields.assign((size_t)(count > 0 ? count : 0), -1);
    if (count <= 0)
        return TRUE;
    if (wizard.GetImportedFields(fields.data(), count) != count)
        return FALSE;
    for (int field : fields)
        if (field < 0 || field >= list.GetSize() || !list[field].pPage)
            return FALSE;
    return TRUE;
}

BOOL IsCheckMark(const _FIELD_OBJECT_INFO& entry)
{
    return entry.pObject && entry.pObject->GetObjectKind() == OBJKIND_CHECKMARK;
}

// Whether a value read from the table can become the cell of the document field: text boxes
// and text fields take texts (NULL shows as empty), check marks take truth values.
BOOL FitsField(const CVariant& value, const _FIELD_OBJECT_INFO& entry)
{
    int type = value.GetType();
    if (type == VALUE_NULL)
        return TRUE;
    if (IsCheckMark(entry))
        return type == VALUE_INTEGER || type == VALUE_BOOLEAN;
    return type == VALUE_STRING;
}

// The value a record cell gives the column of a document field of type `fieldType`: check
// marks hold Integer cells, which their Boolean columns take as truth values; a text column
// takes a text. A NULL cell stays NULL, so that the column is left as the new row starts it.
CVariant ExportValue(const CVariant& cell, int fieldType)
{
    CVariant value(cell);
    if (value.GetType() == VALUE_NULL)
        return value;
    if (fieldType == VALUE_BOOLEAN) {
        int checked = value.GetIntRef() != 0 ? 1 : 0;
        value = checked;
        value.PreExchange(VALUE_BOOLEAN);
    } else if (fieldType == VALUE_STRING && value.GetType() != VALUE_STRING) {
        value = value.GetString();
    }
    return value;
}

CString FormatCount(UINT id, int count)
{
    CString text;
    text.Format(LoadText(id), count);
    return text;
}

// Adds a line to the run's error text.
void AddError(CImpExpProgressDlg* dialog, const CString& text)
{
    if (text.IsEmpty())
        return;
    if (!dialog->m_strError.IsEmpty())
        dialog->m_strError += "\n";
    dialog->m_strError += text;
}

// Whether the run was given its document, wizard and field list and the wizard's pairs name
// fields of the list (their places in `fields`); a run without them notes the failure.
BOOL RunPartsReady(CImpExpProgressDlg* dialog, std::vector<int>& fields)
{
    const IMPEXPTHREADPARAM* param = dialog->m_pParam;
    if (param && param->pDoc && param->pWizard && param->pList &&
        PairedFields(*param->pWizard, *param->pList, fields))
        return TRUE;
    AddError(dialog, LoadText(IDP_TRANSFER_FAILED));
    return FALSE;
}

void RunImport(CImpExpProgressDlg* dialog)
{
    IMPEXPTHREADPARAM* param = dialog->m_pParam;
    std::vector<int> fields;
    if (!RunPartsReady(dialog, fields))
        return;
    CLeafmarkDoc* doc = param->pDoc;
    CDBImport& wizard = *param->pWizard;
    const CFieldObjectInfoArray& list = *param->pList;
    const size_t pairs = fields.size();
    const CString format = LoadText(IDS_RECORDS_READ);
    std::vector<CVariant> values(pairs);
    int read = 0, refused = 0;
    BOOL stalled = FALSE;
    try {
        if (wizard.MoveFirst()) {
            while (!wizard.IsResultSetEOF() && !dialog->m_bStop) {
                // A row goes in whole or not at all: one value that cannot be read, or does
                // not fit its field, refuses the row.
                BOOL fits = wizard.ResultRowFits();
                for (size_t i = 0; fits && i < pairs; ++i)
                    fits = wizard.ReadFieldValue((int)i, values[i]) && FitsField(values[i], list[fields[i]]);
                if (fits) {
                    const int record = doc->GetRecordsCount();
                    // A record that could not be added must not let the row land on another.
                    if (doc->AddRecord() != record || doc->GetRecordsCount() != record + 1)
                        throw std::runtime_error("CLeafmarkDoc::Import: no record added");
                    for (size_t i = 0; i < pairs; ++i) {
                        const _FIELD_OBJECT_INFO& entry = list[fields[i]];
                        CDynRecord& row = entry.pPage->m_DBTable[record];
                        if (entry.nIndex >= 0 && entry.nIndex < row.GetSize())
                            row[entry.nIndex] = std::move(values[i]);
                    }
                } else {
                    ++refused;
                }
                CString status;
                status.Format(format, read);
                dialog->SetText1(status);
                ++read;
                // A row the table cannot give ends the run instead of being taken again.
                if (!wizard.MoveNext()) {
                    stalled = !wizard.IsResultSetEOF();
                    break;
                }
            }
        }
    } catch (CDBException& e) {
        CString text = e.GetErrorMessage();
        AddError(dialog, text.IsEmpty() ? LoadText(IDS_DATABASE_ERROR_NO_TEXT) : text);
    }
    if (stalled)
        AddError(dialog, FormatCount(IDP_IMPORT_READ_STOPPED, read));
    if (refused)
        AddError(dialog, FormatCount(IDP_IMPORT_ROWS_REFUSED, refused));
}

void RunExport(CImpExpProgressDlg* dialog)
{
    IMPEXPTHREADPARAM* param = dialog->m_pParam;
    std::vector<int> fields;
    if (!RunPartsReady(dialog, fields))
        return;
    CLeafmarkDoc* doc = param->pDoc;
    CDBImport& wizard = *param->pWizard;
    const CFieldObjectInfoArray& list = *param->pList;
    std::vector<int> types(fields.size());
    for (size_t i = 0; i < fields.size(); ++i)
        types[i] = IsCheckMark(list[fields[i]]) ? VALUE_BOOLEAN : VALUE_STRING;
    const int records = doc->GetRecordsCount();
    const CString format = LoadText(IDS_RECORDS_WRITTEN);
    try {
        for (int record = 0; record < records && !dialog->m_bStop; ++record) {
            wizard.AddNew();
            for (size_t i = 0; i < fields.size(); ++i) {
                const _FIELD_OBJECT_INFO& entry = list[fields[i]];
                wizard.SetFieldValue((int)i, ExportValue(entry.pPage->m_DBTable.GetFieldValue(record, entry.nIndex), types[i]));
            }
            wizard.Update();
            CString status;
            status.Format(format, record, records);
            dialog->SetText1(status);
        }
    } catch (CDBException& e) {
        CString text = e.GetErrorMessage();
        AddError(dialog, text.IsEmpty() ? LoadText(IDS_DATABASE_ERROR_NO_TEXT) : text);
    }
}

// The end of every run, whatever ended it: a failure other than the database's is logged under
// the procedure's name and reported, and the dialog is always told to close.
UINT EndRun(CImpExpProgressDlg* dialog, void (*run)(CImpExpProgressDlg*), const char* name)
{
    if (!dialog)
        return 0;
    try {
        run(dialog);
    } catch (...) {
        LogException(__FILE__, __LINE__, name);
        try {
            AddError(dialog, LoadText(IDP_TRANSFER_FAILED));
        } catch (...) {
        }
    }
    dialog->RunEnded();
    return 0;
}

}  // namespace

UINT CLeafmarkDoc::Import(LPVOID pParam)
{
    return EndRun(static_cast<CImpExpProgressDlg*>(pParam), RunImport, "CLeafmarkDoc::Import");
}

UINT CLeafmarkDoc::Export(LPVOID pParam)
{
    return EndRun(static_cast<CImpExpProgressDlg*>(pParam), RunExport, "CLeafmarkDoc::Export");
}

void CLeafmarkDoc::AddFieldsFromArrayToMaster(CFieldObjectInfoArray& list, CDBImport* pWizard)
{
    DEF_TRY("CLeafmarkDoc::AddFieldsFromArrayToMaster")
        if (!pWizard)
            return;
        for (INT_PTR i = 0; i < list.GetSize(); ++i) {
            CTranspBaseClass* object = list[i].pObject;
            int type = VALUE_NULL;
            if (object) {
                int kind = object->GetObjectKind();
                if (kind == OBJKIND_TEXT || kind == OBJKIND_TEXTFIELD)
                    type = VALUE_STRING;
                else if (kind == OBJKIND_CHECKMARK)
                    type = VALUE_BOOLEAN;
            }
            pWizard->AddField(object ? object->GetObjectName() : CString(), type);
        }
    DEF_CATCH_VOID
}

void CLeafmarkDoc::OnDBImportData()
{
    DEF_TRY("CLeafmarkDoc::OnDBImportData")
        TransferRecords(TRUE);
    DEF_CATCH_VOID
}

void CLeafmarkDoc::OnDBExportData()
{
    DEF_TRY("CLeafmarkDoc::OnDBExportData")
        TransferRecords(FALSE);
    DEF_CATCH_VOID
}

void CLeafmarkDoc::TransferRecords(BOOL bImport)
{
    DEF_TRY("CLeafmarkDoc::TransferRecords")
        CDBImport wizard(nullptr);
        CFieldObjectInfoArray list;
        GetAllFieldObjectsInfoArray(list);
        if (list.IsEmpty()) {
            MainFrameMessageBox(IDP_NO_FIELD_OBJECTS, IDS_DATABASE_ERROR, MB_OK);
            return;
        }
        // What the objects show belongs to the current record: the export writes it, and the
        // import shows the current record again afterwards.
        DoFieldsExchange(TRUE);
        AddFieldsFromArrayToMaster(list, &wizard);
        if (!bImport)
            wizard.SetImportMode(0);
        if (RunDBWizard(wizard) != ID_WIZFINISH)
            return;
        if (!wizard.IsResultSetOpen()) {
            MainFrameErrorBox(LoadText(IDP_RESULT_SET_NOT_OPEN));
            return;
        }
        RunImpExp(wizard, list, bImport);
    DEF_CATCH_VOID
}

void CLeafmarkDoc::RunImpExp(CDBImport& wizard, CFieldObjectInfoArray& list, BOOL bImport)
{
    DEF_TRY("CLeafmarkDoc::RunImpExp")
        IMPEXPTHREADPARAM param;
        param.pDoc = this;
        param.pWizard = &wizard;
        param.pList = &list;
        const int before = GetRecordsCount();
        CString error;
        {
            CImpExpProgressDlg dialog(nullptr);
            dialog.m_pfnThreadProc = bImport ? &CLeafmarkDoc::Import : &CLeafmarkDoc::Export;
            dialog.m_pParam = &param;
            dialog.m_strCaption = LoadText(bImport ? IDS_IMPORT_CAPTION : IDS_EXPORT_CAPTION);
            RunImpExpProgress(dialog);
            error = dialog.m_strError;
        }
        if (bImport && GetRecordsCount() != before) {
            DoFieldsExchange(FALSE);
            RefreshAfterRecordChange();
        }
        if (!error.IsEmpty())
            MainFrameErrorBox(error);
    DEF_CATCH_VOID
}
