// LBitmapList: an ordered list of images, loaded from and saved to multi-page files.
#pragma once
#include "lbitmap.h"
#include <memory>
#include <vector>

class LBitmapList : public LBase {
public:
    LBitmapList();
    ~LBitmapList() override;
    LBitmapList(const LBitmapList&) = delete;
    LBitmapList& operator=(const LBitmapList&) = delete;

    // Loads every page of the file (replacing the list's items only on success).
    int Load(const char* fileName, int bitsPerPixel = 0, int order = ORDER_BGRORGRAY);
    // Saves every item as one page of one file; more than one item needs a TIFF format.
    // The other arguments as LBitmapBase::Save.
    int Save(const char* fileName, int format, int bitsPerPixel, int quality, unsigned flags = 0);

    // Moves the bitmap's image into the list at `index` (-1 or the count appends); the
    // bitmap is left empty.
    int InsertItem(LBitmapBase* bitmap, int index = -1);
    // Removes the item; with a target, the item's image moves into it.
    int RemoveItem(int index, LBitmapBase* target = nullptr);
    // Copies the item into the target.
    int GetItem(int index, LBitmapBase* target) const;
    int GetItemsCount() const;
    void DeleteAll();

private:
    std::vector<std::unique_ptr<imaging::PixelImage>> m_items;
};
