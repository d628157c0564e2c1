/*
 * Gives imaging classes their shared services: progress reports, a check that the system codec can
 * be created, and texts for result codes. Long operations call ReportStatus, which consults one
 * process-wide switch and then the virtual StatusCallBack, so turning it on or off affects all
 * objects at once.
 */
#include "lbase.h"
#include "FileIO.h"
#include "fwhandles.h"
#include <atomic>
#include <wincodec.h>

namespace {
// The only process-wide state: whether long operations report their progress.
std::atomic<bool> g_statusCallBack{false};
}

LBase::LBase() = default;
LBase::~LBase() = default;

// Default for classes that do not override it: the percentage is ignored and SUCCESS returned.
int LBase::StatusCallBack(int)
{
    return SUCCESS;
}

int LBase::ReportStatus(int percentComplete)
{
    if (!g_statusCallBack.load())
        return SUCCESS;
    // An override is the caller's code and may throw. The exception stops here and becomes
    // FAILURE, so codecs see a result code only.
    try {
        return StatusCallBack(percentComplete);
    } catch (...) {
        return FAILURE;
    }
}

void LBase::EnableStatusCallBack(BOOL enable)
{
    // BOOL is an integer type, so every nonzero value counts as on.
    g_statusCallBack.store(enable != FALSE);
}

BOOL LBase::IsStatusCallBackEnabled()
{
    return g_statusCallBack.load();
}

int LBase::LoadLibraries(unsigned)
{
    // Declared before the factory, so it is destroyed after it: the factory pointer is released
    // while COM is still initialised.
    ScopedCoInit com;
    ComPtr<IWICImagingFactory> factory;
    // The factory is created only to see whether that works. It is dropped on return, which is why
    // UnloadLibraries has nothing to release.
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(factory.GetAddressOf()))))
        return LERR_CODEC;
    return SUCCESS;
}

int LBase::UnloadLibraries(unsigned)
{
    return SUCCESS;
}

// Returns string literals, which stay valid for the life of the program and must not be freed. A
// code without a case gets the default text, so the result is not null.
const char* LBase::GetErrorString(int code)
{
    switch (code) {
    case SUCCESS: return "The operation succeeded.";
    case FAILURE: return "The operation failed.";
    case LERR_NO_MEMORY: return "Not enough memory for the image.";
    case LERR_NO_BITMAP: return "There is no image.";
    case LERR_INV_PARAMETER: return "An invalid value was given to the imaging library.";
    case LERR_FILE_OPEN: return "The image file cannot be opened.";
    case LERR_FILE_READ: return "The image file cannot be read.";
    case LERR_FILE_WRITE: return "The image file cannot be written (is the disk full?).";
    case LERR_INV_BITSPERPIXEL: return "The image format does not support this colour depth.";
    case LERR_FORMAT_NOT_SUPPORTED: return "This kind of image file is not supported.";
    case LERR_FILE_FORMAT: return "The file is not an image of a known format.";
    case LERR_FILE_CORRUPT: return "The image file is damaged or incomplete.";
    case LERR_IMAGE_TOO_LARGE: return "The image is empty or too large.";
    case LERR_PAGE_NOT_FOUND: return "The image file has no such page.";
    case LERR_FILE_CREATE: return "The image file cannot be created.";
    case LERR_GDI: return "The image cannot be drawn (a drawing resource could not be made).";
    case LERR_CODEC: return "The system's image codec is not available.";
    case LERR_MULTIPAGE_FORMAT: return "This image format holds a single page only.";
    case LERR_CLIPBOARD: return "The image cannot be put on the clipboard.";
    case LERR_DIALOG: return "The dialog cannot be shown.";
    case LERR_TWAIN_NOT_AVAILABLE: return "No TWAIN scanner software is installed.";
    case LERR_TWAIN_FAILED: return "The scanner reported an error.";
    case LERR_INV_DIB: return "The bitmap's header does not match its data.";
    case LERR_USER_ABORT: return "The operation was cancelled.";
    default: return "Unknown imaging error.";
    }
}
