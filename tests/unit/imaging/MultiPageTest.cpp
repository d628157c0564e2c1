// Bitmap lists and multi-page TIFF files keep their pages and their order.
#include "TestImages.h"
#include <gtest/gtest.h>

using namespace testimg;

namespace {

void MakeNumbered(LBitmapBase& b, int n)
{
    MakePattern(b, 40 + n * 10, 30 + n, 24);
    b.Fill(RGB(n * 40, 255 - n * 40, n * 10));
    b.SetXResolution(100 + n);
    b.SetYResolution(100 + n);
}

TEST(BitmapList, MultiPageTiffKeepsPageCountAndOrder)
{
    for (int format : {FILE_TIF, FILE_TIF_LZW}) {
        ScratchDir dir;
        std::string path = dir.Path("pages.tif");
        LBitmapList list;
        for (int n = 0; n < 4; ++n) {
            LBitmapBase page;
            MakeNumbered(page, n);
            ASSERT_EQ(SUCCESS, list.InsertItem(&page));
            EXPECT_FALSE(page.IsAllocated()) << "the list takes the image over";
        }
        ASSERT_EQ(SUCCESS, list.Save(path.c_str(), format, 0, 2));

        LBitmapList loaded;
        ASSERT_EQ(SUCCESS, loaded.Load(path.c_str()));
        ASSERT_EQ(4, loaded.GetItemsCount());
        for (int n = 0; n < 4; ++n) {
            LBitmapBase page;
            ASSERT_EQ(SUCCESS, loaded.GetItem(n, &page));
            EXPECT_EQ(40 + n * 10, page.GetWidth()) << "page " << n;
            EXPECT_EQ(100 + n, page.GetXResolution());
            EXPECT_EQ((unsigned)(n * 40 << 16 | (255 - n * 40) << 8 | n * 10), PixelRgb(page, 3, 3));
        }
        LBitmapBase third;
        ASSERT_EQ(SUCCESS, third.Load(path.c_str(), 0, ORDER_BGRORGRAY, 3));
        EXPECT_EQ(60, third.GetWidth());
        EXPECT_EQ(LERR_PAGE_NOT_FOUND, third.Load(path.c_str(), 0, ORDER_BGRORGRAY, 5));
    }
}

TEST(BitmapList, InsertRemoveAndGetItem)
{
    LBitmapList list;
    LBitmapBase a, b, c;
    MakeNumbered(a, 0);
    MakeNumbered(b, 1);
    MakeNumbered(c, 2);
    ASSERT_EQ(SUCCESS, list.InsertItem(&a));
    ASSERT_EQ(SUCCESS, list.InsertItem(&b));
    ASSERT_EQ(SUCCESS, list.InsertItem(&c, 0));
    EXPECT_EQ(3, list.GetItemsCount());
    LBitmapBase out;
    ASSERT_EQ(SUCCESS, list.RemoveItem(0, &out));
    EXPECT_EQ(60, out.GetWidth());
    EXPECT_EQ(2, list.GetItemsCount());
    ASSERT_EQ(SUCCESS, list.GetItem(1, &out));
    EXPECT_EQ(50, out.GetWidth());
    EXPECT_EQ(LERR_INV_PARAMETER, list.RemoveItem(2));
    EXPECT_EQ(LERR_INV_PARAMETER, list.InsertItem(&out, 5));
    LBitmapBase empty;
    EXPECT_EQ(LERR_NO_BITMAP, list.InsertItem(&empty));
}

TEST(BitmapList, SeveralPagesNeedATiffFormat)
{
    ScratchDir dir;
    LBitmapList list;
    for (int n = 0; n < 2; ++n) {
        LBitmapBase page;
        MakeNumbered(page, n);
        list.InsertItem(&page);
    }
    EXPECT_EQ(LERR_MULTIPAGE_FORMAT, list.Save(dir.Path("two.bmp").c_str(), FILE_BMP, 0, 2));
    EXPECT_EQ(0, dir.FileCount());
}

TEST(BitmapSave, PageNumbersAppendToTiffAndFailForBmp)
{
    ScratchDir dir;
    std::string tif = dir.Path("saved.tif"), bmp = dir.Path("saved.bmp");
    for (int n = 0; n < 3; ++n) {
        LBitmapBase page;
        MakeNumbered(page, n);
        ASSERT_EQ(SUCCESS, page.Save(tif.c_str(), FILE_TIF_LZW, 0, 2, 3, n + 1)) << "page " << n + 1;
    }
    LBitmapList list;
    ASSERT_EQ(SUCCESS, list.Load(tif.c_str()));
    ASSERT_EQ(3, list.GetItemsCount());
    LBitmapBase second;
    list.GetItem(1, &second);
    EXPECT_EQ(50, second.GetWidth());

    LBitmapBase page;
    MakeNumbered(page, 0);
    ASSERT_EQ(SUCCESS, page.Save(bmp.c_str(), FILE_BMP, 0, 2, 3, 1));
    EXPECT_EQ(LERR_MULTIPAGE_FORMAT, page.Save(bmp.c_str(), FILE_BMP, 0, 2, 3, 2));
    // A page number that skips one is refused and the file stays as it was.
    std::string before = ReadFile(tif);
    EXPECT_EQ(LERR_PAGE_NOT_FOUND, page.Save(tif.c_str(), FILE_TIF, 0, 2, 0, 6));
    EXPECT_EQ(before, ReadFile(tif));
}

} // namespace
