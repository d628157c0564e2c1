// Result codes and file-format codes of the imaging library.
// Plain C++ (no Windows headers): the file codecs use them too.
#pragma once

// Every operation returns SUCCESS or one of the failure codes below; LBase::GetErrorString
// gives the text shown to the user for a failure.
enum : int {
    SUCCESS = 1,
    FAILURE = 0,
    LERR_NO_MEMORY = -1,
    LERR_NO_BITMAP = -2,            // the bitmap holds no image, or a null handle was given
    LERR_INV_PARAMETER = -3,
    LERR_FILE_OPEN = -4,            // the file cannot be opened for reading
    LERR_FILE_READ = -5,
    LERR_FILE_WRITE = -6,
    LERR_INV_BITSPERPIXEL = -7,     // the format cannot hold this many bits per pixel
    LERR_FORMAT_NOT_SUPPORTED = -8, // unknown format code, or a file kind the library cannot read
    LERR_FILE_FORMAT = -9,          // the file is not of a known image format
    LERR_FILE_CORRUPT = -10,        // truncated or damaged image data
    LERR_IMAGE_TOO_LARGE = -11,     // zero or absurd dimensions
    LERR_PAGE_NOT_FOUND = -12,
    LERR_FILE_CREATE = -13,         // the output file cannot be created or replaced
    LERR_GDI = -14,                 // a device context, palette or GDI bitmap could not be made
    LERR_CODEC = -15,               // the system's image codec failed
    LERR_MULTIPAGE_FORMAT = -16,    // more than one page for a format that holds one
    LERR_CLIPBOARD = -17,
    LERR_DIALOG = -18,
    LERR_TWAIN_NOT_AVAILABLE = -19,
    LERR_TWAIN_FAILED = -20,
    LERR_INV_DIB = -21,             // a packed DIB whose header disagrees with its size
    LERR_USER_ABORT = -29,          // a status callback asked to stop
};

// File formats by the codes callers pass to Save (and that loading reports).
enum : int {
    FILE_PCX = 1,
    FILE_TIF = 3,        // TIFF, PackBits compression
    FILE_BMP = 6,
    FILE_JPEG = 10,
    FILE_PNG = 75,
    FILE_TIF_LZW = 87,   // TIFF, the second compression: CCITT Group 4 for 1 bit per pixel, else LZW
};
