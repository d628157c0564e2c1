#include "LMyBitmap.h"
#include <cstdint>
#include "MainFrm.h"
#include "MyProcs.h"
#include "UtilFn.h"
#include "fwhandles.h"

namespace {

// Owns a metafile handle so every exit releases it.
class EnhMetaFile {
public:
    explicit EnhMetaFile(HENHMETAFILE handle) : m_handle(handle) {}
    ~EnhMetaFile()
    {
        if (m_handle)
            ::DeleteEnhMetaFile(m_handle);
    }
    EnhMetaFile(const EnhMetaFile&) = delete;
    EnhMetaFile& operator=(const EnhMetaFile&) = delete;
    HENHMETAFILE Get() const { return m_handle; }

private:
    HENHMETAFILE m_handle;
};

}  // namespace

int ReportImagingProgress(int percentComplete)
{
    DEF_TRY("ReportImagingProgress")
        return DoProgress(percentComplete) ? LERR_USER_ABORT : SUCCESS;
    DEF_CATCH(0)
}

ImagingProgressScope::ImagingProgressScope() : m_bWasEnabled(LBase::IsStatusCallBackEnabled())
{
    LBase::EnableStatusCallBack(TRUE);
}

ImagingProgressScope::~ImagingProgressScope()
{
    if (m_bWasEnabled)
        return;
    LBase::EnableStatusCallBack(FALSE);
    DEF_TRY("ImagingProgressScope::~ImagingProgressScope")
        HideProgress();
    DEF_CATCH_VOID
}

LMyBitmap::~LMyBitmap() = default;

int LMyBitmap::StatusCallBack(int percentComplete)
{
    return ReportImagingProgress(percentComplete);
}

int LMyBitmap::CopyFromHDib(HGLOBAL hDib)
{
    DEF_TRY("LMyBitmap::CopyFromHDib")
        if (!hDib)
            return LERR_NO_BITMAP;
        const uint64_t blockSize = ::GlobalSize(hDib);
        ScopedGlobalLock<const BYTE> lock(hDib);
        const BYTE* block = lock.Data();
        if (!block || blockSize < sizeof(BITMAPINFOHEADER))
            return LERR_INV_DIB;
        BITMAPINFOHEADER header;
        memcpy(&header, block, sizeof header);
        if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > blockSize)
            return LERR_INV_DIB;
        uint64_t colours = header.biClrUsed;
        if (colours == 0 && header.biBitCount <= 8)
            colours = uint64_t(1) << header.biBitCount;
        const uint64_t bitsOffset = uint64_t(header.biSize) + 4 * colours;
        if (bitsOffset > blockSize)
            return LERR_INV_DIB;
        return ConvertFromDIB(reinterpret_cast<const BITMAPINFO*>(block), block + bitsOffset,
                              static_cast<size_t>(blockSize - bitsOffset));
    DEF_CATCH(0)
}

int LMyBitmap::LoadEMF(const char* fileName)
{
    DEF_TRY("LMyBitmap::LoadEMF")
        EnhMetaFile metafile(fileName ? ::GetEnhMetaFileA(fileName) : nullptr);
        if (!metafile.Get())
            return LERR_FILE_FORMAT;
        ENHMETAHEADER header = {};
        if (!::GetEnhMetaFileHeader(metafile.Get(), sizeof header, &header))
            return LERR_FILE_FORMAT;
        // A header without a reference device size cannot give a resolution.
        if (header.szlMillimeters.cx <= 0 || header.szlMillimeters.cy <= 0 || header.szlDevice.cx <= 0 ||
            header.szlDevice.cy <= 0)
            return LERR_FILE_FORMAT;

        const int xResolution = Round(header.szlDevice.cx * 25.4 / header.szlMillimeters.cx);
        const int yResolution = Round(header.szlDevice.cy * 25.4 / header.szlMillimeters.cy);
        const double xPixelsPerMm = double(header.szlDevice.cx) / header.szlMillimeters.cx;
        const double yPixelsPerMm = double(header.szlDevice.cy) / header.szlMillimeters.cy;
        // The frame is in hundredths of a millimetre.
        const int width = Round((double(header.rclFrame.right) - header.rclFrame.left) / 100.0 * xPixelsPerMm);
        const int height = Round((double(header.rclFrame.bottom) - header.rclFrame.top) / 100.0 * yPixelsPerMm);

        int result = Create(width, height, 24, ORDER_BGRORGRAY, nullptr, BOTTOM_LEFT, TYPE_CONV);
        if (result != SUCCESS)
            return result;
        SetXResolution(xResolution);
        SetYResolution(yResolution);

        HDC dc = CreateLeadDC();
        if (!dc) {
            Free();
            return LERR_GDI;
        }
        RECT area = {0, 0, width, height};
        ::FillRect(dc, &area, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        ::PlayEnhMetaFile(dc, metafile.Get(), &area);
        DeleteLeadDC(dc);
        return SUCCESS;
    DEF_CATCH(0)
}
