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
#include "LMyBitmap.h"
#include "DynTable.h"
#include "EraseList.h"
#include "TranspBaseClass.h"

class CLeafmarkDoc;

// The program's temporary folder with its trailing backslash (the main frame's, else formed
// the same way: the user's temporary folder plus "QPT_Temp\"), made when missing; empty
// when there is none.
CString GetPageCacheFolder();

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
    // (TEXTUNIT), with the given image-modified flag. The cache no longer matches the image.
    void TakeImage(LBitmapBase& bitmap, CPoint position, BOOL bModified);

    // --- Cache file of the image's PNG form ("QPI" file in the page-cache folder) ----------
    // The cache is valid while m_nCacheSize is not 0 and equals the file's length: int32 n,
    // then the n PNG bytes, exactly the image record of the native file.
    //
    // Invalidates the cache and rewrites the file with the image's PNG form (which stays
    // marked invalid). FALSE when the file cannot be made or written.
    BOOL CacheImage();
    // Writes int32 n and the n bytes as the cache file, which then is valid. For n == 0 the
    // error log gets string 61652 and the cache is invalidated (FALSE), as when the file
    // cannot be written.
    BOOL CacheImage(const void* pBytes, int32_t n);
    // Opens the cache file with `nOpenFlags`. Without a path yet, a unique file is made in the
    // page-cache folder when the flags create or write (else FALSE).
    BOOL CreateCacheFile(CFile& file, UINT nOpenFlags);
    // Deletes the cache file (the path stays for the next one); the cache is invalid.
    void DeleteCacheFile();
    // The image record: int32 n and n PNG bytes; n = 0 for a page without an image, which
    // then stays without one when read. Storing passes a valid cache through byte for byte,
    // else encodes the image (and, with `bCaching`, re-caches a cache that no longer matched).
    // Loading checks n against what the archive holds, caches PNG bytes, then decodes.
    // Failures are thrown as archive exceptions.
    void SerializeBitmapPNG(CArchive& ar, BOOL bCaching);
    void SerializeBitmap(CArchive& ar) { SerializeBitmapPNG(ar, TRUE); }

    // Deletes every object of the page and empties both object lists.
    void DeleteAllObjects();
    // Whether `pObject` is one of this page's objects.
    BOOL HoldsObject(const CTranspBaseClass* pObject) const;

    CTranspObjectList m_ObjectsList;
    LMyBitmap m_Image;                    // not allocated when the page has no image
    LMyBitmap m_UndoImage;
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
