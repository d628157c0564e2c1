// CEraseList: the erased and unerased rectangles of one page, oldest first.
//
// The eraser and uneraser tools never change the page image: they add rectangles here by
// the two containment rules below, and whoever paints the page fills the erased area white
// over the image. The erased area follows from the list in order: start empty, unite each
// erased entry, cut out each unerased one.
//
// Archive form of one page's list (the record body after its tag): int32 length
// (8 + 20 x entries), int32 page index, int32 entry count, then the entries as they lie in
// memory (_ERASERECT).
#pragma once
#include <cstdint>
#include <functional>
#include "fw.h"

// One entry, 20 bytes in memory and in the file: the rectangle in page pixels, then the
// unerased flag (0 erased, 1 unerased).
struct _ERASERECT {
    RECT rect;
    int32_t bUnerased;
};
static_assert(sizeof(RECT) == 16, "RECT is four int32");
static_assert(sizeof(_ERASERECT) == 20, "_ERASERECT is stored byte for byte");

class CEraseList : public CTypedPtrList<CPtrList, _ERASERECT*> {
public:
    CEraseList();
    // Deletes every entry.
    ~CEraseList() override;

    // Adds `rect` as an erased entry unless an erased entry met before any other kind of
    // entry on the walk from the newest to the oldest already covers it. Entries that `rect`
    // covers are removed on the way, whatever their flag. TRUE when the rectangle was added
    // (the caller repaints then).
    BOOL AddErased(const RECT& rect);
    // Drops the unerased entries at the head of the list (before the oldest erased one), then
    // adds `rect` as an unerased entry when it cuts into some erased entry: it overlaps one or
    // lies inside one, with no unerased entry covering it met first on the walk from the
    // newest. Entries that `rect` covers are removed on the way. TRUE when it was added.
    BOOL AddUnerased(const RECT& rect);

    // Appends `entry` as a new entry of its own (the page copy duplicates lists this way).
    void AddCopy(const _ERASERECT& entry);
    // Deletes every entry.
    void RemoveAllEntries();

    // Storing: writes the record body with `nPage` as its page index. Loading (the caller has
    // read the tag, the length and, for the form with one, the page index, so `nPage` is not
    // read): the entry count and the entries, which replace the list's. A count that is
    // negative or larger than what is left in the archive is damaged input: the list is kept
    // and CArchiveException::badIndex is thrown. Failures are logged and passed on.
    void Serialize(CArchive& ar, int nPage);

    // The erased area as a new region in page pixels; the caller deletes it. NULL when GDI
    // cannot make a region.
    HRGN CreateErasedRegion() const;
    // The same in the painter's own coordinates: each entry's rectangle is first mapped by
    // `toTarget` (for example page pixels to view or printer pixels).
    HRGN CreateErasedRegion(const std::function<RECT(const RECT&)>& toTarget) const;

    // Whether `outer` covers `inner` by the union rule: their union is `outer` itself.
    static BOOL RectContains(const RECT& outer, const RECT& inner);

private:
    void Append(const RECT& rect, BOOL unerased);
    // Walks the entries from the newest to the oldest: those that `rect` covers are removed,
    // the others are passed to `visit`, which returns false to end the walk.
    void WalkNewestFirst(const RECT& rect, const std::function<bool(const _ERASERECT&)>& visit);
};
