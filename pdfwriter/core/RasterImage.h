// Raster images as the PDF file needs them: decoders for BMP (and the packed DIBs of
// metafile records), PNG and JPEG, and the encoder that turns an image into the data
// and dictionary of an image XObject. Plain bytes in, plain bytes out.
#pragma once
#include <string>

#include "ByteSink.h"

namespace ikpdf {

struct RasterImage {
  enum class Space { Gray, Rgb, Cmyk, Indexed };
  enum class Encoding {
    Raw,       // pixels: top-down rows packed as PDF expects them (most significant bit first)
    Dct,       // encoded: a JPEG file, passed through
    FlatePng   // encoded: the zlib stream of a PNG file's IDAT chunks, still filtered
  };
  int width = 0;
  int height = 0;
  Space space = Space::Rgb;
  int bitsPerComponent = 8;
  Bytes palette;  // RGB triplets of an indexed image
  Bytes pixels;
  Bytes alpha;    // empty, or one byte of opacity per pixel, top-down
  Encoding encoding = Encoding::Raw;
  Bytes encoded;
  bool invertedCmyk = false;  // Adobe CMYK JPEG: stored inverted

  int Components() const { return space == Space::Rgb ? 3 : space == Space::Cmyk ? 4 : 1; }
  size_t RowBytes() const { return (static_cast<size_t>(width) * Components() * bitsPerComponent + 7) / 8; }
};

// Largest image side accepted from a file or a record; bounds every allocation made for one.
constexpr int kMaxImageSide = 65535;
constexpr uint64_t kMaxImagePixels = 400ull * 1000 * 1000;

// Recognises the file by its first bytes; throws PdfError when it is not a readable BMP, PNG or JPEG.
// With headerOnly, a bitmap's size and depth are checked against its data but no pixel is converted.
RasterImage DecodeImageFile(const Bytes& file, bool headerOnly = false);
// A device-independent bitmap: a BITMAPINFO block and its bits (which may follow it in the same block).
RasterImage DecodeDib(const uint8_t* info, size_t infoSize, const uint8_t* bits, size_t bitsSize,
                      bool headerOnly = false);
// The part (x, y, w, h) of a raw image, clipped to the image; (x, y) counted from the top-left.
RasterImage CropImage(const RasterImage& image, int x, int y, int w, int h);

struct ImageEncodeOptions {
  bool compress = true;    // false stores raw pixels unfiltered
  int level = 6;           // zlib level
  bool interpolate = false;
};

struct EncodedImage {
  std::string dict;   // dictionary entries of the image XObject (without /Length and /SMask)
  Bytes data;
  bool hasMask = false;
  std::string maskDict;
  Bytes maskData;
};

EncodedImage EncodeImage(const RasterImage& image, const ImageEncodeOptions& options);
// DecodeImageFile and EncodeImage in one, without a decoded copy of an uncompressed 24- or
// 32-bit bitmap's pixels. Throws PdfError as DecodeImageFile does.
EncodedImage EncodeImageFile(const Bytes& file, const ImageEncodeOptions& options);
// True when EncodeImageFile reads the file's pixels in place (it then holds no more than the file
// and the compressed result).
bool EncodesInPlace(const Bytes& file);

}  // namespace ikpdf
