/*
 * Holds a picture in a frame and moves it between image files, DIB memory, transfer blocks, the
 * clipboard, the native file and the screen or printer. New pictures are decoded into a temporary
 * bitmap and reach m_Bitmap through Take once decoding has succeeded. The frame comes from the
 * stored data or from SizeFromImage, and PlaceAt then moves it without changing its size. Undo
 * steps normally hold the frame alone; Rotate, which changes the pixels, also attaches bitmaps to
 * the steps before and after the turn.
 */
#include "TranspImage.h"
#include "fwhandles.h"
#include <cstring>
#include <vector>
#include "MyProcs.h"
#include "UtilFn.h"

IMPLEMENT_DYNAMIC(CTranspImage, CTranspGraphClass)

namespace {

// The native record: size and version, then from offset 16 the frame, the page and a zero.
enum { RECORD_SIZE = 48, RECORD_VERSION = 1, RECORD_FIELDS = (RECORD_SIZE - 16) / 4 };

// The bitmap filled from packed DIB bytes; FALSE, `bitmap` unchanged, when they do not hold one.
BOOL BitmapFromDibBytes(LMyBitmap& bitmap, const std::vector<uint8_t>& dib)
{
    if (dib.empty())
        return FALSE;
    HGLOBAL copy = GlobalFromBytes(dib.data(), dib.size());
    if (!copy)
        return FALSE;
    // Decoding goes into a local bitmap, so a failure leaves the caller's picture as it was. The
    // global copy is freed before the result is tested, so no path leaks it.
    LMyBitmap read;
    int result = read.CopyFromHDib(copy);
    ::GlobalFree(copy);
    if (result != SUCCESS)
        return FALSE;
    return bitmap.Take(read) == SUCCESS;
}

} // namespace

CTranspImage::CTranspImage(CWnd* pView, int nPage) : CTranspGraphClass(pView, nPage)
{
}

BOOL CTranspImage::Create(const char* path, int x, int y)
{
    DEF_TRY("CTranspImage::Create")
        if (!path)
            return FALSE;
        LMyBitmap loaded;
        if (loaded.Load(path, 0, ORDER_BGRORGRAY, 1) != SUCCESS || m_Bitmap.Take(loaded) != SUCCESS)
            return FALSE;
        // SizeFromImage puts the frame at the origin, so PlaceAt has to come after it.
        SizeFromImage();
        PlaceAt(x, y);
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CTranspImage::Create(HGLOBAL hData, int x, int y)
{
    DEF_TRY("CTranspImage::Create")
        if (!hData || !SetObData(hData))
            return FALSE;
        PlaceAt(x, y);
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CTranspImage::CreateDib(HGLOBAL hDib, int x, int y)
{
    DEF_TRY("CTranspImage::CreateDib")
        LMyBitmap read;
        if (read.CopyFromHDib(hDib) != SUCCESS || m_Bitmap.Take(read) != SUCCESS)
            return FALSE;
        SizeFromImage();
        PlaceAt(x, y);
        return TRUE;
    DEF_CATCH(FALSE)
}

void CTranspImage::SizeFromImage()
{
    CRect r(0, 0, m_Bitmap.GetWidth(), m_Bitmap.GetHeight());
    PageToUnit(&r);
    m_Rect = r;
}

void CTranspImage::PlaceAt(int x, int y)
{
    // Frame (100, 50, 300, 150) placed at (10, 20) moves by (-90, -30) to (10, 20, 210, 120).
    m_Rect.OffsetRect(x - m_Rect.left, y - m_Rect.top);
}

void CTranspImage::Serialize(CArchive& ar)
{
    int32_t f[RECORD_FIELDS] = {};
    if (ar.IsStoring()) {
        f[0] = m_Rect.left;
        f[1] = m_Rect.top;
        f[2] = m_Rect.right;
        f[3] = m_Rect.bottom;
        f[4] = m_nPage;
        WriteShapeRecord(ar, RECORD_SIZE, RECORD_VERSION, f, RECORD_FIELDS);
        HGLOBAL dib = m_Bitmap.IsAllocated() ? m_Bitmap.ConvertToDIB() : nullptr;
        std::vector<uint8_t> bytes = BytesFromGlobal(dib);
        if (dib)
            ::GlobalFree(dib);
        // The length is written even without a picture: 0 and no bytes, which the reader takes as
        // an empty bitmap.
        ar << (int32_t)bytes.size();
        if (!bytes.empty())
            ar.Write(bytes.data(), (UINT)bytes.size());
        return;
    }
    ReadShapeRecord(ar, RECORD_SIZE, f, RECORD_FIELDS);
    const int32_t size = ReadArchiveLength(ar);
    std::vector<uint8_t> dib((size_t)size);
    if (size)
        ar.ReadExact(dib.data(), (UINT)size);
    LMyBitmap bitmap;
    // The picture is decoded before the frame, page and bitmap are assigned, so a damaged one
    // throws while these members still have their old values.
    if (size && !BitmapFromDibBytes(bitmap, dib))
        AfxThrowArchiveException(CArchiveException::badSchema);
    m_Rect.SetRect(f[0], f[1], f[2], f[3]);
    m_nPage = f[4];
    if (size)
        m_Bitmap.Take(bitmap);
    else
        m_Bitmap.Free();
}

void CTranspImage::Draw(CDC* pDC, BOOL bPrint, const CSize* pResolution)
{
    DEF_TRY("CTranspImage::Draw")
        HDC dc = pDC ? pDC->GetSafeHdc() : nullptr;
        if (!dc)
            return;
        POINT corners[2] = {{m_Rect.left, m_Rect.top}, {m_Rect.right, m_Rect.bottom}};
        ToDrawSpace(corners, 2, pDC, bPrint, pResolution);
        CRect r(corners[0], corners[1]);
        r.NormalizeRect();
        if (m_Bitmap.IsAllocated()) {
            const int saved = ::SaveDC(dc);
            ::SetStretchBltMode(dc, COLORONCOLOR);
            m_Bitmap.SetDstRect(&r);
            HPALETTE palette = m_Bitmap.CreatePaintPalette(dc);
            HPALETTE oldPalette = nullptr;
            // Colours of up to 8 bits per pixel are palette indexes, so the palette must be
            // selected and realised before Paint. It is put back before DeleteObject, and is
            // deleted even when the picture is deeper and it was never selected.
            if (palette && m_Bitmap.GetBitsPerPixel() <= 8) {
                oldPalette = ::SelectPalette(dc, palette, TRUE);
                ::RealizePalette(dc);
            }
            // SRCAND: white leaves the page beneath as it is, darker pixels darken it.
            m_Bitmap.Paint(dc, SRCAND);
            if (oldPalette)
                ::SelectPalette(dc, oldPalette, TRUE);
            ::RestoreDC(dc, saved);
            if (palette)
                ::DeleteObject(palette);
        }
        if (!bPrint)
            DrawMarks(pDC, r, TRUE);
    DEF_CATCH_VOID
}

HGLOBAL CTranspImage::GetObData()
{
    DEF_TRY("CTranspImage::GetObData")
        HGLOBAL dib = m_Bitmap.IsAllocated() ? m_Bitmap.ConvertToDIB() : nullptr;
        if (!dib)
            return nullptr;
        OBJECTDATAFIELDS f;
        f.kind = OBJKIND_IMAGE;
        f.rect = {m_Rect.left, m_Rect.top, m_Rect.right, m_Rect.bottom};
        f.dib = BytesFromGlobal(dib);
        ::GlobalFree(dib);
        if (f.dib.empty())
            return nullptr;
        return MakeObData(f);
    DEF_CATCH(nullptr)
}

BOOL CTranspImage::SetObData(HGLOBAL hData)
{
    DEF_TRY("CTranspImage::SetObData")
        OBJECTDATAFIELDS f;
        if (!ReadObData(hData, OBJKIND_IMAGE, f))
            return FALSE;
        if (!BitmapFromDibBytes(m_Bitmap, f.dib))
            return FALSE;
        m_Rect.SetRect(f.rect.left, f.rect.top, f.rect.right, f.rect.bottom);
        // GetObjectHandle builds blocks without setting a frame. An empty rectangle, which also
        // includes an inverted one, is replaced by the picture's own size.
        if (m_Rect.IsRectEmpty())
            SizeFromImage();
        return TRUE;
    DEF_CATCH(FALSE)
}

HGLOBAL CTranspImage::GetObjectHandle(HGLOBAL hDib)
{
    DEF_TRY("CTranspImage::GetObjectHandle")
        if (!hDib)
            return nullptr;
        OBJECTDATAFIELDS f;
        f.kind = OBJKIND_IMAGE;
        f.dib = BytesFromGlobal(hDib);
        if (f.dib.empty())
            return nullptr;
        return MakeObData(f);
    DEF_CATCH(nullptr)
}

void CTranspImage::BeginDrag()
{
    DEF_TRY("CTranspImage::BeginDrag")
        HGLOBAL block = GetObData();
        if (!block)
            return;
        COleDataSource source;
        // The data source owns the handles after caching, so they are not freed here. Only copying
        // is offered, so a drop does not ask for the object to be removed.
        source.CacheGlobalData((CLIPFORMAT)GetClipboardFormat(), block);
        if (HGLOBAL dib = m_Bitmap.ConvertToDIB())
            source.CacheGlobalData(CF_DIB, dib);
        source.DoDragDrop(DROPEFFECT_COPY);
    DEF_CATCH_VOID
}

void CTranspImage::CopyToClipboard()
{
    DEF_TRY("CTranspImage::CopyToClipboard")
        HWND view = GetViewHwnd();
        if (::OpenClipboard(view)) {
            ::EmptyClipboard();
            HGLOBAL block = GetClipboardFormat() ? GetObData() : nullptr;
            // After a successful SetClipboardData the system owns the block; only a refused one is
            // still ours to free. The DIB has to follow later, since EmptyClipboard would discard
            // one placed before.
            if (block && !::SetClipboardData(GetClipboardFormat(), block))
                ::GlobalFree(block);
            ::CloseClipboard();
        }
        // Other programs take the picture as a DIB, added beside the object's block.
        if (m_Bitmap.IsAllocated())
            m_Bitmap.CopyToClipboard(view, COPY2CB_DIB);
    DEF_CATCH_VOID
}

void CTranspImage::SetUndoState(CTranspUndoStep* pStep)
{
    DEF_TRY("CTranspImage::SetUndoState")
        const CImageUndoStep* step = dynamic_cast<const CImageUndoStep*>(pStep);
        if (!step)
            return;
        m_Rect = step->rect;
        // Copied, not taken, so that the step can be restored again. A step without a bitmap, such
        // as that of a move, leaves the present picture in place.
        if (step->bitmap && step->bitmap->IsAllocated())
            m_Bitmap.Copy(*step->bitmap);
    DEF_CATCH_VOID
}

CTranspUndoStep* CTranspImage::GetUndoState()
{
    DEF_TRY("CTranspImage::GetUndoState")
        CImageUndoStep* step = new CImageUndoStep;
        step->rect = m_Rect;
        return step;
    DEF_CATCH(nullptr)
}

void CTranspImage::AddBitmapToCurrentUndoItem()
{
    DEF_TRY("CTranspImage::AddBitmapToCurrentUndoItem")
        if (m_nUndoCursor < 0 || m_nUndoCursor >= (int)m_Undo.size())
            return;
        CImageUndoStep* step = dynamic_cast<CImageUndoStep*>(m_Undo[m_nUndoCursor].get());
        if (!step || !m_Bitmap.IsAllocated())
            return;
        std::unique_ptr<LMyBitmap> copy(new LMyBitmap);
        // The step gets its bitmap only after a complete copy; after a failed one it keeps what it
        // had.
        if (copy->Copy(m_Bitmap) == SUCCESS)
            step->bitmap = std::move(copy);
    DEF_CATCH_VOID
}

void CTranspImage::Rotate(int angle)
{
    DEF_TRY("CTranspImage::Rotate")
        const int oldWidth = m_Bitmap.GetWidth(), oldHeight = m_Bitmap.GetHeight();
        if (!m_Bitmap.IsAllocated() || oldWidth <= 0 || oldHeight <= 0)
            return;
        CRect old(0, 0, 0, 0);
        GetRepaintRect(&old);
        // Document units per image pixel, kept unrounded: a truncated factor shrinks the
        // picture on every turn and one below a unit would collapse it.
        const double kx = (double)m_Rect.Width() / oldWidth;
        const double ky = (double)m_Rect.Height() / oldHeight;
        // The step before the turn gets the unturned picture and the call after AddUndo gives the
        // new step the turned one, so going either way restores matching pixels and frame. The
        // second call relies on m_nUndoCursor pointing at the new step.
        AddBitmapToCurrentUndoItem();
        // The bitmap grows to hold the turned picture and the new corners are white, which Draw's
        // SRCAND leaves invisible on the page.
        if (m_Bitmap.Rotate(angle, ROTATE_RESIZE, RGB(255, 255, 255)) != SUCCESS)
            return;
        // The top-left corner stays fixed, not the centre. A 200 x 100 picture in a 3000 x 1500
        // frame has 15 units per pixel; a quarter turn makes it 100 x 200 and the frame 1500 x
        // 3000.
        m_Rect.right = m_Rect.left + Round(m_Bitmap.GetWidth() * kx);
        m_Rect.bottom = m_Rect.top + Round(m_Bitmap.GetHeight() * ky);
        // A turned picture is a change of the document like a move: closing must not lose it.
        SetModified();
        Repaint(&old);
        AddUndo();
        AddBitmapToCurrentUndoItem();
    DEF_CATCH_VOID
}

BOOL CTranspImage::GetBitmap(LMyBitmap* pDest)
{
    DEF_TRY("CTranspImage::GetBitmap")
        if (!pDest)
            return FALSE;
        return pDest->Copy(m_Bitmap) == SUCCESS;
    DEF_CATCH(FALSE)
}

int CTranspImage::GetObjectKind() const
{
    return OBJKIND_IMAGE;
}

CTranspBaseClass* CTranspImage::CreateFromObData(CWnd* pView, HGLOBAL hData, int x, int y, int nPage) const
{
    DEF_TRY("CTranspImage::CreateFromObData")
        std::unique_ptr<CTranspImage> copy(new CTranspImage(pView, nPage));
        // This object only supplies the type; its own picture is not used. The unique_ptr deletes
        // the new object when the block cannot be read, otherwise the caller receives ownership.
        if (!copy->Create(hData, x, y))
            return nullptr;
        return copy.release();
    DEF_CATCH(nullptr)
}
