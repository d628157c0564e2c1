// Pixel operations behind LBitmapBase and LBitmap.
#include "PixelImage.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace imaging {

void FillImage(PixelImage& image, COLORREF colour)
{
    GdiFlush();
    Rgb c{GetBValue(colour), GetGValue(colour), GetRValue(colour)};
    if (image.Bpp() == 24) {
        std::vector<uint8_t> row(image.Stride(), 0);
        for (int32_t x = 0; x < image.Width(); ++x) {
            row[x * 3] = c.b;
            row[x * 3 + 1] = c.g;
            row[x * 3 + 2] = c.r;
        }
        for (int32_t y = 0; y < image.Height(); ++y)
            memcpy(image.Row(y), row.data(), row.size());
        return;
    }
    uint8_t index = image.NearestIndex(c);
    uint8_t pattern = image.Bpp() == 8 ? index : image.Bpp() == 4 ? (uint8_t)(index << 4 | index) : (uint8_t)(index ? 0xFF : 0);
    memset(image.Bits(), pattern, image.Stride() * (size_t)image.Height());
}

void FlipImage(PixelImage& image)
{
    GdiFlush();
    std::vector<uint8_t> tmp(image.Stride());
    for (int32_t top = 0, bottom = image.Height() - 1; top < bottom; ++top, --bottom) {
        memcpy(tmp.data(), image.Row(top), tmp.size());
        memcpy(image.Row(top), image.Row(bottom), tmp.size());
        memcpy(image.Row(bottom), tmp.data(), tmp.size());
    }
}

void ReverseImage(PixelImage& image)
{
    GdiFlush();
    const int32_t w = image.Width();
    for (int32_t y = 0; y < image.Height(); ++y) {
        uint8_t* row = image.Row(y);
        if (image.Bpp() == 24) {
            for (int32_t l = 0, r = w - 1; l < r; ++l, --r)
                for (int k = 0; k < 3; ++k)
                    std::swap(row[l * 3 + k], row[r * 3 + k]);
        } else if (image.Bpp() == 8) {
            std::reverse(row, row + w);
        } else {
            for (int32_t l = 0, r = w - 1; l < r; ++l, --r) {
                uint8_t a = image.GetIndex(l, y), b = image.GetIndex(r, y);
                image.SetIndex(l, y, b);
                image.SetIndex(r, y, a);
            }
        }
    }
}

int TrimImage(const PixelImage& s, int32_t left, int32_t top, int32_t width, int32_t height,
              std::unique_ptr<PixelImage>& out)
{
    if (left < 0 || top < 0 || width < 1 || height < 1 || width > s.Width() - left || height > s.Height() - top)
        return LERR_INV_PARAMETER;
    GdiFlush();
    std::unique_ptr<PixelImage> image;
    int rc = PixelImage::Create(width, height, s.Bpp(), s.Palette(), image);
    if (rc != SUCCESS)
        return rc;
    for (int32_t y = 0; y < height; ++y) {
        if (s.Bpp() >= 8) {
            size_t px = (size_t)s.Bpp() / 8;
            memcpy(image->Row(y), s.Row(top + y) + (size_t)left * px, (size_t)width * px);
        } else {
            for (int32_t x = 0; x < width; ++x)
                image->SetIndex(x, y, s.GetIndex(left + x, top + y));
        }
    }
    image->xResolution = s.xResolution;
    image->yResolution = s.yResolution;
    out = std::move(image);
    return SUCCESS;
}

namespace {

// Exact quarter turns (1, 2 or 3 times clockwise).
int QuarterTurn(const PixelImage& s, int turns, std::unique_ptr<PixelImage>& out, const std::function<int(int)>& progress)
{
    const int32_t w = s.Width(), h = s.Height();
    const int32_t dw = turns == 2 ? w : h, dh = turns == 2 ? h : w;
    std::unique_ptr<PixelImage> d;
    int rc = PixelImage::Create(dw, dh, s.Bpp(), s.Palette(), d);
    if (rc != SUCCESS)
        return rc;
    ProgressMeter meter(progress, dh);
    for (int32_t y = 0; y < dh; ++y) {
        uint8_t* row = d->Row(y);
        for (int32_t x = 0; x < dw; ++x) {
            int32_t sx, sy;
            if (turns == 1) {          // clockwise: destination (x, y) comes from (y, h - 1 - x)
                sx = y;
                sy = h - 1 - x;
            } else if (turns == 2) {
                sx = w - 1 - x;
                sy = h - 1 - y;
            } else {
                sx = w - 1 - y;
                sy = x;
            }
            if (s.Bpp() == 24)
                memcpy(row + x * 3, s.Row(sy) + sx * 3, 3);
            else if (s.Bpp() == 8)
                row[x] = s.Row(sy)[sx];
            else
                d->SetIndex(x, y, s.GetIndex(sx, sy));
        }
        rc = meter.Step(y + 1);
        if (rc != SUCCESS)
            return rc;
    }
    out = std::move(d);
    return SUCCESS;
}

} // namespace

int RotateImage(const PixelImage& s, int angle, bool resize, COLORREF fill, std::unique_ptr<PixelImage>& out,
                const std::function<int(int)>& progress)
{
    GdiFlush();
    int a = angle % 36000;
    if (a < 0)
        a += 36000;
    std::unique_ptr<PixelImage> d;
    if (a == 0) {
        int rc = s.Clone(d);
        if (rc == SUCCESS)
            out = std::move(d);
        return rc;
    }
    if (a % 9000 == 0 && (resize || a == 18000 || s.Width() == s.Height())) {
        int rc = QuarterTurn(s, a / 9000, d, progress);
        if (rc != SUCCESS)
            return rc;
        d->xResolution = a == 18000 ? s.xResolution : s.yResolution;
        d->yResolution = a == 18000 ? s.yResolution : s.xResolution;
        out = std::move(d);
        return SUCCESS;
    }
    const double pi = 4.0 * std::atan(1.0);
    const double t = a / 100.0 * pi / 180.0;
    const double cs = std::cos(t), sn = std::sin(t);
    const int32_t w = s.Width(), h = s.Height();
    int64_t dw = w, dh = h;
    if (resize) {
        dw = (int64_t)std::ceil(std::fabs(w * cs) + std::fabs(h * sn) - 1e-6);
        dh = (int64_t)std::ceil(std::fabs(w * sn) + std::fabs(h * cs) - 1e-6);
    }
    int rc = PixelImage::Create((int32_t)std::max<int64_t>(dw, 1), (int32_t)std::max<int64_t>(dh, 1), s.Bpp(), s.Palette(), d);
    if (rc != SUCCESS)
        return rc;
    d->xResolution = s.xResolution;
    d->yResolution = s.yResolution;
    const Rgb fc{GetBValue(fill), GetGValue(fill), GetRValue(fill)};
    const uint8_t fillIndex = s.Bpp() <= 8 ? s.NearestIndex(fc) : 0;
    // Destination pixel centres mapped back into the source: turning clockwise by t on a
    // y-down grid, the source point is (x cos t + y sin t, -x sin t + y cos t) about the centres.
    const double scx = w / 2.0, scy = h / 2.0, dcx = d->Width() / 2.0, dcy = d->Height() / 2.0;
    ProgressMeter meter(progress, d->Height());
    for (int32_t y = 0; y < d->Height(); ++y) {
        const double ry = y + 0.5 - dcy;
        double sx = (0.5 - dcx) * cs + ry * sn + scx - 0.5;
        double sy = -(0.5 - dcx) * sn + ry * cs + scy - 0.5;
        uint8_t* row = d->Row(y);
        for (int32_t x = 0; x < d->Width(); ++x, sx += cs, sy -= sn) {
            if (s.Bpp() == 24) {
                // Bilinear: neighbours outside the image count as the fill colour, so the
                // turned edges blend into it.
                double fx = std::floor(sx), fy = std::floor(sy);
                int32_t x0 = (int32_t)fx, y0 = (int32_t)fy;
                if (x0 < -1 || y0 < -1 || x0 >= w || y0 >= h) {
                    row[x * 3] = fc.b;
                    row[x * 3 + 1] = fc.g;
                    row[x * 3 + 2] = fc.r;
                    continue;
                }
                double ax = sx - fx, ay = sy - fy;
                double acc[3] = {0, 0, 0};
                for (int k = 0; k < 4; ++k) {
                    int32_t px = x0 + (k & 1), py = y0 + (k >> 1);
                    double wt = ((k & 1) ? ax : 1 - ax) * ((k >> 1) ? ay : 1 - ay);
                    const uint8_t* p = (px >= 0 && py >= 0 && px < w && py < h) ? s.Row(py) + px * 3 : nullptr;
                    acc[0] += wt * (p ? p[0] : fc.b);
                    acc[1] += wt * (p ? p[1] : fc.g);
                    acc[2] += wt * (p ? p[2] : fc.r);
                }
                for (int k = 0; k < 3; ++k)
                    row[x * 3 + k] = (uint8_t)std::min(255.0, acc[k] + 0.5);
            } else {
                int32_t px = (int32_t)std::floor(sx + 0.5), py = (int32_t)std::floor(sy + 0.5);
                uint8_t v = (px >= 0 && py >= 0 && px < w && py < h) ? s.GetIndex(px, py) : fillIndex;
                d->SetIndex(x, y, v);
            }
        }
        rc = meter.Step(y + 1);
        if (rc != SUCCESS)
            return rc;
    }
    out = std::move(d);
    return SUCCESS;
}

void ApplyLut(PixelImage& image, const uint8_t lut[256])
{
    GdiFlush();
    if (image.Bpp() == 24) {
        for (int32_t y = 0; y < image.Height(); ++y) {
            uint8_t* row = image.Row(y);
            for (size_t i = 0, n = (size_t)image.Width() * 3; i < n; ++i)
                row[i] = lut[row[i]];
        }
        return;
    }
    std::vector<Rgb> p = image.Palette();
    for (Rgb& c : p)
        c = Rgb{lut[c.b], lut[c.g], lut[c.r]};
    image.SetPalette(p);
}

int ChangeIntensity(PixelImage& image, int change)
{
    if (change < -1000 || change > 1000)
        return LERR_INV_PARAMETER;
    uint8_t lut[256];
    for (int v = 0; v < 256; ++v) {
        int o = change >= 0 ? v + ((255 - v) * change + 500) / 1000 : (v * (1000 + change) + 500) / 1000;
        lut[v] = (uint8_t)std::clamp(o, 0, 255);
    }
    ApplyLut(image, lut);
    return SUCCESS;
}

int ChangeContrast(PixelImage& image, int change)
{
    if (change < -1000 || change > 1000)
        return LERR_INV_PARAMETER;
    // Slope about the middle grey: (1000 + c) / 1000 when lowering, 1000 / (1000 - c) when
    // raising (1000 makes a threshold).
    double k = change <= 0 ? (1000.0 + change) / 1000.0 : (change >= 1000 ? 1e9 : 1000.0 / (1000.0 - change));
    uint8_t lut[256];
    for (int v = 0; v < 256; ++v) {
        double o = 127.5 + (v - 127.5) * k;
        lut[v] = (uint8_t)std::clamp((int)std::floor(o + 0.5), 0, 255);
    }
    ApplyLut(image, lut);
    return SUCCESS;
}

void InvertImage(PixelImage& image)
{
    uint8_t lut[256];
    for (int v = 0; v < 256; ++v)
        lut[v] = (uint8_t)(255 - v);
    ApplyLut(image, lut);
}

} // namespace imaging
