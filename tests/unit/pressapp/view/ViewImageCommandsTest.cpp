// The page-image commands of the view, sent as commands to a shown view: what the page image,
// its position and the screen become, and that the image undo gives back the image exactly.
#include <atomic>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include "DialogDeadline.h"
#include "ViewFixture.h"
#include "TranspImage.h"
#include "resource.h"

namespace {

std::string S(const POINT& p)
{
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

// Size, resolution and every byte of an image.
struct ImageState {
    int width = 0, height = 0, xdpi = 0, ydpi = 0;
    std::vector<BYTE> rows;
    bool operator==(const ImageState& o) const
    {
        return width == o.width && height == o.height && xdpi == o.xdpi && ydpi == o.ydpi && rows == o.rows;
    }
    // R, G, B of a 24-bit pixel.
    COLORREF At(int x, int y) const
    {
        const BYTE* p = &rows[(size_t)y * width * 3 + 3 * x];
        return RGB(p[2], p[1], p[0]);
    }
};

ImageState StateOf(LBitmapBase& image)
{
    ImageState s;
    if (!image.IsAllocated())
        return s;
    s.width = image.GetWidth();
    s.height = image.GetHeight();
    s.xdpi = image.GetXResolution();
    s.ydpi = image.GetYResolution();
    std::vector<BYTE> row(image.GetBytesPerLine());
    for (int y = 0; y < s.height; ++y) {
        image.GetRow(y, row.data(), row.size());
        s.rows.insert(s.rows.end(), row.begin(), row.begin() + 3 * s.width);
    }
    return s;
}

// The colour that names a pixel: red x, green y, blue the high bits of both.
COLORREF Mark(int x, int y)
{
    return RGB(x & 0xFF, y & 0xFF, ((x >> 8) << 4) | (y >> 8));
}

// Answers the next dialog of the title opened by this process from a helper thread: types
// `value` into control `edit` (none for 0) and presses OK, or Cancel when `ok` is false.
class DialogAnswer {
public:
    DialogAnswer(const char* title, int edit, const char* value, bool ok = true)
        : m_thread([=] { Answer(title, edit, value, ok); })
    {
    }
    ~DialogAnswer()
    {
        m_over = true;
        m_thread.join();
    }

private:
    void Answer(const char* title, int edit, std::string value, bool ok)
    {
        for (int i = 0; i < 1500 && !m_over; ++i) {
            HWND w = nullptr;
            while ((w = ::FindWindowExA(nullptr, w, "#32770", title)) != nullptr) {
                DWORD pid = 0;
                ::GetWindowThreadProcessId(w, &pid);
                if (pid != ::GetCurrentProcessId() || !::IsWindowVisible(w))
                    continue;
                if (edit)
                    ::SendMessageA(::GetDlgItem(w, edit), WM_SETTEXT, 0, (LPARAM)value.c_str());
                int button = ok ? IDOK : IDCANCEL;
                ::SendMessageA(w, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)::GetDlgItem(w, button));
                return;
            }
            ::Sleep(20);
        }
    }
    DialogDeadline m_deadline;
    std::atomic<bool> m_over{false};
    std::thread m_thread;
};

// The enabled state an update handler gives.
class StateUI : public CCmdUI {
public:
    void Enable(BOOL on) override { enabled = on != FALSE; }
    bool enabled = false;
};

class ViewImageTest : public ViewTest {
protected:
    // A page image of `width` x `height` pixels at `res` whose every pixel names itself, in a
    // 400 x 300 view at 1:1, the screen at 96 dots per inch.
    void Show(int width, int height, CPoint res, BOOL formView = TRUE)
    {
        Open(width, height, res.x, CSize(width, height));
        ASSERT_FALSE(HasFatalFailure());
        PAGEINFO* page = m_doc->GetPageInfo(0);
        LMyBitmap& image = page->GetImage();
        std::vector<BYTE> row((size_t)width * 3);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                COLORREF c = Mark(x, y);
                row[3 * x] = GetBValue(c);
                row[3 * x + 1] = GetGValue(c);
                row[3 * x + 2] = GetRValue(c);
            }
            image.PutRowCol(y, 0, row.data(), row.size());
        }
        image.SetXResolution(res.x);
        image.SetYResolution(res.y);
        page->ImageChanged();
        page->CacheImage();
        m_view->OnInitialUpdate();
        m_view->SetScreenResolution(CSize(96, 96));
        if (!formView)
            m_view->OnToolbarFormview();
        m_view->SetViewScale(1);
        m_frame->ShowWindow(SW_SHOWNOACTIVATE);
        Settle();
        m_base = Take();
    }
    ImageState Image() { return StateOf(m_doc->GetPageInfo(0)->GetImage()); }
    void Command(UINT id)
    {
        m_view->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
        Settle();
    }
    bool Enabled(UINT id)
    {
        StateUI ui;
        ui.m_nID = id;
        ui.DoUpdate(m_view, TRUE);
        return ui.enabled;
    }
    void Mode(int mode)
    {
        TestView::s_mode = mode;
        m_view->ProgramModeChanged();
    }
    void Drag(CPoint from, CPoint to)
    {
        m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        m_view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        m_view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    }
    void Click(CPoint at) { Drag(at, at); }
    CPoint PagePos()
    {
        CPoint p = m_view->GetPageBitmapPos();
        m_view->UnitToPage(&p);
        return p;
    }
    void SetPagePos(CPoint page)
    {
        m_view->PageToUnit(&page);
        m_view->SetPageBitmapPos(page);
        m_view->Invalidate();
        Settle();
    }

    Shot m_base;
};

// --- Commands without a dialog ---------------------------------------------------------------

TEST_F(ViewImageTest, EachCommandChangesTheShownImageAndUndoGivesItBackExactly)
{
    const int W = 60, H = 40;
    // Where each pixel of the new image comes from, and whether its colour is inverted.
    using Source = std::function<CPoint(int x, int y)>;
    const struct {
        const char* name;
        UINT id;
        CPoint size;
        Source from;
        bool inverted;
    } cases[] = {
        {"flip", ID_IMAGE_FLIP, CPoint(W, H), [](int x, int y) { return CPoint(x, H - 1 - y); }, false},
        {"reverse", ID_IMAGE_REVERSE, CPoint(W, H), [](int x, int y) { return CPoint(W - 1 - x, y); }, false},
        {"invert", ID_IMAGE_INVERT, CPoint(W, H), [](int x, int y) { return CPoint(x, y); }, true},
        {"rotate 90", ID_IMAGE_ROTATE_90, CPoint(H, W), [](int x, int y) { return CPoint(y, H - 1 - x); }, false},
        {"rotate 180", ID_IMAGE_ROTATE_180, CPoint(W, H), [](int x, int y) { return CPoint(W - 1 - x, H - 1 - y); },
         false},
        {"rotate 270", ID_IMAGE_ROTATE_270, CPoint(H, W), [](int x, int y) { return CPoint(W - 1 - y, x); }, false},
    };
    for (const auto& c : cases) {
        TearDown();
        Show(W, H, CPoint(96, 96));
        ASSERT_FALSE(HasFatalFailure());
        const ImageState before = Image();
        EXPECT_TRUE(Enabled(c.id)) << c.name;
        EXPECT_FALSE(Enabled(ID_IMAGE_UNDO)) << c.name;
        Command(c.id);
        ImageState after = Image();
        ASSERT_EQ(S(c.size), S(CPoint(after.width, after.height))) << c.name;
        for (int y = 0; y < after.height; ++y)
            for (int x = 0; x < after.width; ++x) {
                CPoint src = c.from(x, y);
                COLORREF want = Mark(src.x, src.y);
                if (c.inverted)
                    want = ~want & 0xFFFFFF;
                ASSERT_EQ(want, after.At(x, y)) << c.name << " at " << x << ", " << y;
            }
        EXPECT_TRUE(m_doc->IsModified()) << c.name;
        EXPECT_FALSE(Take() == m_base) << c.name << ": the screen shows the change";
        ASSERT_TRUE(Enabled(ID_IMAGE_UNDO)) << c.name;
        Command(ID_IMAGE_UNDO);
        EXPECT_TRUE(Image() == before) << c.name << ": undo gives the image back";
        EXPECT_TRUE(Take() == m_base) << c.name << ": and the screen as it was";
    }
}

TEST_F(ViewImageTest, CommandsAreEnabledAsThePageAllows)
{
    Open(0, 0, 96, CSize(100, 100));
    ASSERT_FALSE(HasFatalFailure());
    for (UINT id : {ID_IMAGE_FLIP, ID_IMAGE_REVERSE, ID_IMAGE_INVERT, ID_IMAGE_BRIGHTNESS, ID_IMAGE_CONTRAST,
                    ID_IMAGE_ROTATE_90, ID_IMAGE_ROTATE_180, ID_IMAGE_ROTATE_270, ID_IMAGE_ROTATE_ANY_ANGLE,
                    ID_IMAGE_RESOLUTION, ID_IMAGE_RESIZE, ID_IMAGE_TRIM, ID_IMAGE_UNDO})
        EXPECT_FALSE(Enabled(id)) << "without an image: " << id;
    TearDown();

    Show(100, 80, CPoint(96, 96));
    EXPECT_FALSE(Enabled(ID_IMAGE_RESET_BASE_POINT)) << "the image is at the page's corner";
    const struct {
        CPoint pos;
        bool trim;
    } positions[] = {{CPoint(-5, -5), true}, {CPoint(-5, 0), false}, {CPoint(0, -5), false}, {CPoint(5, 5), false}};
    for (const auto& p : positions) {
        SetPagePos(p.pos);
        EXPECT_EQ(p.trim, Enabled(ID_IMAGE_TRIM)) << S(p.pos);
        EXPECT_TRUE(Enabled(ID_IMAGE_RESET_BASE_POINT)) << S(p.pos);
    }
    Command(ID_IMAGE_RESET_BASE_POINT);
    EXPECT_EQ(S(CPoint(0, 0)), S(m_view->GetPageBitmapPos()));
    EXPECT_TRUE(m_doc->IsModified());

    // The apply command: a marked frame in the crop and colour modes, two points when
    // straightening, nothing in other modes.
    for (int mode : {MODE_CROP, MODE_COLOR_CORRECTION_A, MODE_COLOR_CORRECTION_B}) {
        m_view->GetCropTool().Kill();
        Mode(mode);
        EXPECT_FALSE(Enabled(ID_TOOLBAR_DO_IMAGE_TRANSFORMATION)) << "no frame, mode " << mode;
        Drag(CPoint(10, 10), CPoint(40, 30));
        EXPECT_TRUE(Enabled(ID_TOOLBAR_DO_IMAGE_TRANSFORMATION)) << "a frame, mode " << mode;
    }
    Mode(MODE_REF_POINTS);
    Click(CPoint(10, 10));
    EXPECT_FALSE(Enabled(ID_TOOLBAR_DO_IMAGE_TRANSFORMATION)) << "one point";
    Click(CPoint(50, 20));
    EXPECT_TRUE(Enabled(ID_TOOLBAR_DO_IMAGE_TRANSFORMATION)) << "two points";
    Mode(MODE_SELECT);
    EXPECT_FALSE(Enabled(ID_TOOLBAR_DO_IMAGE_TRANSFORMATION));
}

// --- Dialog commands -------------------------------------------------------------------------

TEST_F(ViewImageTest, DialogCommandsUndoToTheImageBeforeTheDialog)
{
    const struct {
        const char* name;
        UINT id;
        const char* title;
        const char* value;
        CPoint size;
    } cases[] = {
        {"brightness", ID_IMAGE_BRIGHTNESS, "Brightness", "30", CPoint(60, 40)},
        {"contrast", ID_IMAGE_CONTRAST, "Contrast", "-50", CPoint(60, 40)},
        {"rotation", ID_IMAGE_ROTATE_ANY_ANGLE, "Rotate", "90", CPoint(40, 60)},
    };
    for (const auto& c : cases) {
        TearDown();
        Show(60, 40, CPoint(96, 96));
        ASSERT_FALSE(HasFatalFailure());
        const ImageState before = Image();
        {
            DialogAnswer cancel(c.title, LDialog::IDC_VALUE, c.value, false);
            Command(c.id);
        }
        EXPECT_TRUE(Image() == before) << c.name << ": cancelled";
        EXPECT_FALSE(m_doc->IsPageUndo(0)) << c.name << ": cancelled";
        {
            DialogAnswer ok(c.title, LDialog::IDC_VALUE, c.value);
            Command(c.id);
        }
        ImageState after = Image();
        EXPECT_EQ(S(c.size), S(CPoint(after.width, after.height))) << c.name;
        EXPECT_FALSE(after == before) << c.name;
        EXPECT_FALSE(Take() == m_base) << c.name;
        Command(ID_IMAGE_UNDO);
        EXPECT_TRUE(Image() == before) << c.name << ": undo gives the image from before the dialog";
        EXPECT_TRUE(Take() == m_base) << c.name;
    }
}

TEST_F(ViewImageTest, ResolutionDialogSetsBothAxesAndThePageFollows)
{
    Show(100, 80, CPoint(100, 100));
    CSize extent = m_view->GetPageExtent();
    {
        DialogAnswer ok(nullptr, IDC_IMAGE_RESOLUTION, "200");
        Command(ID_IMAGE_RESOLUTION);
    }
    EXPECT_EQ(S(CPoint(200, 200)), S(m_doc->GetPageResolution(0)));
    EXPECT_EQ(extent.cx * 2, m_view->GetPageExtent().cx) << "form view pages are in image pixels";
}

// --- Crop and trim ---------------------------------------------------------------------------

// The frame drawn on the screen is cut from the image pixel for pixel, whatever the zoom, the
// view and the image's resolution (a fax's 204 x 196 included), and the part kept stays where
// it was on the page.
TEST_F(ViewImageTest, CropKeepsTheFramedPixelsAtAnyZoomAndResolution)
{
    const struct {
        const char* name;
        BOOL formView;
        CPoint res;
        int zoom;
        CPoint from, to;    // the drag, client pixels, both ends inside the frame
        CRect pixels;       // the image pixels under the frame
        CPoint pagePos;     // where the kept part's corner is on the page (page units)
    } cases[] = {
        {"form view", TRUE, CPoint(150, 150), 1, CPoint(20, 20), CPoint(59, 39), CRect(20, 20, 60, 40), CPoint(20, 20)},
        {"screen, 192 dpi", FALSE, CPoint(192, 192), 1, CPoint(20, 20), CPoint(59, 39), CRect(40, 40, 120, 80),
         CPoint(20, 20)},
        {"screen, zoom 2:1", FALSE, CPoint(192, 192), 2, CPoint(40, 40), CPoint(120, 80), CRect(40, 40, 120, 80),
         CPoint(20, 20)},
        {"screen, zoom 1:2", FALSE, CPoint(192, 192), -2, CPoint(10, 10), CPoint(29, 19), CRect(40, 40, 120, 80),
         CPoint(20, 20)},
        {"screen, fax", FALSE, CPoint(204, 196), 1, CPoint(16, 24), CPoint(47, 71), CRect(34, 49, 102, 147),
         CPoint(16, 24)},
        {"frame past the image", FALSE, CPoint(192, 192), 1, CPoint(120, 80), CPoint(199, 149), CRect(240, 160, 300, 200),
         CPoint(120, 80)},
    };
    for (const auto& c : cases) {
        TearDown();
        Show(300, 200, c.res, c.formView);
        ASSERT_FALSE(HasFatalFailure());
        m_view->SetViewScale(c.zoom);
        m_view->ScrollToPosition(CPoint(0, 0));
        Settle();
        const ImageState before = Image();
        Mode(MODE_CROP);
        Drag(c.from, c.to);
        ASSERT_FALSE(m_view->GetCropTool().IsEmpty()) << c.name;
        Command(ID_TOOLBAR_DO_IMAGE_TRANSFORMATION);
        ImageState after = Image();
        ASSERT_EQ(S(CPoint(c.pixels.Width(), c.pixels.Height())), S(CPoint(after.width, after.height))) << c.name;
        for (int y = 0; y < after.height; ++y)
            for (int x = 0; x < after.width; ++x)
                ASSERT_EQ(Mark(c.pixels.left + x, c.pixels.top + y), after.At(x, y)) << c.name << " at " << x << ", " << y;
        EXPECT_EQ(S(c.pagePos), S(PagePos())) << c.name << ": the kept part stays where it was";
        EXPECT_TRUE(m_view->GetCropTool().IsEmpty()) << c.name;

        Command(ID_IMAGE_UNDO);
        EXPECT_TRUE(Image() == before) << c.name;
        EXPECT_EQ(S(CPoint(0, 0)), S(m_view->GetPageBitmapPos())) << c.name << ": undo puts the image back too";
    }
}

TEST_F(ViewImageTest, TrimKeepsThePartOnThePageAtTheImagesResolution)
{
    const struct {
        const char* name;
        BOOL formView;
        CPoint res;
        CPoint pos;      // page units
        CRect pixels;    // what stays of the 300 x 200 image
    } cases[] = {
        {"form view", TRUE, CPoint(150, 150), CPoint(-10, -8), CRect(10, 8, 300, 200)},
        {"screen, 192 dpi", FALSE, CPoint(192, 192), CPoint(-10, -8), CRect(20, 16, 300, 200)},
        {"screen, fax", FALSE, CPoint(204, 196), CPoint(-16, -24), CRect(34, 49, 300, 200)},
    };
    for (const auto& c : cases) {
        TearDown();
        Show(300, 200, c.res, c.formView);
        ASSERT_FALSE(HasFatalFailure());
        SetPagePos(c.pos);
        ASSERT_TRUE(Enabled(ID_IMAGE_TRIM)) << c.name;
        Command(ID_IMAGE_TRIM);
        ImageState after = Image();
        ASSERT_EQ(S(CPoint(c.pixels.Width(), c.pixels.Height())), S(CPoint(after.width, after.height))) << c.name;
        EXPECT_EQ(Mark(c.pixels.left, c.pixels.top), after.At(0, 0)) << c.name;
        EXPECT_EQ(S(CPoint(0, 0)), S(m_view->GetPageBitmapPos())) << c.name;
    }
}

// --- Straightening -------------------------------------------------------------------------

TEST(ViewStraighten, RotationBringsTheLineToTheNearestAxis)
{
    const double pi = 4.0 * std::atan(1.0);
    const struct {
        double angle, rotation;
    } cases[] = {
        {-0.04996, -0.04996}, {-1.5208, -1.5208 + pi / 2}, {1.0, 1.0 - pi / 2}, {pi / 4, -pi / 4},
        {-pi / 4, pi / 4},    {0.3, 0.3},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.rotation, CLeafmarkView::StraighteningRotation(c.angle), 1e-12) << c.angle;
}

TEST_F(ViewImageTest, StraighteningTurnsByTheReferencePoints)
{
    Show(300, 200, CPoint(96, 96));
    Mode(MODE_REF_POINTS);
    // The Part's own figures, halved to fit the page: a line falling to the right.
    const struct {
        CPoint p0, p1;
        double angle;
    } cases[] = {
        {CPoint(50, 50), CPoint(150, 55), -std::atan2(5.0, 100.0)},
        {CPoint(150, 55), CPoint(50, 50), -std::atan2(5.0, 100.0)},
        {CPoint(50, 50), CPoint(55, 150), -std::atan2(100.0, 5.0)},
        {CPoint(50, 50), CPoint(150, 50), 0.0},
    };
    for (const auto& c : cases) {
        m_view->DeleteRefPoints(FALSE);
        Click(c.p0);
        Click(c.p1);
        ASSERT_EQ(2, m_view->GetRefPointCount());
        EXPECT_NEAR(c.angle, m_view->GetRotationAngle(), 1e-12) << S(c.p0) << " " << S(c.p1);
    }

    // Level points: nothing happens and the points stay.
    const ImageState before = Image();
    Command(ID_TOOLBAR_DO_IMAGE_TRANSFORMATION);
    EXPECT_TRUE(Image() == before);
    EXPECT_EQ(2, m_view->GetRefPointCount());

    // A line falling 5 in 100: the image turns by -3 degrees, growing to hold it all.
    m_view->DeleteRefPoints(FALSE);
    Click(CPoint(50, 50));
    Click(CPoint(150, 55));
    Command(ID_TOOLBAR_DO_IMAGE_TRANSFORMATION);
    ImageState after = Image();
    const double a = 3.0 * 4.0 * std::atan(1.0) / 180.0;
    EXPECT_NEAR(300 * std::cos(a) + 200 * std::sin(a), after.width, 1.5);
    EXPECT_NEAR(200 * std::cos(a) + 300 * std::sin(a), after.height, 1.5);
    EXPECT_EQ(0, m_view->GetRefPointCount());
    Command(ID_IMAGE_UNDO);
    EXPECT_TRUE(Image() == before);
}

// --- Colour correction -----------------------------------------------------------------------

TEST_F(ViewImageTest, ColourCorrectionUsesTheFrameAndCanBeUndone)
{
    Show(300, 200, CPoint(96, 96));
    const ImageState before = Image();
    Mode(MODE_COLOR_CORRECTION_A);
    Drag(CPoint(100, 50), CPoint(140, 90));
    Command(ID_TOOLBAR_DO_IMAGE_TRANSFORMATION);
    EXPECT_TRUE(m_view->GetCropTool().IsEmpty()) << "the frame is used up";
    EXPECT_TRUE(m_doc->IsPageUndo(0));
    EXPECT_TRUE(m_doc->IsModified());
    Command(ID_IMAGE_UNDO);
    EXPECT_TRUE(Image() == before);
}

// --- Pictures --------------------------------------------------------------------------------

TEST_F(ViewImageTest, RotatingAPictureTurnsItAndLeavesThePageImage)
{
    Show(100, 80, CPoint(96, 96));
    const ImageState page = Image();
    EXPECT_FALSE(Enabled(ID_EDIT_ROTATE_IMAGE)) << "no active picture";
    const int w = 12, h = 6, stride = (w * 3 + 3) & ~3;
    HGLOBAL dib = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(BITMAPINFOHEADER) + stride * h);
    auto* header = static_cast<BITMAPINFOHEADER*>(::GlobalLock(dib));
    header->biSize = sizeof *header;
    header->biWidth = w;
    header->biHeight = h;
    header->biPlanes = 1;
    header->biBitCount = 24;
    ::GlobalUnlock(dib);
    auto* picture = DYNAMIC_DOWNCAST(CTranspImage, m_view->CreateDibObject(dib, CPoint(10, 10), TRUE));
    ::GlobalFree(dib);
    ASSERT_NE(nullptr, picture);
    ASSERT_TRUE(Enabled(ID_EDIT_ROTATE_IMAGE));
    {
        DialogAnswer ok("Rotate", LDialog::IDC_VALUE, "90");
        Command(ID_EDIT_ROTATE_IMAGE);
    }
    EXPECT_EQ(S(CPoint(h, w)), S(CPoint(picture->Bitmap().GetWidth(), picture->Bitmap().GetHeight())));
    EXPECT_TRUE(Image() == page) << "the page image is not touched";
    EXPECT_FALSE(m_doc->IsPageUndo(0));
}

} // namespace
