/*
 * Recognises image bytes in memory, decodes one page of them into a PixelImage, and encodes an
 * image through a row-by-row view. Reading runs from InspectImage, which finds the format and
 * checks the page number, to DecodeImage, which picks the decoder, and then to DecodeImageAs,
 * which converts the depth if asked. Writing takes two calls in order: PrepareView settles the
 * depth and refuses combinations the format cannot hold, then EncodeImage sends the resulting view
 * to the format's encoder. No state is kept between calls.
 */
#include "Codecs.h"

namespace imaging {

bool IsTiffFormat(int format)
{
    return format == FILE_TIF || format == FILE_TIF_LZW;
}

namespace {

void Describe(LFILEINFO& info, int32_t width, int32_t height, int32_t bitsPerPixel, int32_t xResolution, int32_t yResolution)
{
    info.Width = width;
    info.Height = height;
    info.BitsPerPixel = bitsPerPixel;
    info.XResolution = xResolution;
    info.YResolution = yResolution;
}

} // namespace

// Resets info first, so a failure can leave it partly filled, for example with Format alone. Pages
// count from 1, and the depth reported is the one the header gives.
int InspectImage(const uint8_t* data, size_t size, int page, LFILEINFO& info)
{
    info = LFILEINFO();
    info.Format = DetectFormat(data, size);
    if (info.Format == 0)
        return LERR_FILE_FORMAT;
    info.TotalPages = 1;
    if (info.Format == FILE_TIF) {
        TiffInfo tiff;
        int rc = ProbeTiff(data, size, tiff);
        if (rc != SUCCESS)
            return rc;
        info.TotalPages = (int)tiff.pages.size();
        if (page < 1 || page > info.TotalPages)
            return LERR_PAGE_NOT_FOUND;
        // The size check rounds the stored depth up to one a PixelImage can have, so 2 bits count
        // as 4 and 16 bits as 24, while info still receives the stored depth.
        const TiffPage& p = tiff.pages[page - 1];
        // Sides are checked here, before the system codec sizes its own buffers by them.
        rc = CheckImageSize(p.width, p.height, p.bitsPerPixel <= 1 ? 1 : p.bitsPerPixel <= 4 ? 4 : p.bitsPerPixel <= 8 ? 8 : 24);
        if (rc == SUCCESS)
            Describe(info, p.width, p.height, p.bitsPerPixel, p.xResolution, p.yResolution);
        return rc;
    }
    if (page != 1)
        return LERR_PAGE_NOT_FOUND;
    ImageHeader h;
    int rc;
    if (info.Format == FILE_JPEG) {
        rc = ProbeJpeg(data, size, h);
    } else {
        // Our own readers: decode the header only, by refusing the allocation.
        class HeaderOnly : public ImageTarget {
        public:
            explicit HeaderOnly(ImageHeader& h) : header(h) {}
            // Keeps the header before refusing, since the refusal ends the decoding and h is read
            // afterwards.
            int Allocate(const ImageHeader& h) override { header = h; return FAILURE; }
            uint8_t* Row(int32_t) override { return nullptr; }
            int Progress(int) override { return SUCCESS; }
            ImageHeader& header;
        } probe(h);
        rc = info.Format == FILE_PNG ? DecodePng(data, size, probe)
           : info.Format == FILE_BMP ? DecodeBmp(data, size, probe)
                                     : DecodePcx(data, size, probe);
        // The results are swapped here. FAILURE is the probe's own refusal, so a header was read;
        // SUCCESS means the decoder finished without asking for an image, so h was never filled.
        // Other codes are real errors and pass through.
        if (rc == SUCCESS)
            rc = LERR_FILE_CORRUPT;
        else if (rc == FAILURE)
            rc = SUCCESS;
    }
    if (rc == SUCCESS)
        Describe(info, h.width, h.height, h.bitsPerPixel, h.xResolution, h.yResolution);
    return rc;
}

int DecodeImage(const uint8_t* data, size_t size, int page, std::unique_ptr<PixelImage>& out, LFILEINFO& info,
                const Progress& progress)
{
    int rc = InspectImage(data, size, page, info);
    if (rc != SUCCESS)
        return rc;
    // An empty progress function counts as consent. A cancel here stops the work before any pixels
    // are decoded.
    rc = progress ? progress(0) : SUCCESS;
    if (rc != SUCCESS)
        return rc;
    PixelTarget target(progress);
    switch (info.Format) {
    case FILE_PNG: rc = DecodePng(data, size, target); break;
    case FILE_BMP: rc = DecodeBmp(data, size, target); break;
    case FILE_PCX: rc = DecodePcx(data, size, target); break;
    case FILE_TIF:
    case FILE_JPEG:
        rc = info.Format == FILE_TIF ? DecodeTiff(data, size, page, target) : DecodeJpeg(data, size, target);
        // Only "not supported" goes on to the system codec; success, damage or a user's cancel is
        // final.
        if (rc != LERR_FORMAT_NOT_SUPPORTED)
            break;
        [[fallthrough]];
    default: {
        ImageHeader h;
        h.width = info.Width;
        h.height = info.Height;
        h.xResolution = info.XResolution;
        h.yResolution = info.YResolution;
        rc = DecodeWithWic(data, size, page, h, target.image, progress);
    }
    }
    if (rc != SUCCESS)
        return rc;
    // The caller's image is replaced only now, so a failed decode leaves it alone. The depth in
    // info changes from the stored one to the one actually held.
    out = std::move(target.image);
    info.BitsPerPixel = out->Bpp();
    return SUCCESS;
}

int DecodeImageAs(const uint8_t* data, size_t size, int page, int bitsPerPixel, std::unique_ptr<PixelImage>& out,
                  LFILEINFO& info, const Progress& progress)
{
    if (!IsValidDepth(bitsPerPixel))
        return LERR_INV_BITSPERPIXEL;
    std::unique_ptr<PixelImage> image;
    int rc = DecodeImage(data, size, page, image, info, progress);
    if (rc != SUCCESS)
        return rc;
    // Depth 0 keeps the decoded depth.
    if (bitsPerPixel && bitsPerPixel != image->Bpp()) {
        rc = ConvertDepth(*image, bitsPerPixel, out);
        if (rc == SUCCESS)
            info.BitsPerPixel = bitsPerPixel;
        return rc;
    }
    out = std::move(image);
    return SUCCESS;
}

namespace {

bool PaletteIsGrey(const PixelImage& image)
{
    for (const Rgb& c : image.Palette())
        if (c.r != c.g || c.g != c.b)
            return false;
    // An image without palette entries passes the loop untested, so the depth test is what rejects
    // 24-bit images.
    return image.Bpp() <= 8;
}

// The view borrows the source, which must outlive it. Its single row buffer is shared by copies of
// the view, so a row pointer holds good only until the next row is requested.
ImageView GreyView(const PixelImage& source)
{
    // GDI may still be batching drawing into the pixels; flushing completes it before they are
    // read.
    GdiFlush();
    ImageView v;
    v.width = source.Width();
    v.height = source.Height();
    v.bitsPerPixel = 8;
    v.xResolution = source.xResolution;
    v.yResolution = source.yResolution;
    for (int i = 0; i < 256; ++i)
        v.palette.push_back(Rgb{(uint8_t)i, (uint8_t)i, (uint8_t)i});
    auto row = std::make_shared<std::vector<uint8_t>>((size_t)source.Width());
    const PixelImage* s = &source;
    v.row = [s, row](int32_t y) -> const uint8_t* {
        uint8_t* out = row->data();
        for (int32_t x = 0; x < s->Width(); ++x) {
            int r, g, b;
            if (s->Bpp() == 24) {
                const uint8_t* p = s->Row(y) + x * 3;
                b = p[0]; g = p[1]; r = p[2];
            } else {
                const Rgb& c = s->Palette()[s->GetIndex(x, y)];
                b = c.b; g = c.g; r = c.r;
            }
            // The weights add up to 1000 and the 500 rounds to nearest: pure red gives (76245 +
            // 500) / 1000 = 76, and white stays 255.
            out[x] = (uint8_t)((r * 299 + g * 587 + b * 114 + 500) / 1000);
        }
        return out;
    };
    return v;
}

} // namespace

int PrepareView(const PixelImage& image, int format, int bitsPerPixel, ImageView& view)
{
    if (format != FILE_PCX && format != FILE_BMP && format != FILE_PNG && format != FILE_JPEG && !IsTiffFormat(format))
        return LERR_FORMAT_NOT_SUPPORTED;
    if (!IsValidDepth(bitsPerPixel))
        return LERR_INV_BITSPERPIXEL;
    if (format == FILE_JPEG) {
        if (bitsPerPixel == 1 || bitsPerPixel == 4)
            return LERR_INV_BITSPERPIXEL;
        // With depth 0 the palette decides: a black and white 1-bit image becomes 8-bit grey, one
        // with a coloured entry 24-bit.
        bool grey = bitsPerPixel == 8 || (bitsPerPixel == 0 && PaletteIsGrey(image));
        // The stored indexes can serve as grey levels only when the palette is a grey ramp;
        // otherwise each pixel is looked up and weighted.
        if (grey)
            view = image.Bpp() == 8 && image.IsGreyRamp() ? image.View() : GreyView(image);
        else
            view = ConvertedView(image, 24);
        return SUCCESS;
    }
    view = ConvertedView(image, bitsPerPixel ? bitsPerPixel : image.Bpp());
    return SUCCESS;
}

int EncodeImage(const ImageView& view, int format, int quality, ByteSink& out, const Progress& progress, bool fast)
{
    switch (format) {
    case FILE_PCX: return EncodePcx(view, out, progress);
    case FILE_BMP: return EncodeBmp(view, out, progress);
    case FILE_PNG: return EncodePng(view, out, progress, fast);
    case FILE_JPEG: return EncodeJpeg(view, quality, out, progress);
    case FILE_TIF:
    case FILE_TIF_LZW: {
        // Carries the link position from the header to the page, so the header must be written
        // first. Each call makes a complete one-page file.
        uint64_t chain = 0;
        int rc = WriteTiffHeader(out, chain);
        return rc == SUCCESS ? EncodeTiffPage(view, format, out, chain, progress) : rc;
    }
    default: return LERR_FORMAT_NOT_SUPPORTED;
    }
}

} // namespace imaging
