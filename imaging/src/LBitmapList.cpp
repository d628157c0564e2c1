/*
 * Keeps a list of decoded images that is loaded from or saved to one file, with more than one page
 * allowed for TIFF only. Images move in through InsertItem and out through RemoveItem without
 * copying pixels, while GetItem gives a copy. Load and Save report progress over the whole file.
 */
#include "lbitmaplist.h"
#include "Codecs.h"
#include "FileIO.h"
#include "Guard.h"

using namespace imaging;

LBitmapList::LBitmapList() = default;
LBitmapList::~LBitmapList() = default;

int LBitmapList::Load(const char* fileName, int bitsPerPixel, int)
{
    return Guarded([&] {
        // Checked before the file is opened, so a wrong depth is reported even when the file does
        // not exist.
        if (!IsValidDepth(bitsPerPixel))
            return (int)LERR_INV_BITSPERPIXEL;
        MappedFile file;
        int rc = file.Open(fileName);
        if (rc != SUCCESS)
            return rc;
        LFILEINFO info;
        rc = InspectImage(file.Data(), file.Size(), 1, info);
        if (rc != SUCCESS)
            return rc;
        // Copied out because info is passed again to each page's decode below, and the loop limit
        // must not depend on it.
        const int pages = info.TotalPages;
        std::vector<std::unique_ptr<PixelImage>> items;
        // Indexes in the file start at 1. With 4 pages, page 3 half done reports (2 * 100 + 50) /
        // 4 = 62.
        for (int page = 1; page <= pages; ++page) {
            // Progress over the whole file: each page is an equal share.
            auto progress = [this, page, pages](int p) { return ReportStatus(((page - 1) * 100 + p) / pages); };
            std::unique_ptr<PixelImage> image;
            rc = DecodeImageAs(file.Data(), file.Size(), page, bitsPerPixel, image, info, progress);
            if (rc != SUCCESS)
                return rc;
            items.push_back(std::move(image));
        }
        // Reached only when all pages were decoded; until then the old list is untouched, so one
        // bad page fails the whole load without losing it.
        m_items = std::move(items);
        return (int)SUCCESS;
    });
}

int LBitmapList::Save(const char* fileName, int format, int bitsPerPixel, int quality, unsigned)
{
    return Guarded([&] {
        if (m_items.empty())
            return (int)LERR_NO_BITMAP;
        if (m_items.size() > 1 && !IsTiffFormat(format))
            return (int)LERR_MULTIPAGE_FORMAT;
        std::vector<ImageView> views(m_items.size());
        // Every page is prepared before the output begins, so a depth the format refuses on the
        // last page costs no partial file.
        for (size_t i = 0; i < m_items.size(); ++i) {
            int rc = PrepareView(*m_items[i], format, bitsPerPixel, views[i]);
            if (rc != SUCCESS)
                return rc;
        }
        SafeOutput output;
        int rc = output.Begin(fileName, false);
        if (rc != SUCCESS)
            return rc;
        const int pages = (int)views.size();
        if (!IsTiffFormat(format)) {
            rc = EncodeImage(views[0], format, quality, output.Sink(), [this](int p) { return ReportStatus(p); });
        } else {
            // Carries the place of the link to the next directory from the header on through the
            // pages, so they must be written in list order. The loop ends at the first error, and
            // the temporary file is then removed.
            uint64_t chain = 0;
            rc = WriteTiffHeader(output.Sink(), chain);
            for (int i = 0; i < pages && rc == SUCCESS; ++i)
                rc = EncodeTiffPage(views[i], format, output.Sink(), chain,
                                    [this, i, pages](int p) { return ReportStatus((i * 100 + p) / pages); });
        }
        return rc == SUCCESS ? output.Commit() : rc;
    });
}

// On success the list takes over the image and the caller's bitmap is left empty. Index -1
// appends, and an index equal to the count does the same.
int LBitmapList::InsertItem(LBitmapBase* bitmap, int index)
{
    return Guarded([&] {
        if (!bitmap || !bitmap->IsAllocated())
            return (int)LERR_NO_BITMAP;
        if (index == -1)
            index = (int)m_items.size();
        if (index < 0 || index > (int)m_items.size())
            return (int)LERR_INV_PARAMETER;
        // Room is made before the image leaves the bitmap. If this allocation fails, the bitmap
        // still has its image; afterwards the insert needs no new memory.
        m_items.reserve(m_items.size() + 1);
        m_items.insert(m_items.begin() + index, bitmap->ReleaseImage());
        return (int)SUCCESS;
    });
}

int LBitmapList::RemoveItem(int index, LBitmapBase* target)
{
    if (index < 0 || index >= (int)m_items.size())
        return LERR_INV_PARAMETER;
    // Taken out before the erase, which would otherwise destroy it. Later items move down by one,
    // and with a null target the image is simply freed on return.
    std::unique_ptr<PixelImage> image = std::move(m_items[index]);
    m_items.erase(m_items.begin() + index);
    if (target)
        target->ReplaceImage(std::move(image));
    return SUCCESS;
}

int LBitmapList::GetItem(int index, LBitmapBase* target) const
{
    return Guarded([&] {
        if (!target || index < 0 || index >= (int)m_items.size())
            return (int)LERR_INV_PARAMETER;
        std::unique_ptr<PixelImage> copy;
        // The list keeps its own image, so changes to the target do not reach it. When cloning
        // fails, the target keeps what it had.
        int rc = m_items[index]->Clone(copy);
        if (rc == SUCCESS)
            target->ReplaceImage(std::move(copy));
        return rc;
    });
}

int LBitmapList::GetItemsCount() const
{
    return (int)m_items.size();
}

void LBitmapList::DeleteAll()
{
    m_items.clear();
}
