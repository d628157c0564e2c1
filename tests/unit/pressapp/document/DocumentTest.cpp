#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "DocumentFakes.h"
#include "Leafmark.h"
#include "PageImageStore.h"
#include "resource.h"

namespace {

int ScreenDpi(int index)
{
    HDC screen = ::GetDC(nullptr);
    int dpi = ::GetDeviceCaps(screen, index);
    ::ReleaseDC(nullptr, screen);
    return dpi;
}

// Names of the page's objects in list order, "|" between them.
std::string Names(CLeafmarkDoc& doc, int page)
{
    std::string names;
    CTranspObjectList* list = doc.GetObjectsList(page);
    POSITION pos = list->GetHeadPosition();
    while (pos)
        names += (names.empty() ? "" : "|") + std::string(list->GetNext(pos)->GetObjectName());
    return names;
}

class Document : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_resources.Loaded()) << "pressapp.eng is not beside the test program";
        FakeObject::s_live = 0;
        FakeObject::s_failBlocks = false;
    }
    void TearDown() override { FakeObject::s_failBlocks = false; }

    ResourceLibrary m_resources;
    TempFolder m_folder;
};

}  // namespace

TEST_F(Document, NewDocumentHasOneEmptyPage)
{
    auto doc = NewDocument();
    ASSERT_TRUE(doc);
    EXPECT_EQ(1, doc->GetPageCount());
    ASSERT_NE(nullptr, doc->GetPageInfo(0));
    EXPECT_FALSE(doc->GetPageInfo(0)->GetImage().IsAllocated());
    EXPECT_EQ(CPoint(0, 0), doc->GetPageInfo(0)->m_ImagePos);
    EXPECT_EQ(1, doc->GetRecordsCount());
    EXPECT_EQ(0, doc->GetCurRecord());
    for (int kind = 0; kind < NAMECOUNTER_COUNT; ++kind)
        EXPECT_EQ(0, doc->GetNameCounter(kind)) << kind;
    EXPECT_DOUBLE_EQ(1e-5, doc->GetUnitScale());
    EXPECT_EQ(CPoint(0, 0), doc->GetPrintOffset());
    EXPECT_TRUE(doc->IsEmpty());
    EXPECT_FALSE(doc->IsAutoCreated());
    EXPECT_FALSE(doc->AreObjectsPresent());
}

TEST_F(Document, DocOptionsDefaultsAtTheirOffsets)
{
    auto doc = NewDocument();
    const BYTE* block = reinterpret_cast<const BYTE*>(&doc->GetDocOptions());
    std::vector<BYTE> expected(2720, 0);
    auto put32 = [&](size_t at, uint32_t v) { memcpy(&expected[at], &v, 4); };
    auto putText = [&](size_t at, const char* text) { memcpy(&expected[at], text, strlen(text)); };
    put32(0, 0x01000002);
    putText(4, "Untitled");
    putText(769, "Pressline 1.10");
    put32(2656, 0x31310007);
    EXPECT_EQ(expected, std::vector<BYTE>(block, block + 2720));
}

TEST_F(Document, ObjectNamesByKind)
{
    const struct {
        int kind;
        const char* first;
        const char* second;
        int counter;
    } cases[] = {
        {OBJKIND_TEXT, "Text0", "Text1", NAMECOUNTER_TEXT},
        {OBJKIND_TEXTFIELD, "Text0", "Text1", NAMECOUNTER_TEXT},
        {OBJKIND_CHECKMARK, "CheckMark0", "CheckMark1", NAMECOUNTER_CHECKMARK},
        {OBJKIND_CIRCLE, "Circle0", "Circle1", NAMECOUNTER_CIRCLE},
        {OBJKIND_ELLIPSE, "Ellipse0", "Ellipse1", NAMECOUNTER_ELLIPSE},
        {OBJKIND_FREEHAND, "FreeHand0", "FreeHand1", NAMECOUNTER_FREEHAND},
        {OBJKIND_IMAGE, "Image0", "Image1", NAMECOUNTER_IMAGE},
        {OBJKIND_LINE, "Line0", "Line1", NAMECOUNTER_LINE},
        {OBJKIND_RECTANGLE, "Rectangle0", "Rectangle1", NAMECOUNTER_RECTANGLE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        auto doc = NewDocument();
        FakeObject object(c.kind);
        EXPECT_EQ(c.first, doc->GetUniqueObjectName(&object, FALSE));
        EXPECT_EQ(c.second, doc->GetUniqueObjectName(&object, TRUE));
        for (int counter = 0; counter < NAMECOUNTER_COUNT; ++counter)
            EXPECT_EQ(counter == c.counter ? 2 : 0, doc->GetNameCounter(counter)) << counter;
    }
}

TEST_F(Document, TextBoxesAndTextFieldsShareOneCounter)
{
    auto doc = NewDocument();
    FakeObject text(OBJKIND_TEXT), field(OBJKIND_TEXTFIELD), check(OBJKIND_CHECKMARK);
    EXPECT_EQ("Text0", doc->GetUniqueObjectName(&text, FALSE));
    EXPECT_EQ("Text1", doc->GetUniqueObjectName(&field, FALSE));
    EXPECT_EQ("CheckMark0", doc->GetUniqueObjectName(&check, FALSE));
    EXPECT_EQ("Text2", doc->GetUniqueObjectName(&text, FALSE));
}

TEST_F(Document, CheckedNamesPassOverNamesInUse)
{
    auto doc = NewDocument();
    FakeObject probe(OBJKIND_TEXT);
    for (int i = 0; i < 4; ++i)
        doc->GetUniqueObjectName(&probe, FALSE);
    FakeObject* existing = new FakeObject(OBJKIND_TEXT, 0);
    existing->SetObjectName("Text4");
    ASSERT_TRUE(doc->AddObjectToList(existing));

    EXPECT_EQ("Text5", doc->GetUniqueObjectName(&probe, TRUE));
    EXPECT_EQ(6, doc->GetNameCounter(NAMECOUNTER_TEXT));

    auto unchecked = NewDocument();
    for (int i = 0; i < 4; ++i)
        unchecked->GetUniqueObjectName(&probe, FALSE);
    FakeObject* same = new FakeObject(OBJKIND_TEXT, 0);
    same->SetObjectName("Text4");
    unchecked->AddObjectToList(same);
    EXPECT_EQ("Text4", unchecked->GetUniqueObjectName(&probe, FALSE));
    EXPECT_EQ(5, unchecked->GetNameCounter(NAMECOUNTER_TEXT));
}

TEST_F(Document, ImageFormatsByExtension)
{
    const struct {
        const char* path;
        BOOL supported;
    } cases[] = {
        {"a.bmp", TRUE},   {"a.TIF", TRUE},  {"a.tiff", TRUE},    {"a.Pcx", TRUE},        {"a.jpg", TRUE},
        {"a.PNG", TRUE},   {"a.jpeg", FALSE}, {"a.gif", FALSE},   {"a.emf", FALSE},       {"a.pdt", FALSE},
        {"bmp", FALSE},    {"", FALSE},      {"dir.png\\x", FALSE}, {"C:\\x\\scan.tif", TRUE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.supported, CLeafmarkDoc::IsImageFormatSupported(c.path)) << c.path;
    EXPECT_FALSE(CLeafmarkDoc::IsImageFormatSupported(nullptr));
}

TEST_F(Document, CreationModesBuildTheirPages)
{
    std::string bmp = m_folder.Path("scan.bmp");
    std::string tif = m_folder.Path("three.tif");
    ASSERT_TRUE(WriteImageFile(bmp, FILE_BMP, 1, 200));
    ASSERT_TRUE(WriteImageFile(tif, FILE_TIF, 3, 150));

    const struct {
        const char* label;
        int mode;
        const char* path;
        int pages;
        int firstWidth;
        bool imageModified;
        bool docModified;
        const char* title;
    } cases[] = {
        {"empty", CREATE_EMPTY, "", 1, 0, false, false, "Invoice"},
        {"image file", CREATE_FROM_IMAGE, bmp.c_str(), 1, 8, false, false, "Invoice - scan.bmp"},
        {"multi-page image file", CREATE_FROM_IMAGE, tif.c_str(), 3, 8, false, false, "Invoice - three.tif"},
        {"image file as changed", CREATE_FROM_IMAGE_CHANGED, tif.c_str(), 3, 8, true, false, "Invoice"},
        {"template path that is an image", CREATE_FROM_TEMPLATE, bmp.c_str(), 1, 8, false, false,
         "Invoice - scan.bmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto doc = NewDocument();
        CString title("Invoice");
        CREATIONSOURCE source;
        source.nMode = c.mode;
        source.strImagePath = c.path;
        source.strTemplatePath = c.path;
        source.pTitle = &title;
        ASSERT_TRUE(doc->CreateFromSource(source));
        EXPECT_EQ(c.pages, doc->GetPageCount());
        for (int page = 0; page < c.pages; ++page) {
            PAGEINFO* info = doc->GetPageInfo(page);
            ASSERT_NE(nullptr, info);
            EXPECT_EQ(c.firstWidth ? c.firstWidth + page : 0, info->GetImage().IsAllocated() ? info->GetImage().GetWidth() : 0);
            EXPECT_EQ(CPoint(0, 0), info->m_ImagePos);
            EXPECT_EQ(c.imageModified, info->m_bImageModified != 0) << page;
            EXPECT_EQ(1, info->m_DBTable.GetRecordsCount()) << page;
        }
        EXPECT_EQ(nullptr, doc->GetPageInfo(c.pages));
        EXPECT_EQ(c.docModified, doc->IsModified() != FALSE);
        EXPECT_EQ(c.title, std::string(doc->GetTitle()));
    }
}

TEST_F(Document, EmptyModeTakesTheAutoCreatedFlag)
{
    for (BOOL flag : {FALSE, TRUE}) {
        auto doc = NewDocument();
        CREATIONSOURCE source;
        source.nMode = CREATE_EMPTY;
        source.bAutoCreated = flag;
        ASSERT_TRUE(doc->CreateFromSource(source));
        EXPECT_EQ(flag, doc->IsAutoCreated());
        EXPECT_TRUE(doc->IsEmpty());
    }
}

TEST_F(Document, BitmapModePlacesACopy)
{
    LBitmapBase bitmap;
    MakeImage(bitmap, 20, 10, 300, RGB(1, 2, 3));
    auto doc = NewDocument();
    CREATIONSOURCE source;
    source.nMode = CREATE_FROM_BITMAP;
    source.pBitmap = &bitmap;
    source.ImagePosition = CPoint(1500, -200);
    ASSERT_TRUE(doc->CreateFromSource(source));
    PAGEINFO* page = doc->GetPageInfo(0);
    EXPECT_EQ(1, doc->GetPageCount());
    EXPECT_EQ(20, page->GetImage().GetWidth());
    EXPECT_EQ(300, page->GetImage().GetXResolution());
    EXPECT_EQ(CPoint(1500, -200), page->m_ImagePos);
    EXPECT_FALSE(page->m_bImageModified);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(bitmap.IsAllocated()) << "the source stays the caller's";
    EXPECT_FALSE(doc->IsEmpty());
}

TEST_F(Document, BitmapListModeMakesOnePagePerBitmap)
{
    LBitmapList list;
    FillList(list, 3, 5, 96);
    auto doc = NewDocument();
    CString title("Job 7");
    CREATIONSOURCE source;
    source.nMode = CREATE_FROM_BITMAPLIST;
    source.pBitmapList = &list;
    source.pTitle = &title;
    ASSERT_TRUE(doc->CreateFromSource(source));
    EXPECT_EQ(3, doc->GetPageCount());
    EXPECT_EQ(0, list.GetItemsCount());
    for (int page = 0; page < 3; ++page) {
        EXPECT_EQ(5 + page, doc->GetPageInfo(page)->GetImage().GetWidth());
        EXPECT_TRUE(doc->GetPageInfo(page)->m_bImageModified);
        EXPECT_EQ(1, doc->GetPageInfo(page)->m_DBTable.GetRecordsCount());
    }
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ("Job 7", std::string(doc->GetTitle()));
}

TEST_F(Document, UnknownModesFail)
{
    for (int mode : {-1, 7, 100}) {
        auto doc = NewDocument();
        CREATIONSOURCE source;
        source.nMode = mode;
        EXPECT_FALSE(doc->CreateFromSource(source)) << mode;
    }
}

TEST_F(Document, ImagesWithoutResolutionGetTheScreensAndAreModified)
{
    std::string tif = m_folder.Path("nores.tif");
    ASSERT_TRUE(WriteImageFile(tif, FILE_TIF, 2, 0));
    auto doc = NewDocument();
    ASSERT_TRUE(doc->OpenImage(tif.c_str()));
    ASSERT_EQ(2, doc->GetPageCount());
    for (int page = 0; page < 2; ++page) {
        LBitmapBase& image = doc->GetPageInfo(page)->GetImage();
        EXPECT_EQ(ScreenDpi(LOGPIXELSX), image.GetXResolution());
        EXPECT_EQ(ScreenDpi(LOGPIXELSY), image.GetYResolution());
        EXPECT_TRUE(doc->GetPageInfo(page)->m_bImageModified);
    }
    EXPECT_EQ(tif, std::string(doc->GetImagePath()));
}

// Makes page `page` (from 1) of a little-endian TIFF file unreadable: its one strip is said to
// run past the end of the file. The other pages stay as they were.
bool DamageTiffPage(const std::string& path, int page)
{
    std::vector<BYTE> bytes;
    {
        HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        bytes.resize(::GetFileSize(file, nullptr));
        DWORD read = 0;
        BOOL ok = ::ReadFile(file, bytes.data(), (DWORD)bytes.size(), &read, nullptr) && read == bytes.size();
        ::CloseHandle(file);
        if (!ok || bytes.size() < 8 || bytes[0] != 'I')
            return false;
    }
    auto u16 = [&](size_t at) { return (uint32_t)(bytes[at] | bytes[at + 1] << 8); };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    size_t ifd = u32(4);
    for (int i = 1; i < page; ++i)
        ifd = u32(ifd + 2 + (size_t)u16(ifd) * 12);
    bool damaged = false;
    for (uint32_t e = 0; e < u16(ifd); ++e) {
        const size_t entry = ifd + 2 + (size_t)e * 12;
        if (u16(entry) == 279 && u32(entry + 4) == 1) {
            const uint32_t beyond = (uint32_t)bytes.size() + 1000;
            const size_t width = u16(entry + 2) == 3 ? 2 : 4;
            for (size_t b = 0; b < width; ++b)
                bytes[entry + 8 + b] = (BYTE)(beyond >> (8 * b));
            damaged = true;
        }
    }
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    BOOL ok = file != INVALID_HANDLE_VALUE && ::WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        ::CloseHandle(file);
    return damaged && ok && written == bytes.size();
}

TEST_F(Document, MultiPageFilesAreReadOnePageAtATimeWithinTheStoresBudget)
{
    struct Budget {
        Budget() { CPageImageStore::Instance().SetBudget(CPageImageStore::kSmallestBudget); }
        ~Budget() { CPageImageStore::Instance().SetBudget(CPageImageStore::kDefaultBudget); }
    } budget;
    const int pages = 12;
    std::string whole = m_folder.Path("twelve.tif");
    std::string damaged = m_folder.Path("seventh-damaged.tif");
    ASSERT_TRUE(WriteImageFile(whole, FILE_TIF, pages, 150));
    ASSERT_TRUE(WriteImageFile(damaged, FILE_TIF, pages, 150));
    ASSERT_TRUE(DamageTiffPage(damaged, 7));
    {
        auto doc = NewDocument();
        ASSERT_TRUE(doc->OpenImage(whole.c_str()));
        ASSERT_EQ(pages, doc->GetPageCount());
        EXPECT_LE(CPageImageStore::Instance().GetDecodedCount(), CPageImageStore::kSmallestBudget);
        for (int page = 0; page < pages; ++page) {
            EXPECT_EQ(8 + page, doc->GetPageInfo(page)->GetImage().GetWidth()) << page;
            EXPECT_LE(CPageImageStore::Instance().GetDecodedCount(), CPageImageStore::kSmallestBudget) << page;
        }
    }
    {
        // The pages read before the damaged one go again: the document stays as it was.
        auto doc = NewDocument();
        BoxWatcher watcher;
        EXPECT_FALSE(doc->OpenImage(damaged.c_str()));
        EXPECT_FALSE(watcher.Stop().empty());
        EXPECT_EQ(1, doc->GetPageCount());
        EXPECT_FALSE(doc->GetPageInfo(0)->HasImage());
        EXPECT_TRUE(doc->GetImagePath().IsEmpty());
        EXPECT_FALSE(doc->IsModified());
    }
}

TEST_F(Document, BadImageInputLeavesTheDocumentAsItWas)
{
    std::string txt = m_folder.Path("notes.txt");
    std::string damaged = m_folder.Path("damaged.bmp");
    std::string missing = m_folder.Path("missing.png");
    HANDLE file = ::CreateFileA(damaged.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(file, "BM\x40\0\0\0garbage-garbage-garbage", 30, &written, nullptr);
    ::CloseHandle(file);

    // The message for an unsupported kind names the file; the others are the imaging
    // library's texts for the load's result.
    CString format;
    format.LoadString(IDP_UNSUPPORTED_FILE);
    ASSERT_NE(-1, format.Find("%s"));
    CString unsupported;
    unsupported.Format(format, txt.c_str());
    auto libraryText = [](const std::string& path) {
        LBitmapList probe;
        int result = probe.Load(path.c_str());
        EXPECT_NE(SUCCESS, result);
        return std::string(LBase::GetErrorString(result));
    };

    const struct {
        const char* label;
        std::string path;
        std::string box;
    } cases[] = {
        {"unsupported extension", txt, std::string(unsupported)},
        {"damaged file", damaged, libraryText(damaged)},
        {"missing file", missing, libraryText(missing)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto doc = NewDocument();
        CREATIONSOURCE source;
        source.nMode = CREATE_FROM_IMAGE;
        source.strImagePath = c.path.c_str();
        BoxWatcher watcher;
        EXPECT_FALSE(doc->CreateFromSource(source));
        EXPECT_EQ(c.box, watcher.Stop());
        EXPECT_EQ(1, doc->GetPageCount());
        EXPECT_FALSE(doc->GetPageInfo(0)->GetImage().IsAllocated());
        EXPECT_TRUE(doc->GetImagePath().IsEmpty());
        EXPECT_FALSE(doc->IsModified());
    }
}

TEST_F(Document, OpeningAShorterFileKeepsPagesAndCountTogether)
{
    std::string one = m_folder.Path("one.bmp");
    ASSERT_TRUE(WriteImageFile(one, FILE_BMP, 1, 120));
    LBitmapList list;
    FillList(list, 3, 30, 96);
    auto doc = NewDocument();
    ASSERT_TRUE(doc->CreateFromBitmapList(&list));
    ASSERT_TRUE(doc->OpenImage(one.c_str()));
    ASSERT_EQ(3, doc->GetPageCount());
    EXPECT_NE(nullptr, doc->GetPageInfo(2));
    EXPECT_EQ(nullptr, doc->GetPageInfo(3));
    EXPECT_EQ(8, doc->GetPageInfo(0)->GetImage().GetWidth());
    EXPECT_EQ(31, doc->GetPageInfo(1)->GetImage().GetWidth());
    EXPECT_EQ(32, doc->GetPageInfo(2)->GetImage().GetWidth());
    EXPECT_TRUE(doc->DeletePage(2));
    EXPECT_EQ(2, doc->GetPageCount());
}

TEST_F(Document, DeletePageRefusesTheLastPageAndBadIndexes)
{
    auto single = NewDocument();
    Place(*single, OBJKIND_TEXT, 0, "keep");
    EXPECT_FALSE(single->DeletePage(0));
    EXPECT_EQ(1, single->GetPageCount());
    EXPECT_EQ(1, FakeObject::s_live);
    EXPECT_FALSE(single->IsModified());

    LBitmapList list;
    FillList(list, 3, 10, 96);
    auto doc = NewDocument();
    ASSERT_TRUE(doc->CreateFromBitmapList(&list));
    doc->SetImageModified(FALSE);
    doc->SetModifiedFlag(FALSE);
    for (int index : {-1, 3, 4}) {
        EXPECT_FALSE(doc->DeletePage(index)) << index;
        EXPECT_EQ(3, doc->GetPageCount());
    }
    EXPECT_FALSE(doc->IsModified());

    Place(*doc, OBJKIND_RECTANGLE, 1);
    Place(*doc, OBJKIND_CHECKMARK, 1);
    Place(*doc, OBJKIND_LINE, 2);
    EXPECT_EQ(4, FakeObject::s_live);
    ASSERT_TRUE(doc->DeletePage(1));
    EXPECT_EQ(2, doc->GetPageCount());
    EXPECT_EQ(10, doc->GetPageInfo(0)->GetImage().GetWidth());
    EXPECT_EQ(12, doc->GetPageInfo(1)->GetImage().GetWidth());
    EXPECT_EQ(2, FakeObject::s_live) << "the deleted page's objects go with it";
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(doc->GetPageInfo(0)->m_bImageModified);
    EXPECT_TRUE(doc->GetPageInfo(1)->m_bImageModified);
    EXPECT_EQ(2, doc->GetObjectsList(1)->GetHead()->GetPageNumber());
    doc->UpdateAllObjectsPageNumbers();
    EXPECT_EQ(1, doc->GetObjectsList(1)->GetHead()->GetPageNumber());
}

TEST_F(Document, PageAccessorsRefuseIndexesOutsideThePages)
{
    auto doc = NewDocument();
    for (int index : {-1, 1, 1000}) {
        EXPECT_EQ(nullptr, doc->GetPageInfo(index)) << index;
        EXPECT_EQ(nullptr, doc->GetObjectsList(index)) << index;
        EXPECT_EQ(nullptr, doc->GetFieldObjectsList(index)) << index;
        EXPECT_EQ(nullptr, doc->GetErasedList(index)) << index;
    }
    EXPECT_EQ(0, doc->GetPageNumber(doc->GetPageInfo(0)));
    auto other = NewDocument();
    EXPECT_EQ(-1, doc->GetPageNumber(other->GetPageInfo(0)));

    FakeObject* lost = new FakeObject(OBJKIND_LINE, 5);
    EXPECT_FALSE(doc->AddObjectToList(lost));
    EXPECT_FALSE(doc->AreObjectsPresent());
    delete lost;
}

TEST_F(Document, MovePageReordersAndRenumbers)
{
    LBitmapList list;
    FillList(list, 3, 10, 96);
    auto doc = NewDocument();
    ASSERT_TRUE(doc->CreateFromBitmapList(&list));
    Place(*doc, OBJKIND_LINE, 0);
    Place(*doc, OBJKIND_CIRCLE, 2);
    doc->SetImageModified(FALSE);
    doc->SetModifiedFlag(FALSE);

    EXPECT_FALSE(doc->MovePage(0, 3));
    EXPECT_FALSE(doc->MovePage(-1, 0));
    EXPECT_FALSE(doc->IsModified());

    ASSERT_TRUE(doc->MovePage(2, 1));
    EXPECT_EQ(10, doc->GetPageInfo(0)->GetImage().GetWidth());
    EXPECT_EQ(12, doc->GetPageInfo(1)->GetImage().GetWidth());
    EXPECT_EQ(11, doc->GetPageInfo(2)->GetImage().GetWidth());
    EXPECT_FALSE(doc->GetPageInfo(0)->m_bImageModified);
    EXPECT_TRUE(doc->GetPageInfo(1)->m_bImageModified);
    EXPECT_TRUE(doc->GetPageInfo(2)->m_bImageModified);
    EXPECT_EQ("Circle0", Names(*doc, 1));
    EXPECT_EQ(1, doc->GetObjectsList(1)->GetHead()->GetPageNumber());
    EXPECT_TRUE(doc->IsModified());

    ASSERT_TRUE(doc->MovePage(0, 2));
    EXPECT_EQ(12, doc->GetPageInfo(0)->GetImage().GetWidth());
    EXPECT_EQ(10, doc->GetPageInfo(2)->GetImage().GetWidth());
    EXPECT_EQ(2, doc->GetObjectsList(2)->GetHead()->GetPageNumber());
}

TEST_F(Document, PagesOfOtherDocumentsAreCopiedWhole)
{
    auto source = NewDocument();
    LBitmapBase bitmap;
    MakeImage(bitmap, 16, 9, 200, RGB(9, 9, 9));
    ASSERT_TRUE(source->CreateFromBitmap(&bitmap, 40, 50));
    source->GetErasedList(0)->AddErased({1, 1, 5, 5});
    Place(*source, OBJKIND_RECTANGLE, 0);
    FakeObject* text = Place(*source, OBJKIND_TEXT, 0, "hello", TRUE);
    FakeObject* check = Place(*source, OBJKIND_CHECKMARK, 0);
    source->AddRecord();
    text->m_text = "first";
    check->m_checked = 0;
    source->DoFieldsExchange(TRUE);
    source->SetCurRecord(1);
    text->m_text = "second";
    check->m_checked = 1;
    ASSERT_EQ("Text0,CheckMark0/first,0/-,-", Table(*source, 0));

    auto doc = NewDocument();
    Place(*doc, OBJKIND_TEXT, 0, "mine");
    for (int i = 0; i < 4; ++i)
        doc->AddRecord();
    ASSERT_EQ(5, doc->GetRecordsCount());

    CPtrList pages;
    pages.AddTail(source->GetPageInfo(0));
    int blocks = FakeObject::s_blocks;
    ASSERT_TRUE(doc->AppendPagesFromPagesList(&pages));
    EXPECT_EQ(3, FakeObject::s_blocks - blocks);

    EXPECT_EQ("Text0,CheckMark0/first,0/second,1", Table(*source, 0)) << "the source saves its values first";
    ASSERT_EQ(2, doc->GetPageCount());
    PAGEINFO* copy = doc->GetPageInfo(1);
    EXPECT_EQ(16, copy->GetImage().GetWidth());
    EXPECT_EQ(CPoint(40, 50), copy->m_ImagePos) << "the image keeps its place under the objects";
    EXPECT_FALSE(copy->m_bImageModified);
    EXPECT_EQ(1, copy->m_EraseList.GetCount());
    EXPECT_EQ("Rectangle0|Text1|CheckMark0", Names(*doc, 1));
    EXPECT_EQ("Text1,CheckMark0/first,0/second,1/-,-/-,-/-,-", Table(*doc, 1));
    EXPECT_EQ(5, doc->GetRecordsCount());
    EXPECT_EQ(5, doc->GetPageInfo(0)->m_DBTable.GetRecordsCount());
    ASSERT_EQ(1, copy->m_FieldObjectsList.GetCount());
    EXPECT_EQ("Text1", std::string(copy->m_FieldObjectsList.GetHead()->GetObjectName()));
    POSITION pos = copy->m_ObjectsList.GetHeadPosition();
    while (pos) {
        auto* object = static_cast<FakeObject*>(copy->m_ObjectsList.GetNext(pos));
        EXPECT_EQ(1, object->GetPageNumber());
        EXPECT_EQ(CPoint(7, 11), object->m_at);
    }
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(Document, CopiedPagesPadTheRecords)
{
    const struct {
        int sourceRecords;
        int docRecords;
        int expected;
    } cases[] = {{2, 5, 5}, {5, 2, 5}, {3, 3, 3}, {1, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sourceRecords) + " into " + std::to_string(c.docRecords));
        auto source = NewDocument();
        Place(*source, OBJKIND_TEXT, 0, "x");
        while (source->GetRecordsCount() < c.sourceRecords)
            source->AddRecord();
        auto doc = NewDocument();
        while (doc->GetRecordsCount() < c.docRecords)
            doc->AddRecord();
        CPtrList pages;
        pages.AddTail(source->GetPageInfo(0));
        ASSERT_TRUE(doc->AppendPagesFromPagesList(&pages));
        EXPECT_EQ(c.expected, doc->GetRecordsCount());
        EXPECT_EQ(c.expected, doc->GetPageInfo(0)->m_DBTable.GetRecordsCount());
        EXPECT_EQ(c.expected, doc->GetPageInfo(1)->m_DBTable.GetRecordsCount());
    }
}

TEST_F(Document, PagesModeReplacesThePages)
{
    auto a = NewDocument();
    auto b = NewDocument();
    Place(*a, OBJKIND_ELLIPSE, 0);
    Place(*b, OBJKIND_FREEHAND, 0);
    auto doc = NewDocument();
    Place(*doc, OBJKIND_LINE, 0);
    CPtrList pages;
    pages.AddTail(b->GetPageInfo(0));
    pages.AddTail(a->GetPageInfo(0));
    CREATIONSOURCE source;
    source.nMode = CREATE_FROM_PAGES;
    source.pPagesList = &pages;
    ASSERT_TRUE(doc->CreateFromSource(source));
    EXPECT_EQ(2, doc->GetPageCount());
    EXPECT_EQ("FreeHand0", Names(*doc, 0));
    EXPECT_EQ("Ellipse0", Names(*doc, 1));
    EXPECT_EQ(4, FakeObject::s_live);

    CPtrList none;
    source.pPagesList = &none;
    auto untouched = NewDocument();
    Place(*untouched, OBJKIND_LINE, 0);
    EXPECT_FALSE(untouched->CreateFromSource(source));
    EXPECT_EQ(1, untouched->GetPageCount());
    EXPECT_EQ("Line0", Names(*untouched, 0));
}

TEST_F(Document, ObjectsThatCannotBeCopiedAreLeftOutWithTheirColumn)
{
    auto source = NewDocument();
    Place(*source, OBJKIND_TEXT, 0, "a");
    Place(*source, OBJKIND_CHECKMARK, 0);
    source->DoFieldsExchange(TRUE);
    auto doc = NewDocument();
    CPtrList pages;
    pages.AddTail(source->GetPageInfo(0));
    FakeObject::s_failBlocks = true;
    ASSERT_TRUE(doc->AppendPagesFromPagesList(&pages));
    FakeObject::s_failBlocks = false;
    EXPECT_EQ("", Names(*doc, 1));
    EXPECT_EQ("/", Table(*doc, 1));
}

TEST_F(Document, CorrectBugDropsEmptyTextsWithEmptyColumns)
{
    auto doc = NewDocument();
    doc->AddRecord();
    FakeObject* line = Place(*doc, OBJKIND_LINE, 0);
    FakeObject* empty = Place(*doc, OBJKIND_TEXT, 0, "");
    FakeObject* kept = Place(*doc, OBJKIND_TEXT, 0, "", TRUE);
    FakeObject* check = Place(*doc, OBJKIND_CHECKMARK, 0);
    FakeObject* emptyField = Place(*doc, OBJKIND_TEXTFIELD, 0, "", TRUE);
    (void)line;
    (void)empty;
    (void)check;
    (void)emptyField;
    CDynTable& table = doc->GetPageInfo(0)->m_DBTable;
    table[1][1] = "value";
    table[0][2] = 1;
    table[0][0] = "";
    ASSERT_EQ("Text0,Text1,CheckMark0,Text2/,-,1,-/-,value,-,-", Table(*doc, 0));
    kept->m_field = FALSE;
    doc->GetPageInfo(0)->m_FieldObjectsList.RemoveAll();

    doc->CorrectBug();
    EXPECT_EQ("Line0|Text1|CheckMark0|Text2", Names(*doc, 0));
    EXPECT_EQ("Text1,CheckMark0,Text2/-,1,-/value,-,-", Table(*doc, 0));
    EXPECT_EQ(4, FakeObject::s_live);
    ASSERT_EQ(1, doc->GetFieldObjectsList(0)->GetCount());
    EXPECT_EQ(emptyField, doc->GetFieldObjectsList(0)->GetHead());
}

TEST_F(Document, FieldsExchangeMovesValuesBothWays)
{
    auto doc = NewDocument();
    doc->AddRecord();
    Place(*doc, OBJKIND_RECTANGLE, 0);
    FakeObject* text = Place(*doc, OBJKIND_TEXT, 0, "abc");
    FakeObject* check = Place(*doc, OBJKIND_CHECKMARK, 0);
    FakeObject* edited = Place(*doc, OBJKIND_TEXT, 0, "");
    FakeObject* other = Place(*doc, OBJKIND_TEXT, 0, "");
    doc->SetTextBeingEdited(edited->AsText());
    doc->DoFieldsExchange(TRUE);
    EXPECT_EQ("Text0,CheckMark0,Text1,Text2/abc,1,-,/-,-,-,-", Table(*doc, 0));
    (void)other;

    doc->SetCurRecord(1);
    doc->DoFieldsExchange(FALSE);
    EXPECT_EQ("", std::string(text->m_text));
    EXPECT_EQ(0, check->m_checked) << "a NULL cell loads as unchecked";

    doc->SetCurRecord(0);
    doc->DoFieldsExchange(FALSE);
    EXPECT_EQ("abc", std::string(text->m_text));
    EXPECT_EQ(1, check->m_checked);
}

TEST_F(Document, CurrentRecordStaysWithinTheRecords)
{
    auto doc = NewDocument();
    doc->AddRecord();
    doc->AddRecord();
    const struct {
        int set;
        int expected;
    } cases[] = {{-1, 0}, {0, 0}, {2, 2}, {3, 2}, {100, 2}};
    for (const auto& c : cases) {
        doc->SetCurRecord(c.set);
        EXPECT_EQ(c.expected, doc->GetCurRecord()) << c.set;
    }
    doc->GetPageInfo(0)->m_DBTable.RemoveAllRecords();
    ASSERT_EQ(0, doc->GetRecordsCount());
    doc->SetCurRecord(doc->GetRecordsCount() - 1);
    EXPECT_EQ(0, doc->GetCurRecord());
    doc->DoFieldsExchange(TRUE);
    EXPECT_EQ(0, doc->GetRecordsCount());
}

TEST_F(Document, PreparedTableOfTheFirstPageKeepsItsRecords)
{
    auto doc = NewDocument();
    doc->AddRecord();
    doc->AddRecord();
    doc->InitPageDBTable(doc->GetPageInfo(0));
    EXPECT_EQ(3, doc->GetRecordsCount());
    PAGEINFO loose(doc.get());
    doc->InitPageDBTable(&loose);
    EXPECT_EQ(3, loose.m_DBTable.GetRecordsCount());
}

TEST_F(Document, RecordColumnsFollowObjects)
{
    auto doc = NewDocument();
    Place(*doc, OBJKIND_RECTANGLE, 0);
    FakeObject* text = Place(*doc, OBJKIND_TEXT, 0, "t");
    Place(*doc, OBJKIND_CHECKMARK, 0);
    Place(*doc, OBJKIND_LINE, 0);
    Place(*doc, OBJKIND_TEXTFIELD, 0, "f");
    EXPECT_EQ(3, doc->GetPageInfo(0)->m_DBTable.GetFieldsCount());
    EXPECT_TRUE(doc->AllValuesOfDBFieldIsNull(text));
    doc->GetPageInfo(0)->m_DBTable[0][0] = "x";
    EXPECT_FALSE(doc->AllValuesOfDBFieldIsNull(text));

    CTranspObjectList* list = doc->GetObjectsList(0);
    doc->DeleteDBField(list->FindIndex(2), 0);
    EXPECT_EQ("Text0,Text1/x,-", Table(*doc, 0));
    EXPECT_EQ(0, doc->InsertRecord(0));
    EXPECT_EQ("Text0,Text1/-,-/x,-", Table(*doc, 0));
    EXPECT_EQ(2, doc->AddRecord());
}

TEST_F(Document, TitleShowsTheImageFileName)
{
    std::string tif = m_folder.Path("scan.tif");
    ASSERT_TRUE(WriteImageFile(tif, FILE_TIF, 1, 100));
    auto doc = NewDocument();
    doc->SetTitle("Invoice");
    EXPECT_EQ("Invoice", std::string(doc->GetTitle()));
    ASSERT_TRUE(doc->OpenImage(tif.c_str()));
    EXPECT_EQ("Invoice", std::string(doc->GetTitle()));
    doc->UpdateTitle();
    EXPECT_EQ("Invoice - scan.tif", std::string(doc->GetTitle()));
    doc->SetTitle("Other");
    EXPECT_EQ("Other - scan.tif", std::string(doc->GetTitle()));
}

TEST_F(Document, OnlyNativePathsAreKept)
{
    std::string native = m_folder.Path("form.pdt");
    std::string upper = m_folder.Path("form2.PDT");
    std::string image = m_folder.Path("page.bmp");
    auto doc = NewDocument();
    doc->SetPathName(image.c_str(), FALSE);
    EXPECT_TRUE(doc->GetPathName().IsEmpty());
    doc->SetPathName(native.c_str(), FALSE);
    EXPECT_EQ(native, std::string(doc->GetPathName()));
    doc->SetPathName(upper.c_str(), FALSE);
    EXPECT_EQ(upper, std::string(doc->GetPathName()));
}

TEST_F(Document, NewDocumentReadsTheApplicationsCreationSource)
{
    // Without a document template the application's entry points only park their source;
    // the document then reads it as the framework's File New would make it do.
    CLeafmarkApp* app = GetLeafmarkApp();
    ASSERT_NE(nullptr, app);
    std::string bmp = m_folder.Path("parked.bmp");
    ASSERT_TRUE(WriteImageFile(bmp, FILE_BMP, 1, 72));

    app->CreateDocFromImage(bmp.c_str());
    ASSERT_EQ(CREATE_FROM_IMAGE, app->GetCreationMode());
    auto fromImage = NewDocument();
    ASSERT_TRUE(fromImage->OnNewDocument());
    EXPECT_EQ(bmp, std::string(fromImage->GetImagePath()));
    EXPECT_EQ(8, fromImage->GetPageInfo(0)->GetImage().GetWidth());
    EXPECT_EQ(" - parked.bmp", std::string(fromImage->GetTitle()));

    app->CreateEmptyDoc(TRUE);
    auto empty = NewDocument();
    ASSERT_TRUE(empty->OnNewDocument());
    EXPECT_TRUE(empty->IsAutoCreated());
    EXPECT_TRUE(empty->IsEmpty());

    app->CreateEmptyDoc(FALSE);
    auto plain = NewDocument();
    ASSERT_TRUE(plain->OnNewDocument());
    EXPECT_FALSE(plain->IsAutoCreated());
}

TEST_F(Document, PagesFromBitmapsAreAppended)
{
    LBitmapBase bitmap;
    MakeImage(bitmap, 12, 7, 150, RGB(200, 0, 0));
    auto doc = NewDocument();
    doc->AddRecord();
    ASSERT_TRUE(doc->AppendPageFromBitmap(&bitmap));
    ASSERT_EQ(2, doc->GetPageCount());
    LBitmapBase& first = doc->GetPageInfo(0)->GetImage();
    ASSERT_TRUE(first.IsAllocated()) << "an empty first page gets a white image of the same size";
    EXPECT_EQ(12, first.GetWidth());
    BYTE row[3 * 12];
    ASSERT_EQ(SUCCESS, first.GetRow(3, row, sizeof row));
    EXPECT_EQ(0xFF, row[0]);
    EXPECT_EQ(0xFF, row[2]);
    PAGEINFO* added = doc->GetPageInfo(1);
    ASSERT_EQ(SUCCESS, added->GetImage().GetRow(3, row, sizeof row));
    EXPECT_EQ(200, row[2]);
    EXPECT_EQ(0, row[0]);
    EXPECT_FALSE(added->m_bImageModified);
    EXPECT_EQ(2, added->m_DBTable.GetRecordsCount());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(bitmap.IsAllocated());

    LBitmapList list;
    FillList(list, 2, 20, 96);
    ASSERT_TRUE(doc->AppendPagesFromBitmapList(&list));
    EXPECT_EQ(4, doc->GetPageCount());
    EXPECT_EQ(2, list.GetItemsCount()) << "the list keeps its items";
    EXPECT_EQ(21, doc->GetPageInfo(3)->GetImage().GetWidth());
    EXPECT_EQ(12, doc->GetPageInfo(0)->GetImage().GetWidth()) << "the first page has an image by now";
}

TEST_F(Document, AbsentImagesBecomeWhite)
{
    LBitmapBase red;
    MakeImage(red, 6, 5, 96, RGB(255, 0, 0));
    auto doc = NewDocument();
    LBitmapList list;
    FillList(list, 1, 9, 96);
    ASSERT_TRUE(doc->CreateFromBitmapList(&list));
    doc->SetImageModified(FALSE);
    PAGEINFO* blank = new PAGEINFO(doc.get());
    ASSERT_TRUE(doc->AppendPage(blank));
    ASSERT_TRUE(doc->InitAbsentBitmaps(&red));
    EXPECT_EQ(9, doc->GetPageInfo(0)->GetImage().GetWidth());
    EXPECT_FALSE(doc->GetPageInfo(0)->m_bImageModified);
    ASSERT_TRUE(blank->GetImage().IsAllocated());
    EXPECT_EQ(6, blank->GetImage().GetWidth());
    EXPECT_TRUE(blank->m_bImageModified);
    BYTE row[3 * 6];
    ASSERT_EQ(SUCCESS, blank->GetImage().GetRow(0, row, sizeof row));
    EXPECT_EQ(std::vector<BYTE>(sizeof row, 0xFF), std::vector<BYTE>(row, row + sizeof row));
}

TEST_F(Document, BitmapSourcesWithoutAnImageAreRefused)
{
    LBitmapBase none;
    auto doc = NewDocument();
    EXPECT_FALSE(doc->CreateFromBitmap(&none, 0, 0));
    EXPECT_FALSE(doc->CreateFromBitmap(nullptr, 0, 0));
    EXPECT_FALSE(doc->AppendPageFromBitmap(&none));
    EXPECT_FALSE(doc->InitAbsentBitmaps(&none));
    EXPECT_FALSE(doc->CreateFromBitmapList(nullptr));
    EXPECT_EQ(1, doc->GetPageCount());
    EXPECT_TRUE(doc->IsEmpty());
    EXPECT_FALSE(doc->IsModified());
}

// A file that is no template is refused with a message and leaves the document as it was; a save
// replaces it with the template of the document.
TEST_F(Document, TemplateFilesAreReadAndWrittenOnlyWhole)
{
    std::string path = m_folder.Path("form.pdt");
    {
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        f.Write("RKD-ish", 7);
    }
    auto doc = NewDocument();
    BoxWatcher opening;
    EXPECT_FALSE(doc->OnOpenDocument(path.c_str()));
    EXPECT_NE(std::string::npos, opening.Stop().find("form.pdt"));
    EXPECT_EQ(1, doc->GetPageCount());

    EXPECT_TRUE(doc->OnSaveDocument(path.c_str()));
    {
        CFile f(path.c_str(), CFile::modeRead);
        char bytes[8] = {};
        EXPECT_EQ(8u, f.Read(bytes, 8));
        EXPECT_EQ(0, memcmp("RKD\0\2\0\0\0", bytes, 8));
    }
    auto reopened = NewDocument();
    EXPECT_TRUE(reopened->OnOpenDocument(path.c_str()));
}
