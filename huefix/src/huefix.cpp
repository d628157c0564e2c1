// The colour-correction function (see huefix.h for the modes and the request layouts).
#include "huefix.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Corrects or paints a 24-bit picture from source rows into destination rows. HuefixCorrect picks
// one of two paths by mode: CorrectByAreas fits a line per colour channel and applies it through a
// lookup table, while PaintRegions fills or tints. Both validate the request first, then copy the
// whole picture, then overwrite the chosen pixels, so a refused request leaves the destination
// untouched. Pixels are read from the source rows and written to the destination, and row order is
// hidden behind two row accessors so that the rest can count rows from the top.
struct Picture {
    int32_t width, height, rowSize, rowOrder;
    const uint8_t* source;
    uint8_t* destination;
    const uint8_t* SourceRow(int32_t y) const
    {
        // y counts from the top of the picture. In a bottom-up picture of height 10, row 0 is
        // stored last, at index 9.
        return source + (size_t)rowSize * (size_t)(rowOrder == 0 ? height - 1 - y : y);
    }
    uint8_t* DestinationRow(int32_t y) const
    {
        return destination + (size_t)rowSize * (size_t)(rowOrder == 0 ? height - 1 - y : y);
    }
};

int CheckPicture(int32_t width, int32_t height, int32_t rowSize, int32_t rowOrder, int32_t bytesPerPixel,
                 const uint8_t* source, const uint8_t* destination)
{
    // The limit on the sides comes first, so the products below stay within 64 bits.
    if (width < 1 || height < 1 || width > 65535 || height > 65535 || bytesPerPixel != 3 || (rowOrder != 0 && rowOrder != 1))
        return HUEFIX_BAD_PICTURE;
    // Computed in 64 bits, since rowSize * height can overflow an int32_t. The cap of 1 GiB also
    // keeps row offsets within a 32-bit size_t.
    if ((int64_t)rowSize < (int64_t)width * 3 || (int64_t)rowSize * height > 0x40000000LL || !source || !destination)
        return HUEFIX_BAD_PICTURE;
    return HUEFIX_OK;
}

// Clips to the picture; false when nothing of the rectangle lies inside it.
bool Clip(const HuefixRect& r, const Picture& p, HuefixRect& out)
{
    // min and max put swapped edges in order: left 50 and right 10 cover columns 10 to 49.
    out.left = std::max(0, std::min(r.left, r.right));
    out.right = std::min(p.width, std::max(r.left, r.right));
    out.top = std::max(0, std::min(r.top, r.bottom));
    out.bottom = std::min(p.height, std::max(r.top, r.bottom));
    return out.left < out.right && out.top < out.bottom;
}

// The rectangle must already be clipped and not empty, as its pixel count is the divisor. Channels
// stay in B, G, R order.
void Mean(const Picture& p, const HuefixRect& r, double mean[3])
{
    double sum[3] = {0, 0, 0};
    for (int32_t y = r.top; y < r.bottom; ++y) {
        const uint8_t* row = p.SourceRow(y);
        for (int32_t x = r.left; x < r.right; ++x)
            for (int c = 0; c < 3; ++c)
                sum[c] += row[x * 3 + c];
    }
    double n = (double)(r.right - r.left) * (r.bottom - r.top);
    for (int c = 0; c < 3; ++c)
        mean[c] = sum[c] / n;
}

void CopyAll(const Picture& p)
{
    // Copies full rows including padding, so bytes outside the corrected pixels match the source.
    for (int32_t y = 0; y < p.height; ++y)
        memcpy(p.DestinationRow(y), p.SourceRow(y), (size_t)p.rowSize);
}

// One reference area: its mean colour as measured, the colour it should become, and its kind,
// which matters to Fit when it is the only pair.
struct Pair {
    double measured[3];
    double target[3];
    int kind;
};

// Fits out = gain * in + offset for each channel through the pairs.
void Fit(const std::vector<Pair>& pairs, bool link, double gain[3], double offset[3])
{
    // Each channel is fitted alone. The starting line, gain 1 and offset 0, is the identity and
    // stays when there are no pairs.
    for (int c = 0; c < 3; ++c) {
        gain[c] = 1;
        offset[c] = 0;
        if (pairs.empty())
            continue;
        double sm = 0, st = 0;
        for (const Pair& p : pairs) {
            sm += p.measured[c];
            st += p.target[c];
        }
        double n = (double)pairs.size(), mm = sm / n, mt = st / n;
        double var = 0, cov = 0;
        for (const Pair& p : pairs) {
            var += (p.measured[c] - mm) * (p.measured[c] - mm);
            cov += (p.measured[c] - mm) * (p.target[c] - mt);
        }
        // The slope is covariance over variance, and the variance test avoids dividing by almost
        // zero. Pairs 20 to 0 and 220 to 255 have means 120 and 127.5, so gain = 25500 / 20000 =
        // 1.275 and offset = 127.5 - 153 = -25.5.
        if (pairs.size() >= 2 && var > 1e-6) {
            gain[c] = cov / var;
            offset[c] = mt - gain[c] * mm;
        } else if (pairs.size() == 1 && pairs[0].kind == HUEFIX_AREA_B) {
            // A dark reference alone: move it to its target and keep white where it is.
            gain[c] = mm < 254.5 ? (255.0 - mt) / (255.0 - mm) : 1.0;
            // For 30 to 0 the gain is 255 / 225 = 1.133 and the offset -34, so 255 stays 255. A
            // reference measured at nearly white would divide by almost zero, so it gets gain 1
            // and a plain shift.
            offset[c] = mt - gain[c] * mm;
        } else {
            // A light or colour reference alone (or references that all measure the same):
            // scale so that it reaches its target and black stays black.
            gain[c] = mm > 0.5 ? mt / mm : 1.0;
            // Measured 200 with target 250 gives gain 1.25. A channel that measures about 0 cannot
            // be scaled to a target and is left unchanged.
            offset[c] = 0;
        }
        // The lower limit of 0 keeps the line from falling, so brighter input never comes out
        // darker; the upper one limits how far noise is amplified.
        gain[c] = std::max(0.0, std::min(16.0, gain[c]));
    }
    if (link) {
        double g = (gain[0] + gain[1] + gain[2]) / 3, o = (offset[0] + offset[1] + offset[2]) / 3;
        for (int c = 0; c < 3; ++c) {
            gain[c] = g;
            offset[c] = o;
        }
    }
}

bool InTolerance(const uint8_t* px, const double mean[3], int32_t tolerance)
{
    // Zero or a negative value switches the test off. Otherwise each channel is compared
    // separately: a mean of 100 with tolerance 10 accepts 90 to 110.
    if (tolerance <= 0)
        return true;
    for (int c = 0; c < 3; ++c)
        if (std::fabs(px[c] - mean[c]) > tolerance)
            return false;
    return true;
}

// A count of 0 is accepted, even with a null pointer, and leads to a plain copy.
int CheckRegions(const HuefixRegion* regions, int32_t count, const Picture& p)
{
    if (count < 0 || count > HUEFIX_MAX_ENTRIES || (count > 0 && !regions))
        return HUEFIX_BAD_ENTRIES;
    for (int32_t i = 0; i < count; ++i) {
        const HuefixRegion& r = regions[i];
        // Each region repeats the picture's description and must agree with the request, down to
        // the same source pointer.
        if (r.width != p.width || r.height != p.height || r.rowSize != p.rowSize || r.rowOrder != p.rowOrder ||
            r.bytesPerPixel != 3 || r.source != p.source)
            return HUEFIX_BAD_ENTRIES;
        HuefixRect clipped;
        if (!Clip(r.rect, p, clipped))
            return HUEFIX_BAD_AREA;
    }
    return HUEFIX_OK;
}

// Runs `pixel` (in, out) over the pixels of each region that pass its tolerance.
template <class F> void ForRegions(const HuefixRegion* regions, int32_t count, const Picture& p, F pixel)
{
    for (int32_t i = 0; i < count; ++i) {
        HuefixRect r;
        // The result is not tested because CheckRegions has already refused rectangles that lie
        // outside the picture; Mean depends on that.
        Clip(regions[i].rect, p, r);
        double mean[3];
        Mean(p, r, mean);
        for (int32_t y = r.top; y < r.bottom; ++y) {
            // Input comes from the source rows, so with separate buffers overlapping regions do
            // not add up: the later region simply wins.
            const uint8_t* in = p.SourceRow(y);
            uint8_t* out = p.DestinationRow(y);
            for (int32_t x = r.left; x < r.right; ++x)
                if (InTolerance(in + x * 3, mean, regions[i].regionValue))
                    pixel(in + x * 3, out + x * 3);
        }
    }
}

int CorrectByAreas(int32_t mode, const HuefixRequest& q)
{
    // Checked before other fields are read, since the caller's pointer carries no type.
    if (q.size != (int32_t)sizeof(HuefixRequest))
        return HUEFIX_BAD_REQUEST;
    int rc = CheckPicture(q.width, q.height, q.rowSize, q.rowOrder, q.bytesPerPixel, q.source, q.destination);
    if (rc != HUEFIX_OK)
        return rc;
    if (q.sourceChannels != 3 || q.targetChannels != 3)
        return HUEFIX_BAD_PICTURE;
    // isfinite is needed because a NaN would pass both comparisons.
    if (!std::isfinite(q.factor) || q.factor < 0 || q.factor > 1)
        return HUEFIX_BAD_FACTOR;
    if (q.areaCount < 0 || q.areaCount > HUEFIX_MAX_ENTRIES || (q.areaCount > 0 && !q.areas))
        return HUEFIX_BAD_ENTRIES;
    Picture p{q.width, q.height, q.rowSize, q.rowOrder, q.source, q.destination};
    // Mode 0 never looks at the region fields, so they may hold anything there.
    if (mode == HUEFIX_MODE_AREAS_IN_REGIONS) {
        rc = CheckRegions(q.regions, q.regionCount, p);
        if (rc != HUEFIX_OK)
            return rc;
    }
    std::vector<Pair> pairs;
    for (int32_t i = 0; i < q.areaCount; ++i) {
        const HuefixArea& a = q.areas[i];
        // The kind selects the target colour; an unknown kind gives null and is refused.
        const uint8_t* target = a.kind == HUEFIX_AREA_A ? q.whiteTarget : a.kind == HUEFIX_AREA_B ? q.blackTarget
                              : a.kind == HUEFIX_AREA_COLOUR ? q.colour : nullptr;
        if (!target)
            return HUEFIX_BAD_ENTRIES;
        HuefixRect r;
        if (!Clip(a.rect, p, r))
            return HUEFIX_BAD_AREA;
        Pair pair;
        pair.kind = a.kind;
        Mean(p, r, pair.measured);
        for (int c = 0; c < 3; ++c)
            pair.target[c] = target[c];
        pairs.push_back(pair);
    }
    double gain[3], offset[3];
    Fit(pairs, q.linkChannels != 0, gain, offset);
    // The result depends only on channel and value, so 768 entries replace the arithmetic for
    // every pixel.
    uint8_t lut[3][256];
    for (int c = 0; c < 3; ++c)
        for (int v = 0; v < 256; ++v) {
            double corrected = gain[c] * v + offset[c];
            // Blends between original and corrected value. With gain 1.275 and offset -25.5, v =
            // 100 is corrected to 102; factor 0.5 gives 101.
            double out = v + q.factor * (corrected - v);
            // Rounds to nearest and clamps before the cast, as a double outside 0 to 255 must not
            // be converted to uint8_t.
            lut[c][v] = (uint8_t)std::max(0.0, std::min(255.0, std::floor(out + 0.5)));
        }
    CopyAll(p);
    auto apply = [&lut](const uint8_t* in, uint8_t* out) {
        for (int c = 0; c < 3; ++c)
            out[c] = lut[c][in[c]];
    };
    if (mode == HUEFIX_MODE_AREAS) {
        for (int32_t y = 0; y < p.height; ++y) {
            const uint8_t* in = p.SourceRow(y);
            uint8_t* out = p.DestinationRow(y);
            for (int32_t x = 0; x < p.width; ++x)
                apply(in + x * 3, out + x * 3);
        }
    } else {
        ForRegions(q.regions, q.regionCount, p, apply);
    }
    return HUEFIX_OK;
}

int PaintRegions(int32_t mode, const HuefixRegionRequest& q)
{
    if (q.size != (int32_t)sizeof(HuefixRegionRequest))
        return HUEFIX_BAD_REQUEST;
    int rc = CheckPicture(q.width, q.height, q.rowSize, q.rowOrder, q.bytesPerPixel, q.source, q.destination);
    if (rc != HUEFIX_OK)
        return rc;
    Picture p{q.width, q.height, q.rowSize, q.rowOrder, q.source, q.destination};
    // Regions are checked before the copy, so a bad entry stops the call with nothing written.
    rc = CheckRegions(q.regions, q.regionCount, p);
    if (rc != HUEFIX_OK)
        return rc;
    CopyAll(p);
    const uint8_t* colour = q.colour;
    if (mode == HUEFIX_MODE_FILL) {
        ForRegions(q.regions, q.regionCount, p, [colour](const uint8_t*, uint8_t* out) { memcpy(out, colour, 3); });
    } else {
        ForRegions(q.regions, q.regionCount, p, [colour](const uint8_t* in, uint8_t* out) {
            // Integer weighted brightness with in[2] as red; the weights add up to 1000 and the
            // 500 rounds. B 50, G 100, R 200 gives 124700 / 1000 = 124.
            int luma = (in[2] * 299 + in[1] * 587 + in[0] * 114 + 500) / 1000;
            // Adding 127 rounds the division. A colour value of 255 returns the brightness itself,
            // so white gives equal channels, which is grey.
            for (int c = 0; c < 3; ++c)
                out[c] = (uint8_t)((luma * colour[c] + 127) / 255);
        });
    }
    return HUEFIX_OK;
}

} // namespace

extern "C" int32_t WINAPI HuefixCorrect(int32_t mode, void* request, int32_t)
{
    // Called across a library boundary: nothing may unwind into the caller.
    try {
        if (!request)
            return HUEFIX_BAD_REQUEST;
        switch (mode) {
        case HUEFIX_MODE_AREAS:
        // The mode alone decides which structure the pointer is read as; each path then confirms
        // it by the size field.
        case HUEFIX_MODE_AREAS_IN_REGIONS: return CorrectByAreas(mode, *static_cast<const HuefixRequest*>(request));
        case HUEFIX_MODE_FILL:
        case HUEFIX_MODE_TINT:
        case HUEFIX_MODE_GREY: return PaintRegions(mode, *static_cast<const HuefixRegionRequest*>(request));
        default: return HUEFIX_BAD_MODE;
        }
    } catch (...) {
        // Covers, for example, a failed allocation while the list of pairs grows.
        return HUEFIX_INTERNAL;
    }
}
