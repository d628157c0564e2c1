// CColCorrection: one colour-correction request of the document, turned into the request
// block of the colour-correction library huefix.dll (function 1) and applied to a bitmap.
#pragma once
#include <windows.h>
#include <cstdint>

class LBitmapBase;

// The request the document hands over. Rectangles in pixels of the image.
struct CORRECTIONPARAMS {
    int32_t nMode;            // HUEFIX_MODE_ (huefix.h)
    int32_t nReserved;        // not read
    int32_t nRegionValue;     // copied into every region entry
    RECT rcAreaA;             // first reference area
    RECT rcAreaB;             // second reference area
    RECT rcColorAreas[256];
    uint32_t nColorAreas;     // how many of rcColorAreas are in use
    double dFactor;
    int32_t nColor;           // 0x00BBGGRR, or -1 for none
    BYTE bFlag;
};

class CColCorrection {
public:
    virtual ~CColCorrection();

    // Corrects `pSource` into `pDest` as `params` asks; `nFlag` goes to the library as it is.
    // True when the library reports success. Returns false without calling the library when
    // the library cannot be loaded, the source has no image, or a region mode has no colour
    // areas; `pDest` is then unchanged. Otherwise `pDest` receives the library's output
    // whatever it reported. Exceptions pass on to the caller once the packed bitmap is freed.
    bool DoCorrection(LBitmapBase* pSource, LBitmapBase* pDest, const CORRECTIONPARAMS& params, int32_t nFlag);
};
