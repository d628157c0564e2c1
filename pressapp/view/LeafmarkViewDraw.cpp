// CLeafmarkView: painting the active page on the screen.
//
// Order of a paint: erased areas and page image, white page outside the image, grid dots,
// overlay objects, reference points, the crop frame, then the band outside the printer's
// printable area. Only the update
// rectangle, widened to whole zoomed pixels, is drawn.
#include "LeafmarkView.h"
#include <algorithm>
#include "LeafmarkDoc.h"
#include "MyProcs.h"
#include "UtilFn.h"

namespace {

const COLORREF kBandColour = RGB(0xE8, 0xE8, 0xE8);

CBrush* WhiteBrush()
{
    return CBrush::FromHandle((HBRUSH)::GetStockObject(WHITE_BRUSH));
}

// Selects the image's palette (or a paint palette made for the context) for the life of the
// object.
class PaletteScope {
public:
    PaletteScope(HDC dc, const LBitmapBase& image) : m_dc(dc)
    {
        m_palette = image.GetPalette();
        if (!m_palette)
            m_palette = image.CreatePaintPalette(dc);
        if (m_palette) {
            m_previous = ::SelectPalette(dc, m_palette, TRUE);
            ::RealizePalette(dc);
        }
    }
    ~PaletteScope()
    {
        if (m_previous)
            ::SelectPalette(m_dc, m_previous, TRUE);
        if (m_palette)
            ::DeleteObject(m_palette);
    }
    PaletteScope(const PaletteScope&) = delete;
    PaletteScope& operator=(const PaletteScope&) = delete;

private:
    HDC m_dc;
    HPALETTE m_palette = nullptr;
    HPALETTE m_previous = nullptr;
};

// Removes `rect` from the region (both in the same coordinates).
void SubtractRect(HRGN region, const CRect& rect)
{
    HRGN cut = ::CreateRectRgnIndirect(&rect);
    if (!cut)
        return;
    ::CombineRgn(region, region, cut, RGN_DIFF);
    ::DeleteObject(cut);
}

} // namespace

void CLeafmarkView::OnDraw(CDC* pDC)
{
    DEF_TRY("CLeafmarkView::OnDraw")
        if (!pDC)
            return;
        CRect update;
        if (CPaintDC* paint = dynamic_cast<CPaintDC*>(pDC)) {
            update = paint->m_ps.rcPaint;
        } else {
            // Any other context: its clip box, from view to client coordinates.
            pDC->GetClipBox(&update);
            ViewToClient(&update);
        }
        DrawScreen(pDC, update);
    DEF_CATCH_VOID
}

CRect CLeafmarkView::GetDrawArea(const CRect& rcUpdate)
{
    CRect area(rcUpdate);
    CPoint scroll = GetSafeHwnd() ? GetScrollPosition() : CPoint(0, 0);
    area.OffsetRect(scroll.x, scroll.y);
    int n = m_nViewScale;
    if (n > 0) {
        area.left -= area.left % n;
        area.top -= area.top % n;
        area.right -= area.right % n;
        area.bottom -= area.bottom % n;
    }
    if (n > 1) {
        area.right += n;
        area.bottom += n;
    }
    CRect page(0, 0, m_PageExtent.cx, m_PageExtent.cy);
    PageToView(&page);
    CRect result;
    result.IntersectRect(&area, &page);
    return result;
}

void CLeafmarkView::DrawScreen(CDC* pDC, const CRect& rcUpdate)
{
    DEF_TRY("CLeafmarkView::DrawScreen")
        if (!pDC)
            return;
        int saved = pDC->SaveDC();

        CRect pageView(0, 0, m_PageExtent.cx, m_PageExtent.cy);
        PageToView(&pageView);

        CRect update(rcUpdate);
        update.NormalizeRect();
        CRgn updateRgn;
        updateRgn.CreateRectRgnIndirect(&update);
        pDC->SelectClipRgn(&updateRgn);
        CRect area = GetDrawArea(update);
        if (area.IsRectEmpty()) {
            pDC->RestoreDC(saved);
            return;
        }

        // Form view off: the page is composed in a memory bitmap of the area and copied once.
        CDC memDC;
        CBitmap memBitmap;
        CBitmap* oldBitmap = nullptr;
        CDC* target = pDC;
        if (!m_bFormView) {
            if (!memDC.CreateCompatibleDC(pDC) || !memBitmap.CreateCompatibleBitmap(pDC, area.Width(), area.Height())) {
                pDC->RestoreDC(saved);
                return;
            }
            oldBitmap = memDC.SelectObject(&memBitmap);
            memDC.SetWindowOrg(area.TopLeft());
            target = &memDC;
        }

        CRect image(0, 0, 0, 0);
        LBitmapBase* bitmap = GetPageBitmap();
        if (bitmap && bitmap->IsAllocated()) {
            if (m_bFormView) {
                image = DrawImageFormView(pDC, bitmap, area, updateRgn);
                pDC->SelectClipRgn(&updateRgn);
            } else {
                image = DrawImageScreen(target, bitmap, area);
            }
        }

        CRgn outside;
        outside.CreateRectRgnIndirect(&area);
        if (!image.IsRectEmpty()) {
            CRgn imageRgn;
            imageRgn.CreateRectRgnIndirect(&image);
            outside.CombineRgn(&outside, &imageRgn, RGN_DIFF);
        }
        target->FillRgn(&outside, WhiteBrush());

        DrawGrid(target, area);

        if (m_bFormView) {
            // The page within the update rectangle: a context that is not a paint's does not
            // clip to the update region by itself, and the objects draw only what the clipping
            // lets through.
            CRect pageClient(pageView);
            ViewToClient(&pageClient);
            pageClient.IntersectRect(&pageClient, &update);
            CRgn pageRgn;
            pageRgn.CreateRectRgnIndirect(&pageClient);
            pDC->SelectClipRgn(&pageRgn);
        }
        DrawObjects(target, update);
        DrawRefPoints(target, image);
        if (!m_CropTool.IsEmpty()) {
            CRect crop = m_CropTool.GetCropRect();
            PageToView(&crop);
            CCropTool::Draw(target, crop);
        }
        DrawPrintableBand(target, pageView);
        target->SelectClipRgn(nullptr);

        if (!m_bFormView) {
            memDC.SetWindowOrg(0, 0);
            const BOOL window = GetSafeHwnd() != nullptr;
            if (window)
                HideCaret();
            pDC->BitBlt(area.left, area.top, area.Width(), area.Height(), &memDC, 0, 0, SRCCOPY);
            if (window)
                ShowCaret();
            memDC.SelectObject(oldBitmap);
        }
        pDC->RestoreDC(saved);
    DEF_CATCH_VOID
}

void CLeafmarkView::DrawAreasNow(const RECT* areas, int count)
{
    DEF_TRY("CLeafmarkView::DrawAreasNow")
        if (!GetSafeHwnd() || !::IsWindowVisible(GetSafeHwnd()) || !areas)
            return;
        CRect client;
        GetClientRect(&client);
        CClientDC dc(this);
        if (!dc.GetSafeHdc())
            return;
        OnPrepareDC(&dc);
        for (int i = 0; i < count; ++i) {
            CRect area;
            if (area.IntersectRect(&areas[i], &client))
                DrawScreen(&dc, area);
        }
    DEF_CATCH_VOID
}

void CLeafmarkView::PaintImage(CDC* pDC, LBitmapBase* pImage, const CRect& src, const CRect& dst)
{
    CRect source(src);
    pImage->RectToBitmap(TOP_LEFT, &source);
    pImage->SetSrcRect(&source);
    pImage->SetDstRect(&dst);
    pImage->Paint(pDC->GetSafeHdc(), SRCCOPY);
}

CRect CLeafmarkView::DrawImageFormView(CDC* pDC, LBitmapBase* pImage, const CRect& area, CRgn& updateRgn)
{
    CEraseList* erased = GetDocument() ? GetDocument()->GetErasedList(m_nActivePage) : nullptr;
    CRgn clipErased, fillErased;
    if (erased && erased->GetCount() > 0) {
        clipErased.Attach(erased->CreateErasedRegion([this](const RECT& r) {
            CRect c(r);
            PageToClient(&c);
            return (RECT)c;
        }));
        fillErased.Attach(erased->CreateErasedRegion([this](const RECT& r) {
            CRect v(r);
            PageToView(&v);
            return (RECT)v;
        }));
    }
    HRGN clipC = (HRGN)clipErased.GetSafeHandle(), fillF = (HRGN)fillErased.GetSafeHandle();
    if (!m_UnerasePreview.IsRectEmpty() && clipC && fillF) {
        m_PrevUnerasePreview = m_UnerasePreview;
        CRect c(m_UnerasePreview), v(m_UnerasePreview);
        PageToClient(&c);
        PageToView(&v);
        SubtractRect(clipC, c);
        SubtractRect(fillF, v);
        m_UnerasePreview.SetRectEmpty();
    }
    if (fillF)
        pDC->FillRgn(&fillErased, WhiteBrush());
    if (clipC) {
        // The image is not painted over the erased areas.
        CRgn clip;
        clip.CreateRectRgn(0, 0, 0, 0);
        clip.CombineRgn(&updateRgn, &clipErased, RGN_DIFF);
        pDC->SelectClipRgn(&clip);
    }

    CPoint pos = GetPageBitmapPos();
    UnitToPage(&pos);
    int width = pImage->GetWidth(), height = pImage->GetHeight();
    CRect image(pos.x, pos.y, pos.x + width, pos.y + height);
    PageToView(&image);
    image.IntersectRect(&image, &area);
    if (image.IsRectEmpty())
        return image;

    CRect source(image);
    ViewToPage(&source);
    source.OffsetRect(-pos.x, -pos.y);
    source.right = std::min<LONG>(source.right, width);
    source.bottom = std::min<LONG>(source.bottom, height);
    if (source.IsRectEmpty())
        return image;

    pDC->SetStretchBltMode(COLORONCOLOR);
    PaletteScope palette(pDC->GetSafeHdc(), *pImage);
    PaintImage(pDC, pImage, source, image);
    return image;
}

CRect CLeafmarkView::DrawImageScreen(CDC* pDC, LBitmapBase* pImage, const CRect& area)
{
    int width = pImage->GetWidth(), height = pImage->GetHeight();
    int dpiX = pDC->GetDeviceCaps(LOGPIXELSX), dpiY = pDC->GetDeviceCaps(LOGPIXELSY);
    int resX = pImage->GetXResolution(), resY = pImage->GetYResolution();
    // An image without a resolution is shown one image pixel per screen pixel.
    double sx = resX > 0 && dpiX > 0 ? dpiX / (double)resX : 1.0;
    double sy = resY > 0 && dpiY > 0 ? dpiY / (double)resY : 1.0;

    CSize shown(Round(width * sx), Round(height * sy));
    CPoint pos = GetPageBitmapPos();
    UnitToPage(&pos);
    CRect image(pos.x, pos.y, pos.x + shown.cx, pos.y + shown.cy);
    PageToView(&image);
    CPoint origin(pos);
    PageToView(&origin);

    CRect rows;
    rows.IntersectRect(&area, &image);
    if (!rows.IsRectEmpty() && width > 0 && height > 0) {
        rows.OffsetRect(-origin.x, -origin.y);
        pDC->SetStretchBltMode(COLORONCOLOR);
        PaletteScope palette(pDC->GetSafeHdc(), *pImage);
        int n = m_nViewScale;
        int step = std::max(n, 1);
        for (int i = rows.top; i < rows.bottom; ++i) {
            int pageRow = n > 0 ? i / n : i * -n;
            int imageRow = (int)(pageRow / sy);
            // Rounding of the shown height can reach one row past the image's last.
            if (imageRow >= height)
                imageRow = height - 1;
            CRect source(0, imageRow, width, imageRow + 1);
            CRect dest(origin.x, origin.y + i, origin.x + image.Width(), origin.y + i + step);
            PaintImage(pDC, pImage, source, dest);
        }
    }

    CEraseList* erased = GetDocument() ? GetDocument()->GetErasedList(m_nActivePage) : nullptr;
    if (erased && erased->GetCount() > 0) {
        CRgn region;
        region.Attach(erased->CreateErasedRegion([this, sx, sy](const RECT& r) {
            CRect v(r);
            PageToView(&v);
            return (RECT)CRect(Round(v.left * sx), Round(v.top * sy), Round(v.right * sx), Round(v.bottom * sy));
        }));
        if (region.GetSafeHandle()) {
            if (!m_UnerasePreview.IsRectEmpty()) {
                m_PrevUnerasePreview = m_UnerasePreview;
                CRect v(m_UnerasePreview);
                PageToView(&v);
                SubtractRect((HRGN)region.GetSafeHandle(), v);
                m_UnerasePreview.SetRectEmpty();
            }
            pDC->FillRgn(&region, WhiteBrush());
        }
    }
    return image;
}

void CLeafmarkView::DrawGrid(CDC* pDC, const CRect& area)
{
    if (!MainFrameGetSnapToGrid())
        return;
    CSize grid(0, 0);
    // Steps of zero or less draw nothing: they would divide by zero below.
    if (!MainFrameGetGrid(grid) || grid.cx <= 0 || grid.cy <= 0)
        return;
    CRect units(area);
    ViewToPage(&units);
    PageToUnit(&units);
    for (int col = units.left / grid.cx; col <= units.right / grid.cx; ++col) {
        for (int row = units.top / grid.cy; row <= units.bottom / grid.cy; ++row) {
            CPoint dot(col * grid.cx, row * grid.cy);
            UnitToPage(&dot);
            PageToView(&dot);
            pDC->SetPixelV(dot.x, dot.y, RGB(0, 0, 0));
        }
    }
}

void CLeafmarkView::DrawPrintableBand(CDC* pDC, const CRect& pageView)
{
    CRect printable = GetPrintableRect();
    PageToView(&printable);
    CRgn band, inside;
    band.CreateRectRgnIndirect(&pageView);
    inside.CreateRectRgnIndirect(&printable);
    band.CombineRgn(&band, &inside, RGN_DIFF);
    CBrush brush;
    brush.CreateSolidBrush(kBandColour);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    // NOT(screen XOR brush): white turns into the brush's grey, and drawn objects stay visible.
    int oldRop = pDC->SetROP2(R2_NOTXORPEN);
    pDC->PaintRgn(&band);
    pDC->SetROP2(oldRop);
    pDC->SelectObject(oldBrush);
}

// Objects draw in list order, each only when its repaint rectangle meets the update
// rectangle (both in client coordinates); they draw in view coordinates.
void CLeafmarkView::DrawObjects(CDC* pDC, const CRect& rcUpdate)
{
    if (!m_pObjectsList)
        return;
    POSITION pos = m_pObjectsList->GetHeadPosition();
    while (pos) {
        CTranspBaseClass* object = m_pObjectsList->GetNext(pos);
        if (!object)
            continue;
        CRect repaint(0, 0, 0, 0), meet;
        object->GetRepaintRect(&repaint);
        if (meet.IntersectRect(&repaint, &rcUpdate))
            object->DrawScreen(pDC, FALSE);
    }
}
