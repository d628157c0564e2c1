// LBitmapBase: creation, properties, copies and the pixel operations.
#include "lbitmap.h"
#include "Guard.h"
#include "PixelImage.h"
#include <cstring>

using namespace imaging;

LBitmapBase::LBitmapBase() = default;

// Only the image is copied. The other bitmap's device context and rectangles stay with it.
LBitmapBase::LBitmapBase(const LBitmapBase& other) : LBase()
{
    Copy(other);
}

LBitmapBase& LBitmapBase::operator=(const LBitmapBase& other)
{
    if (this != &other)
        Copy(other);
    return *this;
}

// This body runs before m_image is destroyed, so the image is already out of the device context by
// then. GDI does not delete a bitmap that is still selected.
LBitmapBase::~LBitmapBase()
{
    if (m_leadDC)
        DeleteLeadDC(m_leadDC);
}

// Single point where a finished image is installed. The order matters: the new handle, or the
// context's original bitmap when there is no image, is selected first, and only then does the
// assignment destroy the old image. The rectangles are reset because they were set for the old
// image.
void LBitmapBase::ReplaceImage(std::unique_ptr<PixelImage> image)
{
    // A device context drawing into the old image moves to the new one.
    if (m_leadDC)
        SelectObject(m_leadDC, image ? (HGDIOBJ)image->Handle() : m_leadOld);
    m_image = std::move(image);
    m_srcSet = m_dstSet = false;
}

// Hands the image to the caller and leaves this bitmap empty. The device context survives with its
// original bitmap selected, and a later ReplaceImage selects the next image into it.
std::unique_ptr<PixelImage> LBitmapBase::ReleaseImage()
{
    if (m_leadDC)
        SelectObject(m_leadDC, m_leadOld);
    m_srcSet = m_dstSet = false;
    return std::move(m_image);
}

int LBitmapBase::Create(int width, int height, int bitsPerPixel, int, const RGBQUAD* palette, int, int memoryType)
{
    return Guarded([&] {
        if (memoryType != TYPE_CONV)
            return (int)LERR_INV_PARAMETER;
        std::vector<Rgb> colours;
        // Other depths pass an empty colour table, and PixelImage::Create judges the depth. A
        // palette given by the caller must hold 2 to the power of bitsPerPixel entries, such as 16
        // for 4 bits, since all of them are read.
        if (bitsPerPixel <= 8 && bitsPerPixel > 0) {
            size_t n = (size_t)1 << bitsPerPixel;
            for (size_t i = 0; i < n; ++i) {
                if (palette)
                    colours.push_back(Rgb{palette[i].rgbBlue, palette[i].rgbGreen, palette[i].rgbRed});
                else {
                    // Even grey ramp from black to white. At 4 bits n is 16, so entry 5 becomes 5
                    // * 255 / 15 = 85; at 1 bit the two entries are 0 and 255.
                    uint8_t v = (uint8_t)(i * 255 / (n - 1));
                    colours.push_back(Rgb{v, v, v});
                }
            }
        }
        std::unique_ptr<PixelImage> image;
        int rc = PixelImage::Create(width, height, bitsPerPixel, colours, image);
        // The current image is replaced only on success, so a failed Create leaves it as it was.
        if (rc == SUCCESS)
            ReplaceImage(std::move(image));
        return rc;
    });
}

BOOL LBitmapBase::IsAllocated() const { return m_image != nullptr; }

int LBitmapBase::Free()
{
    ReplaceImage(nullptr);
    return SUCCESS;
}

int LBitmapBase::GetWidth() const { return m_image ? m_image->Width() : 0; }
int LBitmapBase::GetHeight() const { return m_image ? m_image->Height() : 0; }
int LBitmapBase::GetBitsPerPixel() const { return m_image ? m_image->Bpp() : 0; }
int LBitmapBase::GetBytesPerLine() const { return m_image ? (int)m_image->Stride() : 0; }
int LBitmapBase::GetXResolution() const { return m_image ? m_image->xResolution : 0; }
int LBitmapBase::GetYResolution() const { return m_image ? m_image->yResolution : 0; }

int LBitmapBase::SetXResolution(int dpi)
{
    if (!m_image)
        return LERR_NO_BITMAP;
    if (dpi < 0)
        return LERR_INV_PARAMETER;
    m_image->xResolution = dpi;
    return SUCCESS;
}

int LBitmapBase::SetYResolution(int dpi)
{
    if (!m_image)
        return LERR_NO_BITMAP;
    if (dpi < 0)
        return LERR_INV_PARAMETER;
    m_image->yResolution = dpi;
    return SUCCESS;
}

int LBitmapBase::Copy(const LBitmapBase& source)
{
    if (&source == this)
        return SUCCESS;
    return Guarded([&] {
        if (!source.m_image)
            return (int)LERR_NO_BITMAP;
        // Same geometry: copy into the image already there rather than holding a third one.
        if (m_image && m_image->Width() == source.m_image->Width() && m_image->Height() == source.m_image->Height() &&
            m_image->Bpp() == source.m_image->Bpp()) {
            // GDI may still hold queued drawing calls, so they are finished before the pixels are
            // read or overwritten directly. This path keeps the bitmap handle, so a device context
            // on this image needs no new selection.
            GdiFlush();
            memcpy(m_image->Bits(), source.m_image->Bits(), m_image->Stride() * (size_t)m_image->Height());
            m_image->SetPalette(source.m_image->Palette());
            m_image->xResolution = source.m_image->xResolution;
            m_image->yResolution = source.m_image->yResolution;
            m_srcSet = m_dstSet = false;
            return (int)SUCCESS;
        }
        std::unique_ptr<PixelImage> image;
        int rc = source.m_image->Clone(image);
        if (rc == SUCCESS)
            ReplaceImage(std::move(image));
        return rc;
    });
}

// Moves the image without copying pixels, and the other bitmap ends up empty. When the other has
// no image, this one keeps its own.
int LBitmapBase::Take(LBitmapBase& other)
{
    if (&other == this)
        return SUCCESS;
    if (!other.m_image)
        return LERR_NO_BITMAP;
    ReplaceImage(other.ReleaseImage());
    return SUCCESS;
}

int LBitmapBase::Fill(COLORREF color)
{
    if (!m_image)
        return LERR_NO_BITMAP;
    FillImage(*m_image, color);
    return SUCCESS;
}

int LBitmapBase::Flip()
{
    if (!m_image)
        return LERR_NO_BITMAP;
    FlipImage(*m_image);
    return SUCCESS;
}

int LBitmapBase::Reverse()
{
    if (!m_image)
        return LERR_NO_BITMAP;
    ReverseImage(*m_image);
    return SUCCESS;
}

// The turned picture is built as a second image, so both exist for a while. An error from
// RotateImage leaves the original in place.
int LBitmapBase::Rotate(int angle, unsigned flags, COLORREF fillColor)
{
    return Guarded([&] {
        if (!m_image)
            return (int)LERR_NO_BITMAP;
        std::unique_ptr<PixelImage> rotated;
        int rc = RotateImage(*m_image, angle, (flags & ROTATE_RESIZE) != 0, fillColor, rotated,
                             [this](int p) { return ReportStatus(p); });
        if (rc == SUCCESS)
            ReplaceImage(std::move(rotated));
        return rc;
    });
}

int LBitmapBase::Trim(int left, int top, int width, int height)
{
    return Guarded([&] {
        if (!m_image)
            return (int)LERR_NO_BITMAP;
        std::unique_ptr<PixelImage> cut;
        int rc = TrimImage(*m_image, left, top, width, height, cut);
        if (rc == SUCCESS)
            ReplaceImage(std::move(cut));
        return rc;
    });
}

int LBitmapBase::GetRow(int row, void* buffer, size_t bytes) const
{
    if (!m_image)
        return LERR_NO_BITMAP;
    if (!buffer || row < 0 || row >= m_image->Height())
        return LERR_INV_PARAMETER;
    GdiFlush();
    // Copies the smaller of the buffer size and the row's stride. Bytes of a larger buffer beyond
    // the stride are left untouched.
    memcpy(buffer, m_image->Row(row), bytes < m_image->Stride() ? bytes : m_image->Stride());
    return SUCCESS;
}

int LBitmapBase::PutRowCol(int row, int column, const void* buffer, size_t bytes)
{
    if (!m_image)
        return LERR_NO_BITMAP;
    // Below 8 bits several pixels share a byte, so a column has no byte address of its own.
    if (m_image->Bpp() < 8)
        return LERR_INV_BITSPERPIXEL;
    size_t offset = (size_t)column * (size_t)(m_image->Bpp() / 8);
    // The tests run left to right, so column is known to be inside the row before the subtraction,
    // which therefore cannot wrap. At 24 bits column 10 gives offset 30, and the data may reach
    // the end of the stride but not the next row.
    if (!buffer || row < 0 || row >= m_image->Height() || column < 0 || column >= m_image->Width() ||
        bytes > m_image->Stride() - offset)
        return LERR_INV_PARAMETER;
    GdiFlush();
    memcpy(m_image->Row(row) + offset, buffer, bytes);
    return SUCCESS;
}

int LBitmap::ChangeIntensity(int change)
{
    // The namespace must be written out: inside the class the plain name finds this method, not
    // the function working on a PixelImage.
    return Image() ? imaging::ChangeIntensity(*Image(), change) : (int)LERR_NO_BITMAP;
}

int LBitmap::ChangeContrast(int change)
{
    return Image() ? imaging::ChangeContrast(*Image(), change) : (int)LERR_NO_BITMAP;
}

int LBitmap::Invert()
{
    if (!Image())
        return LERR_NO_BITMAP;
    InvertImage(*Image());
    return SUCCESS;
}
