#include "PageInfo.h"
#include <memory>
#include <vector>
#include "LeafmarkDoc.h"
#include "UtilFn.h"

PAGEINFO::PAGEINFO(CLeafmarkDoc* pDoc)
    : m_ObjectsList(10), m_FieldObjectsList(10), m_pDoc(pDoc), m_bImageModified(0), m_nCacheSize(0)
{
}

PAGEINFO::~PAGEINFO()
{
    DEF_TRY("PAGEINFO::~PAGEINFO")
        FinishEncoding();
        CPageImageStore::Instance().ForgetAll(this);
        DeleteCacheFile();
        FreeUndoImage();
    DEF_CATCH_VOID
}

void PAGEINFO::TakeImage(LBitmapBase& bitmap, CPoint position, BOOL bModified)
{
    DEF_TRY("PAGEINFO::TakeImage")
        FinishEncoding();
        m_Image.Take(bitmap);
        m_nCacheSize = 0;
        m_ImagePos = position;
        SetImageModified(bModified);
        if (m_Image.IsAllocated())
            CPageImageStore::Instance().Use(this, kImageSlot);
        else
            CPageImageStore::Instance().Forget(this, kImageSlot);
    DEF_CATCH_VOID
}

void PAGEINFO::DeleteAllObjects()
{
    DEF_TRY("PAGEINFO::DeleteAllObjects")
        m_FieldObjectsList.RemoveAll();
        while (!m_ObjectsList.IsEmpty())
            delete m_ObjectsList.RemoveHead();
    DEF_CATCH_VOID
}

BOOL PAGEINFO::HoldsObject(const CTranspBaseClass* pObject) const
{
    POSITION pos = m_ObjectsList.GetHeadPosition();
    while (pos)
        if (m_ObjectsList.GetNext(pos) == pObject)
            return TRUE;
    return FALSE;
}

BOOL PAGEINFO::CopyPage(PAGEINFO* pSource, CLeafmarkDoc* pDestDoc, int nNewIndex)
{
    DEF_TRY("PAGEINFO::CopyPage")
        if (!pSource || !pDestDoc)
            return FALSE;
        if (pSource->m_pDoc)
            pSource->m_pDoc->DoFieldsExchange(TRUE);

        // The image keeps its position with it: the objects are placed relative to the page,
        // so an image moved to (0, 0) would no longer lie under them.
        if (pSource->HasImage()) {
            if (!CopyImageFrom(*pSource))
                return FALSE;
            m_ImagePos = pSource->m_ImagePos;
        }

        m_DBTable.RemoveAllRecords();
        m_DBTable.RemoveAllFields();

        POSITION pos = pSource->m_EraseList.GetHeadPosition();
        while (pos)
            m_EraseList.AddCopy(*pSource->m_EraseList.GetNext(pos));

        // Each new column takes its values from the column of the object it was copied from.
        std::vector<int> sourceColumns;
        int sourceColumn = 0;
        CWnd* view = pDestDoc->GetFirstViewHandle();
        pos = pSource->m_ObjectsList.GetHeadPosition();
        while (pos) {
            CTranspBaseClass* source = pSource->m_ObjectsList.GetNext(pos);
            BOOL fillable = CLeafmarkDoc::IsFillable(source);
            if (fillable)
                ++sourceColumn;

            HGLOBAL block = source->GetObData();
            if (!block)
                continue;
            CPoint at = source->GetPlacementPoint();
            std::unique_ptr<CTranspBaseClass> copy(source->CreateFromObData(view, block, at.x, at.y, nNewIndex));
            ::GlobalFree(block);
            if (!copy)
                continue;

            copy->SetObjectName(pDestDoc->GetUniqueObjectName(copy.get(), TRUE));
            copy->SetPageNumber(nNewIndex);
            m_ObjectsList.AddTail(copy.get());
            CTranspBaseClass* added = copy.release();
            if (added->IsField())
                m_FieldObjectsList.AddTail(added);
            if (fillable) {
                m_DBTable.AddField(added->GetObjectName());
                sourceColumns.push_back(sourceColumn - 1);
            }
        }

        const CDynTable& from = pSource->m_DBTable;
        int sourceRecords = from.GetRecordsCount();
        int records = sourceRecords > pDestDoc->GetRecordsCount() ? sourceRecords : pDestDoc->GetRecordsCount();
        for (int record = 0; record < records; ++record) {
            int row = m_DBTable.AddRecord();
            if (record >= sourceRecords || row < 0)
                continue;
            for (size_t column = 0; column < sourceColumns.size(); ++column)
                m_DBTable[row][(int)column] = from.GetFieldValue(record, sourceColumns[column]);
        }
        return TRUE;
    DEF_CATCH(FALSE)
}
