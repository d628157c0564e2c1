// CLeafmarkView: a page drawn for the printer, the print preview or the PDF component: the
// page image, the erased areas in white, the overlay objects, in device pixels of the target.
#include "LeafmarkView.h"
#include <stdexcept>
#include <vector>
#include "LeafmarkDoc.h"
#include "MyProcs.h"
#include "PdfDispatch.h"
#include "UtilFn.h"

namespace {

// A failed call on the PDF component ends the page, and with it the save that draws it.
void CheckPdf(HRESULT hr, const char* step)
{
    if (FAILED(hr))
        throw std::runtime_error(std::string("PDF component call failed: ") + step + ": " +
                                 (const char*)PdfLastError());
}

long GetPdfI4(IDispatch* pdf, DISPID id, const char* step)
{
    long value = 0;
    CheckPdf(PdfGetI4(pdf, id, value), step);
    return value;
}

// The erase list scaled from page pixels to device pixels by the ratios, rounded half up.
HRGN ScaledErasedRegion(CEraseList& erased, double ratioX, double ratioY, CPoint shift)
{
    return erased.CreateErasedRegion([=](const RECT& r) {
        RECT d = {Round(r.left * ratioX) + shift.x, Round(r.top * ratioY) + shift.y, Round(r.right * ratioX) + shift.x,
                  Round(r.bottom * ratioY) + shift.y};
        return d;
    });
}

}  // namespace

CSize CLeafmarkView::GetPrinterResolution()
{
    DEF_TRY("CLeafmarkView::GetPrinterResolution")
        PRINTERMETRICS metrics;
        if (GetPrinterMetrics(metrics) && metrics.resolution.cx > 0 && metrics.resolution.cy > 0)
            return metrics.resolution;
        return CSize(96, 96);
    DEF_CATCH(CSize(96, 96))
}

void CLeafmarkView::DrawPrint(CDC* pDC, int nPage, int nType, IDispatch* pPDF)
{
    DEF_TRY("CLeafmarkView::DrawPrint")
        CLeafmarkDoc* doc = GetDocument();
        if (!pDC || !pDC->GetSafeHdc() || !doc || !doc->GetPageInfo(nPage))
            return;
        HDC hdc = pDC->GetSafeHdc();
        const int saved = ::SaveDC(hdc);
        const int resX = pDC->GetDeviceCaps(LOGPIXELSX), resY = pDC->GetDeviceCaps(LOGPIXELSY);
        const CPoint physical(pDC->GetDeviceCaps(PHYSICALOFFSETX), pDC->GetDeviceCaps(PHYSICALOFFSETY));
        pDC->OffsetViewportOrg(-physical.x, -physical.y);
        const double scale = doc->GetUnitScale();

        LMyBitmap* image = doc->IsImageAvailable(nPage) ? doc->GetCurrentBitmap(nPage) : nullptr;
        if (image && image->IsAllocated()) {
            CPoint imageRes(image->GetXResolution(), image->GetYResolution());
            if (imageRes.x <= 0 || imageRes.y <= 0)
                imageRes = doc->GetPageResolution(nPage);
            if (imageRes.x <= 0 || imageRes.y <= 0)
                imageRes = CPoint(96, 96);
            const double ratioX = resX / (double)imageRes.x, ratioY = resY / (double)imageRes.y;
            const CPoint unitPos = doc->GetPageImagePos(nPage);
            const CPoint pos(Round(unitPos.x * scale * resX), Round(unitPos.y * scale * resY));
            const CSize drawn(Round(image->GetWidth() * ratioX), Round(image->GetHeight() * ratioY));
            CEraseList* erased = doc->GetErasedList(nPage);

            if (nType == PRINT_PDF) {
                DrawPdfBackground(pPDF, image, imageRes, unitPos, scale);
            } else {
                pDC->SetStretchBltMode(COLORONCOLOR);
                CRect source(0, 0, image->GetWidth(), image->GetHeight());
                CRect dest(pos, drawn);
                CRgn clip;
                if (nType == PRINT_PRINTER && erased && erased->GetCount() > 0) {
                    // Clip regions are in device pixels: the viewport's move is applied by hand.
                    CRect deviceDest(dest);
                    deviceDest.OffsetRect(-physical.x, -physical.y);
                    CRgn cut;
                    if (clip.CreateRectRgnIndirect(&deviceDest) &&
                        cut.Attach(ScaledErasedRegion(*erased, ratioX, ratioY, CPoint(-physical.x, -physical.y)))) {
                        clip.CombineRgn(&clip, &cut, RGN_DIFF);
                        pDC->SelectClipRgn(&clip);
                    }
                }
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
                pDC->SelectClipRgn(nullptr);
            }

            pDC->SetStretchBltMode(COLORONCOLOR);
            if (erased && erased->GetCount() > 0) {
                CRgn region;
                if (region.Attach(ScaledErasedRegion(*erased, ratioX, ratioY, CPoint(0, 0)))) {
                    CBrush* white = CBrush::FromHandle((HBRUSH)::GetStockObject(WHITE_BRUSH));
                    if (nType == PRINT_PDF)
                        FillRegionRects(pDC, region, white);
                    else
                        pDC->FillRgn(&region, white);
                }
            }
        }

        CTranspObjectList* objects = doc->GetObjectsList(nPage);
        if (nType == PRINT_PDF) {
            // Objects lie where the printer puts them: the document's print offset moves them.
            const CPoint offset = doc->GetPrintOffset();
            pDC->OffsetViewportOrg((int)(offset.x * scale * resX), (int)(offset.y * scale * resY));
            const CSize printerRes = GetPrinterResolution();
            for (POSITION pos = objects ? objects->GetHeadPosition() : nullptr; pos;)
                objects->GetNext(pos)->DrawOnPDFPage(pDC, pPDF, printerRes);
        } else {
            for (POSITION pos = objects ? objects->GetHeadPosition() : nullptr; pos;)
                objects->GetNext(pos)->Draw(pDC, TRUE, nullptr);
        }
        ::RestoreDC(hdc, saved);
    DEF_CATCH_RETHROW
}

void CLeafmarkView::FillRegionRects(CDC* pDC, CRgn& region, CBrush* pBrush)
{
    DEF_TRY("CLeafmarkView::FillRegionRects")
        HRGN rgn = (HRGN)region.GetSafeHandle();
        const DWORD size = rgn ? ::GetRegionData(rgn, 0, nullptr) : 0;
        if (size < sizeof(RGNDATAHEADER))
            return;
        std::vector<BYTE> data(size);
        RGNDATA* rd = reinterpret_cast<RGNDATA*>(data.data());
        if (::GetRegionData(rgn, size, rd) != size)
            return;
        const DWORD count = rd->rdh.nCount;
        if (count > (size - sizeof(RGNDATAHEADER)) / sizeof(RECT))
            return;
        const RECT* rects = reinterpret_cast<const RECT*>(rd->Buffer);
        for (DWORD i = 0; i < count; ++i)
            pDC->FillRect(&rects[i], pBrush);
    DEF_CATCH_VOID
}

void CLeafmarkView::DrawPdfBackground(IDispatch* pPDF, LMyBitmap* image, CPoint imageRes, CPoint unitPos,
                                      double scale)
{
    DEF_TRY("CLeafmarkView::DrawPdfBackground")
        CString folder = GetProgramTempFolder();
        if (folder.IsEmpty())
            return;
        ::CreateDirectoryA(folder, nullptr);
        const CString path = folder + "bgnd_img.bmp";
        const BOOL saved = image->Save(path, FILE_BMP, image->GetBitsPerPixel(), 2) == SUCCESS;
        struct RemoveFile {
            const CString& path;
            ~RemoveFile() { ::DeleteFileA(path); }
        } removeFile{path};
        if (!saved)
            return;
        const long height = GetPdfI4(pPDF, PDFID_PAGE_HEIGHT, "page height");
        const long width = GetPdfI4(pPDF, PDFID_PAGE_WIDTH, "page width");
        VARIANT smoothing;
        ::VariantInit(&smoothing);
        CheckPdf(PdfCall(pPDF, PDFID_GET_SMOOTHING, nullptr, 0, &smoothing), "image smoothing");
        HRESULT hr = ::VariantChangeType(&smoothing, &smoothing, 0, VT_I4);
        const long smooth = SUCCEEDED(hr) ? smoothing.lVal : 0;
        ::VariantClear(&smoothing);
        CheckPdf(PdfPutBool(pPDF, PDFID_IMAGE_PLACING, TRUE), "image placing");
        CheckPdf(PdfPutI4(pPDF, PDFID_PAGE_HEIGHT, height), "page height");
        CheckPdf(PdfPutI4(pPDF, PDFID_PAGE_WIDTH, width), "page width");
        VARIANT load[2] = {PdfString(path), PdfI4(0)};
        VARIANT id;
        ::VariantInit(&id);
        hr = PdfCall(pPDF, PDFID_LOAD_IMAGE, load, 2, &id);
        ::VariantClear(&load[0]);
        CheckPdf(hr, "load image");
        CheckPdf(::VariantChangeType(&id, &id, 0, VT_I4), "image identifier");
        const long imageId = id.lVal;
        const long rx = GetPdfI4(pPDF, PDFID_RESOLUTION, "resolution");
        const long ry = GetPdfI4(pPDF, PDFID_RESOLUTION, "resolution");
        VARIANT draw[6];
        draw[0] = PdfI4(imageId);
        for (int i = 1; i < 6; ++i) {
            ::VariantInit(&draw[i]);
            draw[i].vt = VT_R8;
        }
        draw[1].dblVal = Round(unitPos.x * scale * rx);
        draw[2].dblVal = Round(unitPos.y * scale * ry);
        draw[3].dblVal = image->GetWidth() * (double)rx / imageRes.x;
        draw[4].dblVal = image->GetHeight() * (double)ry / imageRes.y;
        draw[5].dblVal = 0.0;
        CheckPdf(PdfCall(pPDF, PDFID_DRAW_IMAGE, draw, 6), "draw image");
        CheckPdf(PdfPutBool(pPDF, PDFID_IMAGE_PLACING, FALSE), "image placing");
        CheckPdf(PdfPutI4(pPDF, PDFID_SET_SMOOTHING, smooth), "image smoothing");
    DEF_CATCH_RETHROW
}

// --- The print commands and the framework's printing hooks ------------------------------------

void CLeafmarkView::OnFilePrint()
{
    DEF_TRY("CLeafmarkView::OnFilePrint")
        m_nPrintMode = 1;
        CScrollView::OnFilePrint();
    DEF_CATCH_VOID
}

void CLeafmarkView::OnFilePrintPreview()
{
    DEF_TRY("CLeafmarkView::OnFilePrintPreview")
        m_nPrintMode = 1;
        CScrollView::OnFilePrintPreview();
    DEF_CATCH_VOID
}

void CLeafmarkView::OnUpdateFilePrint(CCmdUI* pCmdUI)
{
    DEF_TRY("CLeafmarkView::OnUpdateFilePrint")
        pCmdUI->Enable(TRUE);
    DEF_CATCH_VOID
}

HGLOBAL CLeafmarkView::BuildDevNames(const CString& printer, const CString& port)
{
    DEF_TRY("CLeafmarkView::BuildDevNames")
        const size_t kSize = 1024;
        HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kSize);
        if (!block)
            return nullptr;
        char* bytes = static_cast<char*>(::GlobalLock(block));
        if (!bytes) {
            ::GlobalFree(block);
            return nullptr;
        }
        DEVNAMES* names = reinterpret_cast<DEVNAMES*>(bytes);
        // Each name keeps its terminating zero inside the block.
        size_t device = (size_t)printer.GetLength();
        if (device > kSize - 16)
            device = kSize - 16;
        const size_t output = 12 + device;
        size_t portLength = (size_t)port.GetLength();
        if (portLength > kSize - 1 - output)
            portLength = kSize - 1 - output;
        names->wDriverOffset = 8;
        names->wDeviceOffset = 10;
        names->wOutputOffset = (WORD)output;
        names->wDefault = 0;
        memcpy(bytes + 10, (LPCTSTR)printer, device);
        memcpy(bytes + output, (LPCTSTR)port, portLength);
        ::GlobalUnlock(block);
        return block;
    DEF_CATCH(nullptr)
}

BOOL CLeafmarkView::OnPreparePrinting(CPrintInfo* pInfo)
{
    DEF_TRY("CLeafmarkView::OnPreparePrinting")
        if (!pInfo || !pInfo->m_pPD)
            return FALSE;
        // Copies and collation are the printing loop's, one page at a time.
        pInfo->m_pPD->m_pd.Flags &= ~PD_USEDEVMODECOPIESANDCOLLATE;
        CLeafmarkDoc* doc = GetDocument();
        pInfo->SetMaxPage(doc ? (UINT)doc->GetPageCount() : 1);
        if (pInfo->m_bDirect) {
            m_nPrintMode = 1;
            // The fax route names its printer in a command-line record.
            CWinApp* app = AfxGetApp();
            CCommandLineInfo* record = app ? app->m_pCmdInfo : nullptr;
            if (record && !pInfo->m_pPD->m_pd.hDevNames && !record->m_strPrinterName.IsEmpty()) {
                m_hBuiltDevNames = BuildDevNames(record->m_strPrinterName, record->m_strPortName);
                pInfo->m_pPD->m_pd.hDevNames = m_hBuiltDevNames;
            }
        }
        const BOOL prepared = DoPreparePrinting(pInfo);
        if (!prepared)
            OnEndPrinting(nullptr, pInfo);
        return prepared;
    DEF_CATCH(FALSE)
}

void CLeafmarkView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    DEF_TRY("CLeafmarkView::OnPrint")
        if (pInfo && pInfo->m_nCurPage >= 1)
            DrawPrint(pDC, (int)pInfo->m_nCurPage - 1, pInfo->m_bPreview ? PRINT_PREVIEW : PRINT_PRINTER, nullptr);
    DEF_CATCH_VOID
}

void CLeafmarkView::OnEndPrinting(CDC*, CPrintInfo* pInfo)
{
    DEF_TRY("CLeafmarkView::OnEndPrinting")
        if (!m_hBuiltDevNames)
            return;
        while (::GlobalFlags(m_hBuiltDevNames) & GMEM_LOCKCOUNT)
            ::GlobalUnlock(m_hBuiltDevNames);
        ::GlobalFree(m_hBuiltDevNames);
        if (pInfo && pInfo->m_pPD && pInfo->m_pPD->m_pd.hDevNames == m_hBuiltDevNames)
            pInfo->m_pPD->m_pd.hDevNames = nullptr;
        m_hBuiltDevNames = nullptr;
    DEF_CATCH_VOID
}
