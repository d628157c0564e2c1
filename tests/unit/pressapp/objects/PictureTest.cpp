// The picture: its size from a file or a DIB, its transparent painting over the page on the
// screen and in print, rotation with its undo, its transfer block, native record and
// clipboard copy, and damaged input.
#include <cstring>
#include "ArchiveBytes.h"
#include "BlockBytes.h"
#include "ShapeFixture.h"
#include "TranspImage.h"

namespace {

// The page colour on the screen. It differs from both halves of the picture, so a white half that
// lets the page through cannot be mistaken for one painted white.
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kGreen = RGB(0, 255, 0);

struct Pixel {
    int x, y;
    COLORREF colour;
};

// Returns the frame in text units, which are 1e-5 inch here, so 1000 of them make a page pixel at
// 100 dots per inch.
CRect Frame(CTranspGraphClass* shape)
{
    CRect r;
    shape->GetAlignRect(&r);
    return r;
}

// A picture of `width` x `height` pixels, white in its left half and black in its right half.
void HalfWhite(LBitmapBase& bitmap, int width, int height)
{
    // Filled white first; then the right half of each row is overwritten with black.
    bitmap.Create(width, height, 24);
    bitmap.Fill(RGB(255, 255, 255));
    // Three bytes per pixel for the columns from width / 2 on. With an odd width the black half
    // takes the extra column: a width of 5 gives 2 white and 3 black pixels, or 9 bytes.
    std::vector<uint8_t> black((size_t)(width - width / 2) * 3, 0);
    for (int row = 0; row < height; ++row)
        bitmap.PutRowCol(row, width / 2, black.data(), black.size());
}

// The packed DIB of a half-white picture; the caller frees it.
HGLOBAL HalfWhiteDib(int width, int height)
{
    LBitmapBase bitmap;
    HalfWhite(bitmap, width, height);
    // The handle outlives the local bitmap, which is gone when the function returns.
    return bitmap.ConvertToDIB();
}

class PictureTest : public ShapeKindTest {
protected:
    // The unit scale is static, so it is put back on both sides of a test. Loops call TearDown
    // themselves between two pages.
    void SetUp() override
    {
        ShapeKindTest::SetUp();
        CTranspBaseClass::SetUnitScale(1e-5);
    }
    void TearDown() override
    {
        CTranspBaseClass::SetUnitScale(1e-5);
        ShapeKindTest::TearDown();
    }
    // A blue page image of 300 x 200 pixels at `dpi`, shown at `zoom`.
    void OpenImagePage(int dpi, int zoom)
    {
        // Screen and image share one resolution, so zoom 1 shows one page pixel as one screen
        // pixel and zoom 2 doubles the positions.
        Open(300, 200, dpi, CSize(3 * dpi, 2 * dpi), 0, CSize(400, 300), kBlue);
        m_view->SetScreenResolution(CSize(dpi, dpi));
        m_view->UpdatePrinterSettings();
        m_view->SetViewScale(zoom);
        m_view->ScrollToPosition(CPoint(0, 0));
        m_doc->SetModifiedFlag(FALSE);
    }
    // A half-white picture of 20 x 10 pixels at (10, 10) page pixels.
    CTranspImage* PutPicture(int width = 20, int height = 10, int x = 10000, int y = 10000)
    {
        // At 100 dots per inch the default picture is 0.2 x 0.1 inch, so its frame runs from
        // (10000, 10000) to (30000, 20000).
        auto* picture = new CTranspImage(m_view, 0);
        HGLOBAL dib = HalfWhiteDib(width, height);
        // EXPECT and not ASSERT, because the fatal form returns without a value and does not
        // compile in a function that returns a pointer.
        EXPECT_TRUE(picture->CreateDib(dib, x, y));
        ::GlobalFree(dib);
        return Put(picture);
    }
};

TEST_F(PictureTest, SizeIsOneImagePixelPerPagePixel)
{
    TempFolder folder;
    const std::string path = folder.Path("picture.bmp");
    LBitmapBase bitmap;
    HalfWhite(bitmap, 100, 50);
    ASSERT_EQ(SUCCESS, bitmap.Save(path.c_str(), FILE_BMP, 24, 0));
    // The frame is pixels divided by the page resolution. At 200 dots per inch 100 pixels are 0.5
    // inch, so the right side is 3000 + 50000. At 96 dots they are 1.04167 inch, rounded to 104167
    // units, and the 50 rows are 52083.
    const struct {
        int dpi;
        CRect frame;
    } cases[] = {
        {200, CRect(3000, 4000, 53000, 29000)},     // 0.5 x 0.25 inch
        {100, CRect(3000, 4000, 103000, 54000)},
        {96, CRect(3000, 4000, 107167, 56083)},     // about 1.04 x 0.52 inch
    };
    for (const auto& c : cases) {
        OpenImagePage(c.dpi, 1);
        CTranspImage fromFile(m_view, 0);
        EXPECT_TRUE(fromFile.Create(path.c_str(), 3000, 4000)) << c.dpi;
        EXPECT_EQ(c.frame, Frame(&fromFile)) << c.dpi;
        // The image keeps its own pixels; the resolution affects the frame alone.
        EXPECT_EQ(100, fromFile.Bitmap().GetWidth());

        // The same image through memory must give the same frame as through the file.
        CTranspImage fromDib(m_view, 0);
        HGLOBAL dib = bitmap.ConvertToDIB();
        EXPECT_TRUE(fromDib.CreateDib(dib, 3000, 4000)) << c.dpi;
        ::GlobalFree(dib);
        EXPECT_EQ(c.frame, Frame(&fromDib)) << c.dpi;
        TearDown();
    }

    // Every kind of file the imaging layer reads.
    OpenImagePage(100, 1);
    // JPEG is lossy, so just the size is compared here, not the pixels.
    const struct {
        const char* name;
        int format;
    } files[] = {{"p.png", FILE_PNG}, {"p.jpg", FILE_JPEG}, {"p.tif", FILE_TIF}, {"p.pcx", FILE_PCX}, {"p.bmp", FILE_BMP}};
    for (const auto& f : files) {
        ASSERT_EQ(SUCCESS, bitmap.Save(folder.Path(f.name).c_str(), f.format, 24, 2)) << f.name;
        CTranspImage picture(m_view, 0);
        EXPECT_TRUE(picture.Create(folder.Path(f.name).c_str(), 3000, 4000)) << f.name;
        EXPECT_EQ(CRect(3000, 4000, 103000, 54000), Frame(&picture)) << f.name;
    }
    TearDown();

    // A failed load must leave the object empty: no bitmap, no frame and nothing to hand out. Null
    // handles and null targets are answered with a failure instead of a crash.
    CTranspImage missing(nullptr, 0);
    EXPECT_FALSE(missing.Create(folder.Path("none.bmp").c_str(), 0, 0));
    EXPECT_FALSE(missing.CreateDib(nullptr, 0, 0));
    EXPECT_FALSE(missing.Bitmap().IsAllocated());
    EXPECT_EQ(CRect(0, 0, 0, 0), Frame(&missing));
    EXPECT_EQ(nullptr, missing.GetObData()) << "an empty picture has no block";
    EXPECT_FALSE(missing.GetBitmap(nullptr));
}

TEST_F(PictureTest, WhiteLetsThePageThroughOnTheScreen)
{
    // The picture covers (10, 10)-(30, 20) page pixels: white left half, black right half.
    const struct {
        int zoom;
        BOOL selected;
        Pixel pixels[6];
    } cases[] = {
        {1, FALSE, {{12, 15, kBlue}, {25, 15, kBlack}, {29, 19, kBlack}, {30, 15, kBlue}, {25, 20, kBlue}, {20, 8, kBlue}}},
        {2, FALSE, {{24, 30, kBlue}, {50, 30, kBlack}, {59, 39, kBlack}, {60, 30, kBlue}, {50, 40, kBlue}, {41, 30, kBlack}}},
        // Selected: handles also at the middles of the edges, over the page above it.
        {1, TRUE, {{15, 15, kBlue}, {25, 15, kBlack}, {34, 15, kBlue}, {20, 5, kBlue}, {20, 8, RGB(128, 128, 127)}, {25, 8, kBlue}}},
    };
    for (const auto& c : cases) {
        OpenImagePage(100, c.zoom);
        CTranspImage* picture = PutPicture();
        // Set before the paint, since the handles are drawn together with the picture.
        picture->SetSelected(c.selected);
        Paint();
        for (const Pixel& p : c.pixels)
            EXPECT_EQ(PixelHex(p.colour), PixelHex(At(p.x, p.y))) << c.zoom << " at " << p.x << "," << p.y;
        TearDown();
    }
}

TEST_F(PictureTest, PrintIsTransparentAtTheResolution)
{
    // At 200 dots per inch the frame of 20000 x 10000 units covers 40 x 20 device pixels, from
    // (20, 20) to (60, 40). Pixels beyond its edges must keep the background.
    const struct {
        int dpi;
        Pixel pixels[5];
    } cases[] = {
        {100, {{12, 15, kGreen}, {25, 15, kBlack}, {29, 19, kBlack}, {30, 15, kGreen}, {9, 15, kGreen}}},
        {200, {{24, 30, kGreen}, {50, 30, kBlack}, {59, 39, kBlack}, {60, 30, kGreen}, {50, 40, kGreen}}},
    };
    for (const auto& c : cases) {
        CTranspImage picture(nullptr, 0);
        HGLOBAL dib = HalfWhiteDib(20, 10);
        ASSERT_TRUE(picture.CreateDib(dib, 10000, 10000));
        ::GlobalFree(dib);
        // Without a view one image pixel is one unit: widen the frame to 20 x 10 page pixels.
        ASSERT_EQ(CRect(10000, 10000, 10020, 10010), Frame(&picture));
        // A step with a frame and no bitmap places the picture: SetUndoState takes over the frame
        // and leaves the image as it is. Other tests here use the same means.
        CImageUndoStep step;
        step.rect = CRect(10000, 10000, 30000, 20000);
        picture.SetUndoState(&step);
        HDC screen = ::GetDC(nullptr);
        HDC mem = ::CreateCompatibleDC(screen);
        // Made from the screen's context, because one made from the new memory context would be
        // monochrome.
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 100, 60);
        ::ReleaseDC(nullptr, screen);
        HGDIOBJ old = ::SelectObject(mem, bitmap);
        // A green ground tells transparent from opaque: on white paper a painted white half would
        // look the same as one left out.
        HBRUSH green = ::CreateSolidBrush(kGreen);
        RECT all = {0, 0, 100, 60};
        ::FillRect(mem, &all, green);
        ::DeleteObject(green);
        // Without a view this is what turns units into device pixels.
        CSize resolution(c.dpi, c.dpi);
        picture.Draw(CDC::FromHandle(mem), TRUE, &resolution);
        for (const Pixel& p : c.pixels)
            EXPECT_EQ(PixelHex(p.colour), PixelHex(::GetPixel(mem, p.x, p.y))) << c.dpi << " at " << p.x << "," << p.y;
        ::SelectObject(mem, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(mem);
    }
}

TEST_F(PictureTest, RotationKeepsTheScaleAndUndoesWithItsBitmap)
{
    // Angles are in hundredths of a degree. A quarter turn swaps the sides around the fixed upper
    // left corner: 50000 x 25000 becomes 25000 x 50000. At 96 dots per inch a pixel is 1041.67
    // units, a fraction that must not add up over several turns, so the last two rows allow one
    // unit of rounding.
    const struct {
        const char* what;
        CRect frame;
        int angle, turns;
        CRect after;
        int slack;
    } cases[] = {
        {"quarter turn", CRect(5000, 6000, 55000, 31000), 9000, 1, CRect(5000, 6000, 30000, 56000), 0},
        {"half a unit per pixel", CRect(0, 0, 50, 25), 9000, 1, CRect(0, 0, 25, 50), 0},
        {"a turn back", CRect(5000, 6000, 55000, 31000), -9000, 1, CRect(5000, 6000, 30000, 56000), 0},
        {"four quarter turns at 96 dpi", CRect(0, 0, 104167, 52083), 9000, 4, CRect(0, 0, 104167, 52083), 1},
        {"two half turns", CRect(0, 0, 104167, 52083), 18000, 2, CRect(0, 0, 104167, 52083), 1},
    };
    for (const auto& c : cases) {
        OpenImagePage(100, 1);
        CTranspImage* picture = PutPicture(100, 50);
        CImageUndoStep place;
        place.rect = c.frame;
        picture->SetUndoState(&place);
        // The first drawing stores the starting step, and without marking the document as
        // modified.
        Paint();
        EXPECT_FALSE(m_doc->IsModified()) << c.what;
        for (int i = 0; i < c.turns; ++i)
            picture->Rotate(c.angle);
        EXPECT_TRUE(m_doc->IsModified()) << "a turned picture is a change to keep: " << c.what;
        const CRect after = Frame(picture);
        // The corner must match exactly; the slack is for the rounded width and height.
        EXPECT_EQ(c.after.TopLeft(), after.TopLeft()) << c.what;
        EXPECT_NEAR(c.after.Width(), after.Width(), c.slack) << c.what;
        EXPECT_NEAR(c.after.Height(), after.Height(), c.slack) << c.what;
        // One step from the first drawing and one for each turn.
        EXPECT_EQ(1 + c.turns, picture->GetUndoCount()) << c.what;
        TearDown();
    }

    // Undo of a rotation brings back both bitmap and frame; a move's step only the frame.
    OpenImagePage(100, 1);
    // The history becomes three steps: the drawn picture, the turned one and the turned one moved
    // by 7000 units.
    CTranspImage* picture = PutPicture(100, 50);
    CImageUndoStep place;
    place.rect = CRect(5000, 6000, 55000, 31000);
    picture->SetUndoState(&place);
    Paint();
    picture->Rotate(9000);
    picture->MoveBy(7000, 0);
    // Stores the moved frame as a step, so that the last redo can bring it back.
    picture->AddUndo();
    // The first undo changes the frame but not the bitmap, and the second changes both. The redos
    // return to the turned picture and then to the move: 5000 + 7000 = 12000.
    const struct {
        int action;   // 0 undo, 1 redo
        CRect frame;
        int width, height;
    } walk[] = {
        {0, CRect(5000, 6000, 30000, 56000), 50, 100},
        {0, CRect(5000, 6000, 55000, 31000), 100, 50},
        {1, CRect(5000, 6000, 30000, 56000), 50, 100},
        {1, CRect(12000, 6000, 37000, 56000), 50, 100},
    };
    for (const auto& w : walk) {
        if (w.action == 0)
            picture->Undo();
        else
            picture->Redo();
        EXPECT_EQ(w.frame, Frame(picture));
        EXPECT_EQ(w.width, picture->Bitmap().GetWidth());
        EXPECT_EQ(w.height, picture->Bitmap().GetHeight());
    }
    // The copy must be the turned image, 50 x 100, not the one that was loaded.
    LMyBitmap copy;
    EXPECT_TRUE(picture->GetBitmap(&copy));
    EXPECT_EQ(50, copy.GetWidth());
    EXPECT_EQ(100, copy.GetHeight());
}

TEST_F(PictureTest, BlockBytesCopiesAndDamagedBlocks)
{
    OpenImagePage(100, 1);
    CTranspImage* source = PutPicture(20, 10, 10000, 10000);
    // The same picture made once more; its bytes are the expected content of the block.
    HGLOBAL dib = HalfWhiteDib(20, 10);
    const std::vector<uint8_t> dibBytes = BlockBytes(dib);
    HGLOBAL block = source->GetObData();
    ASSERT_NE(nullptr, block);
    const std::vector<uint8_t> bytes = BlockBytes(block);
    ::GlobalFree(block);
    // The block holds 44 bytes in front of the DIB and 4 behind it, hence 48 + d. The size of the
    // DIB is at 40.
    const int32_t d = (int32_t)dibBytes.size();
    ASSERT_EQ((size_t)(48 + d), bytes.size());
    const struct {
        size_t offset;
        int32_t value;
    } fields[] = {{0, 48 + d}, {4, 8}, {8, 1}, {12, 0}, {24, 10000}, {28, 10000}, {32, 30000}, {36, 20000},
                  {40, d},     {44 + (size_t)d, 0}};
    for (const auto& f : fields)
        EXPECT_EQ(f.value, IntAt(bytes, f.offset)) << "offset " << f.offset;
    EXPECT_EQ(dibBytes, std::vector<uint8_t>(bytes.begin() + 44, bytes.begin() + 44 + d));

    // The shelf's block of a bare DIB: an empty frame, so that the picture takes the image's size.
    HGLOBAL shelf = CTranspImage::GetObjectHandle(dib);
    ::GlobalFree(dib);
    ASSERT_NE(nullptr, shelf);
    const std::vector<uint8_t> shelfBytes = BlockBytes(shelf);
    ::GlobalFree(shelf);
    // Bytes 24 to 39 are the frame, four integers of zero.
    EXPECT_EQ(std::vector<uint8_t>(16, 0), std::vector<uint8_t>(shelfBytes.begin() + 24, shelfBytes.begin() + 40));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 40, bytes.end()), std::vector<uint8_t>(shelfBytes.begin() + 40, shelfBytes.end()));
    EXPECT_EQ(nullptr, CTranspImage::GetObjectHandle(nullptr));

    // Claims 100 bytes more than the DIB has, with just four bytes behind it, so a reader that
    // trusted the number would run past the block.
    std::vector<uint8_t> longDib = bytes;
    PutInt(longDib, 40, d + 100);
    // Clears the 40 bytes of the BITMAPINFOHEADER, so that its own size field reads 0.
    std::vector<uint8_t> badHeader = bytes;
    std::memset(badHeader.data() + 44, 0, 40);
    std::vector<uint8_t> otherKind = bytes;
    PutInt(otherKind, 4, OBJKIND_CHECKMARK);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        bool made;
        CRect frame;
    } cases[] = {
        {"the object's block", bytes, true, CRect(50000, 60000, 70000, 70000)},
        {"the shelf's block", shelfBytes, true, CRect(50000, 60000, 70000, 70000)},
        {"DIB past the end", longDib, false, CRect()},
        {"no bitmap header", badHeader, false, CRect()},
        {"another kind", otherKind, false, CRect()},
        {"cut short", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 40), false, CRect()},
    };
    for (const auto& c : cases) {
        HGLOBAL h = ToGlobal(c.bytes);
        std::unique_ptr<CTranspBaseClass> copy(source->CreateFromObData(m_view, h, 50000, 60000, 2));
        ::GlobalFree(h);
        ASSERT_EQ(c.made, copy != nullptr) << c.what;
        // A refused block has no object to look at.
        if (!copy)
            continue;
        auto* picture = dynamic_cast<CTranspImage*>(copy.get());
        ASSERT_NE(nullptr, picture);
        EXPECT_EQ(c.frame, Frame(picture)) << c.what;
        EXPECT_EQ(2, picture->GetPageNumber());
        EXPECT_EQ(20, picture->Bitmap().GetWidth());
        EXPECT_EQ(10, picture->Bitmap().GetHeight());
    }
    CTranspImage none(m_view, 0);
    // The cast picks the overload that takes a memory block; a bare nullptr would fit the file
    // name as well.
    EXPECT_FALSE(none.Create((HGLOBAL) nullptr, 0, 0));
}

TEST_F(PictureTest, NativeRecordBytesAndDamagedRecords)
{
    CTranspImage source(nullptr, 3);
    HGLOBAL dib = HalfWhiteDib(20, 10);
    const std::vector<uint8_t> dibBytes = BlockBytes(dib);
    ASSERT_TRUE(source.CreateDib(dib, 0, 0));
    ::GlobalFree(dib);
    // Placed after CreateDib, which sets a frame of its own from the image and would overwrite
    // this one.
    CImageUndoStep place;
    place.rect = CRect(10000, 20000, 30000, 30000);
    source.SetUndoState(&place);
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { source.Serialize(ar); });
    const int32_t d = (int32_t)dibBytes.size();
    // A leading length, the record of 48 bytes, the size of the DIB and the DIB itself. The size
    // therefore stands at 4 + 48 = 52 and the bitmap starts at 56.
    ASSERT_EQ((size_t)(4 + 48 + 4 + d), bytes.size());
    const struct {
        size_t offset;
        int32_t value;
    } fields[] = {{0, 48},     {4, 48},    {8, 1},  {20, 10000}, {24, 20000}, {28, 30000},
                  {32, 30000}, {36, 3},    {40, 0}, {44, 0},     {48, 0},     {52, d}};
    for (const auto& f : fields)
        EXPECT_EQ(f.value, IntAt(bytes, f.offset)) << "offset " << f.offset;
    EXPECT_EQ(dibBytes, std::vector<uint8_t>(bytes.begin() + 56, bytes.end()));

    CTranspImage read(nullptr, 0);
    {
        LoadArchive in(bytes);
        read.Serialize(in.ar());
        // Nothing may be left over, or the next object in the archive would start in the middle of
        // this one.
        EXPECT_EQ(0u, in.Remaining());
    }
    EXPECT_EQ(place.rect, Frame(&read));
    EXPECT_EQ(3, read.GetPageNumber());
    // The image is compared through a transfer block, whose DIB lies between its first 44 and last
    // 4 bytes.
    HGLOBAL again = read.GetObData();
    ASSERT_NE(nullptr, again);
    const std::vector<uint8_t> againBytes = BlockBytes(again);
    EXPECT_EQ(dibBytes, std::vector<uint8_t>(againBytes.begin() + 44, againBytes.end() - 4));
    ::GlobalFree(again);

    // An empty picture stores no bitmap and reads back empty.
    CTranspImage empty(nullptr, 0);
    const std::vector<BYTE> emptyBytes = StoreBytes([&](CArchive& ar) { empty.Serialize(ar); });
    // The same layout with a size of 0 and no bitmap behind it.
    EXPECT_EQ(56u, emptyBytes.size());
    EXPECT_EQ(0, IntAt(emptyBytes, 52));
    {
        // Loaded into the object that still holds the picture from above, so an empty record has
        // to clear the old bitmap and not merely skip the loading.
        LoadArchive in(emptyBytes);
        read.Serialize(in.ar());
    }
    EXPECT_FALSE(read.Bitmap().IsAllocated());

    std::vector<BYTE> longDib = bytes;
    // One byte more than the stream holds, the closest miss at the end.
    PutInt(longDib, 52, d + 1);
    std::vector<BYTE> negative = bytes;
    // A size below zero has to be refused before it is used as a length, since it would turn into
    // a huge unsigned number.
    PutInt(negative, 52, -1);
    std::vector<BYTE> badHeader = bytes;
    std::memset(badHeader.data() + 56, 0, 40);
    const struct {
        const char* what;
        std::vector<BYTE> bytes;
    } bad[] = {
        {"DIB past the end", longDib},
        {"negative DIB size", negative},
        {"no bitmap header", badHeader},
        {"cut short", std::vector<BYTE>(bytes.begin(), bytes.end() - 1)},
    };
    for (const auto& c : bad) {
        CTranspImage damaged(nullptr, 0);
        LoadArchive in(c.bytes);
        EXPECT_THROW(damaged.Serialize(in.ar()), CArchiveException) << c.what;
        // The frame in these records is intact and comes before the damaged part. It must still
        // not stay in the object, so a failed load leaves neither a bitmap nor a frame.
        EXPECT_FALSE(damaged.Bitmap().IsAllocated()) << c.what;
        EXPECT_EQ(CRect(0, 0, 0, 0), Frame(&damaged)) << c.what;
    }
}

TEST_F(PictureTest, ClipboardOffersTheObjectAndADib)
{
    OpenImagePage(100, 1);
    CTranspImage* picture = PutPicture();
    // The format is static, so the former value is put back as soon as the copy is made, before
    // any check can end the test early.
    const UINT saved = CTranspBaseClass::GetClipboardFormat();
    // Windows returns the same number for the same name, so registering it again is harmless.
    const UINT format = ::RegisterClipboardFormatA("Steorra Applications Transparent Objects");
    CTranspBaseClass::SetClipboardFormat(format);
    picture->CopyToClipboard();
    CTranspBaseClass::SetClipboardFormat(saved);
    ASSERT_TRUE(::OpenClipboard(m_view->GetSafeHwnd()));
    EXPECT_TRUE(::IsClipboardFormatAvailable(format));
    EXPECT_TRUE(::IsClipboardFormatAvailable(CF_DIB));
    // Handles from GetClipboardData belong to the clipboard: they are not freed here, and both
    // objects must be built from them before EmptyClipboard releases them.
    HGLOBAL block = ::GetClipboardData(format);
    ASSERT_NE(nullptr, block);
    std::unique_ptr<CTranspBaseClass> copy(picture->CreateFromObData(m_view, block, 0, 0, 0));
    HGLOBAL dib = ::GetClipboardData(CF_DIB);
    CTranspImage fromDib(m_view, 0);
    EXPECT_TRUE(fromDib.CreateDib(dib, 0, 0));
    ::EmptyClipboard();
    ::CloseClipboard();
    ASSERT_TRUE(copy);
    // The copy is placed at the origin and keeps the size of the original, 20 x 10 pixels or 20000
    // x 10000 units.
    EXPECT_EQ(CRect(0, 0, 20000, 10000), Frame(dynamic_cast<CTranspGraphClass*>(copy.get())));
    EXPECT_EQ(20, fromDib.Bitmap().GetWidth());
}

}  // namespace
