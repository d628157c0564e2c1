// LMyBitmap: the bitmap of every page image, undo image, picture and exported page: the
// imaging library's bitmap with the program's progress display, creation from a packed
// device-independent bitmap, and rendering of an enhanced metafile.
#pragma once
#include <windows.h>
#include "lbitmap.h"

// The status callback of the program's imaging objects: the percentage goes to the main
// frame's progress display; LERR_USER_ABORT when the user cancelled there, else SUCCESS; 0
// when reporting failed.
int ReportImagingProgress(int percentComplete);

// Status callbacks are on for the life of the object. At its end they are as they were before;
// the outermost scope switches them off and hides the progress display.
class ImagingProgressScope {
public:
    ImagingProgressScope();
    ~ImagingProgressScope();
    ImagingProgressScope(const ImagingProgressScope&) = delete;
    ImagingProgressScope& operator=(const ImagingProgressScope&) = delete;

private:
    BOOL m_bWasEnabled;
};

class LMyBitmap : public LBitmapBase {
public:
    LMyBitmap() = default;
    LMyBitmap(const LMyBitmap& other) = default;
    LMyBitmap& operator=(const LMyBitmap& other) = default;
    ~LMyBitmap() override;

    // ReportImagingProgress.
    int StatusCallBack(int percentComplete) override;

    // The bitmap becomes the packed device-independent bitmap in global memory `hDib`
    // (header, colour table, bits). LERR_NO_BITMAP for a null handle; LERR_INV_DIB when the
    // header, its colour table or its bits do not fit the block; otherwise the library's
    // conversion result. The handle stays the caller's.
    int CopyFromHDib(HGLOBAL hDib);

    // Renders the enhanced metafile at `fileName` into a new 24-bit bitmap sized to the
    // metafile's frame at the resolution of the device it was recorded on, white where the
    // metafile draws nothing. SUCCESS, the library's result of creating the bitmap,
    // LERR_FILE_FORMAT (-9) when the file is not an enhanced metafile, 0 after an exception.
    int LoadEMF(const char* fileName);
};
