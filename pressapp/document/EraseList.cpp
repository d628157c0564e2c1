#include "EraseList.h"
#include <memory>
#include <vector>
#include "MyProcs.h"
#include "UtilFn.h"

CEraseList::CEraseList() : CTypedPtrList<CPtrList, _ERASERECT*>(10) {}

CEraseList::~CEraseList()
{
    DEF_TRY("CEraseList::~CEraseList")
        RemoveAllEntries();
    DEF_CATCH_VOID
}

BOOL CEraseList::RectContains(const RECT& outer, const RECT& inner)
{
    RECT both;
    ::UnionRect(&both, &outer, &inner);
    return ::EqualRect(&both, &outer);
}

void CEraseList::Append(const RECT& rect, BOOL unerased)
{
    std::unique_ptr<_ERASERECT> entry(new _ERASERECT);
    entry->rect = rect;
    entry->bUnerased = unerased ? 1 : 0;
    AddTail(entry.get());
    entry.release();
}

void CEraseList::AddCopy(const _ERASERECT& entry)
{
    DEF_TRY("CEraseList::AddCopy")
        Append(entry.rect, entry.bUnerased != 0);
    DEF_CATCH_VOID
}

void CEraseList::RemoveAllEntries()
{
    DEF_TRY("CEraseList::RemoveAllEntries")
        while (!IsEmpty())
            delete RemoveHead();
    DEF_CATCH_VOID
}

void CEraseList::WalkNewestFirst(const RECT& rect, const std::function<bool(const _ERASERECT&)>& visit)
{
    POSITION pos = GetTailPosition();
    while (pos) {
        POSITION here = pos;
        _ERASERECT* entry = GetPrev(pos);
        if (RectContains(rect, entry->rect)) {
            RemoveAt(here);
            delete entry;
            continue;
        }
        if (!visit(*entry))
            break;
    }
}

BOOL CEraseList::AddErased(const RECT& rect)
{
    DEF_TRY("CEraseList::AddErased")
        BOOL result = FALSE;
        WalkNewestFirst(rect, [&](const _ERASERECT& entry) {
            if (RectContains(entry.rect, rect) && !entry.bUnerased) {
                result = FALSE;
                return false;
            }
            result = TRUE;
            return true;
        });
        if (result || IsEmpty()) {
            Append(rect, FALSE);
            return TRUE;
        }
        return FALSE;
    DEF_CATCH(FALSE)
}

BOOL CEraseList::AddUnerased(const RECT& rect)
{
    DEF_TRY("CEraseList::AddUnerased")
        // An unerased entry with no erased one before it has nothing to cut out of.
        while (!IsEmpty() && GetHead()->bUnerased)
            delete RemoveHead();

        BOOL result = FALSE;
        WalkNewestFirst(rect, [&](const _ERASERECT& entry) {
            if (RectContains(entry.rect, rect)) {
                if (entry.bUnerased) {
                    result = FALSE;
                    return false;
                }
                result = TRUE;
                return true;
            }
            RECT overlap;
            if (!entry.bUnerased && ::IntersectRect(&overlap, &entry.rect, &rect))
                result = TRUE;
            return true;
        });
        if (result)
            Append(rect, TRUE);
        return result;
    DEF_CATCH(FALSE)
}

void CEraseList::Serialize(CArchive& ar, int nPage)
{
    DEF_TRY("CEraseList::Serialize")
        if (ar.IsStoring()) {
            int32_t count = GetCount();
            ar << (int32_t)(8 + 20 * count) << (int32_t)nPage << count;
            POSITION pos = GetHeadPosition();
            while (pos) {
                const _ERASERECT* entry = GetNext(pos);
                ar << (int32_t)entry->rect.left << (int32_t)entry->rect.top << (int32_t)entry->rect.right
                   << (int32_t)entry->rect.bottom << entry->bUnerased;
            }
            return;
        }

        int32_t count = 0;
        ar >> count;
        if (count < 0 || (ULONGLONG)count > ar.Remaining() / sizeof(_ERASERECT))
            ThrowBadArchiveData(ar);
        // Read aside first: a record that ends early leaves the list as it was.
        std::vector<_ERASERECT> loaded((size_t)count);
        for (_ERASERECT& entry : loaded) {
            int32_t left, top, right, bottom;
            ar >> left >> top >> right >> bottom >> entry.bUnerased;
            ::SetRect(&entry.rect, left, top, right, bottom);
        }
        RemoveAllEntries();
        for (const _ERASERECT& entry : loaded)
            Append(entry.rect, entry.bUnerased != 0);
    DEF_CATCH_RETHROW
}

HRGN CEraseList::CreateErasedRegion() const
{
    DEF_TRY("CEraseList::CreateErasedRegion")
        return CreateErasedRegion([](const RECT& rect) { return rect; });
    DEF_CATCH(nullptr)
}

HRGN CEraseList::CreateErasedRegion(const std::function<RECT(const RECT&)>& toTarget) const
{
    DEF_TRY("CEraseList::CreateErasedRegion")
        struct RegionDeleter {
            void operator()(HRGN__* region) const { ::DeleteObject(region); }
        };
        typedef std::unique_ptr<HRGN__, RegionDeleter> Region;
        Region area(::CreateRectRgn(0, 0, 0, 0));
        Region piece(::CreateRectRgn(0, 0, 0, 0));
        if (!area || !piece)
            return nullptr;
        POSITION pos = GetHeadPosition();
        while (pos) {
            const _ERASERECT* entry = GetNext(pos);
            RECT target = toTarget(entry->rect);
            ::SetRectRgn(piece.get(), target.left, target.top, target.right, target.bottom);
            ::CombineRgn(area.get(), area.get(), piece.get(), entry->bUnerased ? RGN_DIFF : RGN_OR);
        }
        return area.release();
    DEF_CATCH(nullptr)
}
