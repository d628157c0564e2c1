// CLeafmarkView: the conversions between a metafile's frame (0.01 mm) and the pixels of a
// device.
#include "LeafmarkView.h"
#include "LeafmarkDoc.h"
#include "MyProcs.h"
#include "UtilFn.h"

namespace {

bool ReadHeader(HENHMETAFILE hEmf, ENHMETAHEADER& header)
{
    return hEmf && ::GetEnhMetaFileHeader(hEmf, sizeof header, &header) >= sizeof header;
}

}  // namespace

CSize CLeafmarkView::GetEmfRes(HENHMETAFILE hEmf)
{
    DEF_TRY("CLeafmarkView::GetEmfRes")
        ENHMETAHEADER header;
        if (!ReadHeader(hEmf, header) || header.szlMillimeters.cx <= 0 || header.szlMillimeters.cy <= 0)
            return CSize(0, 0);
        return CSize(Round(header.szlDevice.cx * 25.4 / header.szlMillimeters.cx),
                     Round(header.szlDevice.cy * 25.4 / header.szlMillimeters.cy));
    DEF_CATCH(CSize(0, 0))
}

CSize CLeafmarkView::GetEMFDimension(CDC* pDC, HENHMETAFILE hEmf)
{
    DEF_TRY("CLeafmarkView::GetEMFDimension")
        ENHMETAHEADER header;
        if (!pDC || !ReadHeader(hEmf, header))
            return CSize(0, 0);
        const long long sizeX = pDC->GetDeviceCaps(HORZSIZE) * 100LL, sizeY = pDC->GetDeviceCaps(VERTSIZE) * 100LL;
        if (sizeX <= 0 || sizeY <= 0)
            return CSize(0, 0);
        const long long frameX = header.rclFrame.right - header.rclFrame.left;
        const long long frameY = header.rclFrame.bottom - header.rclFrame.top;
        CSize size((int)((frameX * pDC->GetDeviceCaps(HORZRES) + sizeX / 2) / sizeX),
                   (int)((frameY * pDC->GetDeviceCaps(VERTRES) + sizeY / 2) / sizeY));
        pDC->DPtoLP(&size);
        return size;
    DEF_CATCH(CSize(0, 0))
}

CSize CLeafmarkView::GetEmfSize(HENHMETAFILE hEmf)
{
    DEF_TRY("CLeafmarkView::GetEmfSize")
        ENHMETAHEADER header;
        if (!ReadHeader(hEmf, header) || header.szlMillimeters.cx <= 0 || header.szlMillimeters.cy <= 0)
            return CSize(0, 0);
        const long long frameX = header.rclFrame.right - header.rclFrame.left;
        const long long frameY = header.rclFrame.bottom - header.rclFrame.top;
        return CSize((int)(frameX * header.szlDevice.cx / (header.szlMillimeters.cx * 100LL)),
                     (int)(frameY * header.szlDevice.cy / (header.szlMillimeters.cy * 100LL)));
    DEF_CATCH(CSize(0, 0))
}

void CLeafmarkView::Map10umToLogical(CDC* pDC, POINT* pPoints)
{
    DEF_TRY("CLeafmarkView::Map10umToLogical")
        if (!pDC || !pPoints)
            return;
        const long long divX = pDC->GetDeviceCaps(HORZSIZE) * 100LL, divY = pDC->GetDeviceCaps(VERTSIZE) * 100LL;
        if (divX <= 0 || divY <= 0)
            return;
        const long long resX = pDC->GetDeviceCaps(HORZRES), resY = pDC->GetDeviceCaps(VERTRES);
        for (int i = 0; i < 2; ++i) {
            pPoints[i].x = (LONG)((resX * pPoints[i].x + divX / 2) / divX);
            pPoints[i].y = (LONG)((resY * pPoints[i].y + divY / 2) / divY);
        }
        pDC->DPtoLP(pPoints, 2);
    DEF_CATCH_VOID
}
