// BMP files and packed device-independent bitmaps: one reader for both (the file adds a
// 14-byte head that says where the bits start), one writer (BITMAPINFOHEADER, bottom-up rows).
#include "ImageIO.h"
#include <algorithm>
#include <cstring>

namespace imaging {
namespace {

constexpr uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3;

struct Mask {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    void Set(uint32_t m)
    {
        mask = m;
        shift = 0;
        bits = 0;
        if (!m)
            return;
        while (!((m >> shift) & 1))
            ++shift;
        while (shift + bits < 32 && ((m >> (shift + bits)) & 1))
            ++bits;
    }
    uint8_t Get(uint32_t v) const
    {
        if (!bits)
            return 0;
        uint32_t c = (v & mask) >> shift;
        if (bits >= 8)
            return (uint8_t)(c >> (bits - 8));
        return (uint8_t)(c * 255 / ((1u << bits) - 1));
    }
};

int DecodeRle(const uint8_t* p, size_t n, bool four, int32_t width, int32_t height, ImageTarget& target)
{
    int32_t x = 0, y = height - 1;   // rows run bottom-up
    size_t pos = 0;
    ProgressMeter meter(&target, height);
    auto put = [&](int32_t px, uint8_t v) {
        uint8_t* row = target.Row(y);
        if (four)
            row[px / 2] = (px & 1) ? (uint8_t)((row[px / 2] & 0xF0) | (v & 0x0F)) : (uint8_t)((row[px / 2] & 0x0F) | (v << 4));
        else
            row[px] = v;
    };
    while (true) {
        if (pos + 2 > n)
            return LERR_FILE_CORRUPT;
        uint8_t count = p[pos], value = p[pos + 1];
        pos += 2;
        if (count) {
            if (y < 0)
                return LERR_FILE_CORRUPT;
            // Writers that encode each row out to its padded length (an odd width) run past
            // the image's edge: the pixels beyond it are not the image's and are dropped.
            for (int i = 0; i < count; ++i, ++x)
                if (x < width)
                    put(x, four ? (uint8_t)((i & 1) ? value & 0x0F : value >> 4) : value);
            x = std::min(x, width);
        } else if (value == 0) {
            x = 0;
            --y;
            int rc = meter.Step(height - 1 - y);
            if (rc != SUCCESS)
                return rc;
        } else if (value == 1) {
            return SUCCESS;
        } else if (value == 2) {
            if (pos + 2 > n)
                return LERR_FILE_CORRUPT;
            x += p[pos];
            y -= p[pos + 1];
            pos += 2;
            if (x > width || y < -1)
                return LERR_FILE_CORRUPT;
        } else {
            size_t bytes = four ? (value + 1) / 2 : value;
            if (y < 0 || pos + bytes > n)
                return LERR_FILE_CORRUPT;
            for (int i = 0; i < value; ++i, ++x)
                if (x < width)
                    put(x, four ? (uint8_t)((i & 1) ? p[pos + i / 2] & 0x0F : p[pos + i / 2] >> 4) : p[pos + i]);
            x = std::min(x, width);
            pos += (bytes + 1) & ~(size_t)1;
        }
        if (y < -1)
            return LERR_FILE_CORRUPT;
    }
}

// `dib` starts at the info header; `bitsOffset` is where the bits start, counted from
// `dib`, or 0 to take them right after the colour table (packed DIB); `externalBits`, when
// given, holds the bits instead (`externalSize` bytes).
int DecodeDib(const uint8_t* dib, size_t size, size_t bitsOffset, const uint8_t* externalBits, size_t externalSize,
              ImageTarget& target)
{
    Reader in{dib, size};
    if (!in.Has(0, 4))
        return LERR_FILE_CORRUPT;
    uint32_t headerSize = in.U32(0);
    if (headerSize != 12 && headerSize < 40)
        return LERR_FILE_FORMAT;
    if (!in.Has(0, headerSize))
        return LERR_FILE_CORRUPT;
    int64_t width, height;
    uint32_t bpp, compression = kBiRgb, clrUsed = 0, xppm = 0, yppm = 0;
    size_t entrySize = 4;
    if (headerSize == 12) {
        width = in.U16(4);
        height = in.U16(6);
        bpp = in.U16(10);
        entrySize = 3;
    } else {
        width = (int32_t)in.U32(4);
        height = (int32_t)in.U32(8);
        bpp = in.U16(14);
        compression = in.U32(16);
        xppm = in.U32(24);
        yppm = in.U32(28);
        clrUsed = in.U32(32);
    }
    bool topDown = height < 0;
    if (topDown)
        height = -height;
    if (topDown && (compression == kBiRle8 || compression == kBiRle4))
        return LERR_FILE_CORRUPT;

    ImageHeader header;
    header.xResolution = DpiFromPixelsPerMetre(xppm);
    header.yResolution = DpiFromPixelsPerMetre(yppm);
    switch (bpp) {
    case 1: case 4: case 8: header.bitsPerPixel = (int32_t)bpp; break;
    case 16: case 24: case 32: header.bitsPerPixel = 24; break;
    default: return LERR_FILE_CORRUPT;
    }
    bool okCompression = compression == kBiRgb || (compression == kBiRle8 && bpp == 8) ||
                         (compression == kBiRle4 && bpp == 4) || (compression == kBiBitfields && (bpp == 16 || bpp == 32));
    if (!okCompression)
        return LERR_FORMAT_NOT_SUPPORTED;
    int rc = CheckImageSize(width, height, header.bitsPerPixel);
    if (rc != SUCCESS)
        return rc;
    header.width = (int32_t)width;
    header.height = (int32_t)height;

    size_t pos = headerSize;
    Mask masks[3];
    if (bpp == 16) {
        masks[0].Set(0x7C00); masks[1].Set(0x03E0); masks[2].Set(0x001F);
    } else if (bpp == 32) {
        masks[0].Set(0xFF0000); masks[1].Set(0xFF00); masks[2].Set(0xFF);
    }
    if (compression == kBiBitfields) {
        size_t at = headerSize >= 52 ? 40 : headerSize;
        if (!in.Has(at, 12))
            return LERR_FILE_CORRUPT;
        for (int i = 0; i < 3; ++i)
            masks[i].Set(in.U32(at + i * 4));
        if (headerSize < 52)
            pos += 12;
    }
    uint64_t entries = clrUsed;
    if (bpp <= 8) {
        if (entries == 0)
            entries = 1u << bpp;
        if (entries > (1u << bpp))
            return LERR_FILE_CORRUPT;
    } else if (entries > 256) {
        return LERR_FILE_CORRUPT;
    }
    if (!in.Has(pos, (size_t)entries * entrySize))
        return LERR_FILE_CORRUPT;
    if (bpp <= 8) {
        header.palette.resize((size_t)1 << bpp);
        for (uint64_t i = 0; i < entries; ++i) {
            const uint8_t* e = dib + pos + i * entrySize;
            header.palette[(size_t)i] = Rgb{e[0], e[1], e[2]};
        }
    }
    pos += (size_t)(entries * entrySize);
    if (bitsOffset) {
        if (bitsOffset < pos || bitsOffset > size)
            return LERR_FILE_CORRUPT;
        pos = bitsOffset;
    }
    const uint8_t* bits = externalBits ? externalBits : dib + pos;
    size_t available = externalBits ? externalSize : size - pos;
    uint64_t stride = StrideOf(width, (int)bpp);
    if (compression != kBiRle8 && compression != kBiRle4 && stride * (uint64_t)height > available)
        return LERR_FILE_CORRUPT;

    rc = target.Allocate(header);
    if (rc != SUCCESS)
        return rc;
    if (compression == kBiRle8 || compression == kBiRle4)
        return DecodeRle(bits, available, compression == kBiRle4, header.width, header.height, target);

    ProgressMeter meter(&target, height);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* src = bits + stride * (uint64_t)(topDown ? y : height - 1 - y);
        uint8_t* row = target.Row(y);
        if (bpp <= 8 || bpp == 24) {
            memcpy(row, src, (size_t)StrideOf(width, (int)bpp));
        } else {
            for (int64_t x = 0; x < width; ++x) {
                uint32_t v = bpp == 16 ? (uint32_t)(src[x * 2] | src[x * 2 + 1] << 8)
                                       : (uint32_t)(src[x * 4] | src[x * 4 + 1] << 8 | src[x * 4 + 2] << 16 | (uint32_t)src[x * 4 + 3] << 24);
                row[x * 3] = masks[2].Get(v);
                row[x * 3 + 1] = masks[1].Get(v);
                row[x * 3 + 2] = masks[0].Get(v);
            }
        }
        rc = meter.Step(y + 1);
        if (rc != SUCCESS)
            return rc;
    }
    return SUCCESS;
}

} // namespace

int DecodeBmp(const uint8_t* data, size_t size, ImageTarget& target)
{
    Reader in{data, size};
    if (!in.Has(0, 14 + 4))
        return LERR_FILE_CORRUPT;
    if (data[0] != 'B' || data[1] != 'M')
        return LERR_FILE_FORMAT;
    uint32_t offBits = in.U32(10);
    if (offBits < 14 + 12 || offBits > size)
        return LERR_FILE_CORRUPT;
    return DecodeDib(data + 14, size - 14, offBits - 14, nullptr, 0, target);
}

int DecodePackedDib(const uint8_t* data, size_t size, ImageTarget& target)
{
    return DecodeDib(data, size, 0, nullptr, 0, target);
}

int DecodeDibParts(const uint8_t* header, size_t headerSize, const uint8_t* bits, size_t bitsSize, ImageTarget& target)
{
    if (!bits)
        return LERR_INV_PARAMETER;
    return DecodeDib(header, headerSize, 0, bits, bitsSize, target);
}

int EncodeBmp(const ImageView& image, ByteSink& out, const std::function<int(int)>& progress)
{
    int bpp = image.bitsPerPixel;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24)
        return LERR_INV_BITSPERPIXEL;
    uint64_t stride = StrideOf(image.width, bpp);
    uint32_t entries = bpp <= 8 ? 1u << bpp : 0;
    uint64_t offBits = 14 + 40 + entries * 4;
    uint64_t fileSize = offBits + stride * (uint64_t)image.height;
    if (fileSize > 0xFFFFFFFFull)
        return LERR_IMAGE_TOO_LARGE;
    std::vector<uint8_t> head((size_t)offBits, 0);
    head[0] = 'B';
    head[1] = 'M';
    PutU32(&head[2], (uint32_t)fileSize);
    PutU32(&head[10], (uint32_t)offBits);
    uint8_t* bi = &head[14];
    PutU32(bi, 40);
    PutU32(bi + 4, (uint32_t)image.width);
    PutU32(bi + 8, (uint32_t)image.height);
    PutU16(bi + 12, 1);
    PutU16(bi + 14, (uint16_t)bpp);
    PutU32(bi + 20, (uint32_t)(stride * (uint64_t)image.height));
    PutU32(bi + 24, PixelsPerMetreFromDpi(image.xResolution));
    PutU32(bi + 28, PixelsPerMetreFromDpi(image.yResolution));
    for (uint32_t i = 0; i < entries && i < image.palette.size(); ++i) {
        uint8_t* e = &head[54 + i * 4];
        e[0] = image.palette[i].b;
        e[1] = image.palette[i].g;
        e[2] = image.palette[i].r;
    }
    if (!out.Write(head.data(), head.size()))
        return LERR_FILE_WRITE;
    std::vector<uint8_t> row((size_t)stride, 0);
    size_t used = (size_t)(((int64_t)image.width * bpp + 7) / 8);
    ProgressMeter meter(progress, image.height);
    for (int32_t i = 0; i < image.height; ++i) {
        memcpy(row.data(), image.row(image.height - 1 - i), used);
        if (!out.Write(row.data(), row.size()))
            return LERR_FILE_WRITE;
        int rc = meter.Step(i + 1);
        if (rc != SUCCESS)
            return rc;
    }
    return SUCCESS;
}

} // namespace imaging
