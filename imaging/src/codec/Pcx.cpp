// PCX (ZSoft) reader and writer, version 5, run-length encoded.
// Kinds: 1 bit x 1 plane (black and white), 1 bit x 4 planes (16 colours, palette in the
// header), 8 bits x 1 plane (256 colours, palette after the pixels), 8 bits x 3 planes (24 bits).
// Each scan line is encoded on its own: a run never crosses the end of a line (all planes
// of one image row), and a reader that finds one has a damaged file.
#include "ImageIO.h"
#include <cstring>

namespace imaging {
namespace {

constexpr size_t kHeaderSize = 128;
constexpr size_t kVgaPaletteSize = 769;   // 0x0C and 256 RGB triples

// Entries are in blue, green, red order, like the Rgb values DecodePcx builds: {170, 0, 0} is blue
// and {0, 85, 170} is brown.
const Rgb kEgaPalette[16] = {
    {0, 0, 0}, {170, 0, 0}, {0, 170, 0}, {170, 170, 0}, {0, 0, 170}, {170, 0, 170}, {0, 85, 170}, {170, 170, 170},
    {85, 85, 85}, {255, 85, 85}, {85, 255, 85}, {255, 255, 85}, {85, 85, 255}, {255, 85, 255}, {85, 255, 255},
    {255, 255, 255}};

} // namespace

// Checks everything in the header before target.Allocate, then expands one image row at a time
// into a scratch line and repacks it into the target's layout. A failure in the pixel data returns
// after earlier rows have already been written to the target.
int DecodePcx(const uint8_t* data, size_t size, ImageTarget& target)
{
    Reader in{data, size};
    if (!in.Has(0, kHeaderSize))
        return LERR_FILE_CORRUPT;
    if (data[0] != 0x0A || data[2] != 1)
        return LERR_FILE_FORMAT;
    int bitsPerPlane = data[3];
    // The header stores inclusive corners, so 0 and 639 give a width of 640. Signed 64-bit
    // arithmetic lets a right edge left of the left edge come out zero or negative for
    // CheckImageSize, instead of wrapping to a huge value.
    int64_t width = (int64_t)in.U16(8) - in.U16(4) + 1;
    int64_t height = (int64_t)in.U16(10) - in.U16(6) + 1;
    int planes = data[65];
    int64_t bytesPerLine = in.U16(66);

    ImageHeader header;
    header.xResolution = in.U16(12);
    header.yResolution = in.U16(14);
    if (bitsPerPlane == 1 && planes == 1) {
        header.bitsPerPixel = 1;
        header.palette = {Rgb{0, 0, 0}, Rgb{255, 255, 255}};
    } else if (bitsPerPlane == 1 && planes == 4) {
        header.bitsPerPixel = 4;
        // A palette area of 48 zero bytes counts as absent and selects kEgaPalette; one nonzero
        // byte is enough to use the file's own colours.
        bool any = false;
        for (int i = 0; i < 48; ++i)
            any = any || data[16 + i] != 0;
        header.palette.resize(16);
        for (int i = 0; i < 16; ++i)
            header.palette[i] = any ? Rgb{data[16 + i * 3 + 2], data[16 + i * 3 + 1], data[16 + i * 3]} : kEgaPalette[i];
    } else if (bitsPerPlane == 8 && planes == 1) {
        header.bitsPerPixel = 8;
    } else if (bitsPerPlane == 8 && planes == 3) {
        header.bitsPerPixel = 24;
    } else {
        return LERR_FORMAT_NOT_SUPPORTED;
    }
    int rc = CheckImageSize(width, height, header.bitsPerPixel);
    if (rc != SUCCESS)
        return rc;
    // Each plane must hold a full row, or the unpacking below would read the wrong plane or run
    // past the line buffer. At 1 bit, a width of 10 needs 2 bytes: 1 byte gives 8 < 10 and is
    // refused.
    if (bytesPerLine * 8 < width * bitsPerPlane)
        return LERR_FILE_CORRUPT;
    header.width = (int32_t)width;
    header.height = (int32_t)height;

    size_t end = size;
    if (header.bitsPerPixel == 8) {
        // The palette is located from the end of the file, so its marker must sit exactly 769
        // bytes before the end. Moving end back to it keeps the run decoder from reading palette
        // bytes as pixels.
        if (size < kHeaderSize + kVgaPaletteSize || data[size - kVgaPaletteSize] != 0x0C)
            return LERR_FILE_CORRUPT;
        end = size - kVgaPaletteSize;
        header.palette.resize(256);
        const uint8_t* p = data + end + 1;
        for (int i = 0; i < 256; ++i)
            header.palette[i] = Rgb{p[i * 3 + 2], p[i * 3 + 1], p[i * 3]};
    }
    // Every encoded byte yields at most 63 bytes: a file too short for its sides is refused
    // before the pixels are allocated.
    int64_t lineBytes = bytesPerLine * planes;
    if ((uint64_t)lineBytes * (uint64_t)height > (uint64_t)(end - kHeaderSize) * 63)
        return LERR_FILE_CORRUPT;

    rc = target.Allocate(header);
    if (rc != SUCCESS)
        return rc;

    // Holds all planes of one row, one after another: plane p starts at bytesPerLine * p. It is
    // reused for every row, which works because the loop below fills it completely.
    std::vector<uint8_t> line((size_t)lineBytes);
    size_t pos = kHeaderSize;
    ProgressMeter meter(&target, height);
    for (int32_t y = 0; y < height; ++y) {
        int64_t filled = 0;
        while (filled < lineBytes) {
            if (pos >= end)
                return LERR_FILE_CORRUPT;
            uint8_t b = data[pos++];
            int64_t count = 1;
            // Two set top bits mark a count in the low six bits, with the value in the next byte:
            // 0xC5 0x20 gives five bytes of 0x20. Any other byte stands for itself once.
            if ((b & 0xC0) == 0xC0) {
                count = b & 0x3F;
                if (pos >= end)
                    return LERR_FILE_CORRUPT;
                b = data[pos++];
                // This must precede the memset, since it is what keeps a long run inside the line
                // buffer.
                if (count == 0 || count > lineBytes - filled)
                    return LERR_FILE_CORRUPT;
            }
            memset(line.data() + filled, b, (size_t)count);
            filled += count;
        }
        uint8_t* row = target.Row(y);
        const uint8_t* src = line.data();
        switch (header.bitsPerPixel) {
        case 1:
            // Only the bytes the width needs are copied, which drops the padding at the end of the
            // file's line.
            memcpy(row, src, (size_t)((width + 7) / 8));
            break;
        case 8:
            memcpy(row, src, (size_t)width);
            break;
        case 24:
            for (int64_t x = 0; x < width; ++x) {
                // The file's planes are red, green, blue, while a target row holds blue, green,
                // red for each pixel.
                row[x * 3 + 2] = src[x];
                row[x * 3 + 1] = src[bytesPerLine + x];
                row[x * 3] = src[bytesPerLine * 2 + x];
            }
            break;
        case 4:
            for (int64_t x = 0; x < width; ++x) {
                // The leftmost pixel is the top bit. For x = 10 the code reads bit 5 of byte 1 in
                // each plane, and plane p supplies bit p of the colour index.
                int bit = 7 - (int)(x & 7);
                int v = 0;
                for (int p = 0; p < 4; ++p)
                    v |= ((src[bytesPerLine * p + x / 8] >> bit) & 1) << p;
                // The even pixel comes first and clears the low half of the byte, so the row needs
                // no clearing beforehand and the odd pixel only fills in its half.
                if (x & 1)
                    row[x / 2] = (uint8_t)((row[x / 2] & 0xF0) | v);
                else
                    row[x / 2] = (uint8_t)(v << 4);
            }
            break;
        }
        rc = meter.Step(y + 1);
        if (rc != SUCCESS)
            return rc;
    }
    return SUCCESS;
}

namespace {

// Appends to out without clearing it. A run stops at 63, the most six bits can hold, so 100 equal
// bytes become runs of 63 and 37.
void EncodeLine(const uint8_t* src, size_t n, std::vector<uint8_t>& out)
{
    size_t i = 0;
    while (i < n) {
        uint8_t b = src[i];
        size_t run = 1;
        while (i + run < n && run < 63 && src[i + run] == b)
            ++run;
        // A single byte with both top bits set would be read as a count, so it gets a count of
        // one: 0xC1 becomes 0xC1 0xC1, while a lone 0x41 stays one byte.
        if (run > 1 || (b & 0xC0) == 0xC0)
            out.push_back((uint8_t)(0xC0 | run));
        out.push_back(b);
        i += run;
    }
}

} // namespace

int EncodePcx(const ImageView& image, ByteSink& out, const std::function<int(int)>& progress)
{
    int bpp = image.bitsPerPixel;
    int bitsPerPlane = bpp == 1 || bpp == 4 ? 1 : 8;
    int planes = bpp == 4 ? 4 : bpp == 24 ? 3 : 1;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24)
        return LERR_INV_BITSPERPIXEL;
    // These values go into 16-bit header fields, and the casts below would silently cut off larger
    // ones.
    if (image.width > 65535 || image.height > 65535 || image.xResolution > 65535 || image.yResolution > 65535)
        return LERR_IMAGE_TOO_LARGE;
    // Rounds up to whole bytes, then to an even number: 17 pixels at 1 bit need 3 bytes and get 4.
    int64_t bytesPerLine = ((int64_t)image.width * bitsPerPlane + 7) / 8;
    bytesPerLine += bytesPerLine & 1;   // even, as the format asks

    // Zero filling also sets the left and top corners to 0, which is why the right and bottom ones
    // are width - 1 and height - 1.
    uint8_t h[kHeaderSize] = {};
    h[0] = 0x0A;
    h[1] = 5;
    h[2] = 1;
    h[3] = (uint8_t)bitsPerPlane;
    PutU16(h + 8, (uint16_t)(image.width - 1));
    PutU16(h + 10, (uint16_t)(image.height - 1));
    PutU16(h + 12, (uint16_t)image.xResolution);
    PutU16(h + 14, (uint16_t)image.yResolution);
    if (bpp == 4 || bpp == 1) {
        for (size_t i = 0; i < image.palette.size() && i < 16; ++i) {
            h[16 + i * 3] = image.palette[i].r;
            h[16 + i * 3 + 1] = image.palette[i].g;
            h[16 + i * 3 + 2] = image.palette[i].b;
        }
    }
    h[65] = (uint8_t)planes;
    PutU16(h + 66, (uint16_t)bytesPerLine);
    PutU16(h + 68, 1);   // palette info: colour or black and white
    if (!out.Write(h, sizeof h))
        return LERR_FILE_WRITE;

    // A black-and-white PCX has 0 for black: a palette that starts with the lighter entry
    // (minimum-is-white) is written with its bits inverted.
    auto luma = [](const Rgb& c) { return c.r * 30 + c.g * 59 + c.b * 11; };
    bool invertMono = bpp == 1 && image.palette.size() >= 2 && luma(image.palette[0]) > luma(image.palette[1]);

    std::vector<uint8_t> line((size_t)(bytesPerLine * planes));
    std::vector<uint8_t> packed;
    // Twice the line is the worst case, when every byte needs its own count, so packed does not
    // grow during the loop.
    packed.reserve(line.size() * 2);
    ProgressMeter meter(progress, image.height);
    for (int32_t y = 0; y < image.height; ++y) {
        const uint8_t* row = image.row(y);
        // The 4-bit case only sets bits, so anything left from the previous row would show
        // through. Clearing also gives the padding bytes a fixed value.
        std::fill(line.begin(), line.end(), 0);
        switch (bpp) {
        case 1:
            memcpy(line.data(), row, (size_t)((image.width + 7) / 8));
            if (invertMono)
                for (size_t i = 0; i < (size_t)((image.width + 7) / 8); ++i)
                    line[i] = (uint8_t)~line[i];
            break;
        case 8:
            memcpy(line.data(), row, (size_t)image.width);
            break;
        case 24:
            for (int32_t x = 0; x < image.width; ++x) {
                line[x] = row[x * 3 + 2];
                line[bytesPerLine + x] = row[x * 3 + 1];
                line[bytesPerLine * 2 + x] = row[x * 3];
            }
            break;
        case 4:
            for (int32_t x = 0; x < image.width; ++x) {
                int v = (x & 1) ? (row[x / 2] & 0x0F) : (row[x / 2] >> 4);
                for (int p = 0; p < 4; ++p)
                    if (v & (1 << p))
                        line[bytesPerLine * p + x / 8] |= (uint8_t)(0x80 >> (x & 7));
            }
            break;
        }
        packed.clear();
        // All planes are encoded in one call, so a run may pass from one plane to the next but not
        // into the next row.
        EncodeLine(line.data(), line.size(), packed);
        if (!out.Write(packed.data(), packed.size()))
            return LERR_FILE_WRITE;
        int rc = meter.Step(y + 1);
        if (rc != SUCCESS)
            return rc;
    }
    // The palette has to be the last thing written, because DecodePcx finds it by its distance
    // from the end of the file. Entries missing from a short palette stay black.
    if (bpp == 8) {
        uint8_t pal[kVgaPaletteSize] = {0x0C};
        for (size_t i = 0; i < image.palette.size() && i < 256; ++i) {
            pal[1 + i * 3] = image.palette[i].r;
            pal[1 + i * 3 + 1] = image.palette[i].g;
            pal[1 + i * 3 + 2] = image.palette[i].b;
        }
        if (!out.Write(pal, sizeof pal))
            return LERR_FILE_WRITE;
    }
    return SUCCESS;
}

} // namespace imaging
