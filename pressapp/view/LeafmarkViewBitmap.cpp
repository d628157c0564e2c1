// CLeafmarkView: pages rendered into bitmaps and metafiles at their own resolution, as the
// printed page would look: paper, page image, erased areas, overlay objects.
#include "LeafmarkView.h"
#include "LeafmarkDoc.h"
#include "MyProcs.h"
#include "UtilFn.h"

CSize CLeafmarkView::GetPageSizeFromResolution(int nResX, int nResY, int nPrinterResX, int nPrinterResY)
{
    DEF_TRY("CLeafmarkView::GetPageSizeFromResolution")
        PRINTERMETRICS metrics;
        if (nPrinterResX <= 0 || nPrinterResY <= 0 || !GetPrinterMetrics(metrics))
            return CSize(0, 0);
        double ratioX = nResX / (double)nPrinterResX;
        double ratioY = nResY / (double)nPrinterResY;
        return CSize(Round(metrics.paperSize.cx * ratioX), Round(metrics.paperSize.cy * ratioY));
    DEF_CATCH(CSize(0, 0))
}

void CLeafmarkView::DrawOnImagePage(CDC* pDC, int nPage, CSize printerResolution)
{
    DEF_TRY("CLeafmarkView::DrawOnImagePage")
        CLeafmarkDoc* doc = GetDocument();
        if (!pDC || !doc || !doc->GetPageInfo(nPage))
            return;
        int saved = pDC->SaveDC();
        CPoint res = doc->GetPageResolution(nPage);
        CSize paper = GetPageSizeFromResolution(res.x, res.y, printerResolution.cx, printerResolution.cy);

        pDC->SelectStockObject(WHITE_BRUSH);
        pDC->SelectStockObject(WHITE_PEN);
        pDC->Rectangle(0, 0, paper.cx, paper.cy);

        LMyBitmap* image = doc->GetCurrentBitmap(nPage);
        if (image) {
            // The position at the page's own resolution: the bitmap is one page pixel per pixel.
            CPoint pos = doc->GetPageImagePos(nPage);
            double scale = doc->GetUnitScale();
            pos = CPoint(Round(res.x * (pos.x * scale)), Round(res.y * (pos.y * scale)));
            // A part left of or above the paper is cut off, as the page view cuts it.
            CRect source(0, 0, image->GetWidth(), image->GetHeight());
            CRect dest(pos.x, pos.y, pos.x + source.Width(), pos.y + source.Height());
            if (pos.x < 0) {
                source.left = -pos.x;
                dest.left = 0;
            }
            if (pos.y < 0) {
                source.top = -pos.y;
                dest.top = 0;
            }
            if (!source.IsRectEmpty()) {
                pDC->SetStretchBltMode(COLORONCOLOR);
                HDC hdc = pDC->GetSafeHdc();
                HPALETTE palette = image->GetPalette();
                if (!palette)
                    palette = image->CreatePaintPalette(hdc);
                HPALETTE previous = palette ? ::SelectPalette(hdc, palette, TRUE) : nullptr;
                if (palette)
                    ::RealizePalette(hdc);
                PaintImage(pDC, image, source, dest);
                if (previous)
                    ::SelectPalette(hdc, previous, TRUE);
                if (palette)
                    ::DeleteObject(palette);
            }
            CEraseList* erased = doc->GetErasedList(nPage);
            if (erased && erased->GetCount() > 0) {
                CRgn region;
                if (region.Attach(erased->CreateErasedRegion()))
                    pDC->FillRgn(&region, CBrush::FromHandle((HBRUSH)::GetStockObject(WHITE_BRUSH)));
            }
        }

        const CSize target(res.x, res.y);
        CTranspObjectList* objects = doc->GetObjectsList(nPage);
        for (POSITION at = objects ? objects->GetHeadPosition() : nullptr; at;)
            objects->GetNext(at)->Draw(pDC, TRUE, &target);

        pDC->RestoreDC(saved);
    DEF_CATCH_VOID
}

BOOL CLeafmarkView::GetPageAsBitmap(int nPage, LMyBitmap& bitmap)
{
    DEF_TRY("CLeafmarkView::GetPageAsBitmap")
        CWaitCursor wait;
        CLeafmarkDoc* doc = GetDocument();
        if (!doc || !doc->GetPageInfo(nPage))
            return FALSE;
        UpdatePrinterSettings();
        CPoint res = doc->GetPageResolution(nPage);
        CSize size = GetPageSizeFromResolution(res.x, res.y, m_PrinterResolution.cx, m_PrinterResolution.cy);
        if (size.cx <= 0 || size.cy <= 0)
            return FALSE;
        if (bitmap.Create(size.cx, size.cy, 24, ORDER_BGR) != SUCCESS)
            return FALSE;
        bitmap.SetXResolution(res.x);
        bitmap.SetYResolution(res.y);
        HDC hdc = bitmap.CreateLeadDC();
        if (!hdc)
            return FALSE;
        CDC dc;
        dc.Attach(hdc);
        DrawOnImagePage(&dc, nPage, m_PrinterResolution);
        dc.Detach();
        bitmap.DeleteLeadDC(hdc);
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkView::GetActivePageAsBitmap(LMyBitmap& bitmap)
{
    DEF_TRY("CLeafmarkView::GetActivePageAsBitmap")
        return GetPageAsBitmap(m_nActivePage, bitmap);
    DEF_CATCH(FALSE)
}

BOOL CLeafmarkView::GetDocumentAsBitmapList(LBitmapList& list)
{
    DEF_TRY("CLeafmarkView::GetDocumentAsBitmapList")
        CLeafmarkDoc* doc = GetDocument();
        if (!doc)
            return FALSE;
        for (int page = 0; page < doc->GetPageCount(); ++page) {
            LMyBitmap bitmap;
            if (!GetPageAsBitmap(page, bitmap) || list.InsertItem(&bitmap) != SUCCESS)
                return FALSE;
        }
        return TRUE;
    DEF_CATCH(FALSE)
}

HENHMETAFILE CLeafmarkView::GetAsEmf(const char* lpszPathName)
{
    DEF_TRY("CLeafmarkView::GetAsEmf")
        CWaitCursor wait;
        HDC hdc = ::CreateEnhMetaFileA(nullptr, lpszPathName, nullptr, nullptr);
        if (!hdc)
            return nullptr;
        UpdatePrinterSettings();
        CDC dc;
        dc.Attach(hdc);
        DrawOnImagePage(&dc, m_nActivePage, m_PrinterResolution);
        dc.Detach();
        return ::CloseEnhMetaFile(hdc);
    DEF_CATCH(nullptr)
}
