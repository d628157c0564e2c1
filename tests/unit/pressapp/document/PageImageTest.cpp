// Page images of the document: changes with their one-level undo, the cache file and the
// image record.
#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include "DialogDeadline.h"
#include "DocumentFakes.h"
#include "lmemfile.h"
#include "MyProcs.h"
#include "PageImageStore.h"

namespace {

// Everything that makes up an image: size, depth, resolution and every row's bytes.
struct ImageState {
    int width = 0, height = 0, bits = 0, xdpi = 0, ydpi = 0;
    std::vector<BYTE> rows;
    bool operator==(const ImageState& o) const
    {
        return width == o.width && height == o.height && bits == o.bits && xdpi == o.xdpi && ydpi == o.ydpi &&
               rows == o.rows;
    }
};

ImageState StateOf(const LBitmapBase& image)
{
    ImageState s;
    if (!image.IsAllocated())
        return s;
    s.width = image.GetWidth();
    s.height = image.GetHeight();
    s.bits = image.GetBitsPerPixel();
    s.xdpi = image.GetXResolution();
    s.ydpi = image.GetYResolution();
    const int line = image.GetBytesPerLine();
    s.rows.resize((size_t)line * s.height);
    for (int row = 0; row < s.height; ++row)
        image.GetRow(row, &s.rows[(size_t)row * line], line);
    return s;
}

// B, G, R of one pixel (rows from the top) of a 24-bit image.
COLORREF Pixel(const LBitmapBase& image, int x, int y)
{
    std::vector<BYTE> row(image.GetBytesPerLine());
    image.GetRow(y, row.data(), row.size());
    return RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
}

// A 24-bit picture no operation leaves as it was: a gradient with a dark block at the top left.
void MakePicture(LBitmapBase& image, int width, int height)
{
    image.Create(width, height, 24);
    image.SetXResolution(150);
    image.SetYResolution(150);
    std::vector<BYTE> row((size_t)width * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bool block = x < width / 3 && y < height / 4;
            row[3 * x] = BYTE(block ? 20 : 40 + 3 * x);
            row[3 * x + 1] = BYTE(block ? 30 : 60 + 2 * y);
            row[3 * x + 2] = BYTE(block ? 10 : 90 + x + y);
        }
        image.PutRowCol(y, 0, row.data(), row.size());
    }
}

std::vector<BYTE> FileBytes(const char* path)
{
    std::vector<BYTE> bytes;
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    DWORD size = ::GetFileSize(file, nullptr), read = 0;
    bytes.resize(size);
    if (size && !::ReadFile(file, bytes.data(), size, &read, nullptr))
        read = 0;
    bytes.resize(read);
    ::CloseHandle(file);
    return bytes;
}

std::vector<BYTE> Store(PAGEINFO& page)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        page.SerializeBitmap(ar);
        ar.Close();
    }
    return file.Detach();
}

void Load(PAGEINFO& page, const std::vector<BYTE>& record)
{
    CMemFile file(record.data(), (UINT)record.size());
    CArchive ar(&file, CArchive::load);
    page.SerializeBitmap(ar);
}

uint32_t Crc32(const BYTE* data, size_t size)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// The PNG bytes with a text chunk put in before IEND: still a valid PNG, but not what the
// image library's encoder writes, so only a byte-for-byte pass-through gives them back.
std::vector<BYTE> WithTextChunk(std::vector<BYTE> png)
{
    const char body[] = "tEXtComment\0kept as read";
    const size_t bodySize = sizeof body - 1;
    const uint32_t length = (uint32_t)bodySize - 4;
    std::vector<BYTE> chunk = {BYTE(length >> 24), BYTE(length >> 16), BYTE(length >> 8), BYTE(length)};
    chunk.insert(chunk.end(), body, body + bodySize);
    uint32_t crc = Crc32((const BYTE*)body, bodySize);
    chunk.insert(chunk.end(), {BYTE(crc >> 24), BYTE(crc >> 16), BYTE(crc >> 8), BYTE(crc)});
    png.insert(png.end() - 12, chunk.begin(), chunk.end());
    return png;
}

std::vector<BYTE> Record(const std::vector<BYTE>& png)
{
    const int32_t n = (int32_t)png.size();
    std::vector<BYTE> record(4 + png.size());
    memcpy(record.data(), &n, 4);
    if (!png.empty())
        memcpy(record.data() + 4, png.data(), png.size());
    return record;
}

class PageImages : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_resources.Loaded()) << "pressapp.eng is not beside the test program";
        m_doc = NewDocument();
        ASSERT_TRUE(m_doc);
        LBitmapBase picture;
        MakePicture(picture, 60, 40);
        ASSERT_TRUE(m_doc->CreateFromBitmap(&picture, 300, -200));
        m_doc->SetModifiedFlag(FALSE);
        m_doc->SetImageModified(FALSE);
    }

    PAGEINFO* Page() { return m_doc->GetPageInfo(0); }

    ResourceLibrary m_resources;
    std::unique_ptr<CLeafmarkDoc> m_doc;
};

TEST_F(PageImages, EveryChangeIsUndoneExactly)
{
    struct Case {
        const char* name;
        std::function<BOOL(CLeafmarkDoc&)> change;
    };
    const Case cases[] = {
        {"flip", [](CLeafmarkDoc& d) { return d.FlipImage(0); }},
        {"reverse", [](CLeafmarkDoc& d) { return d.ReverseImage(0); }},
        {"invert", [](CLeafmarkDoc& d) { return d.InvertImage(0); }},
        {"brightness", [](CLeafmarkDoc& d) { return d.SetImageBrightness(0, 300); }},
        {"contrast", [](CLeafmarkDoc& d) { return d.SetImageContrast(0, 500); }},
        {"rotate 90", [](CLeafmarkDoc& d) { return d.RotatePage(0, 90); }},
        {"rotate 45", [](CLeafmarkDoc& d) { return d.RotatePage(0, 45); }},
        {"rotate radians", [](CLeafmarkDoc& d) { return d.RotatePage(0, 1.5707963); }},
        {"crop", [](CLeafmarkDoc& d) { return d.DoCropPage(0, CRect(5, 6, 30, 20)); }},
    };
    for (const Case& c : cases) {
        SetUp();
        const ImageState before = StateOf(Page()->GetImage());
        Page()->m_ImagePos = CPoint(300, -200);
        ASSERT_FALSE(m_doc->IsPageUndo(0)) << c.name;
        EXPECT_FALSE(m_doc->IsImageModified()) << c.name;

        ASSERT_TRUE(c.change(*m_doc)) << c.name;
        EXPECT_FALSE(StateOf(Page()->GetImage()) == before) << c.name << ": the image changed";
        EXPECT_TRUE(m_doc->IsImageModified()) << c.name;
        EXPECT_TRUE(m_doc->IsModified()) << c.name;
        ASSERT_TRUE(m_doc->IsPageUndo(0)) << c.name;

        Page()->m_ImagePos = CPoint(1, 2);
        m_doc->UndoPage(0);
        EXPECT_TRUE(StateOf(Page()->GetImage()) == before) << c.name << ": undo restores the image";
        EXPECT_EQ(CPoint(300, -200), Page()->m_ImagePos) << c.name;
        EXPECT_FALSE(m_doc->IsPageUndo(0)) << c.name;
        m_doc->UndoPage(0);
        EXPECT_TRUE(StateOf(Page()->GetImage()) == before) << c.name << ": a second undo does nothing";
    }
}

TEST_F(PageImages, AreaCorrectionsKeepTheImageBeforeThemForUndo)
{
    struct Case { const char* name; bool areaB; CRect rect; BOOL result; };
    const Case cases[] = {
        {"area A", false, CRect(2, 2, 20, 12), TRUE},
        {"area B", true, CRect(30, 20, 50, 35), TRUE},
        {"empty area A", false, CRect(5, 5, 5, 20), FALSE},
        {"empty area B", true, CRect(5, 9, 25, 9), FALSE},
    };
    for (const Case& c : cases) {
        SetUp();
        const ImageState before = StateOf(Page()->GetImage());
        BOOL result = c.areaB ? m_doc->CorrectColorsByAreaB(0, c.rect) : m_doc->CorrectColorsByAreaA(0, c.rect);
        EXPECT_EQ(c.result, result) << c.name;
        EXPECT_EQ(c.result, m_doc->IsPageUndo(0)) << c.name;
        EXPECT_EQ(c.result, m_doc->IsImageModified()) << c.name;
        EXPECT_EQ(c.result, m_doc->IsModified()) << c.name;
        m_doc->UndoPage(0);
        EXPECT_TRUE(StateOf(Page()->GetImage()) == before) << c.name;
    }
}

TEST_F(PageImages, RotationByRadiansTurnsByWholeDegrees)
{
    ASSERT_TRUE(m_doc->RotatePage(0, 1.5707963));
    EXPECT_EQ(CPoint(40, 60), m_doc->GetPageSize(0));
    EXPECT_EQ(RGB(10, 30, 20), Pixel(Page()->GetImage(), 39, 0)) << "the dark block of the top left is now at the top right";
    EXPECT_NE(RGB(10, 30, 20), Pixel(Page()->GetImage(), 0, 0));
}

TEST_F(PageImages, FortyFiveDegreesEnlargesWithWhiteCorners)
{
    ASSERT_TRUE(m_doc->RotatePage(0, 45));
    CPoint size = m_doc->GetPageSize(0);
    EXPECT_GT(size.x, 60);
    EXPECT_GT(size.y, 40);
    EXPECT_EQ(RGB(255, 255, 255), Pixel(Page()->GetImage(), 0, 0));
    EXPECT_EQ(RGB(255, 255, 255), Pixel(Page()->GetImage(), size.x - 1, size.y - 1));
}

TEST_F(PageImages, CropKeepsTheIntersectionAndRefusesAnEmptyRectangle)
{
    struct Case { const char* name; CRect rect; BOOL result; CPoint size; };
    const Case cases[] = {
        {"inside", CRect(5, 6, 30, 20), TRUE, CPoint(25, 14)},
        {"beyond the image", CRect(50, -10, 90, 15), TRUE, CPoint(10, 15)},
        {"empty", CRect(10, 10, 10, 30), FALSE, CPoint(60, 40)},
    };
    for (const Case& c : cases) {
        SetUp();
        EXPECT_EQ(c.result, m_doc->DoCropPage(0, c.rect)) << c.name;
        EXPECT_EQ(c.size, m_doc->GetPageSize(0)) << c.name;
        EXPECT_EQ(c.result, m_doc->IsPageUndo(0)) << c.name << ": the undo copy is only taken for a crop";
    }
}

TEST_F(PageImages, PagesWithoutAnImageAreLeftAlone)
{
    auto doc = NewDocument();
    EXPECT_FALSE(doc->FlipImage(0));
    EXPECT_FALSE(doc->RotatePage(0, 90));
    EXPECT_FALSE(doc->SetImageBrightness(0, 100));
    EXPECT_FALSE(doc->CorrectColorsByAreaA(0, CRect(0, 0, 5, 5)));
    EXPECT_FALSE(m_doc->FlipImage(3)) << "missing page";
    EXPECT_EQ(CPoint(0, 0), doc->GetPageSize(0));
    EXPECT_FALSE(doc->IsImageAvailable());
    EXPECT_TRUE(m_doc->IsImageAvailable());
    EXPECT_EQ(nullptr, doc->GetCurrentBitmap(0));
    EXPECT_NE(nullptr, doc->GetBitmapPage(0));
    EXPECT_EQ(nullptr, doc->GetBitmapPage(1));
    HDC screen = ::GetDC(nullptr);
    CPoint dpi(::GetDeviceCaps(screen, LOGPIXELSX), ::GetDeviceCaps(screen, LOGPIXELSY));
    ::ReleaseDC(nullptr, screen);
    EXPECT_EQ(dpi, doc->GetPageResolution(0));
}

TEST_F(PageImages, ResolutionChangeMarksTheImage)
{
    m_doc->SetPageResolution(0, CPoint(200, 300));
    EXPECT_EQ(CPoint(200, 300), m_doc->GetPageResolution(0));
    EXPECT_TRUE(m_doc->IsImageModified());
    EXPECT_TRUE(m_doc->IsModified());
}

// The dialogs must not change the image before the undo copy is taken: undo gives back the
// image as it was before the dialog.
TEST_F(PageImages, DialogChangesAreUndoneExactly)
{
    struct Case { const char* name; int kind; const char* title; const char* value; CPoint size; };
    const Case cases[] = {
        {"brightness", LDialog::KIND_INTENSITY, "Brightness", "40", CPoint(60, 40)},
        {"contrast", LDialog::KIND_CONTRAST, "Contrast", "-60", CPoint(60, 40)},
        {"rotation", LDialog::KIND_ROTATE, "Rotate", "90", CPoint(40, 60)},
    };
    for (const Case& c : cases) {
        SetUp();
        const ImageState before = StateOf(Page()->GetImage());
        LDialog dialog;
        std::atomic<bool> over{false};
        // A dialog the user thread leaves open ends the test within seconds.
        DialogDeadline deadline;
        std::thread user([&] {
            for (int i = 0; i < 1500 && !over; ++i) {
                HWND w = nullptr;
                while ((w = ::FindWindowExA(nullptr, w, "#32770", c.title)) != nullptr) {
                    DWORD pid = 0;
                    ::GetWindowThreadProcessId(w, &pid);
                    if (pid == ::GetCurrentProcessId() && ::IsWindowVisible(w)) {
                        ::SendMessageA(::GetDlgItem(w, LDialog::IDC_VALUE), WM_SETTEXT, 0, (LPARAM)c.value);
                        ::SendMessageA(w, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)::GetDlgItem(w, IDOK));
                        return;
                    }
                }
                ::Sleep(20);
            }
        });
        BOOL changed = m_doc->ChangeImageByDialog(0, dialog, nullptr, c.kind);
        over = true;
        user.join();
        ASSERT_TRUE(changed) << c.name;
        EXPECT_EQ(c.size, m_doc->GetPageSize(0)) << c.name;
        EXPECT_FALSE(StateOf(Page()->GetImage()) == before) << c.name;
        EXPECT_TRUE(m_doc->IsImageModified()) << c.name;
        m_doc->UndoPage(0);
        EXPECT_TRUE(StateOf(Page()->GetImage()) == before) << c.name << ": undo gives the image before the dialog";
    }
}

TEST_F(PageImages, CacheFileIsRewrittenAfterAChangeAndRemovedWithItsPage)
{
    ASSERT_TRUE(m_doc->FlipImage(0));
    const CString path = Page()->m_strCacheFile;
    ASSERT_FALSE(path.IsEmpty());
    EXPECT_EQ((int32_t)FileBytes(path).size(), Page()->m_nCacheSize)
        << "the rewritten cache is valid: neither a save nor dropping the decoded image encodes it again";
    EXPECT_EQ(0, std::string(ExtractFileName(path)).find("QPI"));
    EXPECT_EQ(GetPageCacheFolder(), ExtractFilePath(path));
    EXPECT_NE(std::string::npos, std::string(path).find("\\QPT_Temp\\"));

    std::vector<BYTE> cache = FileBytes(path);
    ASSERT_GT(cache.size(), 4u);
    int32_t n = 0;
    memcpy(&n, cache.data(), 4);
    ASSERT_EQ(cache.size(), (size_t)n + 4);
    LMyBitmap decoded;
    LMemoryFile memory(&decoded);
    ASSERT_EQ(SUCCESS, memory.LoadBitmap(LBuffer(cache.data() + 4, n)));
    EXPECT_TRUE(StateOf(decoded) == StateOf(Page()->GetImage())) << "the cache holds the flipped image";

    ASSERT_TRUE(m_doc->InvertImage(0));
    EXPECT_EQ(path, Page()->m_strCacheFile);
    std::vector<BYTE> after = FileBytes(path);
    EXPECT_NE(cache, after) << "the file follows the change";

    LBitmapBase second;
    MakePicture(second, 10, 10);
    ASSERT_TRUE(m_doc->AppendPageFromBitmap(&second));
    ASSERT_TRUE(m_doc->RotatePage(1, 90));
    const CString secondPath = m_doc->GetPageInfo(1)->m_strCacheFile;
    ASSERT_FALSE(FileBytes(secondPath).empty());
    ASSERT_TRUE(m_doc->DeletePage(1));
    EXPECT_FALSE(FileExists(secondPath)) << "deleted with its page";
    m_doc.reset();
    EXPECT_FALSE(FileExists(path)) << "deleted with the document's pages";
}

TEST_F(PageImages, UnchangedPageIsWrittenBackByteForByte)
{
    const std::vector<BYTE> encoded = Store(*Page());
    ASSERT_GT(encoded.size(), 8u);
    const std::vector<BYTE> record = Record(WithTextChunk(std::vector<BYTE>(encoded.begin() + 4, encoded.end())));

    PAGEINFO loaded(m_doc.get());
    Load(loaded, record);
    ASSERT_TRUE(loaded.GetImage().IsAllocated());
    EXPECT_TRUE(StateOf(loaded.GetImage()) == StateOf(Page()->GetImage()));
    EXPECT_EQ((int32_t)record.size(), loaded.m_nCacheSize) << "a PNG record is cached as read";
    EXPECT_EQ(record, Store(loaded)) << "the cached bytes go out as they are";
    EXPECT_EQ(record, Store(loaded));

    loaded.GetImage().Flip();
    loaded.CacheImage();
    std::vector<BYTE> changed = Store(loaded);
    EXPECT_NE(record, changed) << "a changed image is encoded anew";
}

TEST_F(PageImages, CacheThatNoLongerMatchesIsReplacedWhenSaving)
{
    const std::vector<BYTE> encoded = Store(*Page());
    const std::vector<BYTE> record = Record(WithTextChunk(std::vector<BYTE>(encoded.begin() + 4, encoded.end())));
    PAGEINFO loaded(m_doc.get());
    Load(loaded, record);
    ASSERT_NE(0, loaded.m_nCacheSize);
    // Someone shortened the file: its length no longer equals the cache size.
    HANDLE file = ::CreateFileA(loaded.m_strCacheFile, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    ::SetFilePointer(file, 10, nullptr, FILE_BEGIN);
    ::SetEndOfFile(file);
    ::CloseHandle(file);

    std::vector<BYTE> stored = Store(loaded);
    EXPECT_NE(record, stored) << "encoded anew";
    EXPECT_EQ((int32_t)stored.size(), loaded.m_nCacheSize) << "and cached again";
    EXPECT_EQ(stored, FileBytes(loaded.m_strCacheFile));
}

TEST_F(PageImages, BadImageRecordsAreRefusedAndChangeNothing)
{
    struct Case { const char* name; std::vector<BYTE> record; };
    const Case cases[] = {
        {"length beyond the data", {0x10, 0, 0, 0, 1, 2, 3}},
        {"negative length", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"not an image", {4, 0, 0, 0, 'a', 'b', 'c', 'd'}},
        {"truncated length", {1, 0}},
    };
    for (const Case& c : cases) {
        PAGEINFO page(m_doc.get());
        bool refused = false;
        try {
            Load(page, c.record);
        } catch (const CArchiveException&) {
            refused = true;
        }
        EXPECT_TRUE(refused) << c.name;
        EXPECT_FALSE(page.GetImage().IsAllocated()) << c.name;
        EXPECT_EQ(0, page.m_nCacheSize) << c.name;
    }
}

TEST_F(PageImages, ImageRecordsOfOtherFormatsAreNotCached)
{
    const std::vector<BYTE> png = Store(*Page());
    PAGEINFO page(m_doc.get());
    Load(page, png);
    ASSERT_NE(0, page.m_nCacheSize);

    LBuffer bmp;
    LMemoryFile memory(&Page()->GetImage());
    ASSERT_EQ(SUCCESS, memory.SaveBitmap(&bmp, FILE_BMP, 24, 0));
    Load(page, Record(bmp.Bytes()));
    EXPECT_EQ(0, page.m_nCacheSize) << "the cache of the image before is dropped";
    EXPECT_NE(Record(bmp.Bytes()), Store(page)) << "stored as PNG";
}

TEST_F(PageImages, PageWithoutAnImageHasAnEmptyRecord)
{
    PAGEINFO empty(m_doc.get());
    const std::vector<BYTE> record = Store(empty);
    EXPECT_EQ(std::vector<BYTE>(4, 0), record);
    PAGEINFO loaded(m_doc.get());
    Load(loaded, record);
    EXPECT_FALSE(loaded.GetImage().IsAllocated());
    EXPECT_EQ(0, loaded.m_nCacheSize);
    EXPECT_TRUE(loaded.m_strCacheFile.IsEmpty()) << "no cache file for an empty record";
}

TEST_F(PageImages, EmptyCacheBufferIsRefused)
{
    EXPECT_FALSE(Page()->CacheImage("", 0));
    EXPECT_EQ(0, Page()->m_nCacheSize);
}

// Documents of more pages than the page-image store keeps decoded.
class StoredPageImages : public PageImages {
protected:
    static constexpr int kBudget = 3;

    void SetUp() override
    {
        PageImages::SetUp();
        CPageImageStore::Instance().SetBudget(kBudget);
    }
    void TearDown() override
    {
        CPageImageStore::Instance().SetBudget(CPageImageStore::kDefaultBudget);
        CPageImageStore::Instance().SetByteBudget(CPageImageStore::kDefaultByteBudget);
    }

    static int Decoded() { return CPageImageStore::Instance().GetDecodedCount(); }

    // Appends pages of different pictures until the document has `count`.
    void AddPages(int count)
    {
        while (m_doc->GetPageCount() < count) {
            LBitmapBase picture;
            MakePicture(picture, 20 + 3 * m_doc->GetPageCount(), 16);
            ASSERT_TRUE(m_doc->AppendPageTakingBitmap(picture));
            ASSERT_LE(Decoded(), kBudget);
        }
    }

    // Uses every page but `except`, so that `except` is the least recently used.
    void UseOthers(int except)
    {
        for (int page = 0; page < m_doc->GetPageCount(); ++page) {
            if (page != except) {
                ASSERT_TRUE(m_doc->GetPageInfo(page)->GetImage().IsAllocated()) << page;
            }
        }
    }
};

TEST_F(StoredPageImages, PageDroppedAndDecodedAgainIsByteIdenticalAndNeverEncodedAgain)
{
    // The first page comes from a record whose PNG bytes no encoder writes: were it encoded again,
    // its cache would lose them.
    const std::vector<BYTE> encoded = Store(*Page());
    const std::vector<BYTE> record = Record(WithTextChunk(std::vector<BYTE>(encoded.begin() + 4, encoded.end())));
    Load(*Page(), record);
    AddPages(8);

    std::vector<ImageState> states;
    for (int page = 0; page < m_doc->GetPageCount(); ++page) {
        states.push_back(StateOf(m_doc->GetPageInfo(page)->GetImage()));
        ASSERT_NE(0, states.back().width) << page << ": decoding gave " << m_doc->GetPageInfo(page)->GetDecodeResult();
    }
    for (int round = 0; round < 2; ++round) {
        for (int page = 0; page < m_doc->GetPageCount(); ++page) {
            PAGEINFO* info = m_doc->GetPageInfo(page);
            const CPoint size = info->GetImageSize();
            if (round > 0) {
                EXPECT_FALSE(info->IsImageDecoded()) << page << ": dropped since it was last used";
            }
            EXPECT_EQ(CPoint(states[page].width, states[page].height), size) << "known without decoding";
            EXPECT_TRUE(StateOf(info->GetImage()) == states[page]) << "page " << page << ", round " << round << ", decoding gave " << info->GetDecodeResult();
            EXPECT_LE(Decoded(), kBudget);
        }
    }
    EXPECT_EQ(record, FileBytes(Page()->m_strCacheFile)) << "the cache holds the bytes as read";
    EXPECT_EQ(record, Store(*Page())) << "and the save passes them through";
}

TEST_F(StoredPageImages, ImageDecodedAheadIsTheSameAndGivesWayToAChange)
{
    AddPages(8);
    std::vector<ImageState> states;
    for (int page = 0; page < m_doc->GetPageCount(); ++page)
        states.push_back(StateOf(m_doc->GetPageInfo(page)->GetImage()));
    // Walked in order as the PDF save walks them, each page decoded ahead of its use.
    for (int round = 0; round < 2; ++round) {
        m_doc->GetPageInfo(0)->DecodeAhead();
        for (int page = 0; page < m_doc->GetPageCount(); ++page) {
            if (page + 1 < m_doc->GetPageCount())
                m_doc->GetPageInfo(page + 1)->DecodeAhead();
            PAGEINFO* info = m_doc->GetPageInfo(page);
            EXPECT_TRUE(StateOf(info->GetImage()) == states[page]) << "page " << page << ", round " << round;
            EXPECT_LE(Decoded(), kBudget);
        }
    }
    // A page changed while its image is being decoded ahead keeps the change.
    PAGEINFO* first = m_doc->GetPageInfo(0);
    ASSERT_FALSE(first->IsImageDecoded()) << "dropped since it was last used";
    first->DecodeAhead();
    LBitmapBase picture;
    MakePicture(picture, 7, 5);
    const ImageState changed = StateOf(picture);
    first->TakeImage(picture, CPoint(0, 0), TRUE);
    EXPECT_TRUE(StateOf(first->GetImage()) == changed);
    EXPECT_LE(Decoded(), kBudget);
}

TEST_F(StoredPageImages, UndoAcrossADroppedPageRestoresItExactly)
{
    struct Case {
        const char* name;
        // An image without its PNG form yet gets a decoded undo copy, which is encoded when it is
        // dropped; an image with one gets a copy of its cache file.
        bool freshImage;
    };
    const Case cases[] = {{"undo copy decoded, then dropped", true}, {"undo copy from the cache file", false}};
    for (const Case& c : cases) {
        SetUp();
        AddPages(6);
        if (c.freshImage) {
            LBitmapBase picture;
            MakePicture(picture, 50, 30);
            Page()->TakeImage(picture, CPoint(300, -200), FALSE);
            ASSERT_EQ(0, Page()->m_nCacheSize);
        } else {
            ASSERT_TRUE(m_doc->InvertImage(0));
            ASSERT_NE(0, Page()->m_nCacheSize);
        }
        const ImageState before = StateOf(Page()->GetImage());
        const CPoint position = m_doc->GetPageImagePos(0);
        ASSERT_TRUE(m_doc->RotatePage(0, 90)) << c.name;
        ASSERT_FALSE(StateOf(Page()->GetImage()) == before);
        UseOthers(0);
        EXPECT_FALSE(Page()->IsImageDecoded()) << c.name;
        EXPECT_LE(Decoded(), kBudget) << c.name << ": the undo copy counts too";
        ASSERT_TRUE(m_doc->IsPageUndo(0)) << c.name;

        m_doc->UndoPage(0);
        EXPECT_TRUE(StateOf(Page()->GetImage()) == before) << c.name;
        EXPECT_EQ(position, m_doc->GetPageImagePos(0)) << c.name;
        EXPECT_FALSE(m_doc->IsPageUndo(0)) << c.name;
        UseOthers(0);
        EXPECT_TRUE(StateOf(Page()->GetImage()) == before) << c.name << ": the cache holds the restored image";
        TearDown();
    }
}

TEST_F(StoredPageImages, ByteBudgetDropsTheLeastRecentlyUsedUntilTheBytesFit)
{
    // Page 1 is large, pages 2 to 4 small: 200 x 100 and 40 x 20 pixels of 24 bits.
    const size_t big = 60000, small = 2400;
    struct Case {
        const char* name;
        size_t budget;
        std::vector<int> uses;
        std::vector<int> decoded;
    };
    const Case cases[] = {
        {"the least recent small page goes for the big one", big + 2 * small, {2, 3, 4, 1}, {1, 3, 4}},
        {"the big one goes, and only it, for a small one", big + 2 * small, {1, 2, 3, 4}, {2, 3, 4}},
        {"every small page goes for the big one", big, {2, 3, 1}, {1}},
        {"the big one goes for one small page", big, {2, 1, 3}, {3}},
        {"small pages share the room of one big one", big, {2, 3, 4}, {2, 3, 4}},
    };
    CPageImageStore& store = CPageImageStore::Instance();
    store.SetBudget(100);
    const int sizes[][2] = {{200, 100}, {40, 20}, {40, 20}, {40, 20}};
    for (const auto& size : sizes) {
        LBitmapBase picture;
        MakePicture(picture, size[0], size[1]);
        ASSERT_TRUE(m_doc->AppendPageTakingBitmap(picture));
    }
    ASSERT_EQ(5, m_doc->GetPageCount());
    ASSERT_EQ(big, m_doc->GetPageInfo(1)->GetDecodedBytes(PAGEINFO::kImageSlot));
    ASSERT_EQ(small, m_doc->GetPageInfo(2)->GetDecodedBytes(PAGEINFO::kImageSlot));
    for (const Case& c : cases) {
        for (int page = 0; page < 5; ++page) {
            m_doc->GetPageInfo(page)->ReleaseImage();
            m_doc->GetPageInfo(page)->FinishEncoding();
        }
        ASSERT_EQ(0u, store.GetDecodedBytes()) << c.name;
        store.SetByteBudget(c.budget);
        for (int page : c.uses) {
            ASSERT_TRUE(m_doc->GetPageInfo(page)->GetImage().IsAllocated()) << c.name << ", page " << page;
            EXPECT_LE(store.GetDecodedBytes(), c.budget) << c.name << ", page " << page;
        }
        std::vector<int> decoded;
        for (int page = 0; page < 5; ++page)
            if (m_doc->GetPageInfo(page)->IsImageDecoded())
                decoded.push_back(page);
        EXPECT_EQ(c.decoded, decoded) << c.name;
        store.SetByteBudget(CPageImageStore::kDefaultByteBudget);
    }
}

TEST_F(StoredPageImages, WalkVisitsEveryPageWithinTheBudgetAndNamesPagesThatCannotBeDecoded)
{
    AddPages(10);
    std::vector<ImageState> states;
    for (int page = 0; page < m_doc->GetPageCount(); ++page)
        states.push_back(StateOf(m_doc->GetPageInfo(page)->GetImage()));

    std::vector<int> visited;
    std::vector<int> unloaded;
    EXPECT_TRUE(m_doc->WalkPageImages(
        [&](int index, PAGEINFO&, LMyBitmap& image) {
            visited.push_back(index);
            EXPECT_TRUE(StateOf(image) == states[index]) << index;
            EXPECT_LE(Decoded(), kBudget) << index;
            return TRUE;
        },
        &unloaded));
    EXPECT_EQ(10u, visited.size());
    EXPECT_TRUE(unloaded.empty());

    // A cache file that no longer holds the image: that page is named, the others are visited.
    PAGEINFO* second = m_doc->GetPageInfo(1);
    UseOthers(1);
    ASSERT_FALSE(second->IsImageDecoded());
    HANDLE file = ::CreateFileA(second->m_strCacheFile, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    ::SetFilePointer(file, 10, nullptr, FILE_BEGIN);
    ::SetEndOfFile(file);
    ::CloseHandle(file);
    visited.clear();
    EXPECT_FALSE(m_doc->WalkPageImages([&](int index, PAGEINFO&, LMyBitmap&) {
        visited.push_back(index);
        return TRUE;
    }, &unloaded));
    EXPECT_EQ(std::vector<int>{1}, unloaded);
    EXPECT_EQ(9u, visited.size());
    EXPECT_TRUE(second->HasImage()) << "nothing is dropped silently";
}

}  // namespace
