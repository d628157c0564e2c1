// The program's bitmap: enhanced metafiles rendered to bitmaps, packed DIBs taken over, and
// progress reported without a main window.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "DocumentFakes.h"
#include "Leafmark.h"
#include "MainFrm.h"
#include "resource.h"
#include "LMyBitmap.h"
#include "MainFrameFixture.h"
#include "LMyBitmapList.h"
#include "MyProcs.h"

namespace {

// Checks how bitmaps are filled from metafiles and packed DIBs, and how progress calls report and
// cancel. The helpers build the input at run time: a metafile recorded against the screen, or a
// global memory block whose header can disagree with its real size. Expected metafile sizes are
// computed from the same screen measurements, so they hold on any display. The progress tests
// first run without a window and then on a real main frame, where a posted Escape has to be
// waiting before the call that should notice it.
COLORREF Pixel(const LBitmapBase& image, int x, int y)
{
    // The row is read as three bytes per pixel in the order blue, green, red, so this works for
    // 24-bit images only; on a palette image it would take indices for colours.
    std::vector<BYTE> row(image.GetBytesPerLine());
    image.GetRow(y, row.data(), row.size());
    return RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
}

// Records a metafile on the screen as reference device, with a frame of the given size in
// hundredths of a millimetre, holding one red rectangle at the given reference pixels.
bool WriteMetafile(const std::string& path, int frameWidth, int frameHeight, RECT red)
{
    RECT frame = {0, 0, frameWidth, frameHeight};
    // The description holds two strings, each ended by a zero, and the literal's own terminator
    // supplies the second closing zero that the call requires.
    HDC dc = ::CreateEnhMetaFileA(nullptr, path.c_str(), &frame, "test\0picture\0");
    if (!dc)
        return false;
    HBRUSH brush = ::CreateSolidBrush(RGB(255, 0, 0));
    ::FillRect(dc, &red, brush);
    ::DeleteObject(brush);
    // Closing finishes the file and returns a handle to it. Deleting that handle frees the memory
    // only; the file stays on disk for the test to load.
    HENHMETAFILE emf = ::CloseEnhMetaFile(dc);
    if (!emf)
        return false;
    ::DeleteEnhMetaFile(emf);
    return true;
}

// What the reference device (the screen) gives: pixels per millimetre and dots per inch.
struct Reference {
    double xPerMm, yPerMm;
    int xdpi, ydpi;
};

Reference ScreenReference()
{
    HDC screen = ::GetDC(nullptr);
    Reference r;
    int hres = ::GetDeviceCaps(screen, HORZRES), vres = ::GetDeviceCaps(screen, VERTRES);
    int hsize = ::GetDeviceCaps(screen, HORZSIZE), vsize = ::GetDeviceCaps(screen, VERTSIZE);
    ::ReleaseDC(nullptr, screen);
    r.xPerMm = double(hres) / hsize;
    r.yPerMm = double(vres) / vsize;
    // Rounds to the nearest whole number. A screen 1920 pixels and 508 mm wide gives 1920 * 25.4 /
    // 508 = 96 dots per inch.
    r.xdpi = (int)std::floor(hres * 25.4 / hsize + 0.5);
    r.ydpi = (int)std::floor(vres * 25.4 / vsize + 0.5);
    return r;
}

TEST(LMyBitmapEmf, RendersAtTheRecordingResolutionOnWhite)
{
    TempFolder folder;
    const std::string path = folder.Path("drawing.emf");
    const Reference ref = ScreenReference();
    // 60 mm by 40 mm; the red block covers reference pixels 20..60 by 10..40.
    ASSERT_TRUE(WriteMetafile(path, 6000, 4000, RECT{20, 10, 60, 40}));

    LMyBitmap bitmap;
    ASSERT_EQ(SUCCESS, bitmap.LoadEMF(path.c_str()));
    // The frame is 60 mm wide, so at 96 dots per inch, about 3.78 pixels per millimetre, the width
    // is 226.8, rounded to 227, and the height 151.2, rounded to 151.
    const int width = (int)std::floor(60 * ref.xPerMm + 0.5);
    const int height = (int)std::floor(40 * ref.yPerMm + 0.5);
    EXPECT_EQ(width, bitmap.GetWidth());
    EXPECT_EQ(height, bitmap.GetHeight());
    EXPECT_EQ(24, bitmap.GetBitsPerPixel());
    EXPECT_EQ(ref.xdpi, bitmap.GetXResolution());
    EXPECT_EQ(ref.ydpi, bitmap.GetYResolution());

    // The points lie on both sides of the red block's edges: x 10 is left of its start at 20, and
    // y 50 is below its end at 40. The last corner shows that the white ground reaches the final
    // row and column.
    struct Probe { const char* name; int x, y; COLORREF expected; };
    const Probe probes[] = {
        {"inside the drawing", 40, 25, RGB(255, 0, 0)},
        {"left of it", 10, 25, RGB(255, 255, 255)},
        {"below it", 40, 50, RGB(255, 255, 255)},
        {"top left corner", 0, 0, RGB(255, 255, 255)},
        {"bottom right corner", width - 1, height - 1, RGB(255, 255, 255)},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(p.expected, Pixel(bitmap, p.x, p.y)) << p.name;
}

TEST(LMyBitmapEmf, FilesThatAreNoMetafileAreRefused)
{
    TempFolder folder;
    const std::string text = folder.Path("notes.emf");
    // The name ends in .emf although the content is plain text, so the refusal has to come from
    // the content. A missing file gives the same result code.
    HANDLE file = ::CreateFileA(text.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(file, "not a metafile at all, just words", 33, &written, nullptr);
    ::CloseHandle(file);
    struct Case { const char* name; std::string path; };
    const Case cases[] = {{"text file", text}, {"missing file", folder.Path("missing.emf")}};
    for (const Case& c : cases) {
        LMyBitmap bitmap;
        EXPECT_EQ(LERR_FILE_FORMAT, bitmap.LoadEMF(c.path.c_str())) << c.name;
        EXPECT_FALSE(bitmap.IsAllocated()) << c.name;
    }
}

// A packed DIB: header, `colours` palette entries, then `bitsBytes` bytes of pixels.
HGLOBAL PackedDib(int width, int height, int bitCount, DWORD clrUsed, size_t colours, size_t bitsBytes,
                  BYTE fill, size_t extraHeaderSize = 0)
{
    // The block is sized for the real header only. extraHeaderSize raises just the size the header
    // claims, so 4000 makes a block of 40 + 24 = 64 bytes announce a header of 4040.
    size_t size = sizeof(BITMAPINFOHEADER) + 4 * colours + bitsBytes;
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    BYTE* p = (BYTE*)::GlobalLock(block);
    BITMAPINFOHEADER h = {};
    h.biSize = DWORD(sizeof h + extraHeaderSize);
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = WORD(bitCount);
    h.biCompression = BI_RGB;
    h.biClrUsed = clrUsed;
    memcpy(p, &h, sizeof h);
    RGBQUAD* palette = (RGBQUAD*)(p + sizeof h);
    // RGBQUAD stores blue, green, red, so entry 0x40 is blue 64, green 191 and red 7. Each entry
    // differs from the others, which shows a wrong index or a shifted palette.
    for (size_t i = 0; i < colours; ++i)
        palette[i] = RGBQUAD{BYTE(i), BYTE(255 - i), 7, 0};
    memset(p + sizeof h + 4 * colours, fill, bitsBytes);
    ::GlobalUnlock(block);
    // The block passes to the caller, who must free it.
    return block;
}

TEST(LMyBitmapDib, PackedDibsAreCheckedAgainstTheirBlock)
{
    struct Case {
        const char* name;
        int width, height, bitCount;
        DWORD clrUsed;
        size_t colours, bitsBytes;
        size_t extraHeader;
        int result;
        COLORREF pixel;
    };
    // Rows are padded to 4 bytes: three 24-bit pixels take 9 bytes, stored as 12, so two rows need
    // 24 and 12 bytes hold only one. With a colour count of 0, an 8-bit DIB needs 256 entries, or
    // 40 + 1024 + 8 = 1072 bytes, while the case with 16 entries supplies 112.
    const Case cases[] = {
        {"24 bits, no colour table", 3, 2, 24, 0, 0, 24, 0, SUCCESS, RGB(0x40, 0x40, 0x40)},
        {"8 bits, colour count 0 means 256", 4, 2, 8, 0, 256, 8, 0, SUCCESS, RGB(7, 255 - 0x40, 0x40)},
        {"8 bits, 100 colours used", 4, 2, 8, 100, 100, 8, 0, SUCCESS, RGB(7, 255 - 0x40, 0x40)},
        {"bits cut short", 3, 2, 24, 0, 0, 12, 0, LERR_INV_DIB, 0},
        {"colour table beyond the block", 4, 2, 8, 0, 16, 8, 0, LERR_INV_DIB, 0},
        {"header size beyond the block", 3, 2, 24, 0, 0, 24, 4000, LERR_INV_DIB, 0},
    };
    for (const Case& c : cases) {
        HGLOBAL dib = PackedDib(c.width, c.height, c.bitCount, c.clrUsed, c.colours, c.bitsBytes, 0x40, c.extraHeader);
        LMyBitmap bitmap;
        // The bitmap already holds a 5 x 5 image, so a refused DIB can be seen to leave it
        // untouched and an accepted one to replace it.
        MakeImage(bitmap, 5, 5, 96, RGB(1, 2, 3));
        EXPECT_EQ(c.result, bitmap.CopyFromHDib(dib)) << c.name;
        if (c.result == SUCCESS) {
            EXPECT_EQ(c.width, bitmap.GetWidth()) << c.name;
            EXPECT_EQ(c.height, bitmap.GetHeight()) << c.name;
            // A 24-bit pixel is read directly. For 8 bits the colour is looked up in the palette
            // of a DIB made from a copy, and the lambda runs only in that case.
            EXPECT_EQ(c.pixel, c.bitCount == 24 ? Pixel(bitmap, 1, 1) : [&] {
                LBitmapBase wide;
                wide.Copy(bitmap);
                HGLOBAL packed = wide.ConvertToDIB();
                const BYTE* p = (const BYTE*)::GlobalLock(packed);
                const RGBQUAD* palette = (const RGBQUAD*)(p + sizeof(BITMAPINFOHEADER));
                // The pixels are expected after a full table of 256 entries, even where the source
                // had only 100. The first index is enough, since every pixel has the same value.
                const BYTE index = p[sizeof(BITMAPINFOHEADER) + 4 * 256];
                COLORREF colour = RGB(palette[index].rgbRed, palette[index].rgbGreen, palette[index].rgbBlue);
                ::GlobalUnlock(packed);
                ::GlobalFree(packed);
                return colour;
            }()) << c.name;
        } else {
            EXPECT_EQ(5, bitmap.GetWidth()) << c.name << ": the bitmap stays as it was";
        }
        ::GlobalFree(dib);
    }
    LMyBitmap bitmap;
    // A null handle has its own result code, distinct from that of a damaged DIB.
    EXPECT_EQ(LERR_NO_BITMAP, bitmap.CopyFromHDib(nullptr));
}

TEST(LMyBitmapProgress, WithoutAMainWindowNothingCancels)
{
    LMyBitmap bitmap;
    LMyBitmapList list;
    // SUCCESS is the answer that lets an operation carry on, so work must not stop just because
    // there is no window to show progress in.
    EXPECT_EQ(SUCCESS, bitmap.StatusCallBack(50));
    EXPECT_EQ(SUCCESS, list.StatusCallBack(50));
}

TEST(LMyBitmapProgress, AnInnerScopeLeavesTheOuterOneReporting)
{
    // The enabled state is shared by the whole process. Were it already on, the checks inside the
    // scopes would prove nothing.
    ASSERT_FALSE(LBase::IsStatusCallBackEnabled());
    {
        ImagingProgressScope outer;
        {
            ImagingProgressScope inner;
            EXPECT_TRUE(LBase::IsStatusCallBackEnabled());
        }
        EXPECT_TRUE(LBase::IsStatusCallBackEnabled()) << "an operation inside a scan must not end its progress";
    }
    EXPECT_FALSE(LBase::IsStatusCallBackEnabled());
}

// A real main frame, so that progress reaches its display and Escape cancels.
class LMyBitmapWithFrame : public MainFrameFixture {
protected:
    LMyBitmapWithFrame() : MainFrameFixture("LMyBitmapTest") {}
    // The key is only posted; it takes effect when a later progress call looks for it.
    void PressEscape() { PostKey(VK_ESCAPE); }
};

TEST_F(LMyBitmapWithFrame, EscapeCancelsWithUserAbort)
{
    LMyBitmap bitmap;
    LMyBitmapList list;
    EXPECT_EQ(SUCCESS, bitmap.StatusCallBack(10));
    PressEscape();
    EXPECT_EQ(LERR_USER_ABORT, bitmap.StatusCallBack(20));
    // Each Escape cancels one call and is then used up: the second abort needs a new key press,
    // and the call at 40 succeeds again without one.
    PressEscape();
    EXPECT_EQ(LERR_USER_ABORT, list.StatusCallBack(30));
    EXPECT_EQ(SUCCESS, list.StatusCallBack(40));
    // The callbacks were called directly, with no surrounding operation to take the display down.
    HideProgress();
}

// A cancelled page-image change is silent, keeps the image, and hides the progress display.
TEST_F(LMyBitmapWithFrame, CancelledPageRotationChangesNothing)
{
    auto doc = NewDocument();
    LBitmapBase picture;
    MakeImage(picture, 300, 200, 96, RGB(10, 200, 30));
    ASSERT_TRUE(doc->CreateFromBitmap(&picture, 0, 0));
    // Clears the flag after the page is created, so that if it is set at the end, the rotation set
    // it.
    doc->SetImageModified(FALSE);
    // The rotation does not return until it is done, so the key must be in the queue beforehand.
    PressEscape();
    // Watching starts before the rotation so that a message box shown during it is recorded; an
    // empty string means there was none.
    BoxWatcher watcher;
    EXPECT_FALSE(doc->RotatePage(0, 30));
    EXPECT_EQ("", watcher.Stop()) << "a cancel shows no message";
    EXPECT_EQ(CPoint(300, 200), doc->GetPageSize(0));
    EXPECT_FALSE(doc->IsImageModified());
    EXPECT_FALSE(m_frame->IsProgressVisible());
}

}  // namespace
