// The page view's message map: its 86 entries in their order with their handlers, and every
// message and command of it sent to a shown view, each seen by what it does (an object made,
// moved or deleted, the page image changed, a dialog opened, the zoom changed) or, for the
// command states, by the state each handler gives in a situation that disables the command and
// one that enables it. Also the view's own small commands: insert image, add to collection,
// the context menu, and the states of save and image text.
#include <atomic>
#include <cstring>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include "DialogScript.h"
#include "TranspGraphClass.h"
#include "TranspImage.h"
#include "TranspText.h"
#include "ViewFixture.h"
#include "resource.h"
#include <shlobj.h>

namespace {

// The expected map, written with the framework's own entry macros from the command table of
// the view, in its order.
// Named through a class of its own, which may take the addresses of the view's protected
// handlers.
struct ExpectedMap : CLeafmarkView {
    static const AFX_MSGMAP_ENTRY* Entries();
};

const AFX_MSGMAP_ENTRY* ExpectedMap::Entries()
{
    // The MFC entry macros cast handlers of many signatures to one member pointer type, which GCC
    // reports under -Wcast-function-type. The push here and the pop below keep the silence to this
    // table.
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wcast-function-type\"");
    // The ON_WM_ macros name their handlers through ThisClass, a typedef that BEGIN_MESSAGE_MAP
    // normally supplies. The table is written without that macro, so it must be declared by hand
    // before the first entry.
    typedef ExpectedMap ThisClass;
    // Order is part of what is tested: MFC searches a map from the top and takes the first match.
    // 57607 stands at entries 74 and 83 and 57609 at 79 and 85, so the view's own handlers win
    // over those of CView. The array is static, so the pointer returned stays valid, and the
    // AfxSig_end entry closes it for loops that walk it.
    static const AFX_MSGMAP_ENTRY entries[] = {
        ON_WM_CHAR()                                                            // 1
        ON_WM_KEYDOWN()                                                         // 2
        ON_WM_LBUTTONDOWN()                                                     // 3
        ON_WM_MOUSEMOVE()                                                       // 4
        ON_WM_LBUTTONUP()                                                       // 5
        ON_WM_CREATE()                                                          // 6
        ON_COMMAND(57635, OnEditCut)                                            // 7
        ON_COMMAND(57634, OnEditCopy)                                           // 8
        ON_COMMAND(57637, OnEditPaste)                                          // 9
        ON_UPDATE_COMMAND_UI(57635, OnUpdateEditSel)                            // 10
        ON_UPDATE_COMMAND_UI(57634, OnUpdateEditSel)                            // 11
        ON_UPDATE_COMMAND_UI(57637, OnUpdateEditPaste)                          // 12
        ON_COMMAND(32848, OnEditDelete)                                         // 13
        ON_UPDATE_COMMAND_UI(32848, OnUpdateEditDelete)                         // 14
        ON_COMMAND(32912, OnEditInsertImage)                                    // 15
        ON_COMMAND(32911, OnEditAddToCollection)                                // 16
        ON_UPDATE_COMMAND_UI(32911, OnUpdateEditAddToCollection)                // 17
        ON_COMMAND(32975, OnEditRotateImage)                                    // 18
        ON_UPDATE_COMMAND_UI(32975, OnUpdateEditRotateImage)                    // 19
        ON_COMMAND(32935, OnEditAlignToGrid)                                    // 20
        ON_UPDATE_COMMAND_UI(32935, OnUpdateEditAlignToGrid)                    // 21
        ON_COMMAND(32923, OnGroupbarAlignLeft)                                  // 22
        ON_COMMAND(32924, OnGroupbarAlignRight)                                 // 23
        ON_COMMAND(32925, OnGroupbarAlignTop)                                   // 24
        ON_COMMAND(32926, OnGroupbarAlignBottom)                                // 25
        ON_UPDATE_COMMAND_UI(32923, OnUpdateGroupbarAlign)                      // 26
        ON_UPDATE_COMMAND_UI(32924, OnUpdateGroupbarAlign)                      // 27
        ON_UPDATE_COMMAND_UI(32925, OnUpdateGroupbarAlign)                      // 28
        ON_UPDATE_COMMAND_UI(32926, OnUpdateGroupbarAlign)                      // 29
        ON_COMMAND(32931, OnGroupbarSpaceHorz)                                  // 30
        ON_COMMAND(32932, OnGroupbarSpaceVert)                                  // 31
        ON_UPDATE_COMMAND_UI(32932, OnUpdateGroupbarSpace)                      // 32
        ON_UPDATE_COMMAND_UI(32931, OnUpdateGroupbarSpace)                      // 33
        ON_UPDATE_COMMAND_UI(32873, OnUpdateImageText)                          // 34
        ON_COMMAND(32896, OnToolbarDoImageTransformation)                       // 35
        ON_UPDATE_COMMAND_UI(32896, OnUpdateToolbarDoImageTransformation)       // 36
        ON_COMMAND(32869, OnImageResolution)                                    // 37
        ON_UPDATE_COMMAND_UI(32869, OnUpdateImageResolution)                    // 38
        ON_COMMAND(32889, OnImageUndo)                                          // 39
        ON_UPDATE_COMMAND_UI(32889, OnUpdateImageUndo)                          // 40
        ON_COMMAND(32983, OnImageFlip)                                          // 41
        ON_UPDATE_COMMAND_UI(32983, OnUpdateImageFlip)                          // 42
        ON_COMMAND(32984, OnImageReverse)                                       // 43
        ON_UPDATE_COMMAND_UI(32984, OnUpdateImageReverse)                       // 44
        ON_COMMAND(32949, OnImageRotate90)                                      // 45
        ON_UPDATE_COMMAND_UI(32949, OnUpdateImageRotate)                        // 46
        ON_COMMAND(32951, OnImageRotate180)                                     // 47
        ON_UPDATE_COMMAND_UI(32951, OnUpdateImageRotate)                        // 48
        ON_COMMAND(32950, OnImageRotate270)                                     // 49
        ON_UPDATE_COMMAND_UI(32950, OnUpdateImageRotate)                        // 50
        ON_COMMAND(32981, OnImageRotateAnyAngle)                                // 51
        ON_UPDATE_COMMAND_UI(32981, OnUpdateImageRotateAnyAngle)                // 52
        ON_COMMAND(32987, OnImageInvert)                                        // 53
        ON_UPDATE_COMMAND_UI(32987, OnUpdateImageInvert)                        // 54
        ON_COMMAND(32982, OnImageBrightness)                                    // 55
        ON_UPDATE_COMMAND_UI(32982, OnUpdateImageBrightness)                    // 56
        ON_COMMAND(32986, OnImageContrast)                                      // 57
        ON_UPDATE_COMMAND_UI(32986, OnUpdateImageContrast)                      // 58
        ON_COMMAND(32899, OnImageResize)                                        // 59
        ON_UPDATE_COMMAND_UI(32899, OnUpdateImageResize)                        // 60
        ON_COMMAND(32888, OnImageTrim)                                          // 61
        ON_UPDATE_COMMAND_UI(32888, OnUpdateImageTrim)                          // 62
        ON_COMMAND(32893, OnImageResetBasePoint)                                // 63
        ON_UPDATE_COMMAND_UI(32893, OnUpdateImageResetBasePoint)                // 64
        ON_COMMAND(32964, OnToolbarSpelling)                                    // 65
        ON_WM_LBUTTONDBLCLK()                                                   // 66
        ON_UPDATE_COMMAND_UI(57607, OnUpdateFilePrint)                          // 67
        ON_UPDATE_COMMAND_UI(57603, OnUpdateFileSave)                           // 68
        ON_WM_CONTEXTMENU()                                                     // 69
        ON_COMMAND(57643, OnEditUndo)                                           // 70
        ON_COMMAND(57644, OnEditRedo)                                           // 71
        ON_UPDATE_COMMAND_UI(57643, OnUpdateEditUndo)                           // 72
        ON_UPDATE_COMMAND_UI(57644, OnUpdateEditRedo)                           // 73
        ON_COMMAND(57607, OnFilePrint)                                          // 74
        ON_WM_KILLFOCUS()                                                       // 75
        ON_WM_SETFOCUS()                                                        // 76
        ON_WM_DROPFILES()                                                       // 77
        ON_COMMAND(32922, OnToolbarFitToWindow)                                 // 78
        ON_COMMAND(57609, OnFilePrintPreview)                                   // 79
        ON_WM_RBUTTONDOWN()                                                     // 80
        ON_COMMAND(32974, OnToolbarFormview)                                    // 81
        ON_UPDATE_COMMAND_UI(32974, OnUpdateToolbarFormview)                    // 82
        ON_COMMAND(57607, CView::OnFilePrint)                                   // 83
        ON_COMMAND(57608, CView::OnFilePrint)                                   // 84
        ON_COMMAND(57609, CView::OnFilePrintPreview)                            // 85
        ON_CBN_SELCHANGE(114, OnSelchangeComboScale)                            // 86
        {0, 0, 0, 0, AfxSig_end, (AFX_PMSG)nullptr}};
    _Pragma("GCC diagnostic pop");
    return entries;
}

// Puts an entry's fields into one string, so that a failed comparison prints both entries in full.
// The handler is left out, because a member pointer has no readable form; the map test compares it
// separately.
std::string Describe(const AFX_MSGMAP_ENTRY& e)
{
    char text[96];
    // The code is printed signed because CN_UPDATE_COMMAND_UI is -1 held in an unsigned field: an
    // update entry reads "code -1" and a plain command "code 0". snprintf cuts the text at the
    // buffer's size instead of running over it.
    std::snprintf(text, sizeof text, "message 0x%04X code %d id %u..%u sig %u", e.nMessage, (int)e.nCode, e.nID,
                  e.nLastID, (unsigned)e.nSig);
    return text;
}

// Records the state an update handler gives a command.
struct StateProbe : CCmdUI {
    // -1 means that Enable was not called, so a command without a handler, or a handler that gives
    // no state, is told apart from one that disables (0) or enables (1).
    int enabled = -1;
    void Enable(BOOL on) override
    {
        enabled = on ? 1 : 0;
        // The override replaces the framework's Enable, which sets this flag as well as changing a
        // menu item or control. DoUpdate reads it to learn whether a handler gave a state, so it
        // has to be set here too.
        m_bEnableChanged = TRUE;
    }
};

// Types a path into the name box of the system's file dialog and presses OK.
void ChooseFile(HWND dialog, const std::string& path)
{
    // The name box is a combo box (cmb13) in some styles of the common file dialog and a plain
    // edit control (edt1) in others. The second is tried when the first is not there.
    HWND name = ::GetDlgItem(dialog, cmb13);
    if (!name)
        name = ::GetDlgItem(dialog, edt1);
    ::SendMessageA(name, WM_SETTEXT, 0, (LPARAM)path.c_str());
    // OK comes after the text, since the dialog reads the name box when it is pressed.
    DialogScript::Press(dialog, IDOK);
}

// Waits on a helper thread for the popup menu the test thread tracks, reads the states of its
// items and then sends it one character: a mnemonic that chooses an item, or Escape.
class MenuAnswer {
public:
    // Must be built on the thread that will track the menu, and before the message that opens it
    // is sent: tracking blocks that thread until the menu closes, so nothing after the send could
    // answer it.
    MenuAnswer(std::vector<UINT> ids, char key) : m_ids(std::move(ids))
    {
        // Read here and not in Run, because inside the helper thread the same call would give the
        // helper's own id and the search would look through the wrong windows.
        DWORD thread = ::GetCurrentThreadId();
        m_thread = std::thread([this, thread, key] { Run(thread, key); });
    }
    // Joins the helper if the test left early, for instance on a failed ASSERT. Destroying a
    // std::thread that is still joinable would end the process.
    ~MenuAnswer() { Stop(); }
    // Ends the wait and joins the helper. The states and the place are plain members written by
    // the helper, so they may be read only after this call, when the join has put those writes
    // before the reads. A second call, such as the destructor's, finds nothing to join.
    void Stop()
    {
        // The polling loop looks at this flag between its sleeps of 10 ms and soon gives up. A
        // helper that has already found its menu still finishes its answer first.
        m_over = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    bool Seen() const { return m_seen; }
    // MF_GRAYED or 0 for each id, in order; empty when no menu was seen.
    const std::vector<UINT>& States() const { return m_states; }
    // Where the menu opened, on the screen.
    CRect Where() const { return m_where; }

private:
    // Callback of EnumThreadWindows: puts the first visible menu window into the HWND that param
    // points to. If none fits, that HWND keeps the null it was given.
    static BOOL CALLBACK Find(HWND window, LPARAM param)
    {
        char cls[16] = "";
        ::GetClassNameA(window, cls, sizeof cls);
        // "#32768" is the window class the system gives popup menus. The buffer starts empty and
        // holds 15 characters, so a failed call or a longer, cut-off name cannot compare equal to
        // it.
        if (strcmp(cls, "#32768") == 0 && ::IsWindowVisible(window)) {
            *reinterpret_cast<HWND*>(param) = window;
            // FALSE stops the enumeration, so a later window cannot overwrite the one found.
            return FALSE;
        }
        return TRUE;
    }
    void Run(DWORD thread, char key)
    {
        // At most 500 rounds with a 10 ms sleep, about five seconds, so a menu that never opens
        // makes the test fail and not hang.
        for (int i = 0; i < 500 && !m_over; ++i) {
            HWND menu = nullptr;
            ::EnumThreadWindows(thread, Find, (LPARAM)&menu);
            if (!menu) {
                ::Sleep(10);
                continue;
            }
            // A menu window hands out its menu handle on MN_GETHMENU. The handle is needed because
            // item states are read from the menu and not from the window that shows it.
            HMENU handle = (HMENU)::SendMessageA(menu, MN_GETHMENU, 0, 0);
            ::GetWindowRect(menu, &m_where);
            // The mask leaves MF_GRAYED or 0, whatever other flags an item has. GetMenuState gives
            // 0xFFFFFFFF for an id the menu does not hold, so a missing item reads as grayed too.
            // The states must be read before the key is posted, since the key closes the menu.
            for (UINT id : m_ids)
                m_states.push_back(::GetMenuState(handle, id, MF_BYCOMMAND) & MF_GRAYED);
            m_seen = true;
            // Escape is handled by the menu as a key press, a mnemonic as a character, so they go
            // as different messages. Both are posted, which leaves them in the queue for the
            // menu's own loop on the test thread. Without one of them the tracking, and with it
            // the test, would not end.
            if (key == 0x1B)
                ::PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
            else
                ::PostMessageA(menu, WM_CHAR, (WPARAM)key, 0);
            return;
        }
    }
    std::vector<UINT> m_ids;
    std::vector<UINT> m_states;
    RECT m_where = {0, 0, 0, 0};
    // The two flags are atomic because both threads touch them while the helper runs; the members
    // above rely on the join in Stop instead.
    std::atomic<bool> m_seen{false};
    std::atomic<bool> m_over{false};
    std::thread m_thread;
};

class ViewMessageMapTest : public ViewTest {
protected:
    // The program's clipboard formats, registered as the application registers them at start.
    void SetUp() override
    {
        ViewTest::SetUp();
        // The formats are static, shared by all objects of the class, so the values found here are
        // kept and put back in TearDown. Otherwise a later test in the same process would see them
        // changed.
        m_saved = CTranspBaseClass::GetClipboardFormat();
        m_saved2 = CTranspBaseClass::GetClipboardFormat2();
        // Registering the same name again gives the same number for the whole session, so the
        // repeated SetUp calls inside the table tests keep the formats unchanged.
        CTranspBaseClass::SetClipboardFormat(::RegisterClipboardFormatA("Steorra Applications Transparent Objects"));
        CTranspBaseClass::SetClipboardFormat2(
            ::RegisterClipboardFormatA("Steorra Applications Transparent Objects Fmt 2"));
    }
    void TearDown() override
    {
        // The base class goes first, so the view and its document are closed while the registered
        // formats are still in force.
        ViewTest::TearDown();
        CTranspBaseClass::SetClipboardFormat(m_saved);
        CTranspBaseClass::SetClipboardFormat2(m_saved2);
    }
    // The same view of a page without an image.
    void ShowWithoutImage()
    {
        // Renews the whole fixture by hand, so this may be called after Show, as the state table
        // does. Pointers to objects of the earlier document must not be used afterwards.
        TearDown();
        SetUp();
        Open(0, 0, 96, CSize(300, 200));
        // An ASSERT that fails inside Open returns from Open alone. This check stops here as well,
        // before the view of a page that did not open is used.
        ASSERT_FALSE(HasFatalFailure());
        TestView::s_mode = MODE_SELECT;
        m_view->OnInitialUpdate();
        m_view->SetViewScale(1);
        m_frame->ShowWindow(SW_SHOWNOACTIVATE);
        Settle();
    }
    // A page image of 200 x 150 pixels at 96 dpi whose pixels all differ, on a paper of 300 x 200
    // printer pixels, in a 400 x 300 client area at 1:1, in select mode.
    void Show()
    {
        // Also the ground for the numbers in the tests: at 96 dpi and 1:1, one image pixel is one
        // page pixel and one client pixel, so mouse positions and expected sizes can be compared
        // directly.
        Open(200, 150, 96, CSize(300, 200));
        ASSERT_FALSE(HasFatalFailure());
        PAGEINFO* page = m_doc->GetPageInfo(0);
        LMyBitmap& image = page->GetImage();
        std::vector<BYTE> row(200 * 3);
        for (int y = 0; y < 150; ++y) {
            for (int x = 0; x < 200; ++x) {
                // x stays below 200 and y below 150, so each fits a byte and the pair is different
                // for each pixel: (10, 3) becomes 10, 3, 9. A flip or a turn therefore has to
                // change the bytes that Image returns.
                row[3 * x] = (BYTE)x;
                row[3 * x + 1] = (BYTE)y;
                row[3 * x + 2] = (BYTE)(x ^ y);
            }
            image.PutRowCol(y, 0, row.data(), row.size());
        }
        // The rows were written straight into the bitmap, so the page has to be told of the change
        // before the view works with it.
        page->ImageChanged();
        page->CacheImage();
        TestView::s_mode = MODE_SELECT;
        m_view->OnInitialUpdate();
        // Fixed at 96 so that the pixel values expected by the tests do not depend on the monitor
        // they run on.
        m_view->SetScreenResolution(CSize(96, 96));
        m_view->SetViewScale(1);
        m_frame->ShowWindow(SW_SHOWNOACTIVATE);
        Settle();
        // Comes last, after the steps that fill and show the page, so that a modified flag seen
        // later is due to what the test did. The save state and the insert image tests depend on
        // it.
        m_doc->SetModifiedFlag(FALSE);
    }
    // The mode is a static of TestView, so setting it alone tells a running view nothing;
    // ProgramModeChanged passes it on. Show and ShowWithoutImage set the static before
    // OnInitialUpdate and do without this call.
    void Mode(int mode)
    {
        TestView::s_mode = mode;
        m_view->ProgramModeChanged();
    }
    // Sends the command as a menu would, with code 0 and no control window, so it passes through
    // MFC's routing and the message map and not straight to a handler. The call returns after any
    // modal dialog of the command has closed, so whatever answers that dialog must already be
    // running.
    void Command(UINT id)
    {
        m_view->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
        Settle();
    }
    // Asks for a command's state by the same routing the framework uses for menus and toolbars.
    // FALSE tells DoUpdate not to disable a command that has no handler; such a command gives -1
    // and fails a test for 0 as well as one for 1.
    int Enabled(UINT id)
    {
        StateProbe probe;
        probe.m_nID = id;
        probe.DoUpdate(m_view, FALSE);
        return probe.enabled;
    }
    // One press, one move straight to the end and one release, in client pixels. The release
    // carries no MK_LBUTTON, since the button is up by then. What the drag does depends on the
    // mode set before it.
    void Drag(CPoint from, CPoint to)
    {
        m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        m_view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        m_view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    }
    CTranspObjectList& Objects() { return *m_doc->GetObjectsList(0); }
    // An active rectangle whose line was made 2000 units wide: one undo step.
    CTranspGraphClass* WidenedRect()
    {
        // The rectangle is made inactive and then activated, so that the line width has an active
        // object to work on. A new rectangle has line width 0: one undo goes from 2000 back to 0,
        // and a redo gives 2000 again.
        auto* shape = DYNAMIC_DOWNCAST(CTranspGraphClass, Rect(20, 20, 60, 50));
        Settle();
        m_view->ActivateObject(shape);
        m_view->SetLineWidth(2000);
        return shape;
    }
    // Leaves the new object inactive unless asked. The difference matters: adding to the
    // collection needs an active object, while aligning and spacing work on selected ones.
    CTranspBaseClass* Rect(int l, int t, int r, int b, BOOL activate = FALSE)
    {
        return m_view->CreateRectangle(CRect(l, t, r, b), activate);
    }
    void SelectAll()
    {
        // GetNext returns the object at pos and moves pos on, to null after the last. An empty
        // list starts with null, so the loop does nothing.
        POSITION pos = Objects().GetHeadPosition();
        while (pos)
            Objects().GetNext(pos)->SetSelected(TRUE);
    }
    // The object's alignment rectangle in client pixels (page pixels at 1:1).
    CRect Align(CTranspBaseClass* object)
    {
        // The object answers in the document's units; UnitToPage then converts the same rectangle
        // in place.
        CRect r(0, 0, 0, 0);
        object->GetAlignRect(&r);
        m_view->UnitToPage(&r);
        return r;
    }
    // Width, height and every byte of the page image.
    std::vector<BYTE> Image()
    {
        // The size goes in front of the pixels, low byte first, so two images with equally many
        // bytes but other proportions still differ: a width of 200 is stored as 200, 0 and one of
        // 300 as 44, 1.
        LMyBitmap& image = m_doc->GetPageInfo(0)->GetImage();
        std::vector<BYTE> all = {(BYTE)image.GetWidth(), (BYTE)(image.GetWidth() >> 8), (BYTE)image.GetHeight(),
                                 (BYTE)(image.GetHeight() >> 8)};
        std::vector<BYTE> row(image.GetBytesPerLine());
        for (int y = 0; y < image.GetHeight(); ++y) {
            image.GetRow(y, row.data(), row.size());
            all.insert(all.end(), row.begin(), row.end());
        }
        return all;
    }
    UINT m_saved = 0, m_saved2 = 0;

    CPoint PagePos()
    {
        // The position is kept in units. The conversion works on this local point, so the view's
        // own value is not touched.
        CPoint p = m_view->GetPageBitmapPos();
        m_view->UnitToPage(&p);
        return p;
    }
    // A 24-bit image file of 10 x 8 pixels in the temporary folder; its path.
    std::string PictureFile(const char* name)
    {
        char dir[MAX_PATH] = "";
        ::GetTempPathA(sizeof dir, dir);
        // GetTempPath ends its result with a backslash, so the folder name can follow directly.
        // The result of creating the folder is not looked at, because it fails harmlessly when an
        // earlier test has made it.
        std::string folder = std::string(dir) + "mapview\\";
        ::CreateDirectoryA(folder.c_str(), nullptr);
        std::string path = folder + name;
        LBitmapBase bitmap;
        MakeImage(bitmap, 10, 8, 96, RGB(0, 128, 0));
        // EXPECT and not ASSERT, since the fatal kind returns without a value and cannot stand in
        // a function that returns a string.
        EXPECT_EQ(SUCCESS, bitmap.Save(path.c_str(), FILE_BMP, 24, 0, 0));
        return path;
    }
    int Pictures()
    {
        int n = 0;
        POSITION pos = Objects().GetHeadPosition();
        // Counts by runtime class, which also takes in classes derived from CTranspImage; other
        // kinds of object add nothing.
        while (pos)
            n += Objects().GetNext(pos)->IsKindOf(RUNTIME_CLASS(CTranspImage)) ? 1 : 0;
        return n;
    }
};

}  // namespace

// --- The map ------------------------------------------------------------------------------------

TEST_F(ViewMessageMapTest, TheMapHoldsTheEightySixEntriesInOrderAndTheDropTargetsEnd)
{
    const AFX_MSGMAP_ENTRY* got = TestView::ViewMessageMap()->lpEntries;
    const AFX_MSGMAP_ENTRY* want = ExpectedMap::Entries();
    int n = 0;
    for (; want[n].nSig != AfxSig_end; ++n) {
        // Stops at the end of the shorter map. Without it the loop would go on reading entries
        // behind the terminator of the view's map.
        ASSERT_NE(AfxSig_end, got[n].nSig) << "the map ends at entry " << n + 1;
        EXPECT_EQ(Describe(want[n]), Describe(got[n])) << "entry " << n + 1;
        EXPECT_TRUE(want[n].pfn == got[n].pfn) << "entry " << n + 1 << " calls another handler";
    }
    // Guards the expected table itself: a line lost from both maps would otherwise pass the loop
    // unnoticed.
    EXPECT_EQ(86, n);
    // The one entry beyond the table: the drop target is revoked while the window exists.
    EXPECT_EQ((UINT)WM_DESTROY, got[n].nMessage);
    // Together with the line above this allows exactly one further entry, so a handler added to
    // the view's map fails here until the table follows.
    EXPECT_EQ(AfxSig_end, got[n + 1].nSig);
}

// Looks at what routing finds instead of at the map. The two ids that the map holds twice must
// resolve to their first entry, the view's handler, while direct print has a single entry, that of
// CView.
TEST_F(ViewMessageMapTest, PrintAndPreviewReachTheViewsOwnHandlersAndDirectPrintTheFrameworks)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wcast-function-type\"");
    const struct {
        UINT id;
        AFX_PMSG handler;
    } cases[] = {
        {ID_FILE_PRINT, reinterpret_cast<AFX_PMSG>(static_cast<void (CCmdTarget::*)()>(&CLeafmarkView::OnFilePrint))},
        {ID_FILE_PRINT_DIRECT, reinterpret_cast<AFX_PMSG>(static_cast<void (CCmdTarget::*)()>(&CView::OnFilePrint))},
        {ID_FILE_PRINT_PREVIEW,
         reinterpret_cast<AFX_PMSG>(static_cast<void (CCmdTarget::*)()>(&CLeafmarkView::OnFilePrintPreview))},
    };
    _Pragma("GCC diagnostic pop");
    for (const auto& c : cases) {
        // With a handler info passed in, OnCmdMsg fills it with the target and handler it found
        // and does not call the handler. That lets the print commands be tested without printing
        // or opening a preview.
        AFX_CMDHANDLERINFO info = {};
        ASSERT_TRUE(m_view->OnCmdMsg(c.id, CN_COMMAND, nullptr, &info)) << c.id;
        // The target is checked as well as the handler, because a command the view did not take
        // could be picked up by another object along the route.
        EXPECT_EQ(static_cast<CCmdTarget*>(m_view), info.pTarget) << c.id;
        EXPECT_TRUE(c.handler == info.pmf) << c.id;
    }
}

// --- Every command and message, sent ----------------------------------------------------------

TEST_F(ViewMessageMapTest, EveryCommandOfTheMapDoesItsWork)
{
    std::string picture = PictureFile("command.bmp");
    // The spelling pass without its server: the view says so in a message box.
    TestView::s_createSpeller = [](IQpadSpellChecker**) { return REGDB_E_CLASSNOTREG; };
    // Shared by the lambdas below through reference capture: a setup fills them and the check of
    // the same case reads them. The objects they point to end with the case's TearDown, so a case
    // must set the ones it uses itself.
    CTranspBaseClass* a = nullptr;
    CTranspBaseClass* b = nullptr;
    CTranspBaseClass* c = nullptr;
    CTranspGraphClass* shape = nullptr;
    std::vector<BYTE> before;
    std::vector<std::string> dialogs;
    // One row of the table: setup brings about the situation, the command is sent with the steps
    // ready for its dialogs, then check looks at the result. An empty list of steps also states
    // that the command opens no dialog.
    struct Case {
        const char* name;
        UINT id;
        std::function<void()> setup;
        std::function<void()> check;
        std::vector<DialogScript::Step> steps;   // the dialogs the command opens, answered
    };
    auto dialogShown = [&] { EXPECT_EQ(1u, dialogs.size()) << "one dialog, cancelled"; };
    auto imageChanged = [&] { EXPECT_NE(before, Image()); };
    const Case cases[] = {
        {"cut", ID_EDIT_CUT, [&] { Rect(20, 20, 60, 50, TRUE); },
         [&] {
             EXPECT_EQ(0, Objects().GetCount());
             EXPECT_TRUE(::IsClipboardFormatAvailable(CTranspBaseClass::GetClipboardFormat()));
         }, {}},
        {"copy", ID_EDIT_COPY,
         [&] {
             ::OpenClipboard(nullptr), ::EmptyClipboard(), ::CloseClipboard();
             Rect(20, 20, 60, 50, TRUE);
         },
         [&] {
             EXPECT_EQ(1, Objects().GetCount());
             // The setup emptied the clipboard first, so a block found here comes from this copy
             // and was not left behind by the cut case before it.
             EXPECT_TRUE(::IsClipboardFormatAvailable(CTranspBaseClass::GetClipboardFormat()));
         }, {}},
        {"paste", ID_EDIT_PASTE,
         [&] {
             Rect(20, 20, 60, 50, TRUE);
             m_view->OnEditCopy();
             // The copied rectangle is deactivated before the paste, so the count of two is one
             // object from the setup and one from the clipboard.
             m_view->DeactivateActiveObject();
         },
         [&] { EXPECT_EQ(2, Objects().GetCount()); }, {}},
        {"delete", ID_EDIT_DELETE, [&] { Rect(20, 20, 60, 50, TRUE); }, [&] { EXPECT_EQ(0, Objects().GetCount()); }, {}},
        {"insert image", ID_EDIT_INSERT_IMAGE, [] {},
         [&] {
             // Fatal, so the next line is not reached without a picture to measure. It leaves this
             // lambda alone; the loop goes on and cleans up.
             ASSERT_EQ(1, Pictures());
             EXPECT_EQ(CRect(0, 0, 10, 8), Align(m_view->GetActiveObject()));
         },
         {[&](HWND d) { ChooseFile(d, picture); }}},
        {"add to collection", ID_EDIT_ADD_TO_COLLECTION, [&] { Rect(20, 20, 60, 50, TRUE); },
         [&] { EXPECT_EQ(1u, TestView::s_collected.size()); }, {}},
        {"rotate picture", ID_EDIT_ROTATE_IMAGE, [&] { m_view->CreateImageObject(picture.c_str(), CPoint(5, 5), TRUE); },
         dialogShown, {[](HWND d) { DialogScript::Press(d, IDCANCEL); }}},
        {"align to grid", ID_EDIT_ALIGN_TO_GRID,
         [&] {
             TestView::s_grid = CSize(31250, 31250);   // 30 pixels
             a = Rect(40, 40, 80, 70, TRUE);
         },
         [&] { EXPECT_EQ(CPoint(30, 60), Align(a).TopLeft()); }, {}},
        {"align left", ID_GROUPBAR_ALIGN_LEFT,
         [&] {
             // The same pair serves the four alignment cases. The first has the outermost left
             // edge (20), the second the outermost right (120), top (10) and bottom (90); each
             // check looks at the rectangle that has to move to meet the other.
             a = Rect(20, 30, 60, 50), b = Rect(100, 10, 120, 90);
             SelectAll();
         },
         [&] { EXPECT_EQ(20, Align(b).left); }, {}},
        {"align right", ID_GROUPBAR_ALIGN_RIGHT,
         [&] {
             a = Rect(20, 30, 60, 50), b = Rect(100, 10, 120, 90);
             SelectAll();
         },
         [&] { EXPECT_EQ(120, Align(a).right); }, {}},
        {"align top", ID_GROUPBAR_ALIGN_TOP,
         [&] {
             a = Rect(20, 30, 60, 50), b = Rect(100, 10, 120, 90);
             SelectAll();
         },
         [&] { EXPECT_EQ(10, Align(a).top); }, {}},
        {"align bottom", ID_GROUPBAR_ALIGN_BOTTOM,
         [&] {
             a = Rect(20, 30, 60, 50), b = Rect(100, 10, 120, 90);
             SelectAll();
         },
         [&] { EXPECT_EQ(90, Align(a).bottom); }, {}},
        {"space across", ID_GROUPBAR_SPACE_HORZ,
         [&] {
             // The outer two stay at 0 and 100. The widths 10, 20 and 30 take 60 of the 100
             // pixels, the 40 left make two gaps of 20, and so the middle one starts at 10 + 20 =
             // 30, moved from 15.
             a = Rect(0, 10, 10, 20), b = Rect(15, 10, 35, 20), c = Rect(70, 10, 100, 20);
             SelectAll();
         },
         [&] { EXPECT_EQ(30, Align(b).left); }, {}},
        {"space down", ID_GROUPBAR_SPACE_VERT,
         [&] {
             // The same numbers turned downwards: heights of 10, 20 and 30 between 0 and 100 leave
             // two gaps of 20, so the middle one moves from 15 to 30.
             a = Rect(10, 0, 20, 10), b = Rect(10, 15, 20, 35), c = Rect(10, 70, 20, 100);
             SelectAll();
         },
         [&] { EXPECT_EQ(30, Align(b).top); }, {}},
        {"crop", ID_TOOLBAR_DO_IMAGE_TRANSFORMATION,
         [&] {
             // The mode has to be set before the drag, because it makes the drag frame a part of
             // the image. The frame from (10, 10) to (50, 40) then covers 50 - 10 + 1 = 41 by 40 -
             // 10 + 1 = 31 pixels.
             Mode(MODE_CROP);
             Drag(CPoint(10, 10), CPoint(50, 40));
             before = Image();
         },
         [&] {
             LMyBitmap& image = m_doc->GetPageInfo(0)->GetImage();
             EXPECT_EQ(41, image.GetWidth()) << "the framed pixels, both edges included";
             EXPECT_EQ(31, image.GetHeight());
         }, {}},
        {"resolution", ID_IMAGE_RESOLUTION, [] {}, dialogShown, {[](HWND d) { DialogScript::Press(d, IDCANCEL); }}},
        {"image undo", ID_IMAGE_UNDO,
         [&] {
             before = Image();
             // Called directly to give the undo something to take back; the command under test is
             // the undo. It must come after the copy in before, which the check expects to see
             // again.
             m_view->OnImageFlip();
         },
         [&] { EXPECT_EQ(before, Image()); }, {}},
        {"flip", ID_IMAGE_FLIP, [&] { before = Image(); }, imageChanged, {}},
        {"reverse", ID_IMAGE_REVERSE, [&] { before = Image(); }, imageChanged, {}},
        {"rotate 90", ID_IMAGE_ROTATE_90, [&] { before = Image(); },
         [&] { EXPECT_EQ(150, m_doc->GetPageInfo(0)->GetImage().GetWidth()); }, {}},
        {"rotate 180", ID_IMAGE_ROTATE_180, [&] { before = Image(); }, imageChanged, {}},
        {"rotate 270", ID_IMAGE_ROTATE_270, [&] { before = Image(); },
         [&] { EXPECT_EQ(150, m_doc->GetPageInfo(0)->GetImage().GetWidth()); }, {}},
        {"rotate any angle", ID_IMAGE_ROTATE_ANY_ANGLE, [] {}, dialogShown,
         {[](HWND d) { DialogScript::Press(d, IDCANCEL); }}},
        {"invert", ID_IMAGE_INVERT, [&] { before = Image(); }, imageChanged, {}},
        {"brightness", ID_IMAGE_BRIGHTNESS, [] {}, dialogShown, {[](HWND d) { DialogScript::Press(d, IDCANCEL); }}},
        {"contrast", ID_IMAGE_CONTRAST, [] {}, dialogShown, {[](HWND d) { DialogScript::Press(d, IDCANCEL); }}},
        {"resize", ID_IMAGE_RESIZE, [] {}, dialogShown, {[](HWND d) { DialogScript::Press(d, IDCANCEL); }}},
        {"trim", ID_IMAGE_TRIM,
         [&] {
             // Pushes the image 20 pixels to the left of and 10 above the page corner. Trimming
             // cuts off what lies outside, so the width goes from 200 to 180 and the rest starts
             // at the corner.
             CPoint pos(-20, -10);
             m_view->PageToUnit(&pos);
             m_view->SetPageBitmapPos(pos);
         },
         [&] {
             EXPECT_EQ(CPoint(0, 0), PagePos());
             EXPECT_EQ(180, m_doc->GetPageInfo(0)->GetImage().GetWidth());
         }, {}},
        {"reset base point", ID_IMAGE_RESET_BASE_POINT,
         [&] {
             // Here the image is moved into the page and not out of it; the command only has to
             // bring its corner back to (0, 0).
             CPoint pos(20, 10);
             m_view->PageToUnit(&pos);
             m_view->SetPageBitmapPos(pos);
         },
         [&] { EXPECT_EQ(CPoint(0, 0), PagePos()); }, {}},
        {"spelling", ID_TOOLBAR_SPELLING, [&] { m_view->CreateTextBox("Helo", CPoint(20, 20), FALSE); },
         dialogShown, {[](HWND d) { DialogScript::Press(d, IDOK); }}},
        {"undo", ID_EDIT_UNDO, [&] { shape = WidenedRect(); }, [&] { EXPECT_EQ(0, shape->GetLineWidth()); }, {}},
        {"redo", ID_EDIT_REDO,
         [&] {
             shape = WidenedRect();
             // A redo needs a step that was undone, so the line width goes 2000, then 0 here, and
             // back to 2000 by the command.
             m_view->OnEditUndo();
         },
         [&] { EXPECT_EQ(2000, shape->GetLineWidth()); }, {}},
        {"fit to window", ID_TOOLBAR_FIT_TO_WINDOW, [&] { m_view->SetViewScale(-4); },
         [&] { EXPECT_NE(-4, m_view->GetViewScale()); }, {}},
        {"form view", ID_TOOLBAR_FORMVIEW, [] {}, [&] { EXPECT_FALSE(m_view->IsFormView()); }, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case begins with a freshly opened page, since the commands change the image, the
        // objects or the view and would disturb one another.
        ASSERT_NO_FATAL_FAILURE(Show());
        k.setup();
        Settle();
        {
            // Has to exist before the command is sent: a modal dialog holds the test thread inside
            // Command until the script has answered it.
            DialogScript script(k.steps);
            Command(k.id);
            // Stop returns the dialogs that appeared. They are stored before check runs, because
            // dialogShown counts them.
            dialogs = script.Stop();
        }
        if (k.steps.empty()) {
            EXPECT_TRUE(dialogs.empty()) << "no dialog: " << (dialogs.empty() ? "" : dialogs[0]);
        }
        k.check();
        // googletest calls these two once per test, so the loop renews the fixture itself. After
        // the last case a fresh fixture is left for the framework's own TearDown.
        TearDown();
        SetUp();
        // Set again after the renewed SetUp, so the spelling case meets the missing server
        // wherever it stands in the table.
        TestView::s_createSpeller = [](IQpadSpellChecker**) { return REGDB_E_CLASSNOTREG; };
    }
}

TEST_F(ViewMessageMapTest, TheZoomComboReachesTheView)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    // A real child window is made because a nonzero window handle in the message marks it as a
    // control's notification; without one MFC would treat it as a menu command. The box itself has
    // no items.
    HWND combo = ::CreateWindowA("COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 50, 100, m_view->m_hWnd,
                                 (HMENU)IDC_COMBO_SCALE, ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, combo);
    // The index chosen comes from this static, as the box is empty. Scale 3 is turned into its
    // index here, and the view has to turn that index back into 3.
    TestView::s_selIndex = CLeafmarkView::ScaleToIndex(3);
    m_view->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMBO_SCALE, CBN_SELCHANGE), (LPARAM)combo);
    EXPECT_EQ(3, m_view->GetViewScale());
    ::DestroyWindow(combo);
}

TEST_F(ViewMessageMapTest, EveryWindowMessageOfTheMapReachesItsHandler)
{
    std::string picture = PictureFile("dropped.bmp");
    struct Case {
        const char* name;
        std::function<void()> act;   // setup and message
        std::function<void()> check;
    };
    CTranspBaseClass* a = nullptr;
    const Case cases[] = {
        {"WM_CHAR",
         [&] {
             a = m_view->CreateTextBox("x", CPoint(20, 20), TRUE);
             // The 1 in this and the key message below is the repeat count, one key press.
             m_view->SendMessage(WM_CHAR, 'y', 1);
         },
         [&] { EXPECT_STREQ("yx", (const char*)a->AsText()->GetText()) << "typed at the caret, at the start"; }},
        {"WM_KEYDOWN",
         [&] {
             Rect(20, 20, 60, 50, TRUE);
             m_view->SendMessage(WM_KEYDOWN, VK_DELETE, 1);
         },
         [&] { EXPECT_EQ(0, Objects().GetCount()); }},
        {"WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP",
         [&] {
             Mode(MODE_RECTANGLE);
             Drag(CPoint(20, 20), CPoint(60, 50));
         },
         [&] { EXPECT_EQ(1, Objects().GetCount()); }},
        {"WM_LBUTTONDBLCLK",
         [&] {
             Mode(MODE_POLYGON);
             // Three corners, each a full click. The last one also serves as the first half of the
             // double click sent next, at the same place: Windows delivers a double click as down,
             // up, double click, up.
             for (CPoint p : {CPoint(20, 20), CPoint(80, 20), CPoint(80, 80)}) {
                 m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
                 m_view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
             }
             m_view->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(80, 80));
             m_view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(80, 80));
         },
         [&] { EXPECT_EQ(1, Objects().GetCount()) << "the double click ends the polygon"; }},
        {"WM_RBUTTONDOWN",
         [&] {
             Mode(MODE_ZOOM_IN);
             // Starts at 2 so that a step down can be seen; the right button in zoom-in mode takes
             // it to 1.
             m_view->SetViewScale(2);
             m_view->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(30, 30));
         },
         [&] { EXPECT_EQ(1, m_view->GetViewScale()); }},
        {"WM_DROPFILES",
         [&] {
             // The block holds the header, the path and two zero bytes: one ends the path and the
             // other, as an empty name, ends the list of files.
             size_t size = sizeof(DROPFILES) + picture.size() + 2;
             // The zeroed memory supplies both closing bytes and leaves fWide at 0, which marks
             // the names as single-byte text. That fits the plain copy of the path below.
             HGLOBAL drop = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
             auto* head = static_cast<DROPFILES*>(::GlobalLock(drop));
             // The offset of the names from the start of the block; here they follow the header
             // directly.
             head->pFiles = sizeof(DROPFILES);
             head->pt = POINT{30, 40};
             memcpy(reinterpret_cast<char*>(head) + sizeof(DROPFILES), picture.c_str(), picture.size());
             ::GlobalUnlock(drop);
             // The block is not freed here: by the shell's convention the window that receives
             // WM_DROPFILES releases it with DragFinish.
             m_view->SendMessage(WM_DROPFILES, (WPARAM)drop, 0);
         },
         [&] { EXPECT_EQ(1, Pictures()); }},
        {"WM_SETFOCUS, WM_KILLFOCUS",
         [&] {
             a = m_view->CreateTextBox("focus", CPoint(20, 20), TRUE);
             ::SetFocus(m_view->m_hWnd);
         },
         [&] {
             // The active text draws its caret while the view has the focus.
             GUITHREADINFO info = {};
             // Must be set before the call; GetGUIThreadInfo fails when the size does not match,
             // and the caret would then read as missing.
             info.cbSize = sizeof info;
             ::GetGUIThreadInfo(::GetCurrentThreadId(), &info);
             EXPECT_EQ(m_view->m_hWnd, info.hwndCaret);
             EXPECT_NE(0u, info.flags & GUI_CARETBLINKING) << "the caret is shown";
             m_view->SendMessage(WM_KILLFOCUS, 0, 0);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_NO_FATAL_FAILURE(Show());
        k.act();
        Settle();
        k.check();
        TearDown();
        SetUp();
    }
}

// --- The command states -------------------------------------------------------------------------

TEST_F(ViewMessageMapTest, EveryUpdateHandlerGivesItsCommandsState)
{
    // Both situations are prepared on a page fresh from Show. The two reads must give exactly 0
    // and 1, so a handler that always gives the same state, or none, fails one of them.
    struct Case {
        const char* name;
        UINT id;
        std::function<void()> disable;   // then the state is read: 0
        std::function<void()> enable;    // then the state is read: 1
    };
    auto none = [] {};
    // Needed for the disabled paste, because the clipboard outlives the page and may still hold a
    // block from an earlier case.
    auto empty = [&] { ::OpenClipboard(m_view->m_hWnd), ::EmptyClipboard(), ::CloseClipboard(); };
    auto active = [&] { Rect(20, 20, 60, 50, TRUE); };
    // Two objects are the fewest that can be aligned with each other, so this enables the align
    // commands where a single selection does not. For the spacing commands it is the disabling
    // case.
    auto selectTwo = [&] {
        Rect(20, 20, 60, 50), Rect(80, 20, 120, 50);
        SelectAll();
    };
    // Spacing needs an object between two outer ones, so three selected objects are the fewest
    // that enable it.
    auto selectThree = [&] {
        Rect(20, 20, 60, 50), Rect(80, 20, 120, 50), Rect(140, 20, 160, 50);
        SelectAll();
    };
    // Replaces the page that the loop has just shown, because an image cannot be taken away by one
    // of these setups.
    auto noImage = [&] { ShowWithoutImage(); };
    auto offset = [&] {
        CPoint pos(-20, -10);
        m_view->PageToUnit(&pos);
        m_view->SetPageBitmapPos(pos);
    };
    auto selectOnly = [&] {
        Rect(20, 20, 60, 50);
        SelectAll();
    };
    // The two situations of a row lie close together, to show where the rule changes. Undo, for
    // example, is off after a rectangle was merely made and on after its line width was changed;
    // redo is off after that change and on once it was undone.
    const Case cases[] = {
        {"cut", ID_EDIT_CUT, none, active},
        {"copy", ID_EDIT_COPY, none, active},
        {"paste", ID_EDIT_PASTE, empty,
         [&] {
             active();
             m_view->OnEditCopy();
         }},
        {"delete", ID_EDIT_DELETE, none, selectOnly},
        {"add to collection, a selection without an active object", ID_EDIT_ADD_TO_COLLECTION, selectOnly, active},
        {"rotate picture", ID_EDIT_ROTATE_IMAGE, active,
         [&] {
             std::string path = PictureFile("state.bmp");
             m_view->CreateImageObject(path.c_str(), CPoint(5, 5), TRUE);
         }},
        {"align to grid", ID_EDIT_ALIGN_TO_GRID, none, selectOnly},
        {"align left", ID_GROUPBAR_ALIGN_LEFT, selectOnly, selectTwo},
        {"align right", ID_GROUPBAR_ALIGN_RIGHT, selectOnly, selectTwo},
        {"align top", ID_GROUPBAR_ALIGN_TOP, selectOnly, selectTwo},
        {"align bottom", ID_GROUPBAR_ALIGN_BOTTOM, selectOnly, selectTwo},
        {"space down", ID_GROUPBAR_SPACE_VERT, selectTwo, selectThree},
        {"space across", ID_GROUPBAR_SPACE_HORZ, selectTwo, selectThree},
        {"image text", ID_IMAGE_TEXT, none, [&] { Rect(20, 20, 60, 50); }},
        {"crop", ID_TOOLBAR_DO_IMAGE_TRANSFORMATION, [&] { Mode(MODE_CROP); },
         [&] {
             // The mode alone is the disabling case of this row, so it is the framed area that
             // turns the command on.
             Mode(MODE_CROP);
             Drag(CPoint(10, 10), CPoint(50, 40));
         }},
        {"resolution", ID_IMAGE_RESOLUTION, noImage, none},
        {"image undo", ID_IMAGE_UNDO, none, [&] { m_view->OnImageFlip(); }},
        {"flip", ID_IMAGE_FLIP, noImage, none},
        {"reverse", ID_IMAGE_REVERSE, noImage, none},
        {"rotate 90", ID_IMAGE_ROTATE_90, noImage, none},
        {"rotate 180", ID_IMAGE_ROTATE_180, noImage, none},
        {"rotate 270", ID_IMAGE_ROTATE_270, noImage, none},
        {"rotate any angle", ID_IMAGE_ROTATE_ANY_ANGLE, noImage, none},
        {"invert", ID_IMAGE_INVERT, noImage, none},
        {"brightness", ID_IMAGE_BRIGHTNESS, noImage, none},
        {"contrast", ID_IMAGE_CONTRAST, noImage, none},
        {"resize", ID_IMAGE_RESIZE, noImage, none},
        {"trim", ID_IMAGE_TRIM, none, offset},
        {"reset base point", ID_IMAGE_RESET_BASE_POINT, none, offset},
        {"save, a document not changed", ID_FILE_SAVE, none, [&] { Rect(20, 20, 60, 50); }},
        {"undo", ID_EDIT_UNDO, active, [&] { WidenedRect(); }},
        {"redo", ID_EDIT_REDO, [&] { WidenedRect(); },
         [&] {
             WidenedRect();
             m_view->OnEditUndo();
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_NO_FATAL_FAILURE(Show());
        k.disable();
        EXPECT_EQ(0, Enabled(k.id)) << "disabled";
        // The second half starts from a new page, so that objects of the first do not count.
        // Otherwise the aligning rows would find three selected objects where two are meant.
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(Show());
        k.enable();
        EXPECT_EQ(1, Enabled(k.id)) << "enabled";
        TearDown();
        SetUp();
    }
}

TEST_F(ViewMessageMapTest, PrintIsOfferedInEveryStateAndFormViewIsCheckedWhileOn)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    EXPECT_EQ(1, Enabled(ID_FILE_PRINT));
    // Renews the fixture as well as the page, so the state is read from a new view and not from
    // the one above.
    ShowWithoutImage();
    EXPECT_EQ(1, Enabled(ID_FILE_PRINT)) << "also for a page without an image";
    ASSERT_NO_FATAL_FAILURE(Show());
    // Watches the check mark in place of the enabled state. -1 again stands for a handler that did
    // not call SetCheck.
    struct CheckProbe : CCmdUI {
        int checked = -1;
        void SetCheck(int n) override { checked = n; }
    } form;
    form.m_nID = ID_TOOLBAR_FORMVIEW;
    form.DoUpdate(m_view, FALSE);
    EXPECT_EQ(1, form.checked);
    // Form view is on in a newly shown view, and the command toggles it. The same probe then has
    // to go from 1 to 0, which shows that the state is read anew by each DoUpdate.
    m_view->OnToolbarFormview();
    form.DoUpdate(m_view, FALSE);
    EXPECT_EQ(0, form.checked);
}

// --- Insert image -----------------------------------------------------------------------------

TEST_F(ViewMessageMapTest, InsertImageOpensInTheFolderOfTheLastPictureAndKeepsIt)
{
    std::string first = PictureFile("first.bmp");
    PictureFile("second.bmp");
    // Cut after the last backslash, which is kept: the + 1 takes it into the length.
    std::string folder = first.substr(0, first.rfind('\\') + 1);
    ASSERT_NO_FATAL_FAILURE(Show());
    // An active object away from the corner, so that the checks below show the picture placed at
    // the client corner and made active in its stead.
    Rect(100, 100, 140, 120, TRUE);
    {
        DialogScript script({[&](HWND d) { ChooseFile(d, first); }});
        Command(ID_EDIT_INSERT_IMAGE);
        EXPECT_EQ(1u, script.Stop().size());
    }
    EXPECT_EQ(folder, TestView::s_settings["GraphicInitialDir"]) << "the folder with its backslash";
    // The active rectangle is no picture, so the count is 1 and not 2.
    ASSERT_EQ(1, Pictures());
    CTranspBaseClass* picture = m_view->GetActiveObject();
    ASSERT_TRUE(picture && picture->IsKindOf(RUNTIME_CLASS(CTranspImage)));
    EXPECT_EQ(CRect(0, 0, 10, 8), Align(picture)) << "at the client corner";
    EXPECT_TRUE(m_doc->IsModified());
    // The next dialog opens in that folder: the bare name is found there.
    {
        DialogScript script({[&](HWND d) { ChooseFile(d, "second.bmp"); }});
        Command(ID_EDIT_INSERT_IMAGE);
        EXPECT_EQ(1u, script.Stop().size());
    }
    EXPECT_EQ(2, Pictures());
    // Both files were read without a report; the test below shows what this list holds when a file
    // cannot be loaded.
    EXPECT_TRUE(TestView::s_notLoaded.empty());
}

TEST_F(ViewMessageMapTest, InsertImageOfAnUnreadableFileIsReportedAndChangesNothing)
{
    char dir[MAX_PATH] = "";
    ::GetTempPathA(sizeof dir, dir);
    std::string bad = std::string(dir) + "mapview\\broken.bmp";
    ::CreateDirectoryA((std::string(dir) + "mapview").c_str(), nullptr);
    FILE* f = fopen(bad.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    // The text starts with the two letters of a real bitmap file, and the name ends in .bmp, so
    // the file has to be refused for what follows them.
    fputs("BM not an image at all", f);
    fclose(f);
    ASSERT_NO_FATAL_FAILURE(Show());
    Rect(20, 20, 60, 50);
    // Making the rectangle changed the document, so the flag is cleared afterwards. Only then does
    // it show whether the failed insert changed anything.
    m_doc->SetModifiedFlag(FALSE);
    {
        DialogScript script({[&](HWND d) { ChooseFile(d, bad); }});
        Command(ID_EDIT_INSERT_IMAGE);
        script.Stop();
    }
    EXPECT_EQ(1, Objects().GetCount());
    EXPECT_FALSE(m_doc->IsModified());
    ASSERT_EQ(1u, TestView::s_notLoaded.size());
    EXPECT_EQ(bad, TestView::s_notLoaded[0]);
    // Cancelling the dialog changes nothing either.
    {
        DialogScript script({[](HWND d) { DialogScript::Press(d, IDCANCEL); }});
        Command(ID_EDIT_INSERT_IMAGE);
        script.Stop();
    }
    EXPECT_EQ(1, Objects().GetCount());
    // Still the one report from the broken file: a cancelled dialog is not counted as a picture
    // that failed to load.
    EXPECT_EQ(1u, TestView::s_notLoaded.size());
}

// --- Add to collection ------------------------------------------------------------------------

TEST_F(ViewMessageMapTest, AddToCollectionHandsOverTheActiveObjectsBlockOnly)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    CTranspBaseClass* rect = Rect(20, 20, 60, 50);
    // Selected but not active, a state in which the command does nothing. The same object is then
    // activated, so the activation is the one difference between the two tries.
    rect->SetSelected(TRUE);
    Command(ID_EDIT_ADD_TO_COLLECTION);
    EXPECT_TRUE(TestView::s_collected.empty()) << "a selected object that is not active";
    m_view->ActivateObject(rect);
    Command(ID_EDIT_ADD_TO_COLLECTION);
    ASSERT_EQ(1u, TestView::s_collected.size());
    // The block is a new one of the object's kind; the object stays on the page.
    const auto* head = static_cast<const int32_t*>(::GlobalLock(TestView::s_collected[0]));
    ASSERT_NE(nullptr, head);
    // A second block made from the same object, to compare with the one handed over. It belongs to
    // this test, which frees it below.
    HGLOBAL own = rect->GetObData();
    const auto* expected = static_cast<const int32_t*>(::GlobalLock(own));
    // Compares as many bytes as the smaller block has. GlobalSize may report more than was asked
    // for, and the two blocks need not be rounded alike, so reading by the larger size could run
    // past the end of the other.
    EXPECT_EQ(0, memcmp(head, expected, ::GlobalSize(own) < ::GlobalSize(TestView::s_collected[0])
                                            ? ::GlobalSize(own)
                                            : ::GlobalSize(TestView::s_collected[0])));
    ::GlobalUnlock(own);
    ::GlobalFree(own);
    ::GlobalUnlock(TestView::s_collected[0]);
    EXPECT_EQ(1, Objects().GetCount());
}

// --- The context menu -------------------------------------------------------------------------

TEST_F(ViewMessageMapTest, ContextMenuStatesFollowTheActiveAndSelectedObjects)
{
    // The order of these ids is the order of the states in the table below. Deleting and aligning
    // to the grid need a selected or an active object, adding to the collection an active one.
    const std::vector<UINT> ids = {ID_EDIT_DELETE, ID_EDIT_ADD_TO_COLLECTION, ID_EDIT_ALIGN_TO_GRID};
    const UINT G = MF_GRAYED;
    struct Case {
        const char* name;
        std::function<void()> setup;
        std::vector<UINT> states;
    } cases[] = {
        {"nothing", [] {}, {G, G, G}},
        {"a selection", [&] { Rect(20, 20, 60, 50)->SetSelected(TRUE); }, {0, G, 0}},
        {"an active object", [&] { Rect(20, 20, 60, 50, TRUE); }, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Show());
        c.setup();
        // Lies inside the rectangle from (20, 20) to (60, 50), so in the two cases with an object
        // the menu is asked for over it. WM_CONTEXTMENU carries screen positions, hence the
        // conversion that follows.
        CPoint at(30, 30);
        m_view->ClientToScreen(&at);
        // Made before the send, which returns only when the menu has closed. The Escape it posts
        // closes the menu without choosing an item, so the states are read and nothing is changed.
        MenuAnswer answer(ids, 0x1B);
        m_view->SendMessage(WM_CONTEXTMENU, (WPARAM)m_view->m_hWnd, MAKELPARAM(at.x, at.y));
        answer.Stop();
        // Without a menu the states would be an empty list; the fatal check says so plainly before
        // they are compared.
        ASSERT_TRUE(answer.Seen());
        EXPECT_EQ(c.states, answer.States());
        TearDown();
        SetUp();
    }
}

// From the keyboard (Shift+F10, the menu key) the message has no place: the menu opens at the
// view's corner, or below the active object's left edge, not at the screen's corner.
TEST_F(ViewMessageMapTest, AContextMenuFromTheKeyboardOpensAtTheViewOrTheActiveObject)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    // Opens the menu as the keyboard does, with -1, -1 for the place, closes it with Escape and
    // returns its top left corner. No ids are passed, since the states do not matter here.
    auto menuAt = [&] {
        MenuAnswer answer({}, 0x1B);
        m_view->SendMessage(WM_CONTEXTMENU, (WPARAM)m_view->m_hWnd, MAKELPARAM(-1, -1));
        // The place is written by the helper thread, so it is read after the join.
        answer.Stop();
        EXPECT_TRUE(answer.Seen());
        return answer.Where().TopLeft();
    };
    CPoint corner(0, 0);
    m_view->ClientToScreen(&corner);
    // A view at the very corner of the screen could not show the difference between the two
    // places, so the test would prove nothing there.
    ASSERT_NE(CPoint(0, 0), corner);
    EXPECT_EQ(corner, menuAt()) << "nothing active";
    CTranspBaseClass* rect = Rect(20, 20, 60, 50, TRUE);
    CRect object(0, 0, 0, 0);
    // The rectangle is taken in client pixels and converted to the screen, because the menu
    // window's place is given in screen coordinates.
    rect->GetRepaintRect(&object);
    m_view->ClientToScreen(&object);
    EXPECT_EQ(CPoint(object.left, object.bottom), menuAt()) << "below the active object";
}

TEST_F(ViewMessageMapTest, AContextMenuChoiceIsRoutedAndZoomInModeShowsNoMenu)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    Rect(20, 20, 60, 50, TRUE);
    CPoint at(30, 30);
    m_view->ClientToScreen(&at);
    {
        // The mnemonic of "Add to Collection".
        MenuAnswer answer({}, 'l');
        m_view->SendMessage(WM_CONTEXTMENU, (WPARAM)m_view->m_hWnd, MAKELPARAM(at.x, at.y));
        answer.Stop();
        ASSERT_TRUE(answer.Seen());
    }
    // A popup menu normally posts its choice as a command message, so the queue is given time
    // before the result is read.
    Settle();
    EXPECT_EQ(1u, TestView::s_collected.size());
    {
        // Works on the same rectangle, which adding to the collection left active on the page.
        MenuAnswer answer({}, 'd');
        m_view->SendMessage(WM_CONTEXTMENU, (WPARAM)m_view->m_hWnd, MAKELPARAM(at.x, at.y));
        answer.Stop();
        ASSERT_TRUE(answer.Seen());
    }
    Settle();
    EXPECT_EQ(0, Objects().GetCount()) << "Delete from the menu";
    Mode(MODE_ZOOM_IN);
    // The mode is the one thing that differs from the menus above: an object is again active under
    // the same point.
    Rect(20, 20, 60, 50, TRUE);
    {
        MenuAnswer answer({}, 0x1B);
        m_view->SendMessage(WM_CONTEXTMENU, (WPARAM)m_view->m_hWnd, MAKELPARAM(at.x, at.y));
        ::Sleep(300);
        // With no menu the send returns at once, so the pause before this line gives the helper
        // about thirty looks for one that might still appear. Stop then ends the wait without
        // using up the full five seconds.
        answer.Stop();
        EXPECT_FALSE(answer.Seen()) << "no menu in zoom-in mode";
    }
}
