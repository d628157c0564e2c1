// CLeafmarkDoc: the records: one row index across every page's record table, and the values
// that pass between the fillable objects and the current record.
#include "LeafmarkDoc.h"
#include "UtilFn.h"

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
