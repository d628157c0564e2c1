#include "MailFormat.h"

namespace {

const MAILFORMAT kFormats[MAILFORMAT_COUNT] = {
    {MAILFORMAT_PDF, TRUE, "PDF", "pdf"},
    {MAILFORMAT_TIFF, TRUE, "TIFF", "tif"},
    {MAILFORMAT_BMP, FALSE, "Bitmap", "bmp"},
    {MAILFORMAT_PCX, FALSE, "PCX", "pcx"},
    {MAILFORMAT_JPEG, FALSE, "JPEG", "jpg"},
    {MAILFORMAT_PNG, FALSE, "PNG", "png"},
    {MAILFORMAT_EMF, FALSE, "Enhanced Windows Metafile", "emf"},
};

}  // namespace

const MAILFORMAT* GetMailFormats()
{
    return kFormats;
}

const MAILFORMAT* FindMailFormat(int nId)
{
    for (const MAILFORMAT& format : kFormats)
        if (format.nId == nId)
            return &format;
    return nullptr;
}
