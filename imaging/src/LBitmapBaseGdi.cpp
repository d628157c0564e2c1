// LBitmapBase: device-independent bitmaps, device contexts, palettes, painting, clipboard.
#include "lbitmap.h"
#include "Guard.h"
#include "PixelImage.h"
#include "fwhandles.h"
#include <cstring>

using namespace imaging;

// Builds a packed DIB in one block: header, colour table, then the rows. At 8 bits the rows start
// at 40 + 256 * 4 = 1064; at 24 bits there is no table and they start at 40. The caller owns the
// returned handle.
HGLOBAL LBitmapBase::ConvertToDIB() const
{
    if (!m_image)
        return nullptr;
    GdiFlush();
    const BITMAPINFO* info = m_image->Info();
    size_t entries = m_image->Bpp() <= 8 ? (size_t)1 << m_image->Bpp() : 0;
    size_t headerBytes = sizeof(BITMAPINFOHEADER) + entries * sizeof(RGBQUAD);
    size_t bitsBytes = m_image->Stride() * (size_t)m_image->Height();
    ScopedGlobal dib(GlobalAlloc(GMEM_MOVEABLE, headerBytes + bitsBytes));
    ScopedGlobalLock<uint8_t> lock(dib.Get());
    uint8_t* p = lock.Data();
    if (!p)
        return nullptr;
    memcpy(p, info, headerBytes);
    BITMAPINFOHEADER* h = reinterpret_cast<BITMAPINFOHEADER*>(p);
    // The resolution is kept in dots per inch on the image, so these two fields are filled in the
    // copied header.
    h->biXPelsPerMeter = (LONG)PixelsPerMetreFromDpi(m_image->xResolution);
    h->biYPelsPerMeter = (LONG)PixelsPerMetreFromDpi(m_image->yResolution);
    memcpy(p + headerBytes, m_image->Bits(), bitsBytes);
    // The block is unlocked before its handle is given away, because the clipboard needs it
    // unlocked.
    lock.Unlock();
    return dib.Release();
}

int LBitmapBase::ConvertFromDIB(const BITMAPINFO* info, const void* bits, size_t bitsSize)
{
    return Guarded([&] {
        if (!info || !bits)
            return (int)LERR_INV_PARAMETER;
        const BITMAPINFOHEADER& h = info->bmiHeader;
        // These limits come before the size sums below, which trust biSize and biClrUsed.
        if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > sizeof(BITMAPV5HEADER) || h.biClrUsed > 256)
            return (int)LERR_INV_DIB;
        // The header, its masks and colour table as the header itself describes them.
        size_t entries = h.biClrUsed ? h.biClrUsed : h.biBitCount <= 8 ? (size_t)1 << h.biBitCount : 0;
        // A 40-byte header with BI_BITFIELDS is followed by three 4-byte masks, while headers of
        // 52 bytes or more contain them. So 16 bits with masks and no colours gives 40 + 12 + 0 =
        // 52, and 8 bits with biClrUsed 0 gives 40 + 1024 = 1064.
        size_t headerBytes = h.biSize + (h.biCompression == BI_BITFIELDS && h.biSize < 52 ? 12 : 0) + entries * 4;
        PixelTarget target(nullptr);
        int rc = DecodeDibParts(reinterpret_cast<const uint8_t*>(info), headerBytes, static_cast<const uint8_t*>(bits),
                                bitsSize, target);
        // The decoder speaks of files, but this data came from memory, so its two format errors
        // are reported as a bad DIB.
        if (rc == LERR_FILE_CORRUPT || rc == LERR_FILE_FORMAT)
            return (int)LERR_INV_DIB;
        if (rc == SUCCESS)
            ReplaceImage(std::move(target.image));
        return rc;
    });
}

// One context at a time: a second call returns null until DeleteLeadDC has been called. GDI
// drawing into it changes this image's pixels directly.
HDC LBitmapBase::CreateLeadDC()
{
    if (!m_image || m_leadDC)
        return nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return nullptr;
    // The context's original bitmap is remembered, because it must be selected again before the
    // image or the context is deleted.
    m_leadOld = SelectObject(dc, m_image->Handle());
    if (!m_leadOld) {
        DeleteDC(dc);
        return nullptr;
    }
    m_leadDC = dc;
    return dc;
}

BOOL LBitmapBase::DeleteLeadDC(HDC dc)
{
    // Only the context made by CreateLeadDC is accepted; another handle is left alone.
    if (!dc || dc != m_leadDC)
        return FALSE;
    GdiFlush();
    SelectObject(dc, m_leadOld);
    DeleteDC(dc);
    m_leadDC = nullptr;
    m_leadOld = nullptr;
    return TRUE;
}

namespace {

HPALETTE MakePalette(const std::vector<Rgb>& colours)
{
    // LOGPALETTE already contains one entry, so this is one more than needed. The caller of
    // MakePalette owns the resulting handle and frees it with DeleteObject.
    std::vector<uint8_t> storage(sizeof(LOGPALETTE) + colours.size() * sizeof(PALETTEENTRY));
    LOGPALETTE* lp = reinterpret_cast<LOGPALETTE*>(storage.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = (WORD)colours.size();
    for (size_t i = 0; i < colours.size(); ++i)
        lp->palPalEntry[i] = PALETTEENTRY{colours[i].r, colours[i].g, colours[i].b, 0};
    return CreatePalette(lp);
}

} // namespace

// Up to 8 bits the image's own colours are used. Deeper images have no colour table, so they get
// the halftone palette for dc.
HPALETTE LBitmapBase::CreatePaintPalette(HDC dc) const
{
    if (!m_image)
        return nullptr;
    if (m_image->Bpp() <= 8)
        return MakePalette(m_image->Palette());
    return CreateHalftonePalette(dc);
}

HPALETTE LBitmapBase::GetPalette() const
{
    if (!m_image || m_image->Bpp() > 8)
        return nullptr;
    return MakePalette(m_image->Palette());
}

int LBitmapBase::SetPalette(HPALETTE palette)
{
    if (!m_image)
        return LERR_NO_BITMAP;
    if (m_image->Bpp() > 8)
        return LERR_INV_BITSPERPIXEL;
    if (!palette)
        return LERR_INV_PARAMETER;
    PALETTEENTRY entries[256];
    UINT n = GetPaletteEntries(palette, 0, (UINT)m_image->Palette().size(), entries);
    if (n == 0)
        return LERR_GDI;
    // Starting from the present colours lets a short palette change only its own entries: 16
    // entries on a 256-colour image set 0 to 15 and keep 16 to 255.
    std::vector<Rgb> colours = m_image->Palette();
    for (UINT i = 0; i < n && i < colours.size(); ++i)
        colours[i] = Rgb{entries[i].peBlue, entries[i].peGreen, entries[i].peRed};
    m_image->SetPalette(colours);
    return SUCCESS;
}

int LBitmapBase::RectToBitmap(int viewPerspective, RECT* rect) const
{
    if (!m_image)
        return LERR_NO_BITMAP;
    if (!rect || (viewPerspective != TOP_LEFT && viewPerspective != BOTTOM_LEFT))
        return LERR_INV_PARAMETER;
    if (viewPerspective == TOP_LEFT) {
        // The old top is saved because the next line overwrites it. With height 100, top 10 and
        // bottom 30 become 70 and 90, so the rectangle keeps its height. BOTTOM_LEFT rectangles
        // need no change.
        LONG top = rect->top;
        rect->top = m_image->Height() - rect->bottom;
        rect->bottom = m_image->Height() - top;
    }
    return SUCCESS;
}

// Stores a copy, so the caller's rectangle need not outlive the call. It holds until a new image
// is installed, which brings back the whole image as source.
int LBitmapBase::SetSrcRect(const RECT* rect)
{
    if (!rect)
        return LERR_INV_PARAMETER;
    m_src = *rect;
    m_srcSet = true;
    return SUCCESS;
}

int LBitmapBase::SetDstRect(const RECT* rect)
{
    if (!rect)
        return LERR_INV_PARAMETER;
    m_dst = *rect;
    m_dstSet = true;
    return SUCCESS;
}

RECT LBitmapBase::GetSrcRect() const
{
    return m_srcSet ? m_src : RECT{0, 0, GetWidth(), GetHeight()};
}

RECT LBitmapBase::GetDstRect() const
{
    return m_dstSet ? m_dst : RECT{0, 0, GetWidth(), GetHeight()};
}

int LBitmapBase::Paint(HDC dc, DWORD rop) const
{
    if (!m_image)
        return LERR_NO_BITMAP;
    if (!dc)
        return LERR_INV_PARAMETER;
    // Drawing queued through the lead context must reach the pixels before they are read as plain
    // memory.
    GdiFlush();
    RECT s = GetSrcRect(), d = GetDstRect();
    // Bottom-up bits: the source rectangle's top is counted from the last row, which is
    // what the view perspective of this bitmap already gives.
    int lines = StretchDIBits(dc, d.left, d.top, d.right - d.left, d.bottom - d.top, s.left, s.top, s.right - s.left,
                              s.bottom - s.top, m_image->Bits(), m_image->Info(), DIB_RGB_COLORS, rop);
    // StretchDIBits returns the number of lines copied, so both 0 and GDI_ERROR count as failure.
    return (lines == 0 || lines == (int)GDI_ERROR) ? (int)LERR_GDI : (int)SUCCESS;
}

int LBitmapBase::CopyToClipboard(HWND owner, unsigned flags) const
{
    if (!m_image)
        return LERR_NO_BITMAP;
    // Prepared before the clipboard is opened, so other programs are shut out only for the short
    // hand-over.
    HGLOBAL dib = ConvertToDIB();
    if (!dib)
        return LERR_NO_MEMORY;
    if (!OpenClipboard(owner)) {
        GlobalFree(dib);
        return LERR_CLIPBOARD;
    }
    if (flags & COPY2CB_EMPTY)
        EmptyClipboard();
    // On success the system owns the block and it must not be freed here. On failure it still
    // belongs to this method, which frees it below.
    bool ok = SetClipboardData(CF_DIB, dib) != nullptr;
    CloseClipboard();
    if (!ok) {
        GlobalFree(dib);
        return LERR_CLIPBOARD;
    }
    return SUCCESS;
}
