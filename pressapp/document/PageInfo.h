// PAGEINFO: one page of a document: its raster image with a one-level undo copy, the image's
// position, the overlay objects in drawing order, the fillable texts the Tab key cycles
// through, the erased areas, the record table and the image's cache file.
//
// The image is kept in its PNG form in the cache file; the decoded image exists only while the
// page is in use and counts against the program's CPageImageStore, which drops it again when
// newer ones need the room (see there). GetImage decodes it on demand; everything that only
// asks whether there is an image, or its size or resolution, gets the answer without decoding.
// The undo copy is kept the same way, in a file of its own.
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
#include <memory>
#include "PageImageAhead.h"
#include "PageImageEncoder.h"
#include "PageImageStore.h"

class CLeafmarkDoc;
class LBuffer;

// The program's temporary folder with its trailing backslash (the main frame's, else formed
// the same way: the user's temporary folder plus "QPT_Temp\"), made when missing; empty
// when there is none.
CString GetPageCacheFolder();

// Overlay objects in drawing order: later ones are drawn over earlier ones. A text field
// stands in a list under its graphic part.
typedef CTypedPtrList<CPtrList, CTranspBaseClass*> CTranspObjectList;

class PAGEINFO final : public CPageImageStore::Holder {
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

    // --- The image, decoded on demand ---------------------------------------------------------
    // The decoded page image: decoded from the cache file when it is not in memory, and marked
    // as the most recently used one. Not allocated when the page has no image, or when it could
    // not be decoded (GetDecodeResult tells why, LERR_NO_MEMORY when memory ran out). A caller
    // that changes it in place calls ImageChanged (or CacheImage) afterwards.
    LMyBitmap& GetImage();
    int GetDecodeResult() const { return m_nDecodeResult; }
    // Whether the page has an image, decoded or not.
    BOOL HasImage() const;
    // Width and height in pixels, and the resolutions; (0, 0) without an image. No decoding.
    CPoint GetImageSize() const;
    CPoint GetImageResolution() const;
    // The decoded image was changed in place: its PNG form no longer matches.
    void ImageChanged() { m_nCacheSize = 0; }
    BOOL IsImageDecoded() const { return m_Image.IsAllocated(); }
    // Waits for the PNG form being written after the image was dropped: afterwards the cache
    // is valid, or (when the file could not be written) the image is decoded again. Takes the
    // image being decoded ahead likewise.
    void FinishEncoding();
    // Drops the decoded image now (writing its PNG form first when there is none); FALSE when
    // it has to stay.
    BOOL ReleaseImage();
    // The page no longer has an image (nor a cache).
    void FreeImage();
    // The new page's image becomes a copy of `source`'s: the PNG form as it is when the source
    // has a valid one (nothing is decoded or encoded), else the decoded image. TRUE also when
    // the source has no image.
    BOOL CopyImageFrom(PAGEINFO& source);

    // --- One-level undo copy -------------------------------------------------------------------
    // The undo copy becomes the current image: a copy of the cache file when it is valid, else
    // a decoded copy (which the store may write to a file of its own later). FALSE without an
    // image or when the copy could not be made; the undo copy is then empty.
    BOOL SaveUndoImage();
    // The image becomes the undo copy, which is consumed; the cache then holds the restored
    // image's PNG form. FALSE (and nothing changes) when there is none or it cannot be decoded.
    BOOL RestoreUndoImage();
    BOOL HasUndoImage() const;
    void FreeUndoImage();

    // For a caller that will use this page next (the PDF save walks the pages in order): when
    // the image is only in its cache file, it is decoded on another thread meanwhile. The next
    // use of the image, or any change of the page, takes the image decoded ahead (waiting for it
    // if need be) as if GetImage had decoded it.
    void DecodeAhead();

    // While pinned (PinImage(TRUE) as often as PinImage(FALSE)), the decoded image stays.
    void PinImage(BOOL bPin) { m_nPins += bPin ? 1 : -1; }

    // CPageImageStore::Holder: slot 0 is the image, slot 1 the undo copy.
    bool ReleaseDecoded(int nSlot) override;
    size_t GetDecodedBytes(int nSlot) const override;
    enum { kImageSlot = 0, kUndoSlot = 1 };

    // --- Cache file of the image's PNG form ("QPI" file in the page-cache folder) ----------
    // The cache is valid while m_nCacheSize is not 0 and equals the file's length: int32 n,
    // then the n PNG bytes, exactly the image record of the native file.
    //
    // Rewrites the cache file with the decoded image's PNG form, which is then the valid cache
    // (neither the next save nor dropping the decoded image encodes it again); an image that is
    // not decoded is the cache's already. FALSE when the file cannot be made or written.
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
    // else encodes the image (and, with `bCaching`, keeps the PNG bytes as the page's cache).
    // Loading checks n against what the archive holds, caches PNG bytes, then decodes; without
    // `bDecodeNow` a whole PNG (chunks and CRCs checked) stays in its cached form until the page
    // is used, which is how a document of many pages opens. Failures are thrown as archive
    // exceptions.
    void SerializeBitmapPNG(CArchive& ar, BOOL bCaching, BOOL bDecodeNow = TRUE);
    // Loading half of SerializeBitmapPNG, reading the record into `buffer`: the pages of one
    // file share one buffer, so that each page does not take fresh memory for its image. With
    // `bChunksChecked` the caller has checked the PNG's chunks and CRCs already (the native
    // file's check goes over every page image), and they are not checked a second time.
    void ReadImageRecord(CArchive& ar, LBuffer& buffer, BOOL bDecodeNow, BOOL bChunksChecked);
    void SerializeBitmap(CArchive& ar) { SerializeBitmapPNG(ar, TRUE); }

    // Deletes every object of the page and empties both object lists.
    void DeleteAllObjects();
    // Whether `pObject` is one of this page's objects.
    BOOL HoldsObject(const CTranspBaseClass* pObject) const;

    CTranspObjectList m_ObjectsList;
    CPoint m_ImagePos;                    // TEXTUNIT, document coordinates
    CPoint m_UndoImagePos;
    CTranspObjectList m_FieldObjectsList;
    CEraseList m_EraseList;
    CDynTable m_DBTable;
    CLeafmarkDoc* m_pDoc;
    int32_t m_bImageModified;
    int32_t m_nCacheSize;                 // bytes of the valid cache; 0 when there is none
    CString m_strCacheFile;

private:
    // Decodes the int32-n-plus-PNG file at `path` of `size` bytes into `target`.
    static int DecodeFile(const CString& path, int32_t size, LBitmapBase& target);
    // Writes int32 n and the PNG form of `image` to `path` (made in the page-cache folder when
    // empty); the file's length, 0 when it could not be written.
    static int32_t EncodeFile(LBitmapBase& image, CString& path);
    // A new, unique file in the page-cache folder for a copy of this page's files.
    static CString NewCacheFilePath();
    void RememberImageFacts();

    LMyBitmap m_Image;                    // decoded; not allocated when not in use or none
    LMyBitmap m_UndoImage;                // decoded undo copy, when not in its file
    CString m_strUndoFile;
    int32_t m_nUndoSize = 0;              // bytes of the undo file; 0 when there is none
    CPoint m_ImageSize;                   // of the image while it is not decoded
    CPoint m_ImageResolution;
    int m_nImageBitsPerPixel = 0;
    int m_nDecodeResult = 0;
    int m_nPins = 0;
    std::shared_ptr<CPageImageEncoder::Job> m_pEncoding;  // PNG form being written, image dropped
    std::unique_ptr<CPageImageAhead> m_pAhead;            // image being decoded from the cache file
};

