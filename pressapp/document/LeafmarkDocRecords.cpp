// CLeafmarkDoc: the records: one row index across every page's record table, and the values
// that pass between the fillable objects and the current record.
#include "LeafmarkDoc.h"
#include "UtilFn.h"
#include "resource.h"

int CLeafmarkDoc::GetRecordsCount()
{
    DEF_TRY("CLeafmarkDoc::GetRecordsCount")
        if (m_PagesList.IsEmpty())
            return 0;
        return m_PagesList.GetHead()->m_DBTable.GetRecordsCount();
    DEF_CATCH(0)
}

void CLeafmarkDoc::SetCurRecord(int nRecord)
{
    DEF_TRY("CLeafmarkDoc::SetCurRecord")
        m_nCurRecord = CDynTable::ClampRecordIndex(nRecord, GetRecordsCount());
    DEF_CATCH_VOID
}

int CLeafmarkDoc::AddRecord()
{
    DEF_TRY("CLeafmarkDoc::AddRecord")
        int index = InsertRecord(-1);
        return index < 0 ? 0 : index;
    DEF_CATCH(0)
}

int CLeafmarkDoc::InsertRecord(int nIndex)
{
    DEF_TRY("CLeafmarkDoc::InsertRecord")
        int count = GetRecordsCount();
        int result = -1;
        POSITION pos = m_PagesList.GetHeadPosition();
        while (pos) {
            CDynTable& table = m_PagesList.GetNext(pos)->m_DBTable;
            result = nIndex < count ? table.InsertRecord(nIndex) : table.AddRecord();
        }
        return result;
    DEF_CATCH(-1)
}

void CLeafmarkDoc::DoFieldsExchange(BOOL bSave)
{
    DEF_TRY("CLeafmarkDoc::DoFieldsExchange")
        int record = m_nCurRecord;
        POSITION pos = m_PagesList.GetHeadPosition();
        while (pos) {
            PAGEINFO* page = m_PagesList.GetNext(pos);
            CDynTable& table = page->m_DBTable;
            // A table without the current record, or without a column for an object, has no
            // cell to exchange: such cells are passed over instead of ending the exchange.
            if (record < 0 || record >= table.GetRecordsCount())
                continue;
            CDynRecord& row = table[record];
            int column = 0;
            POSITION obj = page->m_ObjectsList.GetHeadPosition();
            while (obj) {
                CTranspBaseClass* object = page->m_ObjectsList.GetNext(obj);
                if (!IsFillable(object))
                    continue;
                if (column < row.GetSize()) {
                    if (bSave)
                        object->SaveFieldValue(row[column], IsTextBeingEdited(object));
                    else
                        object->LoadFieldValue(row[column]);
                }
                ++column;
            }
        }
    DEF_CATCH_VOID
}

void CLeafmarkDoc::AddDBField(CTranspBaseClass* pObject, int nPage)
{
    DEF_TRY("CLeafmarkDoc::AddDBField")
        PAGEINFO* page = GetPageInfo(nPage);
        if (page && pObject)
            page->m_DBTable.AddField(pObject->GetObjectName());
    DEF_CATCH_VOID
}

void CLeafmarkDoc::DeleteDBField(POSITION pos, int nPage)
{
    DEF_TRY("CLeafmarkDoc::DeleteDBField")
        PAGEINFO* page = GetPageInfo(nPage);
        if (!page)
            return;
        int column = 0;
        POSITION obj = page->m_ObjectsList.GetHeadPosition();
        while (obj && obj != pos)
            if (IsFillable(page->m_ObjectsList.GetNext(obj)))
                ++column;
        page->m_DBTable.RemoveField(column);
    DEF_CATCH_VOID
}

void CLeafmarkDoc::InitPageDBTable(PAGEINFO* pPage)
{
    DEF_TRY("CLeafmarkDoc::InitPageDBTable")
        if (!pPage)
            return;
        // Counted before the records go: for the document's own first page the count
        // afterwards would be 0 and leave the document without records.
        int count = m_PagesList.IsEmpty() ? 1 : GetRecordsCount();
        pPage->m_DBTable.RemoveAllRecords();
        for (int index = 0; index < count; ++index)
            pPage->m_DBTable.AddRecord();
    DEF_CATCH_VOID
}

BOOL CLeafmarkDoc::AllValuesOfDBFieldIsNull(CTranspBaseClass* pObject)
{
    DEF_TRY("CLeafmarkDoc::AllValuesOfDBFieldIsNull")
        if (!pObject)
            return FALSE;
        PAGEINFO* page = GetPageInfo(pObject->GetPageNumber());
        if (!page)
            return FALSE;
        int column = 0;
        POSITION obj = page->m_ObjectsList.GetHeadPosition();
        while (obj) {
            CTranspBaseClass* object = page->m_ObjectsList.GetNext(obj);
            if (object == pObject)
                break;
            if (IsFillable(object))
                ++column;
        }
        const CDynTable& table = page->m_DBTable;
        for (int record = 0; record < table.GetRecordsCount(); ++record)
            if (table.GetFieldValue(record, column).GetType() != VALUE_NULL)
                return FALSE;
        return TRUE;
    DEF_CATCH(FALSE)
}

void CLeafmarkDoc::RecordsCreateNew(BOOL bKeepValues)
{
    DEF_TRY("CLeafmarkDoc::RecordsCreateNew")
        CWaitCursor wait;
        DoFieldsExchange(TRUE);
        // The new record goes right after the current one (appended after the last).
        SetCurRecord(InsertRecord(m_nCurRecord + 1));
        // Kept values stay on the objects; the next save writes them into the new record.
        if (!bKeepValues)
            DoFieldsExchange(FALSE);
        RefreshAfterRecordChange();
    DEF_CATCH_VOID
}

int CLeafmarkDoc::CorrectFieldsCount()
{
    DEF_TRY("CLeafmarkDoc::CorrectFieldsCount")
        int added = 0;
        POSITION pos = m_PagesList.GetHeadPosition();
        while (pos) {
            PAGEINFO* page = m_PagesList.GetNext(pos);
            int count = 0;
            POSITION obj = page->m_ObjectsList.GetHeadPosition();
            while (obj) {
                CTranspBaseClass* object = page->m_ObjectsList.GetNext(obj);
                if (!IsFillable(object))
                    continue;
                ++count;
                if (count > page->m_DBTable.GetFieldsCount()) {
                    page->m_DBTable.AddField(object->GetObjectName());
                    ++added;
                }
            }
        }
        return added;
    DEF_CATCH(0)
}

void CLeafmarkDoc::UpdateRecNumEdit()
{
    DEF_TRY("CLeafmarkDoc::UpdateRecNumEdit")
        MainFrameSetRecNum(m_nCurRecord);
    DEF_CATCH_VOID
}

void CLeafmarkDoc::GetAllFieldObjectsInfoArray(CFieldObjectInfoArray& list)
{
    DEF_TRY("CLeafmarkDoc::GetAllFieldObjectsInfoArray")
        POSITION pos = m_PagesList.GetHeadPosition();
        while (pos)
            GetFieldObjectsInfoArrayFromPage(m_PagesList.GetNext(pos), list);
    DEF_CATCH_VOID
}

void CLeafmarkDoc::GetFieldObjectsInfoArrayFromPage(PAGEINFO* pPage, CFieldObjectInfoArray& list)
{
    DEF_TRY("CLeafmarkDoc::GetFieldObjectsInfoArrayFromPage")
        if (!pPage)
            return;
        int column = 0;
        POSITION obj = pPage->m_ObjectsList.GetHeadPosition();
        while (obj) {
            CTranspBaseClass* object = pPage->m_ObjectsList.GetNext(obj);
            if (!IsFillable(object))
                continue;
            _FIELD_OBJECT_INFO info;
            info.pPage = pPage;
            info.pObject = object;
            info.nIndex = column++;
            list.Add(info);
        }
    DEF_CATCH_VOID
}

void CLeafmarkDoc::MoveToRecord(int nRecord)
{
    DEF_TRY("CLeafmarkDoc::MoveToRecord")
        // What the user typed into the objects belongs to the record being left.
        DoFieldsExchange(TRUE);
        SetCurRecord(nRecord);
        DoFieldsExchange(FALSE);
        RefreshAfterRecordChange();
    DEF_CATCH_VOID
}

void CLeafmarkDoc::RefreshAfterRecordChange()
{
    DEF_TRY("CLeafmarkDoc::RefreshAfterRecordChange")
        UpdateAllViews(nullptr);
        MainFrameUpdateTools();
        SetModifiedFlag(TRUE);
    DEF_CATCH_VOID
}

// --- Record commands ---------------------------------------------------------------------

void CLeafmarkDoc::OnDBMoveOnFirstRecord()
{
    DEF_TRY("CLeafmarkDoc::OnDBMoveOnFirstRecord")
        MoveToRecord(0);
    DEF_CATCH_VOID
}

void CLeafmarkDoc::OnDBMoveOnPrevRecord()
{
    DEF_TRY("CLeafmarkDoc::OnDBMoveOnPrevRecord")
        MoveToRecord(m_nCurRecord - 1);
    DEF_CATCH_VOID
}

void CLeafmarkDoc::OnUpdateDBMoveOnPrevRecord(CCmdUI* pCmdUI)
{
    DEF_TRY("CLeafmarkDoc::OnUpdateDBMoveOnPrevRecord")
        pCmdUI->Enable(m_nCurRecord > 0);
    DEF_CATCH_VOID
}

void CLeafmarkDoc::OnDBMoveOnNextRecord()
{
    DEF_TRY("CLeafmarkDoc::OnDBMoveOnNextRecord")
        MoveToRecord(m_nCurRecord + 1);
    DEF_CATCH_VOID
}

void CLeafmarkDoc::OnUpdateDBMoveOnNextRecord(CCmdUI* pCmdUI)
{
    DEF_TRY("CLeafmarkDoc::OnUpdateDBMoveOnNextRecord")
        pCmdUI->Enable(m_nCurRecord < GetRecordsCount() - 1);
    DEF_CATCH_VOID
}

void CLeafmarkDoc::OnDBMoveOnLastRecord()
{
    DEF_TRY("CLeafmarkDoc::OnDBMoveOnLastRecord")
        MoveToRecord(GetRecordsCount() - 1);
    DEF_CATCH_VOID
}

void CLeafmarkDoc::OnDBInsertRecord()
{
    DEF_TRY("CLeafmarkDoc::OnDBInsertRecord")
        RecordsCreateNew(FALSE);
    DEF_CATCH_VOID
}

void CLeafmarkDoc::OnDBInsertRecordDuplicate()
{
    DEF_TRY("CLeafmarkDoc::OnDBInsertRecordDuplicate")
        RecordsCreateNew(TRUE);
    DEF_CATCH_VOID
}

void CLeafmarkDoc::OnDBDeleteRecord()
{
    DEF_TRY("CLeafmarkDoc::OnDBDeleteRecord")
        CWaitCursor wait;
        int record = m_nCurRecord;
        POSITION pos = m_PagesList.GetHeadPosition();
        while (pos)
            m_PagesList.GetNext(pos)->m_DBTable.RemoveRecord(record);
        if (m_nCurRecord >= GetRecordsCount())
            SetCurRecord(GetRecordsCount() - 1);
        DoFieldsExchange(FALSE);
        RefreshAfterRecordChange();
    DEF_CATCH_VOID
}

void CLeafmarkDoc::OnUpdateDBDeleteRecord(CCmdUI* pCmdUI)
{
    DEF_TRY("CLeafmarkDoc::OnUpdateDBDeleteRecord")
        pCmdUI->Enable(GetRecordsCount() != 1);
    DEF_CATCH_VOID
}

void CLeafmarkDoc::OnDBDeleteAllRecords()
{
    DEF_TRY("CLeafmarkDoc::OnDBDeleteAllRecords")
        if (MainFrameMessageBox(IDP_DELETE_ALL_RECORDS, IDS_WARNING_CAPTION,
                                MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
            return;
        CWaitCursor wait;
        SetCurRecord(0);
        // The objects show the first record; the next save writes it into the one left.
        DoFieldsExchange(FALSE);
        POSITION pos = m_PagesList.GetHeadPosition();
        while (pos) {
            CDynTable& table = m_PagesList.GetNext(pos)->m_DBTable;
            table.RemoveAllRecords();
            table.AddRecord();
        }
        RefreshAfterRecordChange();
    DEF_CATCH_VOID
}

void CLeafmarkDoc::OnUpdateDBDeleteAllRecords(CCmdUI* pCmdUI)
{
    DEF_TRY("CLeafmarkDoc::OnUpdateDBDeleteAllRecords")
        pCmdUI->Enable(GetRecordsCount() > 1);
    DEF_CATCH_VOID
}
