// The byte-level interfaces between the file codecs and the pixel store.
// Plain C++: no Windows headers, so the readers also build natively for fuzzing.
#pragma once
#include "lresult.h"
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace imaging {

// Largest image the library accepts: each side at most kMaxSide pixels and at most
// kMaxPixelBytes bytes of pixels, so that a header claiming absurd sizes is refused
// before anything is allocated.
constexpr int32_t kMaxSide = 65535;
constexpr uint64_t kMaxPixelBytes = 512ull * 1024 * 1024;

struct Rgb {
    uint8_t b = 0, g = 0, r = 0;
};

// Bytes per row of a DIB-style image (rows padded to 4 bytes).
inline uint64_t StrideOf(int64_t width, int bitsPerPixel) { return (uint64_t)((width * bitsPerPixel + 31) / 32) * 4; }

// Checks a size against the limits above; SUCCESS or LERR_IMAGE_TOO_LARGE.
int CheckImageSize(int64_t width, int64_t height, int bitsPerPixel);

// What a decoder found before any pixel: sides, pixel layout and resolution.
// Pixels are 1, 4 or 8 bits per pixel with a palette of paletteSize entries, or 24 bits
// in B, G, R byte order. Resolution in dots per inch; 0 when the file stores none.
struct ImageHeader {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 24;
    std::vector<Rgb> palette;
    int32_t xResolution = 0;
    int32_t yResolution = 0;
};

// Where a decoder puts pixels. Allocate is called once, before the first Row; Row(y)
// gives row y counted from the top. Progress(percent) returns SUCCESS to go on; any
// other value stops the decoder, which returns it.
class ImageTarget {
public:
    virtual ~ImageTarget() = default;
    virtual int Allocate(const ImageHeader& header) = 0;
    virtual uint8_t* Row(int32_t y) = 0;
    virtual int Progress(int percent) = 0;
};

// A read-only image for the encoders: Row(y) counted from the top.
struct ImageView {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 24;
    std::vector<Rgb> palette;
    int32_t xResolution = 0;
    int32_t yResolution = 0;
    std::function<const uint8_t*(int32_t)> row;
};

// Where an encoder writes. Patch rewrites bytes already written (offsets in TIFF).
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual bool Write(const void* data, size_t size) = 0;
    virtual bool Patch(uint64_t position, const void* data, size_t size) = 0;
    virtual uint64_t Position() const = 0;
};

class VectorSink : public ByteSink {
public:
    bool Write(const void* data, size_t size) override;
    bool Patch(uint64_t position, const void* data, size_t size) override;
    uint64_t Position() const override { return bytes.size(); }
    std::vector<uint8_t> bytes;
};

// Reports progress of a loop over `total` steps at most once per percent.
class ProgressMeter {
public:
    ProgressMeter(ImageTarget* target, int64_t total) : m_target(target), m_total(total > 0 ? total : 1) {}
    ProgressMeter(std::function<int(int)> callback, int64_t total)
        : m_callback(std::move(callback)), m_total(total > 0 ? total : 1) {}
    // SUCCESS, or the callback's value when it asked to stop.
    int Step(int64_t done);
private:
    ImageTarget* m_target = nullptr;
    std::function<int(int)> m_callback;
    int64_t m_total;
    int m_last = -1;
};

// Little- and big-endian readers over a span that never read past its end.
struct Reader {
    const uint8_t* data;
    size_t size;
    bool bigEndian = false;
    bool Has(size_t offset, size_t count) const { return offset <= size && count <= size - offset; }
    uint8_t U8(size_t o) const { return data[o]; }
    uint16_t U16(size_t o) const {
        return bigEndian ? (uint16_t)(data[o] << 8 | data[o + 1]) : (uint16_t)(data[o] | data[o + 1] << 8);
    }
    uint32_t U32(size_t o) const {
        return bigEndian ? ((uint32_t)data[o] << 24 | (uint32_t)data[o + 1] << 16 | (uint32_t)data[o + 2] << 8 | data[o + 3])
                         : ((uint32_t)data[o] | (uint32_t)data[o + 1] << 8 | (uint32_t)data[o + 2] << 16 | (uint32_t)data[o + 3] << 24);
    }
};

void PutU16(uint8_t* p, uint16_t v);
// Copies `width` pixels of B, G, R as R, G, B (or back).
void SwapRedBlue(const uint8_t* src, uint8_t* dst, int32_t width);
void PutU32(uint8_t* p, uint32_t v);

// Dots per inch from pixels per metre, rounded half up; 0 stays 0.
int32_t DpiFromPixelsPerMetre(uint32_t ppm);
uint32_t PixelsPerMetreFromDpi(int32_t dpi);

// Format of a file by its first bytes: a FILE_ code, or 0 when unknown.
int DetectFormat(const uint8_t* data, size_t size);

// Codecs of our own. Decoders return SUCCESS or a failure code; they never read past
// `size` and refuse sizes beyond the limits before allocating.
int DecodePcx(const uint8_t* data, size_t size, ImageTarget& target);
int EncodePcx(const ImageView& image, ByteSink& out, const std::function<int(int)>& progress);

// BMP file and packed DIB (header, colour table, bits) share one reader.
int DecodeBmp(const uint8_t* data, size_t size, ImageTarget& target);
int DecodePackedDib(const uint8_t* data, size_t size, ImageTarget& target);
// A header with its colour table (`headerSize` bytes) and its bits held apart.
int DecodeDibParts(const uint8_t* header, size_t headerSize, const uint8_t* bits, size_t bitsSize, ImageTarget& target);
int EncodeBmp(const ImageView& image, ByteSink& out, const std::function<int(int)>& progress);

int DecodePng(const uint8_t* data, size_t size, ImageTarget& target);
// `fast`: the quickest deflate level, for images written to be read back soon (a larger file).
int EncodePng(const ImageView& image, ByteSink& out, const std::function<int(int)>& progress, bool fast = false);

// JPEG: our encoder and decoder; ProbeJpeg checks the structure (markers, sides,
// an end marker) and reads the resolution before any decoder runs.
int EncodeJpeg(const ImageView& image, int qualityFactor, ByteSink& out, const std::function<int(int)>& progress);
int ProbeJpeg(const uint8_t* data, size_t size, ImageHeader& header);
// Walks the segments of a JPEG file after its start marker: `visit` gets each marker with
// its body and returns kNextSegment to go on, or the result to stop with. `end` is then the
// position after the segment it stopped at. Fill bytes and stand-alone markers are skipped;
// a length beyond the data gives LERR_FILE_CORRUPT.
constexpr int kNextSegment = 2;
int WalkJpegSegments(const uint8_t* data, size_t size, size_t& end,
                     const std::function<int(uint8_t marker, const uint8_t* body, size_t length)>& visit);
// 8-bit grey and YCbCr files, sequential or progressive, Huffman- or arithmetic-coded;
// LERR_FORMAT_NOT_SUPPORTED for the kinds left to the system codec.
int DecodeJpeg(const uint8_t* data, size_t size, ImageTarget& target);

// TIFF: our writer (one page per call; pages chain through the sink); decoding is left
// to the system codec after ProbeTiff has walked the directory chain.
struct TiffPage {
    int32_t width = 0, height = 0, bitsPerPixel = 0;
    int32_t xResolution = 0, yResolution = 0;
};
struct TiffInfo {
    bool bigEndian = false;
    std::vector<TiffPage> pages;
    uint64_t lastNextOffsetPosition = 0;   // where the last directory's next-offset word is
};
int ProbeTiff(const uint8_t* data, size_t size, TiffInfo& info);
// The resolution of the first directory of TIFF-structured data (also inside Exif blocks).
int ReadTiffResolution(const uint8_t* data, size_t size, int32_t& xResolution, int32_t& yResolution);
// Decodes page `page` (from 1) of the kinds our reader knows; LERR_FORMAT_NOT_SUPPORTED for
// the others, which the system codec then reads.
int DecodeTiff(const uint8_t* data, size_t size, int page, ImageTarget& target);
// Writes a TIFF header; then EncodeTiffPage per page. `chainPosition` is the position of
// the previous next-directory word to point at the new page (the header's for page 1).
int WriteTiffHeader(ByteSink& out, uint64_t& chainPosition);
int EncodeTiffPage(const ImageView& image, int format, ByteSink& out, uint64_t& chainPosition,
                   const std::function<int(int)>& progress);

} // namespace imaging
