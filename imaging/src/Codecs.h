// Decoding and encoding by format: our codecs for PCX, BMP, PNG, the JPEG and TIFF writers;
// the system codec (WIC) decodes JPEG and TIFF after our structure checks.
#pragma once
#include "PixelImage.h"
#include "lbitmap.h"

namespace imaging {

using Progress = std::function<int(int)>;

// What a file holds: format, page count and the page's facts (resolution 0 when the file
// stores none).
int InspectImage(const uint8_t* data, size_t size, int page, LFILEINFO& info);
// Decodes page `page` (from 1).
int DecodeImage(const uint8_t* data, size_t size, int page, std::unique_ptr<PixelImage>& out, LFILEINFO& info,
                const Progress& progress);
// DecodeImage, then conversion to `bitsPerPixel` unless it is 0.
int DecodeImageAs(const uint8_t* data, size_t size, int page, int bitsPerPixel, std::unique_ptr<PixelImage>& out,
                  LFILEINFO& info, const Progress& progress);
// The depths callers may ask for: 0 (as stored), 1, 4, 8, 24.
inline bool IsValidDepth(int bitsPerPixel)
{
    return bitsPerPixel == 0 || bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 24;
}
// Decodes JPEG or TIFF page `page` with the system codec; `header` gives the resolution.
int DecodeWithWic(const uint8_t* data, size_t size, int page, const ImageHeader& header, std::unique_ptr<PixelImage>& out,
                  const Progress& progress);

bool IsTiffFormat(int format);
// Checks format and depth; gives the view to encode (converted rows when needed).
int PrepareView(const PixelImage& image, int format, int bitsPerPixel, ImageView& view);
// A whole single-page file (TIFF: header and one page).
// `fast`: a larger encoding written faster where the format allows (SAVE_FAST).
int EncodeImage(const ImageView& view, int format, int quality, ByteSink& out, const Progress& progress,
                bool fast = false);

} // namespace imaging
