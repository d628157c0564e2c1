// Huefix: the colour-correction library. One function, exported by ordinal 1:
//
//     int32_t WINAPI HuefixCorrect(int32_t mode, void* request, int32_t flag);
//
// It reads a 24-bit picture (source rows), writes the corrected picture to the destination
// rows (same size and row layout) and returns HUEFIX_OK (0) or a failure code below.
//
// Modes:
//   0  Global correction from reference areas. Each area entry pairs the mean colour measured
//      in its rectangle with a target: kind 0 (reference A) the white target, kind 1
//      (reference B) the black target, kind 3 the colour target. Per channel a straight line
//      out = gain * in + offset is fitted through the pairs (least squares for two or more; one
//      pair of kind 0 or 3 keeps black fixed, one pair of kind 1 keeps white fixed; none
//      leaves the picture as it is) and applied to every pixel, blended with the original by
//      `factor` (0 = unchanged, 1 = full correction).
//   1  The correction of mode 0, applied only inside the region entries.
//   2  Fill each region with the colour.
//   3  Tint each region: every pixel's brightness times the colour.
//   4  As 3 (the caller gives white, which turns the regions grey).
// Region value (each region entry): 0 processes every pixel of the region; n > 0 only pixels
// whose channels all lie within n of the region's mean colour.
// `linkChannels` uses one line for all three channels (the mean of the three), so that the
// correction changes brightness but not hue. The `flag` argument is accepted and changes
// nothing. Rectangles are in pixels, top-left origin, right and bottom exclusive, clipped to
// the picture; an area entirely outside it is refused.
#pragma once
#include <stdint.h>
#include <windows.h>

enum {
    HUEFIX_OK = 0,
    HUEFIX_BAD_REQUEST = 1,    // null request, or a size that is not this layout's
    HUEFIX_BAD_MODE = 2,
    HUEFIX_BAD_PICTURE = 3,    // sides, row size, pixel layout or pointers
    HUEFIX_BAD_ENTRIES = 4,    // counts, entry pointers, region entries that name another picture
    HUEFIX_BAD_AREA = 5,       // an area or region outside the picture
    HUEFIX_BAD_FACTOR = 6,
    HUEFIX_INTERNAL = 7,
};

// The modes above, by name.
enum {
    HUEFIX_MODE_AREAS = 0,             // global correction from the reference areas
    HUEFIX_MODE_AREAS_IN_REGIONS = 1,  // that correction inside the regions only
    HUEFIX_MODE_FILL = 2,              // regions filled with the colour
    HUEFIX_MODE_TINT = 3,              // regions tinted with the colour
    HUEFIX_MODE_GREY = 4,              // regions tinted with white: grey
};

enum { HUEFIX_AREA_A = 0, HUEFIX_AREA_B = 1, HUEFIX_AREA_COLOUR = 3 };
enum { HUEFIX_MAX_ENTRIES = 1024 };

#pragma pack(push, 4)

struct HuefixRect {
    int32_t left, top, right, bottom;
};

// 28 bytes.
struct HuefixArea {
    HuefixRect rect;
    int32_t reserved;     // 0
    int32_t kind;         // HUEFIX_AREA_
    int32_t reserved2;    // 0
};

// 48 bytes on 32-bit Windows (pointer-wide on 64-bit builds).
struct HuefixRegion {
    HuefixRect rect;
    int32_t reserved;          // 0
    int32_t width;             // the picture's, as in the request
    int32_t height;
    int32_t rowSize;
    int32_t rowOrder;          // as in the request
    int32_t bytesPerPixel;     // 3
    const uint8_t* source;     // the request's source rows
    int32_t regionValue;
};

// Modes 0 and 1: 96 bytes on 32-bit Windows.
struct HuefixRequest {
    int32_t size;              // sizeof(HuefixRequest)
    int32_t width;
    int32_t height;
    int32_t rowSize;           // bytes per row, at least width * 3
    int32_t rowOrder;          // 0: rows bottom-up, as in a packed DIB; 1: top-down
    int32_t bytesPerPixel;     // 3 (B, G, R)
    const uint8_t* source;
    uint8_t* destination;
    int32_t linkChannels;      // 1: one line for all channels
    const HuefixArea* areas;
    int32_t areaCount;
    int32_t sourceChannels;    // 3
    int32_t targetChannels;    // 3
    uint8_t whiteTarget[4];    // B, G, R, pad: target of reference A
    uint8_t blackTarget[4];    // B, G, R, pad: target of reference B
    int32_t hasA;              // 1 when an entry of kind 0 is given
    int32_t hasB;              // 1 when an entry of kind 1 is given
    uint8_t colour[4];         // B, G, R, pad: target of the colour areas
    int32_t reserved;          // 0
    const HuefixRegion* regions;   // mode 1
    int32_t regionCount;
    int32_t reserved2;         // 0
    double factor;
};

// Modes 2, 3 and 4: 48 bytes on 32-bit Windows.
struct HuefixRegionRequest {
    int32_t size;              // sizeof(HuefixRegionRequest)
    int32_t width;
    int32_t height;
    int32_t rowSize;
    int32_t rowOrder;
    int32_t bytesPerPixel;     // 3
    const uint8_t* source;
    uint8_t* destination;
    const HuefixRegion* regions;
    int32_t regionCount;
    int32_t reserved;          // 0
    uint8_t colour[4];         // B, G, R, pad
};

#pragma pack(pop)

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(HuefixArea) == 28, "area entry layout");
static_assert(sizeof(HuefixRegion) == 48, "region entry layout");
static_assert(sizeof(HuefixRequest) == 96, "request layout of modes 0 and 1");
static_assert(sizeof(HuefixRegionRequest) == 48, "request layout of modes 2 to 4");
#endif
static_assert(sizeof(HuefixArea) == 28, "area entry layout");

typedef int32_t(WINAPI* HuefixCorrectFunction)(int32_t mode, void* request, int32_t flag);
