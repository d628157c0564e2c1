#include "ImageIO.h"
#include <cmath>
#include <cstring>

namespace imaging {

int CheckImageSize(int64_t width, int64_t height, int bitsPerPixel)
{
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return LERR_IMAGE_TOO_LARGE;
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24)
        return LERR_INV_BITSPERPIXEL;
    if (StrideOf(width, bitsPerPixel) * (uint64_t)height > kMaxPixelBytes)
        return LERR_IMAGE_TOO_LARGE;
    return SUCCESS;
}

bool VectorSink::Write(const void* data, size_t size)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + size);
    return true;
}

bool VectorSink::Patch(uint64_t position, const void* data, size_t size)
{
    if (position > bytes.size() || size > bytes.size() - position)
        return false;
    memcpy(bytes.data() + position, data, size);
    return true;
}

int ProgressMeter::Step(int64_t done)
{
    int percent = (int)(done * 100 / m_total);
    if (percent == m_last)
        return SUCCESS;
    m_last = percent;
    if (m_target)
        return m_target->Progress(percent);
    if (m_callback)
        return m_callback(percent);
    return SUCCESS;
}

void PutU16(uint8_t* p, uint16_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}

void SwapRedBlue(const uint8_t* src, uint8_t* dst, int32_t width)
{
    for (int32_t x = 0; x < width; ++x) {
        dst[x * 3] = src[x * 3 + 2];
        dst[x * 3 + 1] = src[x * 3 + 1];
        dst[x * 3 + 2] = src[x * 3];
    }
}

void PutU32(uint8_t* p, uint32_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
    p[2] = (uint8_t)(v >> 16);
    p[3] = (uint8_t)(v >> 24);
}

int32_t DpiFromPixelsPerMetre(uint32_t ppm)
{
    if (ppm == 0)
        return 0;
    double dpi = std::floor(ppm * 0.0254 + 0.5);
    return dpi > 1000000 ? 1000000 : (int32_t)dpi;
}

uint32_t PixelsPerMetreFromDpi(int32_t dpi)
{
    return dpi <= 0 ? 0 : (uint32_t)std::floor(dpi / 0.0254 + 0.5);
}

int DetectFormat(const uint8_t* data, size_t size)
{
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (size >= 8 && memcmp(data, png, 8) == 0)
        return FILE_PNG;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return FILE_JPEG;
    if (size >= 4 && ((data[0] == 'I' && data[1] == 'I' && data[2] == 42 && data[3] == 0) ||
                      (data[0] == 'M' && data[1] == 'M' && data[2] == 0 && data[3] == 42)))
        return FILE_TIF;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M')
        return FILE_BMP;
    if (size >= 3 && data[0] == 0x0A && (data[1] <= 5 && data[1] != 1) && data[2] == 1)
        return FILE_PCX;
    return 0;
}

} // namespace imaging
