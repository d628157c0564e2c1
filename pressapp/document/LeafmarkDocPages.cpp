// CLeafmarkDoc: pages, object lists, object names and the clean-up after loading.
#include <vector>
#include "LeafmarkDoc.h"
#include "UtilFn.h"

void CLeafmarkDoc::DeleteAllObjectsAndPages()
{
    DEF_TRY("CLeafmarkDoc::DeleteAllObjectsAndPages")
        POSITION pos = m_PagesList.GetHeadPosition();
        while (pos)
            m_PagesList.GetNext(pos)->DeleteAllObjects();
        while (!m_PagesList.IsEmpty())
            delete m_PagesList.RemoveHead();
        m_nPageCount = 0;
        m_pTextBeingEdited = nullptr;
    DEF_CATCH_VOID
}

PAGEINFO* CLeafmarkDoc::GetPageInfo(int nPage)
{
    DEF_TRY("CLeafmarkDoc::GetPageInfo")
        if (nPage < 0 || nPage >= m_PagesList.GetCount())
            return nullptr;
        return m_PagesList.GetAt(m_PagesList.FindIndex(nPage));
    DEF_CATCH(nullptr)
}

CTranspObjectList* CLeafmarkDoc::GetObjectsList(int nPage)
{
    DEF_TRY("CLeafmarkDoc::GetObjectsList")
        PAGEINFO* page = GetPageInfo(nPage);
        return page ? &page->m_ObjectsList : nullptr;
    DEF_CATCH(nullptr)
}

CTranspObjectList* CLeafmarkDoc::GetFieldObjectsList(int nPage)
{
    DEF_TRY("CLeafmarkDoc::GetFieldObjectsList")
        PAGEINFO* page = GetPageInfo(nPage);
        return page ? &page->m_FieldObjectsList : nullptr;
    DEF_CATCH(nullptr)
}

CEraseList* CLeafmarkDoc::GetErasedList(int nPage)
{
    DEF_TRY("CLeafmarkDoc::GetErasedList")
        PAGEINFO* page = GetPageInfo(nPage);
        return page ? &page->m_EraseList : nullptr;
    DEF_CATCH(nullptr)
}

int CLeafmarkDoc::GetPageNumber(PAGEINFO* pPage)
{
    DEF_TRY("CLeafmarkDoc::GetPageNumber")
        int index = 0;
        POSITION pos = m_PagesList.GetHeadPosition();
        while (pos) {
            if (m_PagesList.GetNext(pos) == pPage)
                return index;
            ++index;
        }
        return -1;
    DEF_CATCH(-1)
}

BOOL CLeafmarkDoc::DeletePage(int nPage)
{
    DEF_TRY("CLeafmarkDoc::DeletePage")
        if (nPage < 0 || nPage >= m_nPageCount || m_PagesList.GetCount() <= 1)
            return FALSE;
        POSITION pos = m_PagesList.FindIndex(nPage);
        if (!pos)
            return FALSE;
        PAGEINFO* page = m_PagesList.GetAt(pos);
        m_PagesList.RemoveAt(pos);
        if (m_pTextBeingEdited) {
            POSITION obj = page->m_ObjectsList.GetHeadPosition();
            while (obj)
                if (page->m_ObjectsList.GetNext(obj)->AsText() == m_pTextBeingEdited)
                    m_pTextBeingEdited = nullptr;
        }
        page->DeleteAllObjects();
        delete page;
        m_nPageCount = m_PagesList.GetCount();
        SetImageModified(TRUE);
        SetModifiedFlag(TRUE);
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkDoc::MovePage(int nFrom, int nTo)
{
    DEF_TRY("CLeafmarkDoc::MovePage")
        int count = m_PagesList.GetCount();
        if (nFrom < 0 || nFrom >= count || nTo < 0 || nTo >= count)
            return FALSE;
        if (nFrom == nTo)
            return TRUE;
        POSITION pos = m_PagesList.FindIndex(nFrom);
        PAGEINFO* page = m_PagesList.GetAt(pos);
        m_PagesList.RemoveAt(pos);
        if (nTo == count - 1)
            m_PagesList.AddTail(page);
        else
            m_PagesList.InsertBefore(m_PagesList.FindIndex(nTo), page);
        // Every page between the two places changes its index.
        int first = nFrom < nTo ? nFrom : nTo;
        int last = nFrom < nTo ? nTo : nFrom;
        for (int index = first; index <= last; ++index)
            GetPageInfo(index)->SetImageModified(TRUE);
        SetModifiedFlag(TRUE);
        UpdateAllObjectsPageNumbers();
        return TRUE;
    DEF_CATCH(FALSE)
}

void CLeafmarkDoc::UpdateAllObjectsPageNumbers()
{
    DEF_TRY("CLeafmarkDoc::UpdateAllObjectsPageNumbers")
        int index = 0;
        POSITION pos = m_PagesList.GetHeadPosition();
        while (pos) {
            PAGEINFO* page = m_PagesList.GetNext(pos);
            POSITION obj = page->m_ObjectsList.GetHeadPosition();
            while (obj)
                page->m_ObjectsList.GetNext(obj)->SetPageNumber(index);
            ++index;
        }
    DEF_CATCH_VOID
}

PAGEINFO* CLeafmarkDoc::GetPageForNewObject(CTranspBaseClass* pObject)
{
    if (!pObject)
        return nullptr;
    if (m_bMerge && !m_bPageMatch)
        pObject->SetPageNumber(GetFirstViewActivePage());
    return GetPageInfo(pObject->GetPageNumber());
}

BOOL CLeafmarkDoc::AddObjectToList(CTranspBaseClass* pObject)
{
    DEF_TRY("CLeafmarkDoc::AddObjectToList")
        PAGEINFO* page = GetPageForNewObject(pObject);
        if (!page)
            return FALSE;
        page->m_ObjectsList.AddTail(pObject);
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkDoc::AddFieldObjectToList(CTranspBaseClass* pObject)
{
    DEF_TRY("CLeafmarkDoc::AddFieldObjectToList")
        PAGEINFO* page = GetPageForNewObject(pObject);
        if (!page)
            return FALSE;
        page->m_FieldObjectsList.AddTail(pObject);
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkDoc::AreObjectsPresent()
{
    DEF_TRY("CLeafmarkDoc::AreObjectsPresent")
        POSITION pos = m_PagesList.GetHeadPosition();
        while (pos)
            if (!m_PagesList.GetNext(pos)->m_ObjectsList.IsEmpty())
                return TRUE;
        return FALSE;
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkDoc::IsEmpty()
{
    DEF_TRY("CLeafmarkDoc::IsEmpty")
        POSITION pos = m_PagesList.GetHeadPosition();
        while (pos) {
            PAGEINFO* page = m_PagesList.GetNext(pos);
            if (page->HasImage() || !page->m_ObjectsList.IsEmpty())
                return FALSE;
        }
        return TRUE;
    DEF_CATCH(FALSE)
}

void CLeafmarkDoc::SetImageModified(BOOL bModified)
{
    DEF_TRY("CLeafmarkDoc::SetImageModified")
        POSITION pos = m_PagesList.GetHeadPosition();
        while (pos)
            m_PagesList.GetNext(pos)->SetImageModified(bModified);
    DEF_CATCH_VOID
}

int CLeafmarkDoc::GetNameCounter(int nKind) const
{
    return nKind >= 0 && nKind < NAMECOUNTER_COUNT ? m_NameCounters[nKind] : 0;
}

BOOL CLeafmarkDoc::IsTextBeingEdited(CTranspBaseClass* pObject)
{
    DEF_TRY("CLeafmarkDoc::IsTextBeingEdited")
        return pObject && m_pTextBeingEdited && pObject->AsText() == m_pTextBeingEdited;
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkDoc::IsFillable(const CTranspBaseClass* pObject)
{
    if (!pObject)
        return FALSE;
    int kind = pObject->GetObjectKind();
    return kind == OBJKIND_TEXTFIELD || kind == OBJKIND_TEXT || kind == OBJKIND_CHECKMARK;
}

BOOL CLeafmarkDoc::ObjectNameExists(const CString& name)
{
    POSITION pos = m_PagesList.GetHeadPosition();
    while (pos) {
        PAGEINFO* page = m_PagesList.GetNext(pos);
        POSITION obj = page->m_ObjectsList.GetHeadPosition();
        while (obj)
            if (page->m_ObjectsList.GetNext(obj)->GetObjectName() == name)
                return TRUE;
    }
    return FALSE;
}

CString CLeafmarkDoc::GetUniqueObjectName(CTranspBaseClass* pObject, BOOL bCheck)
{
    DEF_TRY("CLeafmarkDoc::GetUniqueObjectName")
        if (!pObject)
            return CString();
        int counter;
        const char* format;
        switch (pObject->GetObjectKind()) {
        case OBJKIND_TEXTFIELD:
        case OBJKIND_TEXT: counter = NAMECOUNTER_TEXT; format = "Text%d"; break;
        case OBJKIND_CHECKMARK: counter = NAMECOUNTER_CHECKMARK; format = "CheckMark%d"; break;
        case OBJKIND_CIRCLE: counter = NAMECOUNTER_CIRCLE; format = "Circle%d"; break;
        case OBJKIND_ELLIPSE: counter = NAMECOUNTER_ELLIPSE; format = "Ellipse%d"; break;
        case OBJKIND_FREEHAND: counter = NAMECOUNTER_FREEHAND; format = "FreeHand%d"; break;
        case OBJKIND_IMAGE: counter = NAMECOUNTER_IMAGE; format = "Image%d"; break;
        case OBJKIND_LINE: counter = NAMECOUNTER_LINE; format = "Line%d"; break;
        case OBJKIND_RECTANGLE: counter = NAMECOUNTER_RECTANGLE; format = "Rectangle%d"; break;
        default: return CString();
        }
        CString name;
        name.Format(format, m_NameCounters[counter]++);
        while (bCheck && ObjectNameExists(name))
            name.Format(format, m_NameCounters[counter]++);
        return name;
    DEF_CATCH(CString())
}

void CLeafmarkDoc::CorrectBug()
{
    DEF_TRY("CLeafmarkDoc::CorrectBug")
        POSITION pos = m_PagesList.GetHeadPosition();
        while (pos) {
            PAGEINFO* page = m_PagesList.GetNext(pos);
            std::vector<CTranspBaseClass*> objects;
            POSITION obj = page->m_ObjectsList.GetHeadPosition();
            while (obj)
                objects.push_back(page->m_ObjectsList.GetNext(obj));
            page->m_ObjectsList.RemoveAll();
            page->m_FieldObjectsList.RemoveAll();

            CDynTable& table = page->m_DBTable;
            int column = 0;
            for (size_t index = 0; index < objects.size();) {
                CTranspBaseClass* object = objects[index];
                if (!IsFillable(object)) {
                    ++index;
                    continue;
                }
                if (object->GetObjectKind() == OBJKIND_TEXT && object->IsEmpty()) {
                    BOOL columnEmpty = TRUE;
                    for (int record = 0; record < table.GetRecordsCount() && columnEmpty; ++record)
                        columnEmpty = table.GetFieldValue(record, column).GetString().IsEmpty();
                    if (columnEmpty) {
                        table.RemoveField(column);
                        objects.erase(objects.begin() + index);
                        if (IsTextBeingEdited(object))
                            m_pTextBeingEdited = nullptr;
                        delete object;
                        continue;
                    }
                }
                ++column;
                ++index;
            }

            for (CTranspBaseClass* object : objects) {
                page->m_ObjectsList.AddTail(object);
                if (object->IsField())
                    page->m_FieldObjectsList.AddTail(object);
            }
        }
    DEF_CATCH_VOID
}
