// The pixel store behind LBitmapBase and LBitmapList: a bottom-up DIB section, its palette
// and resolution, and the operations on it. Internal to the library.
#pragma once
#include <windows.h>
#include "codec/ImageIO.h"
#include <memory>

namespace imaging {

class PixelImage {
public:
    ~PixelImage();
    PixelImage(const PixelImage&) = delete;
    PixelImage& operator=(const PixelImage&) = delete;

    // A zero-filled image (palette padded with black to 2^bpp entries); SUCCESS, or
    // LERR_IMAGE_TOO_LARGE / LERR_INV_BITSPERPIXEL / LERR_NO_MEMORY.
    static int Create(int32_t width, int32_t height, int bitsPerPixel, const std::vector<Rgb>& palette,
                      std::unique_ptr<PixelImage>& out);
    int Clone(std::unique_ptr<PixelImage>& out) const;

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    int Bpp() const { return m_bpp; }
    size_t Stride() const { return m_stride; }
    uint8_t* Bits() { return m_bits; }
    const uint8_t* Bits() const { return m_bits; }
    // Row y counted from the top.
    uint8_t* Row(int32_t y) { return m_bits + (size_t)(m_height - 1 - y) * m_stride; }
    const uint8_t* Row(int32_t y) const { return m_bits + (size_t)(m_height - 1 - y) * m_stride; }
    HBITMAP Handle() const { return m_bitmap; }
    const std::vector<Rgb>& Palette() const { return m_palette; }
    void SetPalette(const std::vector<Rgb>& palette);
    int32_t xResolution = 0;
    int32_t yResolution = 0;

    // BITMAPINFO with the colour table, for GDI calls.
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(m_info.data()); }
    ImageView View() const;
    // Palette index nearest to a colour (for 24 bits: unused).
    uint8_t NearestIndex(Rgb colour) const;
    bool IsGreyRamp() const;

    uint8_t GetIndex(int32_t x, int32_t y) const;
    void SetIndex(int32_t x, int32_t y, uint8_t value);

private:
    PixelImage() = default;
    void BuildInfo();
    int32_t m_width = 0, m_height = 0;
    int m_bpp = 24;
    size_t m_stride = 0;
    uint8_t* m_bits = nullptr;
    HBITMAP m_bitmap = nullptr;
    std::vector<Rgb> m_palette;
    std::vector<uint8_t> m_info;
};

// Decodes into a new PixelImage; Progress goes to the callback.
class PixelTarget : public ImageTarget {
public:
    explicit PixelTarget(std::function<int(int)> progress) : m_progress(std::move(progress)) {}
    int Allocate(const ImageHeader& header) override;
    uint8_t* Row(int32_t y) override { return image->Row(y); }
    int Progress(int percent) override { return m_progress ? m_progress(percent) : SUCCESS; }
    std::unique_ptr<PixelImage> image;
private:
    std::function<int(int)> m_progress;
};

// A copy converted to another depth: 24 bits exactly; 8 bits as grey when the picture is
// grey, else on a 6 x 6 x 6 colour cube; 4 bits on the 16 standard colours; 1 bit black and
// white by brightness.
int ConvertDepth(const PixelImage& source, int bitsPerPixel, std::unique_ptr<PixelImage>& out);
// A view of `source` whose rows are converted to `bitsPerPixel` one at a time.
ImageView ConvertedView(const PixelImage& source, int bitsPerPixel);

// Operations in place or into a new image (rotation, trim).
void FillImage(PixelImage& image, COLORREF colour);
void FlipImage(PixelImage& image);
void ReverseImage(PixelImage& image);
int RotateImage(const PixelImage& source, int angle, bool resize, COLORREF fill, std::unique_ptr<PixelImage>& out,
                const std::function<int(int)>& progress);
int TrimImage(const PixelImage& source, int32_t left, int32_t top, int32_t width, int32_t height,
              std::unique_ptr<PixelImage>& out);
int ChangeIntensity(PixelImage& image, int change);
int ChangeContrast(PixelImage& image, int change);
void InvertImage(PixelImage& image);
// Applies a per-channel lookup table to the pixels (24 bits) or the palette.
void ApplyLut(PixelImage& image, const uint8_t lut[256]);

} // namespace imaging
