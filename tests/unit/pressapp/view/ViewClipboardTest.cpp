// The page view's cut, copy and paste through the clipboard of the prefix, its OLE drop target
// and files dropped from the shell: what the clipboard holds and what the active page's
// object list becomes.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "BlockBytes.h"
#include "DialogScript.h"
#include "SelectionData.h"
#include "TranspText.h"
#include "ViewFixture.h"
#include "lresult.h"
#include "resource.h"
#include <shlobj.h>

namespace {

const char kObjectFormat[] = "Steorra Applications Transparent Objects";
const char kSelectionFormat[] = "Steorra Applications Transparent Objects Fmt 2";

std::vector<uint8_t> ClipboardBytes(UINT format)
{
    std::vector<uint8_t> bytes;
    if (!::OpenClipboard(nullptr))
        return bytes;
    if (HGLOBAL h = ::GetClipboardData(format))
        bytes = BlockBytes(h);
    ::CloseClipboard();
    return bytes;
}

// Puts blocks on the clipboard, each under its format, after emptying it.
void PutOnClipboard(HWND owner, const std::vector<std::pair<UINT, std::vector<uint8_t>>>& blocks)
{
    ASSERT_TRUE(::OpenClipboard(owner));
    ::EmptyClipboard();
    for (const auto& b : blocks)
        ::SetClipboardData(b.first, ToGlobal(b.second));
    ::CloseClipboard();
}

std::vector<uint8_t> TextBytes(const char* text)
{
    return std::vector<uint8_t>(text, text + std::strlen(text) + 1);
}

std::vector<uint8_t> RectangleBlock(int32_t width)
{
    OBJECTDATAFIELDS f;
    f.kind = OBJKIND_RECTANGLE;
    f.unitScale = CTranspBaseClass::GetUnitScale();
    f.rect = {0, 0, width, 20000};
    f.lineWidth = 1000;
    return EncodeObjectData(f);
}

std::vector<uint8_t> DibBytes()
{
    std::vector<uint8_t> dib(sizeof(BITMAPINFOHEADER) + 8 * 2, 0);   // two rows of 8 bytes
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = 2;
    header.biHeight = 2;
    header.biPlanes = 1;
    header.biBitCount = 24;
    std::memcpy(dib.data(), &header, sizeof header);
    return dib;
}

// A drop handle as the shell makes one.
HDROP DropHandle(const std::vector<std::string>& names, POINT point)
{
    std::vector<uint8_t> bytes(sizeof(DROPFILES), 0);
    for (const std::string& name : names)
        bytes.insert(bytes.end(), name.c_str(), name.c_str() + name.size() + 1);
    bytes.push_back(0);
    DROPFILES head = {};
    head.pFiles = sizeof head;
    head.pt = point;
    std::memcpy(bytes.data(), &head, sizeof head);
    return (HDROP)ToGlobal(bytes);
}

class ViewClipboardTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        m_saved = CTranspBaseClass::GetClipboardFormat();
        m_saved2 = CTranspBaseClass::GetClipboardFormat2();
        m_object = ::RegisterClipboardFormatA(kObjectFormat);
        m_selection = ::RegisterClipboardFormatA(kSelectionFormat);
        CTranspBaseClass::SetClipboardFormat(m_object);
        CTranspBaseClass::SetClipboardFormat2(m_selection);
        m_ole = SUCCEEDED(::OleInitialize(nullptr));
        ASSERT_TRUE(m_ole);
        // A page of 300 x 200 pixels at 96 dpi in a 400 x 300 client area, at 1:1.
        Open(300, 200, 96, CSize(300, 200));
        ASSERT_FALSE(HasFatalFailure());
        m_view->OnInitialUpdate();
        m_view->SetViewScale(1);
        m_frame->ShowWindow(SW_SHOWNOACTIVATE);
        Settle();
    }
    void TearDown() override
    {
        ViewTest::TearDown();
        if (m_ole)
            ::OleUninitialize();
        CTranspBaseClass::SetClipboardFormat(m_saved);
        CTranspBaseClass::SetClipboardFormat2(m_saved2);
    }
    CTranspObjectList& Objects() { return *m_doc->GetObjectsList(0); }
    void Command(UINT id) { m_view->SendMessage(WM_COMMAND, id, 0); }
    // Three rectangles in a row, selected, none active.
    void SelectThree()
    {
        for (int i = 0; i < 3; ++i)
            m_view->CreateRectangle(CRect(10 + 60 * i, 10, 50 + 60 * i, 40), FALSE)->SetSelected(TRUE);
        m_view->DeactivateActiveObject();
    }
    CPoint Placement(CTranspBaseClass* object)
    {
        POINT ref, placement;
        object->GetPasteRefPoints(&ref, &placement);
        return placement;
    }

    UINT m_object = 0, m_selection = 0, m_saved = 0, m_saved2 = 0;
    bool m_ole = false;
};

// --- Copy and cut ------------------------------------------------------------------------------

TEST_F(ViewClipboardTest, CopyOfASelectionPutsOneBlockOfEveryObjectWithItsReferencePoints)
{
    SelectThree();
    PutOnClipboard(m_view->GetSafeHwnd(), {{CF_TEXT, TextBytes("before")}});
    Command(ID_EDIT_COPY);
    std::vector<uint8_t> bytes = ClipboardBytes(m_selection);
    ASSERT_FALSE(bytes.empty());
    EXPECT_FALSE(::IsClipboardFormatAvailable(CF_TEXT)) << "the clipboard was emptied first";
    EXPECT_FALSE(::IsClipboardFormatAvailable(m_object));
    EXPECT_EQ(3, IntAt(bytes, 0));
    size_t expected = 4;
    std::vector<SELECTIONITEM> items;
    ASSERT_TRUE(DecodeSelectionData(bytes.data(), bytes.size(), items));
    ASSERT_EQ(3u, items.size());
    POSITION pos = Objects().GetHeadPosition();
    for (const SELECTIONITEM& item : items) {
        CTranspBaseClass* object = Objects().GetNext(pos);
        HGLOBAL own = object->GetObData();
        const size_t n = ::GlobalSize(own);
        expected += n + 20;
        EXPECT_EQ(n, item.block.size()) << "the block whole, as its memory holds it";
        EXPECT_EQ(BlockBytes(own), item.block);
        ::GlobalFree(own);
        POINT ref, placement;
        object->GetPasteRefPoints(&ref, &placement);
        EXPECT_EQ(ref.x, item.ref.left);
        EXPECT_EQ(ref.y, item.ref.top);
        EXPECT_EQ(placement.x, item.ref.right);
        EXPECT_EQ(placement.y, item.ref.bottom);
    }
    size_t walked = 4;
    for (int i = 0; i < 3; ++i)
        walked += (size_t)IntAt(bytes, walked);
    EXPECT_EQ(expected, walked) << "4 + the sum of n + 20";
    EXPECT_LE(expected, bytes.size());
}

TEST_F(ViewClipboardTest, CopyWithAnActiveObjectPutsOnlyItsOwnBlock)
{
    SelectThree();
    CTranspBaseClass* active = m_view->CreateRectangle(CRect(20, 100, 60, 140), TRUE);
    ASSERT_EQ(active, m_view->GetActiveObject());
    Command(ID_EDIT_COPY);
    EXPECT_FALSE(::IsClipboardFormatAvailable(m_selection));
    std::vector<uint8_t> bytes = ClipboardBytes(m_object);
    HGLOBAL own = active->GetObData();
    EXPECT_EQ(BlockBytes(own), bytes);
    ::GlobalFree(own);
}

TEST_F(ViewClipboardTest, CutCopiesThenDeletesTheActiveShapeOrTheSelection)
{
    SelectThree();
    CTranspBaseClass* active = m_view->CreateRectangle(CRect(20, 100, 60, 140), TRUE);
    HGLOBAL own = active->GetObData();
    const std::vector<uint8_t> expected = BlockBytes(own);
    ::GlobalFree(own);
    Command(ID_EDIT_CUT);
    EXPECT_EQ(expected, ClipboardBytes(m_object));
    ASSERT_EQ(3, Objects().GetCount()) << "the active shape is gone";
    EXPECT_EQ(nullptr, Objects().Find(active));
    m_view->DeactivateActiveObject();
    Command(ID_EDIT_CUT);
    std::vector<uint8_t> bytes = ClipboardBytes(m_selection);
    EXPECT_EQ(3, IntAt(bytes, 0)) << "the three selected shapes, copied first";
    EXPECT_EQ(0, Objects().GetCount());
}

TEST_F(ViewClipboardTest, CopyAndPasteAreOfferedByWhatIsSelectedAndOnTheClipboard)
{
    PutOnClipboard(m_view->GetSafeHwnd(), {{CF_TEXT, TextBytes("text only")}});
    m_view->DeactivateActiveObject();
    EXPECT_FALSE(m_view->IsCopyAvailable());
    SelectThree();
    EXPECT_TRUE(m_view->IsCopyAvailable());
    PutOnClipboard(m_view->GetSafeHwnd(), {{m_selection, EncodeSelectionData({{{0, 0, 0, 0}, RectangleBlock(9000)}})}});
    struct Probe : CCmdUI {
        BOOL enabled = -1;
        void Enable(BOOL bOn) override { enabled = bOn; }
    } paste, copy;
    m_view->OnUpdateEditPaste(&paste);
    m_view->OnUpdateEditSel(&copy);
    EXPECT_EQ(TRUE, paste.enabled);
    EXPECT_EQ(TRUE, copy.enabled);
    PutOnClipboard(m_view->GetSafeHwnd(), {{CF_TEXT, TextBytes("text only")}});
    m_view->OnUpdateEditPaste(&paste);
    EXPECT_EQ(FALSE, paste.enabled) << "text with no text box active";
}

// --- Paste -------------------------------------------------------------------------------------

TEST_F(ViewClipboardTest, PasteOfASelectionKeepsTheGroupsLayoutFromTheWindowsCorner)
{
    std::vector<SELECTIONITEM> items(2);
    items[0].ref = {1200, 500, 1200, 500};
    items[0].block = RectangleBlock(20000);
    items[1].ref = {3000, 700, 3000, 700};
    items[1].block = RectangleBlock(30000);
    m_view->CreateRectangle(CRect(200, 100, 240, 140), TRUE);
    PutOnClipboard(m_view->GetSafeHwnd(), {{m_selection, EncodeSelectionData(items)}});
    TestView::s_mode = 8;
    Command(ID_EDIT_PASTE);
    ASSERT_EQ(3, Objects().GetCount());
    POSITION pos = Objects().GetHeadPosition();
    CTranspBaseClass* before = Objects().GetNext(pos);
    CTranspBaseClass* first = Objects().GetNext(pos);
    CTranspBaseClass* second = Objects().GetNext(pos);
    // One page pixel is 1e5 / 96 units at 96 dpi: a point lands within one of them.
    const int pixel = (int)(1.0 / (96 * CTranspBaseClass::GetUnitScale())) + 1;
    CPoint corner(0, 0);
    m_view->ClientToPage(&corner);
    m_view->PageToUnit(&corner);
    EXPECT_NEAR(corner.x, Placement(first).x, pixel);
    EXPECT_NEAR(corner.y, Placement(first).y, pixel);
    EXPECT_NEAR(1800, Placement(second).x - Placement(first).x, pixel);
    EXPECT_NEAR(200, Placement(second).y - Placement(first).y, pixel);
    EXPECT_FALSE(before->IsSelected());
    EXPECT_TRUE(first->IsSelected());
    EXPECT_TRUE(second->IsSelected());
    EXPECT_EQ(nullptr, m_view->GetActiveObject());
    EXPECT_FALSE(first->IsFocused() || second->IsFocused() || before->IsFocused());
    EXPECT_EQ(MODE_SELECT, TestView::s_mode);
}

TEST_F(ViewClipboardTest, ADamagedSelectionBlockChangesNothing)
{
    std::vector<SELECTIONITEM> items(2);
    items[0].block = RectangleBlock(20000);
    items[1].block = RectangleBlock(30000);
    const std::vector<uint8_t> valid = EncodeSelectionData(items);
    const size_t second = 4 + items[0].block.size() + 20;
    const struct {
        const char* name;
        size_t at;
        int32_t value;
    } cases[] = {
        {"a count above the items", 0, 3},
        {"a count of none", 0, 0},
        {"an item length below its head", 4, 12},
        {"the last item reaching past the end", second, 0x10000},
        {"an unknown kind in the last item", second + 20 + 4, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = valid;
        PutInt(bytes, c.at, c.value);
        PutOnClipboard(m_view->GetSafeHwnd(), {{m_selection, bytes}});
        TestView::s_mode = 8;
        Command(ID_EDIT_PASTE);
        EXPECT_EQ(0, Objects().GetCount());
        EXPECT_EQ(8, TestView::s_mode);
    }
}

TEST_F(ViewClipboardTest, PasteObjectFreesAHandedOverBlockOnEveryPath)
{
    std::vector<uint8_t> unknown = RectangleBlock(9000);
    PutInt(unknown, 4, 5);
    std::vector<uint8_t> cut = RectangleBlock(9000);
    cut.resize(30);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        int result;
    } cases[] = {{"unknown kind", unknown, 0}, {"cut short", cut, 0}, {"rectangle", RectangleBlock(9000), 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HGLOBAL kept = ToGlobal(c.bytes);
        EXPECT_EQ(c.result, m_view->PasteObject(kept, CPoint(5, 5), FALSE));
        EXPECT_EQ(c.bytes.size(), ::GlobalSize(kept)) << "a block not handed over stays";
        ::GlobalFree(kept);
        HGLOBAL given = ToGlobal(c.bytes);
        CTranspBaseClass* made = reinterpret_cast<CTranspBaseClass*>(1);
        EXPECT_EQ(c.result, m_view->PasteObject(given, CPoint(5, 5), TRUE, &made));
        EXPECT_EQ((UINT)GMEM_INVALID_HANDLE, ::GlobalFlags(given)) << "the block is freed";
        EXPECT_EQ(c.result ? Objects().GetTail() : reinterpret_cast<CTranspBaseClass*>(1), made);
    }
    EXPECT_EQ(2, Objects().GetCount());
    EXPECT_EQ(0, m_view->PasteObject(nullptr, CPoint(5, 5), TRUE));
}

TEST_F(ViewClipboardTest, TextOnTheClipboardGoesToTheActiveTextOnly)
{
    PutOnClipboard(m_view->GetSafeHwnd(),
                   {{CF_TEXT, TextBytes("from outside")}, {CF_DIB, DibBytes()}, {m_object, RectangleBlock(9000)}});
    m_view->CreateRectangle(CRect(20, 100, 60, 140), TRUE);
    Command(ID_EDIT_PASTE);
    EXPECT_EQ(1, Objects().GetCount()) << "text with a shape active: nothing, whatever else is offered";
    m_view->DeactivateActiveObject();
    Command(ID_EDIT_PASTE);
    EXPECT_EQ(1, Objects().GetCount()) << "text with nothing active: nothing";
    CTranspBaseClass* text = m_view->CreateTextBoxDefault("x", CPoint(50, 50), TRUE);
    ASSERT_NE(nullptr, text);
    Command(ID_EDIT_PASTE);
    EXPECT_EQ(2, Objects().GetCount());
    EXPECT_NE(std::string::npos, std::string((const char*)text->AsText()->GetText()).find("from outside"));
}

TEST_F(ViewClipboardTest, PasteOfOneObjectOrABitmapMakesItAtTheWindowsCornerActivated)
{
    const struct {
        const char* name;
        UINT format;
        std::vector<uint8_t> bytes;
        const char* kind;
    } cases[] = {{"object", m_object, RectangleBlock(9000), "CTranspRectangle"},
                 {"bitmap", CF_DIB, DibBytes(), "CTranspImage"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PutOnClipboard(m_view->GetSafeHwnd(), {{c.format, c.bytes}});
        const int count = Objects().GetCount();
        Command(ID_EDIT_PASTE);
        ASSERT_EQ(count + 1, Objects().GetCount());
        EXPECT_STREQ(c.kind, Objects().GetTail()->GetRuntimeClass()->m_lpszClassName);
        EXPECT_EQ(Objects().GetTail(), m_view->GetActiveObject());
        EXPECT_FALSE(ClipboardBytes(c.format).empty()) << "the clipboard keeps its block";
    }
}

// --- OLE drops ---------------------------------------------------------------------------------

TEST_F(ViewClipboardTest, DragOverAnswersByKeysAndByWhatIsOffered)
{
    const UINT other = ::RegisterClipboardFormatA("Pressline test other data");
    const struct {
        const char* name;
        UINT format;
        DWORD keys;
        CPoint at;
        DROPEFFECT effect;
    } cases[] = {
        {"object", m_object, 0, {100, 100}, DROPEFFECT_MOVE},
        {"object with Ctrl", m_object, MK_CONTROL, {100, 100}, DROPEFFECT_COPY},
        {"object with Ctrl and Shift", m_object, MK_CONTROL | MK_SHIFT, {100, 100}, DROPEFFECT_NONE},
        {"bitmap", CF_DIB, 0, {100, 100}, DROPEFFECT_MOVE},
        {"text on the empty page, as a drop would take it", CF_TEXT, 0, {100, 100}, DROPEFFECT_MOVE},
        {"text on the empty page with Ctrl", CF_TEXT, MK_CONTROL, {100, 100}, DROPEFFECT_COPY},
        {"object beside the page", m_object, 0, {350, 250}, DROPEFFECT_NONE},
        {"other data on the empty page", other, 0, {100, 100}, DROPEFFECT_NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        COleDataSource source;
        source.CacheGlobalData((CLIPFORMAT)c.format, ToGlobal(c.format == CF_TEXT ? TextBytes("t") : DibBytes()));
        COleDataObject data;
        data.Attach(source.GetDataObject(), FALSE);
        EXPECT_EQ(c.effect, m_view->OnDragOver(&data, c.keys, c.at));
        EXPECT_EQ(c.effect, m_view->OnDragEnter(&data, c.keys, c.at));
    }
}

TEST_F(ViewClipboardTest, DropsThroughTheDropTargetMakeObjectsTextBoxesAndPictures)
{
    const struct {
        const char* name;
        UINT format;
        std::vector<uint8_t> bytes;
        DWORD offered;   // what the source allows
        DWORD keys;
        CPoint at;
        DROPEFFECT effect;
        const char* kind;   // null: nothing made
    } cases[] = {
        {"object from a copy-only source, plain drag", m_object, RectangleBlock(9000), DROPEFFECT_COPY, 0, {100, 100},
         DROPEFFECT_COPY, "CTranspRectangle"},
        {"object moved", m_object, RectangleBlock(9000), DROPEFFECT_COPY | DROPEFFECT_MOVE, 0, {150, 100},
         DROPEFFECT_MOVE, "CTranspRectangle"},
        {"object with Ctrl and Shift", m_object, RectangleBlock(9000), DROPEFFECT_COPY, MK_CONTROL | MK_SHIFT,
         {100, 150}, DROPEFFECT_NONE, nullptr},
        {"text on the empty page", CF_TEXT, TextBytes("dropped words"), DROPEFFECT_COPY | DROPEFFECT_MOVE, 0,
         {200, 150}, DROPEFFECT_MOVE, "CTranspText"},
        {"bitmap", CF_DIB, DibBytes(), DROPEFFECT_COPY, MK_CONTROL, {20, 150}, DROPEFFECT_COPY, "CTranspImage"},
        {"a source offering only a link", m_object, RectangleBlock(9000), DROPEFFECT_LINK, 0, {250, 20},
         DROPEFFECT_NONE, nullptr},
    };
    IDropTarget& target = m_view->DropTarget();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        COleDataSource source;
        source.CacheGlobalData((CLIPFORMAT)c.format, ToGlobal(c.bytes));
        CPoint screen = c.at;
        m_view->ClientToScreen(&screen);
        const POINTL at = {screen.x, screen.y};
        const int count = Objects().GetCount();
        DWORD effect = c.offered;
        EXPECT_EQ(S_OK, target.DragEnter(source.GetDataObject(), c.keys, at, &effect));
        EXPECT_EQ(c.effect, effect);
        effect = c.offered;
        EXPECT_EQ(S_OK, target.DragOver(c.keys, at, &effect));
        EXPECT_EQ(c.effect, effect);
        effect = c.offered;
        EXPECT_EQ(S_OK, target.Drop(source.GetDataObject(), c.keys, at, &effect));
        EXPECT_EQ(c.effect, effect);
        if (!c.kind) {
            EXPECT_EQ(count, Objects().GetCount());
            continue;
        }
        ASSERT_EQ(count + 1, Objects().GetCount());
        CTranspBaseClass* made = Objects().GetTail();
        EXPECT_STREQ(c.kind, made->GetRuntimeClass()->m_lpszClassName);
        EXPECT_EQ(made, m_view->GetActiveObject());
        if (CTranspText* text = made->AsText()) {
            EXPECT_STREQ("dropped words", (const char*)text->GetText());
        }
    }
}

TEST_F(ViewClipboardTest, TextDroppedOnATextBoxGoesIntoIt)
{
    CTranspBaseClass* box = m_view->CreateTextBoxDefault("box", CPoint(50, 50), FALSE);
    CTranspBaseClass* other = m_view->CreateRectangle(CRect(200, 100, 240, 140), TRUE);
    ASSERT_TRUE(box && other);
    CRect bounds;
    box->GetBoundsRect(&bounds);
    COleDataSource source;
    source.CacheGlobalData(CF_TEXT, ToGlobal(TextBytes("more")));
    COleDataObject data;
    data.Attach(source.GetDataObject(), FALSE);
    const CPoint inside = bounds.CenterPoint();
    EXPECT_NE((DROPEFFECT)DROPEFFECT_NONE, m_view->OnDragOver(&data, 0, inside));
    EXPECT_EQ(box, m_view->GetActiveObject()) << "the text under the point becomes the active one";
    EXPECT_TRUE(m_view->OnDrop(&data, DROPEFFECT_MOVE, inside));
    EXPECT_EQ(2, Objects().GetCount());
    EXPECT_NE(std::string::npos, std::string((const char*)box->AsText()->GetText()).find("more"));
    EXPECT_FALSE(other->IsFocused());
}

// --- Files from the shell ------------------------------------------------------------------------

TEST_F(ViewClipboardTest, DroppedFilesMakePicturesPassDocumentsOnAndReportTheRest)
{
    TempFolder folder;
    const std::string image = folder.Path("photo.bmp");
    ASSERT_TRUE(WriteImageFile(image, FILE_BMP, 1, 96));
    const std::string document = folder.Path("letter.PDT");
    const std::string notes = folder.Path("notes.txt");
    std::string shown;
    DialogScript script({[&](HWND box) {
        shown = DialogScript::ItemText(box, 0xFFFF);
        DialogScript::Press(box, IDOK);
    }});
    m_view->SendMessage(WM_DROPFILES, (WPARAM)DropHandle({image, document, notes, image}, POINT{30, 40}), 0);
    EXPECT_EQ(1u, script.Stop().size()) << "one report, for the one other file";
    CString format, expected;
    format.LoadString(IDP_UNSUPPORTED_FILE);
    expected.Format(format, "notes.txt");
    EXPECT_EQ(std::string((const char*)expected), shown);
    ASSERT_EQ(2, Objects().GetCount()) << "each image a picture";
    for (POSITION pos = Objects().GetHeadPosition(); pos;) {
        CTranspBaseClass* picture = Objects().GetNext(pos);
        EXPECT_STREQ("CTranspImage", picture->GetRuntimeClass()->m_lpszClassName);
        CRect frame;
        picture->GetAlignRect(&frame);
        m_view->UnitToPage(&frame);
        m_view->PageToClient(&frame);
        EXPECT_NEAR(30, frame.left, 1);
        EXPECT_NEAR(40, frame.top, 1);
    }
    EXPECT_EQ(std::vector<std::string>{document}, TestView::s_forwardedFiles) << "only the document goes on";
}

}  // namespace
