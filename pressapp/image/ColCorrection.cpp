#include "ColCorrection.h"
#include "fwhandles.h"
#include "huefix.h"
#include "lbitmap.h"
#include <cstring>
#include <vector>

namespace {

// Releases what DoCorrection holds on every way out, exceptions included.
struct Library {
    HMODULE module = LoadLibraryA("huefix.dll");
    ~Library()
    {
        if (module)
            FreeLibrary(module);
    }
};

bool IsEmptyRect(const RECT& r)
{
    return (int64_t)(r.left - r.right) * (int64_t)(r.top - r.bottom) == 0;
}

HuefixRect ToHuefix(const RECT& r)
{
    return HuefixRect{r.left, r.top, r.right, r.bottom};
}

} // namespace

CColCorrection::~CColCorrection() = default;

bool CColCorrection::DoCorrection(LBitmapBase* pSource, LBitmapBase* pDest, const CORRECTIONPARAMS& params, int32_t nFlag)
{
    if (!pSource || !pDest)
        return false;
    Library library;
    auto correct = library.module
                       ? reinterpret_cast<HuefixCorrectFunction>(reinterpret_cast<void*>(GetProcAddress(library.module, MAKEINTRESOURCEA(1))))
                       : nullptr;
    if (!correct)
        return false;

    ScopedGlobal dib(pSource->ConvertToDIB());
    ScopedGlobalLock<BYTE> dibLock(dib.Get());
    if (!dibLock)
        return false;
    const BYTE* dibBytes = dibLock.Data();
    const BITMAPINFOHEADER* header = reinterpret_cast<const BITMAPINFOHEADER*>(dibBytes);
    const int32_t width = header->biWidth, height = header->biHeight, bits = header->biBitCount;
    const size_t entries = bits <= 8 ? (size_t)1 << bits : 0;
    const BYTE* sourceBits = dibBytes + 40 + 4 * entries;
    const int32_t rowSize = (bits * width + 31) / 32 * 4;
    std::vector<BYTE> destination((size_t)rowSize * (size_t)height);
    const uint32_t colorAreas = params.nColorAreas <= 256 ? params.nColorAreas : 256;

    std::vector<HuefixArea> areas;
    if (!IsEmptyRect(params.rcAreaB))
        areas.push_back(HuefixArea{ToHuefix(params.rcAreaB), 0, HUEFIX_AREA_B, 0});
    if (!IsEmptyRect(params.rcAreaA))
        areas.push_back(HuefixArea{ToHuefix(params.rcAreaA), 0, HUEFIX_AREA_A, 0});
    if (params.nColor != -1)
        for (uint32_t i = 0; i < colorAreas; ++i)
            areas.push_back(HuefixArea{ToHuefix(params.rcColorAreas[i]), 0, HUEFIX_AREA_COLOUR, 0});

    std::vector<HuefixRegion> regions;
    const int32_t mode = params.nMode;
    const bool paints = mode == HUEFIX_MODE_FILL || mode == HUEFIX_MODE_TINT || mode == HUEFIX_MODE_GREY;
    if ((mode == HUEFIX_MODE_AREAS_IN_REGIONS && params.nColor != -1) || paints)
        for (uint32_t i = 0; i < colorAreas; ++i)
            regions.push_back(HuefixRegion{ToHuefix(params.rcColorAreas[i]), 0, width, height, rowSize, 0, 3, sourceBits,
                                           params.nRegionValue});
    if ((mode == HUEFIX_MODE_AREAS_IN_REGIONS || paints) && regions.empty())
        return false;

    // The colour's bytes in the order of its bits 16-23, 8-15 and 0-7 (B, G, R).
    const uint32_t color = (uint32_t)params.nColor;
    const BYTE colorBytes[3] = {(BYTE)(color >> 16), (BYTE)(color >> 8), (BYTE)color};
    HuefixRequest areaRequest;
    HuefixRegionRequest regionRequest;
    void* block = nullptr;
    if (mode == HUEFIX_MODE_AREAS || mode == HUEFIX_MODE_AREAS_IN_REGIONS) {
        memset(&areaRequest, 0, sizeof areaRequest);
        areaRequest.size = sizeof areaRequest;
        areaRequest.width = width;
        areaRequest.height = height;
        areaRequest.rowSize = rowSize;
        areaRequest.bytesPerPixel = 3;
        areaRequest.source = sourceBits;
        areaRequest.destination = destination.data();
        areaRequest.linkChannels = params.bFlag ? 1 : 0;
        areaRequest.areas = areas.empty() ? nullptr : areas.data();
        areaRequest.areaCount = (int32_t)areas.size();
        areaRequest.sourceChannels = 3;
        areaRequest.targetChannels = 3;
        memset(areaRequest.whiteTarget, 0xFF, 3);
        areaRequest.hasA = IsEmptyRect(params.rcAreaA) ? 0 : 1;
        areaRequest.hasB = IsEmptyRect(params.rcAreaB) ? 0 : 1;
        memcpy(areaRequest.colour, colorBytes, 3);
        areaRequest.regions = mode == HUEFIX_MODE_AREAS_IN_REGIONS ? regions.data() : nullptr;
        areaRequest.regionCount = mode == HUEFIX_MODE_AREAS_IN_REGIONS ? (int32_t)regions.size() : 0;
        areaRequest.factor = params.dFactor;
        block = &areaRequest;
    } else if (paints) {
        memset(&regionRequest, 0, sizeof regionRequest);
        regionRequest.size = sizeof regionRequest;
        regionRequest.width = width;
        regionRequest.height = height;
        regionRequest.rowSize = rowSize;
        regionRequest.bytesPerPixel = 3;
        regionRequest.source = sourceBits;
        regionRequest.destination = destination.data();
        regionRequest.regions = regions.data();
        regionRequest.regionCount = (int32_t)regions.size();
        if (mode == HUEFIX_MODE_GREY)
            memset(regionRequest.colour, 0xFF, 3);
        else
            memcpy(regionRequest.colour, colorBytes, 3);
        block = &regionRequest;
    }
    int32_t result = correct(mode, block, nFlag);
    pDest->ConvertFromDIB(reinterpret_cast<const BITMAPINFO*>(header), destination.data(), destination.size());
    return result == 0;
}
