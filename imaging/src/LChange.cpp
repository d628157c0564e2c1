#include "lchange.h"
#include "Guard.h"
#include "PixelImage.h"
#include "fwhandles.h"

using namespace imaging;

HGLOBAL LChange::ChangeToDIB(LBitmapBase* bitmap)
{
    if (!bitmap)
        return nullptr;
    HGLOBAL dib = bitmap->ConvertToDIB();
    if (dib)
        bitmap->Free();
    return dib;
}

int LChange::ChangeFromDIB(LBitmapBase* bitmap, HGLOBAL dib)
{
    return Guarded([&] {
        if (!bitmap || !dib)
            return (int)LERR_NO_BITMAP;
        ScopedGlobalLock<const uint8_t> lock(dib);
        if (!lock)
            return (int)LERR_INV_DIB;
        PixelTarget target(nullptr);
        int rc = DecodePackedDib(lock.Data(), lock.Size(), target);
        lock.Unlock();
        if (rc == LERR_FILE_CORRUPT || rc == LERR_FILE_FORMAT)
            return (int)LERR_INV_DIB;
        if (rc != SUCCESS)
            return rc;
        bitmap->ReplaceImage(std::move(target.image));
        GlobalFree(dib);
        return (int)SUCCESS;
    });
}
