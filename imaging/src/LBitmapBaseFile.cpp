// LBitmapBase: loading and saving files.
#include "lbitmap.h"
#include "Codecs.h"
#include "FileIO.h"
#include "Guard.h"

using namespace imaging;

// Decodes into a local image and installs it last, so an error at any step leaves both the current
// image and the caller's info unchanged. The info pointer may be null.
int LBitmapBase::Load(const char* fileName, int bitsPerPixel, int, int page, LFILEINFO* info)
{
    return Guarded([&] {
        if (page < 1)
            return (int)LERR_PAGE_NOT_FOUND;
        // The decoder reads straight from this mapping, so it has to stay open until DecodeImageAs
        // returns.
        MappedFile file;
        int rc = file.Open(fileName);
        if (rc != SUCCESS)
            return rc;
        std::unique_ptr<PixelImage> image;
        LFILEINFO facts;
        rc = DecodeImageAs(file.Data(), file.Size(), page, bitsPerPixel, image, facts,
                           [this](int p) { return ReportStatus(p); });
        if (rc != SUCCESS)
            return rc;
        ReplaceImage(std::move(image));
        if (info)
            *info = facts;
        return (int)SUCCESS;
    });
}

int LBitmapBase::Save(const char* fileName, int format, int bitsPerPixel, int quality, unsigned, int page)
{
    return Guarded([&] {
        if (!m_image)
            return (int)LERR_NO_BITMAP;
        ImageView view;
        // Format, depth and page are checked before the output begins, so a refused save creates
        // no temporary file.
        int rc = PrepareView(*m_image, format, bitsPerPixel, view);
        if (rc != SUCCESS)
            return rc;
        if (page < 1)
            return (int)LERR_PAGE_NOT_FOUND;
        if (page > 1 && !IsTiffFormat(format))
            return (int)LERR_MULTIPAGE_FORMAT;
        auto progress = [this](int p) { return ReportStatus(p); };
        SafeOutput output;
        // Page 1 starts a new file and replaces whatever the target held.
        if (page == 1) {
            rc = output.Begin(fileName, false);
            if (rc == SUCCESS)
                rc = EncodeImage(view, format, quality, output.Sink(), progress);
        } else {
            // Page n joins a TIFF file of n - 1 pages: the new directory goes at the end of a
            // copy and the last directory of the copy is pointed at it.
            uint64_t chain = 0;
            {
                // This block closes the mapping before Commit, since Windows will not rename over
                // a file that is still mapped.
                MappedFile existing;
                rc = existing.Open(fileName);
                if (rc == LERR_FILE_OPEN)
                    return (int)LERR_PAGE_NOT_FOUND;
                if (rc != SUCCESS)
                    return rc;
                TiffInfo tiff;
                rc = ProbeTiff(existing.Data(), existing.Size(), tiff);
                if (rc != SUCCESS)
                    return rc;
                // A TIFF file has one byte order throughout, so a big-endian file is refused.
                if (tiff.bigEndian)
                    return (int)LERR_FORMAT_NOT_SUPPORTED;
                // Pages can only be added at the end: saving page 3 needs a file of exactly 2
                // pages.
                if ((int)tiff.pages.size() != page - 1)
                    return (int)LERR_PAGE_NOT_FOUND;
                // A byte position in the old file, equally valid in the copy that Begin makes
                // next.
                chain = tiff.lastNextOffsetPosition;
            }
            rc = output.Begin(fileName, true);
            if (rc == SUCCESS)
                rc = EncodeTiffPage(view, format, output.Sink(), chain, progress);
        }
        // Without Commit, the destructor of output deletes the temporary file and the old target
        // remains.
        return rc == SUCCESS ? output.Commit() : rc;
    });
}
