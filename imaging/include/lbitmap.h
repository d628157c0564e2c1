// LBitmapBase: one raster image (1, 4, 8 bits per pixel with a palette, or 24 bits in B, G, R
// order), rows padded to 4 bytes and held bottom-up in a DIB section, with its resolution,
// file loading and saving, conversions, operations and painting. LBitmap adds the colour
// operations. Every operation returns SUCCESS or a failure code (lresult.h) and leaves the
// bitmap unchanged when it fails; none throws.
#pragma once
#include "lbase.h"
#include <cstddef>
#include <memory>

namespace imaging { class PixelImage; }

struct LFILEINFO {
    int Format = 0;          // FILE_ code
    int Width = 0;
    int Height = 0;
    int BitsPerPixel = 0;
    int XResolution = 0;     // dots per inch; 0 when the file stores none
    int YResolution = 0;
    int TotalPages = 0;
};

// Flags of Rotate.
enum : unsigned { ROTATE_RESIZE = 0x0001 };
// Flags of CopyToClipboard.
enum : unsigned { COPY2CB_EMPTY = 0x0001, COPY2CB_DIB = 0x0002 };

class LBitmapBase : public LBase {
public:
    LBitmapBase();
    LBitmapBase(const LBitmapBase& other);
    LBitmapBase& operator=(const LBitmapBase& other);
    ~LBitmapBase() override;

    // A new image of the given size with every pixel 0 (black, or palette entry 0); images of
    // 8 bits or less take the given palette, or a grey ramp. Resolution 0 (none) until set.
    int Create(int width, int height, int bitsPerPixel = 24, int order = ORDER_BGR, const RGBQUAD* palette = nullptr,
               int viewPerspective = BOTTOM_LEFT, int memoryType = TYPE_CONV);
    BOOL IsAllocated() const;
    int Free();
    int GetWidth() const;
    int GetHeight() const;
    int GetBitsPerPixel() const;
    int GetBytesPerLine() const;
    int GetViewPerspective() const { return BOTTOM_LEFT; }
    int GetXResolution() const;
    int GetYResolution() const;
    int SetXResolution(int dpi);
    int SetYResolution(int dpi);

    // Loads page `page` (from 1) of a file of any supported kind, recognised by its content.
    // bitsPerPixel 0 keeps the stored depth; 1, 4, 8 or 24 converts. The resolution is 0
    // when the file stores none. Progress goes to StatusCallBack.
    int Load(const char* fileName, int bitsPerPixel = 0, int order = ORDER_BGRORGRAY, int page = 1,
             LFILEINFO* info = nullptr);
    // Saves as `format` (FILE_ code). bitsPerPixel 0 keeps the depth. quality: JPEG quality
    // factor, 2 (best) to 255 (smallest); other formats ignore it. flags: accepted for the
    // callers' save options; no value changes the output. page 1 writes a new file (the old
    // one is replaced only when the new one is complete); page n > 1 appends to a TIFF file
    // that has n - 1 pages. A failed or cancelled save leaves any old file as it was.
    int Save(const char* fileName, int format, int bitsPerPixel, int quality, unsigned flags = 0, int page = 1);

    int Copy(const LBitmapBase& source);
    // Takes over the other bitmap's image without copying it; the other is left empty.
    int Take(LBitmapBase& other);

    int Fill(COLORREF color);
    int Flip();       // top to bottom
    int Reverse();    // left to right
    // Turns the image by `angle` hundredths of a degree, clockwise for positive values.
    // ROTATE_RESIZE enlarges the image to hold the whole turned picture; uncovered areas
    // take `fillColor`. Quarter turns are exact.
    int Rotate(int angle, unsigned flags = ROTATE_RESIZE, COLORREF fillColor = RGB(255, 255, 255));
    // Cuts the image to the rectangle, which must lie inside it.
    int Trim(int left, int top, int width, int height);

    // Packed device-independent bitmap (BITMAPINFOHEADER, full colour table, bottom-up
    // bits) in movable global memory, or null. The caller owns it.
    HGLOBAL ConvertToDIB() const;
    // From a header and its bits; `bitsSize` is how many bytes `bits` holds: a header that
    // asks for more is refused with LERR_INV_DIB.
    int ConvertFromDIB(const BITMAPINFO* info, const void* bits, size_t bitsSize);

    // A memory device context that draws into the image (GDI output lands in the pixels).
    HDC CreateLeadDC();
    BOOL DeleteLeadDC(HDC dc);

    // A palette to select before painting into a palette device: the image's own colours,
    // or a halftone palette for 24-bit images. The caller deletes it.
    HPALETTE CreatePaintPalette(HDC dc) const;
    // The image's palette as a GDI palette (null for 24-bit images). The caller deletes it.
    HPALETTE GetPalette() const;
    int SetPalette(HPALETTE palette);

    // Converts a rectangle between top-left coordinates and this bitmap's view perspective.
    int RectToBitmap(int viewPerspective, RECT* rect) const;
    // Source rectangle (in view perspective) and destination rectangle of Paint; until set,
    // the whole image and (0, 0, width, height).
    int SetSrcRect(const RECT* rect);
    int SetDstRect(const RECT* rect);
    RECT GetSrcRect() const;
    RECT GetDstRect() const;
    // Stretches the source rectangle into the destination rectangle with the raster
    // operation (SRCCOPY, or SRCAND to lay a picture over what is there).
    int Paint(HDC dc, DWORD rop = SRCCOPY) const;

    // Puts the image on the clipboard as CF_DIB (emptying it first only with COPY2CB_EMPTY).
    int CopyToClipboard(HWND owner, unsigned flags = COPY2CB_DIB) const;

    // Row access, rows counted from the top; `bytes` bounds the copy.
    int GetRow(int row, void* buffer, size_t bytes) const;
    int PutRowCol(int row, int column, const void* buffer, size_t bytes);

protected:
    imaging::PixelImage* Image() const { return m_image.get(); }
    void ReplaceImage(std::unique_ptr<imaging::PixelImage> image);
    std::unique_ptr<imaging::PixelImage> ReleaseImage();
    friend class LBitmapList;
    friend class LMemoryFile;
    friend class LDialog;
    friend class LChange;

private:
    std::unique_ptr<imaging::PixelImage> m_image;
    RECT m_src = {0, 0, 0, 0};
    RECT m_dst = {0, 0, 0, 0};
    bool m_srcSet = false;
    bool m_dstSet = false;
    HDC m_leadDC = nullptr;
    HGDIOBJ m_leadOld = nullptr;
};

// The colour operations. Changes are in tenths of a percent, -1000 to 1000.
class LBitmap : public LBitmapBase {
public:
    // Positive values brighten towards white, negative darken towards black.
    int ChangeIntensity(int change);
    // Positive values stretch the tones away from the middle grey, negative pull them
    // towards it (-1000 gives flat grey).
    int ChangeContrast(int change);
    int Invert();
};
