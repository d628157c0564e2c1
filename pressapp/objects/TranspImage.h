// CTranspImage: a picture laid over the page. Its bitmap is stretched into the frame and
// painted with SRCAND, so that white image pixels leave the page beneath unchanged and darker
// ones darken it: the picture is transparent over the page image. The colour and the line
// width are not used.
//
// An undo step holds the frame and, for the steps around a rotation, the bitmap: Undo after
// a rotation brings back the unrotated bitmap and its frame, Redo the rotated one; steps made
// by moves restore only the frame.
//
// Transfer block: kind 8, the frame and the packed DIB; an empty frame (as GetObjectHandle
// writes) makes the reader take the size from the image. Native record: 48 bytes (frame,
// page), then int32 s and the s bytes of the packed DIB.
#pragma once
#include <memory>
#include "LMyBitmap.h"
#include "TranspGraphClass.h"

// The step of a picture: the frame, and a bitmap only when AddBitmapToCurrentUndoItem put one.
class CImageUndoStep : public CTranspUndoStep {
public:
    CRect rect;
    std::unique_ptr<LMyBitmap> bitmap;
};

class CTranspImage : public CTranspGraphClass {
    DECLARE_DYNAMIC(CTranspImage)
public:
    // An empty picture, filled by Create, CreateDib or the native file reader.
    CTranspImage(CWnd* pView, int nPage);

    // The first page of an image file, one image pixel per page pixel at the view's current
    // resolution, its top-left corner at (x, y) (TEXTUNIT). FALSE, the picture left empty,
    // when the file cannot be loaded.
    BOOL Create(const char* path, int x, int y);
    // A transfer block of this kind, its frame moved so that its top-left corner lies at
    // (x, y). FALSE for a null, damaged or foreign block. The block stays the caller's.
    BOOL Create(HGLOBAL hData, int x, int y);
    // A packed DIB in global memory, sized and placed as a file is. The DIB stays the caller's.
    BOOL CreateDib(HGLOBAL hDib, int x, int y);

    // The native record: int32 48, the 48-byte record, then int32 s and s bytes of packed DIB.
    void Serialize(CArchive& ar) override;
    void Draw(CDC* pDC, BOOL bPrint, const CSize* pResolution = nullptr) override;
    HGLOBAL GetObData() override;
    // An OLE drag offering the block under the object format and the bitmap as CF_DIB.
    void BeginDrag() override;
    // The block under the object format and the bitmap as CF_DIB, so that other programs
    // receive the picture.
    void CopyToClipboard() override;
    void SetUndoState(CTranspUndoStep* pStep) override;
    CTranspUndoStep* GetUndoState() override;
    int GetObjectKind() const override;
    CTranspBaseClass* CreateFromObData(CWnd* pView, HGLOBAL hData, int x, int y, int nPage) const override;

    // Frame and bitmap from a block of this kind; an empty frame becomes the image's size.
    // FALSE, nothing changed, for a damaged or foreign block or a DIB that cannot be read.
    BOOL SetObData(HGLOBAL hData);
    // A kind-8 block holding a copy of the packed DIB `hDib` with an empty frame, or null.
    // The DIB stays the caller's.
    static HGLOBAL GetObjectHandle(HGLOBAL hDib);
    // Turns the picture by `angle` hundredths of a degree (clockwise for positive values),
    // enlarging the bitmap to hold it with white filling the corners; the frame keeps its
    // top-left corner and the picture's scale. Records an undo step and marks the document
    // modified.
    void Rotate(int angle);
    // A copy of the bitmap into `pDest`; FALSE for a null destination or a failed copy.
    BOOL GetBitmap(LMyBitmap* pDest);
    // Puts a copy of the current bitmap into the undo step being shown.
    void AddBitmapToCurrentUndoItem();
    void PlaceAt(int x, int y);
    const LMyBitmap& Bitmap() const { return m_Bitmap; }

protected:
    // The frame becomes (0, 0, width, height) page pixels of the image, in TEXTUNIT.
    void SizeFromImage();

    LMyBitmap m_Bitmap;
};
