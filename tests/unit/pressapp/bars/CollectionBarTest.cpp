// The collection shelf on a real main frame: entries and their labels, the shelf file read at
// creation and written at destruction, damaged files, collapsing, and drops onto the list.
#include <gtest/gtest.h>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>
#include "CollectionBar.h"
#include "MainFrameFixture.h"
#include "MyProcs.h"
#include "ObjectData.h"
#include "ShelfFile.h"
#include "ShellFiles.h"
#include "TranspBaseClass.h"
#include "TranspImage.h"
#include "resource.h"

namespace {

std::vector<uint8_t> BlockBytes(int kind, const char* text = "")
{
    OBJECTDATAFIELDS f;
    f.kind = kind;
    f.rect = {10, 20, 3000, 4000};
    f.lineWidth = 2;
    f.color = 0x0000FF;
    f.points = {{1, 2}, {3, 4}};
    f.text = text;
    f.dib = std::vector<uint8_t>(44, 0);
    f.radius = 500;
    return EncodeObjectData(f);
}

HGLOBAL ToGlobal(const std::vector<uint8_t>& bytes)
{
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size());
    memcpy(::GlobalLock(h), bytes.data(), bytes.size());
    ::GlobalUnlock(h);
    return h;
}

HGLOBAL Block(int kind, const char* text = "")
{
    return ToGlobal(BlockBytes(kind, text));
}

std::vector<uint8_t> FromGlobal(HGLOBAL h)
{
    const uint8_t* p = (const uint8_t*)::GlobalLock(h);
    int32_t size;
    memcpy(&size, p, 4);
    std::vector<uint8_t> bytes(p, p + size);
    ::GlobalUnlock(h);
    return bytes;
}

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
}

// A small packed DIB: 2 x 2 pixels, 24 bits.
HGLOBAL SmallDib()
{
    BITMAPINFOHEADER h = {};
    h.biSize = sizeof h;
    h.biWidth = 2;
    h.biHeight = 2;
    h.biPlanes = 1;
    h.biBitCount = 24;
    h.biSizeImage = 16;
    std::vector<uint8_t> bytes(sizeof h + 16, 0x80);
    memcpy(bytes.data(), &h, sizeof h);
    return ToGlobal(bytes);
}

class ShelfTest : public MainFrameFixture {
protected:
    ShelfTest() : MainFrameFixture("ShelfTests") {}

    void SetUp() override
    {
        MainFrameFixture::SetUp();
        if (!CTranspBaseClass::GetClipboardFormat())
            CTranspBaseClass::SetClipboardFormat(::RegisterClipboardFormatA("Steorra Applications Transparent Objects"));
        m_path = m_folder.Path("qpshelf.dat");
    }

    // A shelf of the test's own on the frame, reading the test's shelf file.
    std::unique_ptr<CCollectionBar> MakeBar()
    {
        auto bar = std::make_unique<CCollectionBar>();
        EXPECT_TRUE(bar->CreateBar(m_frame, m_path.c_str()));
        return bar;
    }

    static std::vector<std::string> Labels(CCollectionBar& bar)
    {
        std::vector<std::string> out;
        for (int i = 0; i < bar.GetList().GetItemCount(); ++i)
            out.push_back((const char*)bar.GetList().GetItemText(i, 0));
        return out;
    }

    static int Picture(CCollectionBar& bar, int index)
    {
        LVITEMA item = {};
        item.mask = LVIF_IMAGE;
        item.iItem = index;
        bar.GetList().GetItem(&item);
        return item.iImage;
    }

    static void Rename(CCollectionBar& bar, int index, const char* text)
    {
        NMLVDISPINFOA info = {};
        info.hdr.hwndFrom = bar.GetList().m_hWnd;
        info.hdr.idFrom = IDC_COLLECTION_LIST;
        info.hdr.code = LVN_ENDLABELEDITA;
        info.item.iItem = index;
        info.item.pszText = const_cast<char*>(text);
        bar.SendMessage(WM_NOTIFY, IDC_COLLECTION_LIST, (LPARAM)&info);
    }

    // The point at the middle of the list, in the bar's client coordinates.
    static CPoint InList(CCollectionBar& bar)
    {
        CRect r;
        bar.GetList().GetWindowRect(&r);
        CPoint p = r.CenterPoint();
        bar.ScreenToClient(&p);
        return p;
    }

    CCollectionBar& FrameShelf()
    {
        return *static_cast<CCollectionBar*>(m_frame->GetBarForCommand(ID_VIEW_SHELF_BAR));
    }

    TempFolder m_folder;
    std::string m_path;
};

TEST_F(ShelfTest, EntriesOfEveryKindGetTheirLabelsAndPictures)
{
    auto bar = MakeBar();
    const struct {
        int kind;
        const char* text;
        const char* label;
        int picture;
    } cases[] = {
        {OBJKIND_RECTANGLE, "", "1 Rectangle", 0},
        {OBJKIND_ELLIPSE, "", "1 Ellipse", 1},
        {OBJKIND_LINE, "", "1 Line", 3},
        {OBJKIND_FREEHAND, "", "1 Freehand", 4},
        {OBJKIND_TEXT, "Hello shelf world", "Hello shel", -1},
        {OBJKIND_TEXT, "Ten bytes!", "Ten bytes!", -1},
        {OBJKIND_CHECKMARK, "", "1 Check mark", 6},
        {OBJKIND_IMAGE, "", "1 Picture", 7},
        {OBJKIND_CIRCLE, "", "1 Circle", 8},
        {OBJKIND_TEXTFIELD, "ab\r\ncdefghijk", "ab\r\ncdefgh", -1},
        {OBJKIND_RECTANGLE, "", "2 Rectangle", 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].label);
        EXPECT_TRUE(bar->AddItem(Block(cases[i].kind, cases[i].text)));
        ASSERT_EQ((int)i + 1, bar->GetList().GetItemCount());
        EXPECT_EQ(cases[i].label, Labels(*bar).back());
        EXPECT_EQ(cases[i].picture, Picture(*bar, (int)i));
        EXPECT_EQ(cases[i].kind, CCollectionBar::GetItemType(bar->GetItemBlock((int)i)));
    }
    EXPECT_EQ(2, bar->GetItemCount(OBJKIND_RECTANGLE));
    EXPECT_EQ(2, bar->GetItemCount(OBJKIND_TEXT));
    bar->FreeAllListItems();
    bar->DestroyWindow();
}

TEST_F(ShelfTest, BlocksTheShelfDoesNotKeepAreRefused)
{
    auto bar = MakeBar();
    std::vector<uint8_t> unknown = BlockBytes(OBJKIND_RECTANGLE);
    unknown[4] = 5;
    std::vector<uint8_t> tooLong = BlockBytes(OBJKIND_RECTANGLE);
    tooLong[0] = 200;   // the size field claims more than the memory holds
    std::vector<uint8_t> headOnly(16, 0);
    for (const auto& bytes : {unknown, tooLong, headOnly})
        EXPECT_FALSE(bar->AddItem(ToGlobal(bytes)));
    EXPECT_FALSE(bar->AddItem(nullptr));
    EXPECT_EQ(0, bar->GetList().GetItemCount());
    bar->DestroyWindow();
}

TEST_F(ShelfTest, NumberingCountsTheEntriesThereAreNow)
{
    auto bar = MakeBar();
    for (int i = 0; i < 3; ++i)
        bar->AddItem(Block(OBJKIND_RECTANGLE));
    bar->FreeListItem(1);
    bar->FreeListItem(7);    // outside the list: nothing
    bar->FreeListItem(-1);
    bar->AddItem(Block(OBJKIND_RECTANGLE));
    EXPECT_EQ((std::vector<std::string>{"1 Rectangle", "3 Rectangle", "3 Rectangle"}), Labels(*bar));
    bar->GetList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_TRUE(bar->IsSelectedItem());
    bar->SendMessage(WM_COMMAND, ID_COLLECTION_DELETE, 0);
    EXPECT_EQ((std::vector<std::string>{"3 Rectangle", "3 Rectangle"}), Labels(*bar));
    EXPECT_FALSE(bar->IsSelectedItem());
    bar->SendMessage(WM_COMMAND, ID_COLLECTION_DELETE, 0);   // nothing selected: nothing deleted
    EXPECT_EQ(2, bar->GetList().GetItemCount());
    // The Delete key in the list frees the selected entry.
    bar->GetList().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    NMLVKEYDOWN key = {};
    key.hdr.hwndFrom = bar->GetList().m_hWnd;
    key.hdr.idFrom = IDC_COLLECTION_LIST;
    key.hdr.code = LVN_KEYDOWN;
    key.wVKey = VK_DELETE;
    bar->SendMessage(WM_NOTIFY, IDC_COLLECTION_LIST, (LPARAM)&key);
    EXPECT_EQ(1, bar->GetList().GetItemCount());
    bar->FreeAllListItems();
    bar->DestroyWindow();
}

TEST_F(ShelfTest, EntriesSurviveARestartByteForByte)
{
    std::vector<SHELFENTRY> expected = {
        {BlockBytes(OBJKIND_RECTANGLE), "My box"},
        {BlockBytes(OBJKIND_TEXT, "Greetings from afar"), "Greetings "},
        {BlockBytes(OBJKIND_FREEHAND), "1 Freehand"},
        {BlockBytes(OBJKIND_IMAGE), "1 Picture"},
    };
    {
        auto bar = MakeBar();
        EXPECT_EQ(0, bar->GetList().GetItemCount());   // no file yet: an empty shelf
        for (const SHELFENTRY& e : expected)
            bar->AddItem(ToGlobal(e.block));
        Rename(*bar, 0, "My box");
        bar->DestroyWindow();
    }
    std::vector<uint8_t> first = ReadFile(m_path);
    EXPECT_EQ(WriteShelfFile(expected), first);
    {
        auto bar = MakeBar();
        EXPECT_EQ((std::vector<std::string>{"My box", "Greetings ", "1 Freehand", "1 Picture"}), Labels(*bar));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(expected[i].block, FromGlobal(bar->GetItemBlock(i)));
        bar->DestroyWindow();
    }
    EXPECT_EQ(first, ReadFile(m_path));
}

TEST_F(ShelfTest, PaddingBytesOfTheTagAreNotRead)
{
    std::vector<uint8_t> file = WriteShelfFile({{BlockBytes(OBJKIND_LINE), "x"}});
    file[6] = 0xAB;
    file[7] = 0xCD;
    WriteFile(m_path, file);
    BoxWatcher box;
    auto bar = MakeBar();
    EXPECT_EQ("", box.Stop());
    EXPECT_EQ(std::vector<std::string>{"x"}, Labels(*bar));
    bar->DestroyWindow();
}

TEST_F(ShelfTest, DamagedFilesAreRefusedAndKept)
{
    const std::vector<uint8_t> good =
        WriteShelfFile({{BlockBytes(OBJKIND_RECTANGLE), "one"}, {BlockBytes(OBJKIND_CIRCLE), "two"}});
    const size_t first = SHELFFILE_HEADER_SIZE;                  // n of the first entry
    const size_t label1 = first + 4 + 48;                         // L of the first entry
    const size_t second = label1 + 4 + 4;                         // n of the second entry
    auto with = [&](size_t at, int32_t value) {
        std::vector<uint8_t> f = good;
        memcpy(f.data() + at, &value, 4);
        return f;
    };
    auto cut = [&](size_t length) { return std::vector<uint8_t>(good.begin(), good.begin() + (long)length); };
    const struct {
        const char* name;
        std::vector<uint8_t> file;
        std::vector<std::string> kept;
    } cases[] = {
        {"wrong tag", with(0, 0x4f435050), {}},
        {"tag without its NUL", with(4, 0x584c), {}},
        {"wrong version", with(8, 2), {}},
        {"short header", cut(10), {}},
        {"empty file", {}, {}},
        {"no terminator", cut(good.size() - 4), {"one", "two"}},
        {"ends inside a block", cut(second + 20), {"one"}},
        {"ends inside a label", cut(label1 + 6), {}},
        {"negative n", with(second, -48), {"one"}},
        {"n past the end", with(second, 100000), {"one"}},
        {"n shorter than the head", with(first, 16), {}},
        {"block size differs from n", with(first + 4, 52), {}},
        {"unknown kind", with(first + 8, 5), {}},
        {"label length 0", with(label1, 0), {}},
        {"label past the end", with(label1, 1 << 30), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::DeleteFileA((m_path + ".damaged").c_str());
        WriteFile(m_path, c.file);
        BoxWatcher box;
        auto bar = MakeBar();
        std::string text = box.Stop();
        EXPECT_NE(std::string::npos, text.find(m_path)) << text;
        EXPECT_EQ(c.kept, Labels(*bar));
        bar->DestroyWindow();
        // The damaged file is set aside whole; the entries read from it form the new file.
        EXPECT_EQ(c.file, ReadFile(m_path + ".damaged"));
        std::vector<uint8_t> stored = ReadFile(m_path);
        std::vector<SHELFENTRY> entries;
        EXPECT_TRUE(ReadShelfFile(stored.data(), stored.size(), entries));
        EXPECT_EQ(c.kept.size(), entries.size());
    }
}

TEST_F(ShelfTest, CollapsingNarrowsTheBarAndHidesTheList)
{
    auto bar = MakeBar();
    const int wide = bar->CalcFixedLayout(FALSE, FALSE).cx;
    EXPECT_GT(wide, (int)CCollectionBar::COLLAPSED_WIDTH);
    const struct {
        BOOL small;
        int width;
        bool listVisible;
    } cases[] = {{TRUE, CCollectionBar::COLLAPSED_WIDTH, false}, {FALSE, wide, true}, {TRUE, 12, false}};
    for (const auto& c : cases) {
        bar->SetSmall(c.small);
        EXPECT_EQ(c.small, bar->IsSmall());
        EXPECT_EQ(c.width, bar->CalcFixedLayout(FALSE, FALSE).cx);
        EXPECT_EQ(c.listVisible, bar->GetList().IsWindowVisible() != FALSE);
    }
    bar->DestroyWindow();
    EXPECT_EQ(1u, m_app->GetProfileInt("Settings", "SmallShelf", 0));
    auto again = MakeBar();   // the state is read back when a shelf is made
    EXPECT_TRUE(again->IsSmall());
    EXPECT_FALSE(again->GetList().IsWindowVisible());
    again->DestroyWindow();
}

TEST_F(ShelfTest, TheFrameCommandTogglesItsShelf)
{
    CCollectionBar& shelf = FrameShelf();
    const BOOL before = shelf.IsSmall();
    m_frame->SendMessage(WM_COMMAND, IDC_COLLECTION_SMALL, 0);
    EXPECT_EQ(!before, shelf.IsSmall());
    // The button's click reaches the frame through the bar.
    HWND button = ::GetDlgItem(shelf.m_hWnd, IDC_COLLECTION_SMALL);
    ASSERT_NE(nullptr, button);
    shelf.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COLLECTION_SMALL, BN_CLICKED), (LPARAM)button);
    EXPECT_EQ(before, shelf.IsSmall());
    EXPECT_EQ(before, !::IsWindowVisible(shelf.GetList().m_hWnd));
}

TEST_F(ShelfTest, TheFramePutsObjectsOnItsShelf)
{
    CCollectionBar& shelf = FrameShelf();
    const int before = shelf.GetList().GetItemCount();
    m_frame->AddObjectToCollection(nullptr);
    EXPECT_EQ(before, shelf.GetList().GetItemCount());
    m_frame->AddObjectToCollection(Block(OBJKIND_ELLIPSE));
    ASSERT_EQ(before + 1, shelf.GetList().GetItemCount());
    EXPECT_EQ(OBJKIND_ELLIPSE, CCollectionBar::GetItemType(shelf.GetItemBlock(before)));
    shelf.FreeListItem(before);
}

TEST_F(ShelfTest, DragOverAnswersByKeysPlaceAndData)
{
    auto bar = MakeBar();
    COleDataSource objectSource, dibSource, textSource;
    objectSource.CacheGlobalData((CLIPFORMAT)CTranspBaseClass::GetClipboardFormat(), Block(OBJKIND_LINE));
    dibSource.CacheGlobalData(CF_DIB, SmallDib());
    HGLOBAL text = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4);
    textSource.CacheGlobalData(CF_TEXT, text);
    const CPoint in = InList(*bar);
    const CPoint out(-50, -50);
    const struct {
        const char* name;
        COleDataSource* source;
        DWORD keys;
        CPoint at;
        DROPEFFECT effect;
    } cases[] = {
        {"object", &objectSource, 0, in, DROPEFFECT_MOVE},
        {"object, Ctrl", &objectSource, MK_CONTROL, in, DROPEFFECT_COPY},
        {"object, Ctrl and Shift", &objectSource, MK_CONTROL | MK_SHIFT, in, DROPEFFECT_NONE},
        {"object, Shift", &objectSource, MK_SHIFT, in, DROPEFFECT_MOVE},
        {"bitmap", &dibSource, 0, in, DROPEFFECT_MOVE},
        {"text", &textSource, MK_CONTROL, in, DROPEFFECT_NONE},
        {"outside the list", &objectSource, 0, out, DROPEFFECT_NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        COleDataObject data;
        data.Attach(c.source->GetDataObject(), FALSE);
        EXPECT_EQ((DROPEFFECT)DROPEFFECT_NONE, bar->OnDragEnter(&data, c.keys, c.at));
        EXPECT_EQ(c.effect, bar->OnDragOver(&data, c.keys, c.at));
    }
    bar->DestroyWindow();
}

TEST_F(ShelfTest, DropsAddObjectsAndBitmaps)
{
    auto bar = MakeBar();
    COleDataSource objectSource, dibSource;
    const std::vector<uint8_t> line = BlockBytes(OBJKIND_LINE);
    objectSource.CacheGlobalData((CLIPFORMAT)CTranspBaseClass::GetClipboardFormat(), ToGlobal(line));
    dibSource.CacheGlobalData(CF_DIB, SmallDib());
    COleDataObject objectData, dibData;
    objectData.Attach(objectSource.GetDataObject(), FALSE);
    dibData.Attach(dibSource.GetDataObject(), FALSE);
    const CPoint at = InList(*bar);

    EXPECT_FALSE(bar->OnDrop(&objectData, DROPEFFECT_NONE, at));
    EXPECT_FALSE(bar->OnDrop(&objectData, DROPEFFECT_LINK, at));
    EXPECT_EQ(0, bar->GetList().GetItemCount());
    EXPECT_EQ((DROPEFFECT)-1, bar->OnDropEx(&objectData, DROPEFFECT_COPY, DROPEFFECT_COPY, at));

    EXPECT_TRUE(bar->OnDrop(&objectData, DROPEFFECT_MOVE, at));
    EXPECT_TRUE(bar->OnDrop(&dibData, DROPEFFECT_COPY, at));
    EXPECT_EQ((std::vector<std::string>{"1 Line", "1 Picture"}), Labels(*bar));
    EXPECT_EQ(line, FromGlobal(bar->GetItemBlock(0)));
    OBJECTDATAFIELDS picture;
    std::vector<uint8_t> pictureBytes = FromGlobal(bar->GetItemBlock(1));
    ASSERT_TRUE(DecodeObjectData(pictureBytes.data(), pictureBytes.size(), picture));
    EXPECT_EQ(OBJKIND_IMAGE, picture.kind);
    EXPECT_EQ(sizeof(BITMAPINFOHEADER) + 16, picture.dib.size());
    EXPECT_EQ(0, picture.rect.right);   // an empty rectangle: the picture takes the image's size
    bar->FreeAllListItems();
    bar->DestroyWindow();
}

TEST_F(ShelfTest, ADraggedEntryIsOfferedAsACopyAndStays)
{
    auto bar = MakeBar();
    const std::vector<uint8_t> text = BlockBytes(OBJKIND_TEXT, "drag me");
    bar->AddItem(ToGlobal(text));
    COleDataSource none;
    EXPECT_FALSE(bar->OfferItem(1, none));
    EXPECT_FALSE(bar->OfferItem(-1, none));
    COleDataSource source;
    ASSERT_TRUE(bar->OfferItem(0, source));
    COleDataObject data;
    data.Attach(source.GetDataObject(), FALSE);
    HGLOBAL offered = data.GetGlobalData((CLIPFORMAT)CTranspBaseClass::GetClipboardFormat());
    ASSERT_NE(nullptr, offered);
    EXPECT_NE(bar->GetItemBlock(0), offered);
    EXPECT_EQ(text, FromGlobal(offered));
    ::GlobalFree(offered);
    EXPECT_EQ(1, bar->GetList().GetItemCount());
    bar->FreeAllListItems();
    bar->DestroyWindow();
}

TEST_F(ShelfTest, TheDropTargetPassesADragOnToTheShelf)
{
    ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
    {
        auto bar = MakeBar();
        COleDataSource source;
        source.CacheGlobalData((CLIPFORMAT)CTranspBaseClass::GetClipboardFormat(), Block(OBJKIND_CIRCLE));
        IDropTarget& target = bar->GetDropTarget();
        CRect list;
        bar->GetList().GetWindowRect(&list);
        const POINTL in = {list.CenterPoint().x, list.CenterPoint().y};
        DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        EXPECT_EQ(S_OK, target.DragEnter(source.GetDataObject(), 0, in, &effect));
        EXPECT_EQ((DROPEFFECT)DROPEFFECT_NONE, effect);
        const struct {
            DWORD keys;
            DROPEFFECT effect;
        } cases[] = {{MK_CONTROL | MK_SHIFT, DROPEFFECT_NONE}, {MK_CONTROL, DROPEFFECT_COPY}, {0, DROPEFFECT_MOVE}};
        for (const auto& c : cases) {
            effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
            EXPECT_EQ(S_OK, target.DragOver(c.keys, in, &effect));
            EXPECT_EQ(c.effect, effect);
        }
        effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        EXPECT_EQ(S_OK, target.Drop(source.GetDataObject(), MK_CONTROL | MK_SHIFT, in, &effect));
        EXPECT_EQ((DROPEFFECT)DROPEFFECT_NONE, effect);
        EXPECT_EQ(0, bar->GetList().GetItemCount());
        effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        EXPECT_EQ(S_OK, target.DragEnter(source.GetDataObject(), 0, in, &effect));
        EXPECT_EQ(S_OK, target.Drop(source.GetDataObject(), MK_CONTROL, in, &effect));
        EXPECT_EQ((DROPEFFECT)DROPEFFECT_COPY, effect);
        EXPECT_EQ(std::vector<std::string>{"1 Circle"}, Labels(*bar));
        bar->FreeAllListItems();
        bar->DestroyWindow();
    }
    ::OleUninitialize();
}

TEST_F(ShelfTest, ImageFilesBecomePictures)
{
    auto bar = MakeBar();
    const std::string image = m_folder.Path("small.bmp");
    ASSERT_TRUE(WriteImageFile(image, FILE_BMP, 1, 96));
    const std::string notImage = m_folder.Path("notes.bmp");
    WriteFile(notImage, {'h', 'e', 'l', 'l', 'o'});
    EXPECT_TRUE(bar->AddImageFile(image.c_str()));
    EXPECT_FALSE(bar->AddImageFile(notImage.c_str()));
    EXPECT_FALSE(bar->AddImageFile(m_folder.Path("missing.png").c_str()));
    EXPECT_FALSE(bar->AddDIB(nullptr));
    EXPECT_EQ(std::vector<std::string>{"1 Picture"}, Labels(*bar));
    std::vector<uint8_t> bytes = FromGlobal(bar->GetItemBlock(0));
    OBJECTDATAFIELDS picture;
    ASSERT_TRUE(DecodeObjectData(bytes.data(), bytes.size(), picture));
    BITMAPINFOHEADER header;
    ASSERT_GE(picture.dib.size(), sizeof header);
    memcpy(&header, picture.dib.data(), sizeof header);
    EXPECT_EQ(8, header.biWidth);   // the one page written is 8 pixels wide
    EXPECT_EQ(0, picture.rect.left | picture.rect.top | picture.rect.right | picture.rect.bottom)
        << "an empty frame: a picture made from the entry takes the image's size";
    CTranspImage fromShelf(nullptr, 0);
    ASSERT_TRUE(fromShelf.Create(bar->GetItemBlock(0), 100, 200));
    CRect frame;
    fromShelf.GetAlignRect(&frame);
    EXPECT_EQ(CRect(100, 200, 108, 204), frame);
    EXPECT_EQ(8, fromShelf.Bitmap().GetWidth());
    bar->FreeAllListItems();
    bar->DestroyWindow();
}

// What the frame is handed by drops, captured instead of letting it open the files.
std::vector<std::vector<std::string>> g_frameDrops;
WNDPROC g_frameProc = nullptr;

LRESULT CALLBACK CaptureFrameDrops(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_DROPFILES)
        return CallWindowProcA(g_frameProc, hwnd, message, wParam, lParam);
    HDROP drop = (HDROP)wParam;
    std::vector<std::string> names;
    UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        char name[MAX_PATH] = "";
        DragQueryFileA(drop, i, name, sizeof name);
        names.push_back((const char*)ExtractFileName(name));
    }
    g_frameDrops.push_back(names);
    DragFinish(drop);
    return 0;
}

TEST_F(ShelfTest, DroppedImagesStayOnTheShelfAndOnlyOtherFilesGoOnToTheFrame)
{
    auto bar = MakeBar();
    const std::string image = m_folder.Path("small.bmp");
    ASSERT_TRUE(WriteImageFile(image, FILE_BMP, 1, 96));
    const std::string document = m_folder.Path("notes.pdt");
    WriteFile(document, {'x'});
    struct Case {
        const char* label;
        std::vector<std::string> dropped;
        size_t entries;                           // on the shelf afterwards
        std::vector<std::vector<std::string>> frameDrops;
    } cases[] = {
        {"an image alone", {image}, 1, {}},
        {"an image and a document", {image, document}, 2, {{"notes.pdt"}}},
        {"a document alone", {document}, 2, {{"notes.pdt"}}},
    };
    g_frameProc = (WNDPROC)SetWindowLongPtrA(m_frame->m_hWnd, GWLP_WNDPROC, (LONG_PTR)CaptureFrameDrops);
    ASSERT_NE(nullptr, g_frameProc);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        g_frameDrops.clear();
        std::vector<CString> names(c.dropped.begin(), c.dropped.end());
        HGLOBAL drop = MakeDropHandle(names, POINT{5, 5});
        ASSERT_NE(nullptr, drop);
        bar->SendMessage(WM_DROPFILES, (WPARAM)drop);
        EXPECT_EQ(c.entries, Labels(*bar).size());
        EXPECT_EQ(c.frameDrops, g_frameDrops);
    }
    SetWindowLongPtrA(m_frame->m_hWnd, GWLP_WNDPROC, (LONG_PTR)g_frameProc);
    bar->FreeAllListItems();
    bar->DestroyWindow();
}

}  // namespace
