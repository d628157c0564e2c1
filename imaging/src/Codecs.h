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
// Decodes JPEG or TIFF page `page` with the system codec; `header` gives the resolution.
int DecodeWithWic(const uint8_t* data, size_t size, int page, const ImageHeader& header, std::unique_ptr<PixelImage>& out,
                  const Progress& progress);

bool IsTiffFormat(int format);
// Checks format and depth; gives the view to encode (converted rows when needed).
int PrepareView(const PixelImage& image, int format, int bitsPerPixel, ImageView& view);
// A whole single-page file (TIFF: header and one page).
int EncodeImage(const ImageView& view, int format, int quality, ByteSink& out, const Progress& progress);

} // namespace imaging
