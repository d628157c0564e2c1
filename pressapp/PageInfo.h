// PAGEINFO: one page of a document: its raster image with a one-level undo copy, the image's
// position, the overlay objects in drawing order, the fillable texts the Tab key cycles
// through, the erased areas, the record table and the image's cache file.
//
// Ownership: the page owns its images, lists, erase list and record table, and the objects in
// its object list; destroying the page record releases the lists but not the objects, which
// the document deletes first (CLeafmarkDoc::DeletePage, DeleteAllObjectsAndPages). The
// field-objects list only refers to objects of the same page's object list.
#pragma once
#include <cstdint>
#include "fw.h"
#include "lbitmap.h"
#include "DynTable.h"
#include "EraseList.h"
#include "TranspBaseClass.h"

class CLeafmarkDoc;

// Overlay objects in drawing order: later ones are drawn over earlier ones. A text field
// stands in a list under its graphic part.
typedef CTypedPtrList<CPtrList, CTranspBaseClass*> CTranspObjectList;

class PAGEINFO {
public:
    explicit PAGEINFO(CLeafmarkDoc* pDoc);
    // Deletes the cache file, then the members; the objects stay (see above).
    ~PAGEINFO();
    PAGEINFO(const PAGEINFO&) = delete;
    PAGEINFO& operator=(const PAGEINFO&) = delete;

    // Fills this new, empty page of `pDestDoc` (which will stand at `nNewIndex`) with copies of
    // `pSource`'s image, erase list, objects and records. The source document's objects first
    // write their values into its current record. Each object is copied through its
    // OBJECTDATA block at its own place, named anew in `pDestDoc` (checked against the names in
    // use), and fillable copies get a column named after them. The new table has the source's
    // rows and then empty ones up to `pDestDoc`'s record count. An object whose copy cannot be
    // made is left out together with its column. TRUE when done.
    BOOL CopyPage(PAGEINFO* pSource, CLeafmarkDoc* pDestDoc, int nNewIndex);

    void SetImageModified(BOOL bModified) { m_bImageModified = bModified ? 1 : 0; }

    // The page image becomes `bitmap`'s image (which leaves `bitmap` empty) at `position`
    // (TEXTUNIT), with the given image-modified flag.
    void TakeImage(LBitmapBase& bitmap, CPoint position, BOOL bModified);

    // Deletes every object of the page and empties both object lists.
    void DeleteAllObjects();
    // Whether `pObject` is one of this page's objects.
    BOOL HoldsObject(const CTranspBaseClass* pObject) const;

    CTranspObjectList m_ObjectsList;
    LBitmapBase m_Image;                  // not allocated when the page has no image
    LBitmapBase m_UndoImage;
    CPoint m_ImagePos;                    // TEXTUNIT, document coordinates
    CPoint m_UndoImagePos;
    CTranspObjectList m_FieldObjectsList;
    CEraseList m_EraseList;
    CDynTable m_DBTable;
    CLeafmarkDoc* m_pDoc;
    int32_t m_bImageModified;
    int32_t m_nCacheSize;                 // bytes of the valid cache; 0 when there is none
    CString m_strCacheFile;
};
