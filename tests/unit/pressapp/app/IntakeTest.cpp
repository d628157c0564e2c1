// The print-job intake in a real main frame with the program's document template: job files and
// page files in the temporary folder, the hand-over record on the clipboard, WM_USER+6.
#include <gtest/gtest.h>
#include <algorithm>
#include <stdint.h>
#include <string>
#include <vector>
#include "ChildFrm.h"
#include "JobIntake.h"
#include "LeafmarkDoc.h"
#include "LeafmarkView.h"
#include "MainFrameFixture.h"
#include "MyDocTemplate.h"
#include "PageImageStore.h"
#include "PageInfo.h"
#include "resource.h"

namespace {

const COLORREF kRed = RGB(220, 0, 0);
const COLORREF kGreen = RGB(0, 200, 0);
const COLORREF kBlue = RGB(0, 0, 210);
const COLORREF kGrey = RGB(90, 90, 90);
const COLORREF kNoColour = CLR_INVALID;

// The application's template list is protected; the tests add their template for a test's
// length and take it out again, so that other tests see an application without one.
struct TemplateListAccess : CWinApp {
    static CPtrList& Of(CWinApp& app) { return app.*(&TemplateListAccess::m_templateList); }
};

std::string TempDir()
{
    char path[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, path);
    return path;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool WriteMetafile(const std::string& path, COLORREF colour)
{
    RECT frame = {0, 0, 3000, 2000};   // 30 x 20 mm
    HDC dc = CreateEnhMetaFileA(nullptr, path.c_str(), &frame, nullptr);
    if (!dc)
        return false;
    HBRUSH brush = CreateSolidBrush(colour);
    RECT all = {0, 0, 1000, 1000};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    return metafile && DeleteEnhMetaFile(metafile);
}

bool WriteBitmapFile(const std::string& path, COLORREF colour)
{
    LBitmapBase bitmap;
    MakeImage(bitmap, 30, 20, 96, colour);
    return bitmap.Save(path.c_str(), FILE_BMP, 24, 2) == SUCCESS;
}

bool WriteText(const std::string& path, const char* text)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    BOOL ok = WriteFile(file, text, (DWORD)strlen(text), &written, nullptr);
    CloseHandle(file);
    return ok;
}

COLORREF CentreColour(LBitmapBase& image)
{
    if (!image.IsAllocated() || image.GetBitsPerPixel() != 24)
        return kNoColour;
    std::vector<BYTE> row((size_t)image.GetBytesPerLine());
    if (image.GetRow(image.GetHeight() / 2, row.data(), row.size()) != SUCCESS)
        return kNoColour;
    const BYTE* pixel = &row[(size_t)image.GetWidth() / 2 * 3];
    return RGB(pixel[2], pixel[1], pixel[0]);
}

// What a [Pages] entry names.
enum PageKind {
    kMetafile,         // an enhanced metafile with the extension "emf"
    kMetafileUpper,    // the same with "EMF"
    kBitmapFile,       // a BMP file
    kMissing,          // a path where no file is
    kDamaged,          // a file with the extension "emf" that is no metafile
    kInvalidText,      // the text "Invalid metafile"
    kOutsideTemp,      // a metafile in a folder below the temporary folder
};

struct Page {
    PageKind kind;
    COLORREF colour;
};

class IntakeTest : public MainFrameFixture {
protected:
    IntakeTest() : MainFrameFixture("IntakeTest") {}

    void SetUp() override
    {
        MainFrameFixture::SetUp();
        g_nGetFilesClipboardFormat = RegisterClipboardFormatA("Pressline GetFiles");
        m_template = new CMyDocTemplate(IDR_LEAFMATYPE, RUNTIME_CLASS(CLeafmarkDoc), RUNTIME_CLASS(CChildFrame),
                                        RUNTIME_CLASS(CLeafmarkView));
        m_app->AddDocTemplate(m_template);
        char prefix[32];
        snprintf(prefix, sizeof prefix, "intake%lu_", GetCurrentProcessId());
        m_prefix = TempDir() + prefix;
        m_outside = m_prefix + "sub\\";
        CreateDirectoryA(m_outside.c_str(), nullptr);
    }

    void TearDown() override
    {
        CloseDocuments();
        CPtrList& templates = TemplateListAccess::Of(*m_app);
        POSITION pos = templates.Find(m_template);
        if (pos)
            templates.RemoveAt(pos);
        delete m_template;
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            CloseClipboard();
        }
        for (const std::string& file : m_made)
            DeleteFileA(file.c_str());
        RemoveDirectoryA(m_outside.c_str());
        MainFrameFixture::TearDown();
    }

    void CloseDocuments()
    {
        std::vector<CLeafmarkDoc*> docs = Documents();
        for (CLeafmarkDoc* doc : docs)
            doc->OnCloseDocument();
        Drain();
    }

    std::vector<CLeafmarkDoc*> Documents() const
    {
        std::vector<CLeafmarkDoc*> docs;
        for (POSITION pos = m_template->GetFirstDocPosition(); pos;)
            docs.push_back(static_cast<CLeafmarkDoc*>(m_template->GetNextDoc(pos)));
        return docs;
    }

    std::string NewPath(const char* extension, bool outside = false)
    {
        std::string path = (outside ? m_outside : m_prefix) + std::to_string(m_made.size()) + "." + extension;
        m_made.push_back(path);
        return path;
    }

    // Makes the page file of one entry; the value to list under [Pages].
    std::string MakePage(const Page& page)
    {
        std::string path;
        switch (page.kind) {
        case kMetafile:
            path = NewPath("emf");
            EXPECT_TRUE(WriteMetafile(path, page.colour));
            break;
        case kMetafileUpper:
            path = NewPath("EMF");
            EXPECT_TRUE(WriteMetafile(path, page.colour));
            break;
        case kBitmapFile:
            path = NewPath("bmp");
            EXPECT_TRUE(WriteBitmapFile(path, page.colour));
            break;
        case kMissing:
            path = NewPath("emf");
            break;
        case kDamaged:
            path = NewPath("emf");
            EXPECT_TRUE(WriteText(path, "no metafile"));
            break;
        case kInvalidText:
            return "Invalid metafile";
        case kOutsideTemp:
            path = NewPath("emf", true);
            EXPECT_TRUE(WriteMetafile(path, page.colour));
            break;
        }
        return path;
    }

    // A job file as the print-capture program writes it; a null name or count leaves its key out.
    std::string MakeJob(const char* name, const char* count, const std::vector<std::string>& files,
                        bool outside = false)
    {
        std::string job = NewPath("INI", outside);
        WritePrivateProfileStringA("Device", "DeviceName", "Pressline", job.c_str());
        if (name)
            WritePrivateProfileStringA("Document", "Name", name, job.c_str());
        if (count)
            WritePrivateProfileStringA("Pages", "Count", count, job.c_str());
        for (size_t i = 0; i < files.size(); ++i)
            WritePrivateProfileStringA("Pages", ("File" + std::to_string(i)).c_str(), files[i].c_str(), job.c_str());
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, job.c_str());
        return job;
    }

    static std::vector<BYTE> Record(const std::vector<std::string>& jobs, int32_t entrySize)
    {
        std::vector<BYTE> record(8 + jobs.size() * (size_t)entrySize, 0);
        int32_t count = (int32_t)jobs.size();
        memcpy(&record[0], &count, 4);
        memcpy(&record[4], &entrySize, 4);
        for (size_t i = 0; i < jobs.size(); ++i)
            memcpy(&record[8 + i * (size_t)entrySize], jobs[i].c_str(), jobs[i].size() + 1);
        return record;
    }

    static void PutOnClipboard(const std::vector<BYTE>& block)
    {
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, block.size());
        ASSERT_NE(nullptr, memory);
        memcpy(GlobalLock(memory), block.data(), block.size());
        GlobalUnlock(memory);
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        ASSERT_NE(nullptr, SetClipboardData(g_nGetFilesClipboardFormat, memory));
        CloseClipboard();
    }

    void Deliver()
    {
        m_frame->SendMessage(WM_USER + 6, 0, 0);
        Drain();
    }

    static std::vector<COLORREF> PageColours(CLeafmarkDoc* doc)
    {
        std::vector<COLORREF> colours;
        for (int i = 0; i < doc->GetPageCount(); ++i)
            colours.push_back(CentreColour(doc->GetPageInfo(i)->GetImage()));
        return colours;
    }

    CMyDocTemplate* m_template = nullptr;
    std::string m_prefix;
    std::string m_outside;
    std::vector<std::string> m_made;
};

struct JobCase {
    const char* label;
    const char* name;
    const char* count;
    std::vector<Page> pages;
    bool documentMade;
    std::vector<COLORREF> colours;   // of the document's pages, in order
    std::vector<bool> pageFileLeft;  // per entry: its file is still on disk
};

TEST_F(IntakeTest, OneJobFileAgainstItsDocument)
{
    const JobCase cases[] = {
        {"pages in order, metafiles and a bitmap file", "Quarterly Report", "3",
         {{kMetafile, kRed}, {kBitmapFile, kGreen}, {kMetafile, kBlue}}, true, {kRed, kGreen, kBlue},
         {false, false, false}},
        {"second page file missing", "Missing Page", "3",
         {{kMetafile, kRed}, {kMissing, 0}, {kBitmapFile, kBlue}}, true, {kRed, kBlue}, {false, false, false}},
        {"a page that does not load stays on disk", "Damaged Page", "3",
         {{kMetafile, kRed}, {kDamaged, 0}, {kInvalidText, 0}}, true, {kRed}, {false, true, false}},
        {"extension EMF in capitals is a metafile", "Capitals", "1", {{kMetafileUpper, kGrey}}, true, {kGrey},
         {false}},
        {"empty name: no document, pages stay", "", "1", {{kMetafile, kRed}}, false, {}, {true}},
        {"name missing: no document", nullptr, "1", {{kMetafile, kRed}}, false, {}, {true}},
        {"count 3x: no pages", "Bad Count", "3x", {{kMetafile, kRed}}, false, {}, {true}},
        {"count '-': no pages", "Bad Count", "-", {{kMetafile, kRed}}, false, {}, {true}},
        {"count missing: no pages", "No Count", nullptr, {{kMetafile, kRed}}, false, {}, {true}},
        {"count 5 with File0 and File1", "Short List", "5", {{kMetafile, kRed}, {kBitmapFile, kGreen}}, true,
         {kRed, kGreen}, {false, false}},
        {"count 1 reads one entry only", "One Of Two", "1", {{kMetafile, kRed}, {kMetafile, kBlue}}, true, {kRed},
         {false, true}},
        {"a page outside the temporary folder is neither loaded nor deleted", "Outside", "2",
         {{kOutsideTemp, kRed}, {kMetafile, kBlue}}, true, {kBlue}, {true, false}},
    };
    for (const JobCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> files;
        for (const Page& page : c.pages)
            files.push_back(MakePage(page));
        std::string job = MakeJob(c.name, c.count, files);
        PutOnClipboard(Record({job}, MAX_PATH));

        Deliver();

        EXPECT_FALSE(Exists(job)) << "the job file is deleted in every case";
        std::vector<CLeafmarkDoc*> docs = Documents();
        ASSERT_EQ(c.documentMade ? 1u : 0u, docs.size());
        if (c.documentMade) {
            EXPECT_EQ(std::string(c.name), std::string(docs[0]->GetTitle()));
            EXPECT_EQ(c.colours, PageColours(docs[0]));
        }
        for (size_t i = 0; i < files.size(); ++i) {
            if (c.pages[i].kind != kMissing && c.pages[i].kind != kInvalidText) {
                EXPECT_EQ(c.pageFileLeft[i], Exists(files[i])) << "entry " << i;
            }
        }
        EXPECT_TRUE(IsClipboardFormatAvailable(g_nGetFilesClipboardFormat)) << "the record stays on the clipboard";
        CloseDocuments();
    }
}

TEST_F(IntakeTest, SecondMessageForTheSameRecordCreatesNothing)
{
    std::string page = MakePage({kMetafile, kRed});
    std::string job = MakeJob("Twice", "1", {page});
    PutOnClipboard(Record({job}, MAX_PATH));
    Deliver();
    ASSERT_EQ(1u, Documents().size());
    EXPECT_FALSE(Exists(job));
    Deliver();
    EXPECT_EQ(1u, Documents().size());
}

TEST_F(IntakeTest, RecordWithTwoJobsAndAnotherEntrySize)
{
    std::string first = MakeJob("First Job", "1", {MakePage({kMetafile, kRed})});
    std::string second = MakeJob("Second Job", "2", {MakePage({kBitmapFile, kGreen}), MakePage({kMetafile, kBlue})});
    PutOnClipboard(Record({first, second}, 300));
    Deliver();
    std::vector<CLeafmarkDoc*> docs = Documents();
    ASSERT_EQ(2u, docs.size());
    EXPECT_EQ("First Job", std::string(docs[0]->GetTitle()));
    EXPECT_EQ(std::vector<COLORREF>({kRed}), PageColours(docs[0]));
    EXPECT_EQ("Second Job", std::string(docs[1]->GetTitle()));
    EXPECT_EQ(std::vector<COLORREF>({kGreen, kBlue}), PageColours(docs[1]));
}

// Records that any other process could put on the clipboard: nothing they name is read or
// deleted unless the record fits its block and the job file lies in the temporary folder.
TEST_F(IntakeTest, RefusedRecordsTouchNoFile)
{
    struct Refused {
        const char* label;
        bool jobOutside;
        bool setCount;
        int32_t count;
        bool setEntrySize;
        int32_t entrySize;
        size_t cut;        // bytes taken off the block's end
        bool fillEntry;    // the entry's bytes after the path are not zero (no NUL in the entry)
    };
    const Refused cases[] = {
        {"job file outside the temporary folder", true, false, 0, false, 0, 0, false},
        {"count larger than the block holds", false, true, 2, false, 0, 0, false},
        {"negative count", false, true, -1, false, 0, 0, false},
        {"entry size 0", false, false, 0, true, 0, 0, false},
        {"negative entry size", false, false, 0, true, -260, 0, false},
        {"entry size larger than the block", false, false, 0, true, 100000, 0, false},
        {"count times entry size beyond 32 bits", false, true, 0x10000, true, 0x10000, 0, false},
        {"block shorter than its head", false, false, 0, false, 0, 264, false},
        {"entry without its terminating NUL", false, false, 0, false, 0, 0, true},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.label);
        std::string page = MakePage({kMetafile, kRed});
        std::string job = MakeJob("Refused", "1", {page}, c.jobOutside);
        std::vector<BYTE> record = Record({job}, MAX_PATH);
        if (c.setCount)
            memcpy(&record[0], &c.count, 4);
        if (c.setEntrySize)
            memcpy(&record[4], &c.entrySize, 4);
        if (c.fillEntry)
            memset(&record[8 + job.size()], 'x', record.size() - 8 - job.size());
        record.resize(record.size() - c.cut);
        PutOnClipboard(record);

        Deliver();

        EXPECT_TRUE(Exists(job));
        EXPECT_TRUE(Exists(page));
        EXPECT_EQ(0u, Documents().size());
        CloseDocuments();
    }
}

TEST_F(IntakeTest, JobFileNamedThroughAnotherFolderIsStillInTheTemporaryFolder)
{
    // "sub\..\" and letter case lead back into the temporary folder: the file is taken.
    std::string page = MakePage({kMetafile, kRed});
    std::string job = MakeJob("Roundabout", "1", {page});
    std::string name = job.substr(job.rfind('\\') + 1);
    std::string roundabout = m_outside + "..\\" + name;
    for (char& ch : roundabout)
        ch = (char)toupper((unsigned char)ch);
    PutOnClipboard(Record({roundabout}, MAX_PATH));
    Deliver();
    EXPECT_FALSE(Exists(job));
    EXPECT_EQ(1u, Documents().size());
}

// The intake as the main frame runs it, noting how many page images are decoded whenever it
// loads a page, and running out of memory on the chosen entries.
class WatchedIntake : public CJobIntake {
public:
    std::vector<int> decodedAtLoad;
    std::vector<int> outOfMemoryAt;

protected:
    int LoadPage(const CString& path, LMyBitmap& bitmap) override
    {
        const int entry = (int)decodedAtLoad.size();
        decodedAtLoad.push_back(CPageImageStore::Instance().GetDecodedCount());
        if (std::find(outOfMemoryAt.begin(), outOfMemoryAt.end(), entry) != outOfMemoryAt.end())
            return LERR_NO_MEMORY;
        return CJobIntake::LoadPage(path, bitmap);
    }
};

class StoredIntakeTest : public IntakeTest {
protected:
    static constexpr int kBudget = 3;
    void SetUp() override
    {
        IntakeTest::SetUp();
        CPageImageStore::Instance().SetBudget(kBudget);
    }
    void TearDown() override
    {
        IntakeTest::TearDown();
        CPageImageStore::Instance().SetBudget(CPageImageStore::kDefaultBudget);
    }
    static int Decoded() { return CPageImageStore::Instance().GetDecodedCount(); }

    // `count` pages of the colours red, green, blue, grey in turn (every third a bitmap file).
    std::vector<std::string> MakePages(int count, std::vector<COLORREF>& colours)
    {
        const COLORREF palette[] = {kRed, kGreen, kBlue, kGrey};
        std::vector<std::string> files;
        for (int i = 0; i < count; ++i) {
            colours.push_back(palette[i % 4]);
            files.push_back(MakePage({i % 3 == 1 ? kBitmapFile : kMetafile, colours.back()}));
        }
        return files;
    }
};

TEST_F(StoredIntakeTest, JobsOfAnyLengthKeepNoMoreThanTheBudgetDecoded)
{
    for (int count : {1, 2, 4, 11}) {
        SCOPED_TRACE(count);
        std::vector<COLORREF> colours;
        std::vector<std::string> files = MakePages(count, colours);
        std::string job = MakeJob("Long Job", std::to_string(count).c_str(), files);

        WatchedIntake intake;
        intake.Run(job.c_str());

        ASSERT_EQ((size_t)count, intake.decodedAtLoad.size());
        for (size_t step = 0; step < intake.decodedAtLoad.size(); ++step)
            EXPECT_LE(intake.decodedAtLoad[step], kBudget) << "before loading page " << step;
        EXPECT_LE(Decoded(), kBudget) << "after the intake";
        CLeafmarkDoc* doc = intake.GetDocument();
        ASSERT_NE(nullptr, doc);
        ASSERT_EQ(count, doc->GetPageCount());
        for (int page = 0; page < count; ++page) {
            EXPECT_EQ(colours[page], CentreColour(doc->GetPageInfo(page)->GetImage())) << "page " << page;
            EXPECT_LE(Decoded(), kBudget) << "paging through, page " << page;
        }
        EXPECT_FALSE(Exists(job));
        for (const std::string& file : files)
            EXPECT_FALSE(Exists(file)) << file;
        CloseDocuments();
        EXPECT_EQ(0, Decoded()) << "the closed document's images are gone";
    }
}

TEST_F(StoredIntakeTest, PagesThatRunOutOfMemoryAreNamedAndKeptForAnotherTry)
{
    std::vector<COLORREF> colours;
    std::vector<std::string> files = MakePages(4, colours);
    std::string job = MakeJob("Big Job", "4", files);

    WatchedIntake intake;
    intake.outOfMemoryAt = {1, 3};
    BoxWatcher box;
    intake.Run(job.c_str());
    const std::string text = box.Stop();
    EXPECT_NE(std::string::npos, text.find("2, 4")) << text;
    EXPECT_NE(std::string::npos, text.find("Big Job")) << text;
    EXPECT_EQ((std::vector<int>{1, 3}), intake.GetUnloadedPages());
    ASSERT_NE(nullptr, intake.GetDocument());
    EXPECT_EQ((std::vector<COLORREF>{colours[0], colours[2]}), PageColours(intake.GetDocument()));
    EXPECT_FALSE(Exists(files[0]));
    EXPECT_TRUE(Exists(files[1]));
    EXPECT_FALSE(Exists(files[2]));
    EXPECT_TRUE(Exists(files[3]));
    ASSERT_TRUE(Exists(job)) << "kept, naming the pages still to be taken in";

    // Handing the job over again takes in just those pages.
    PutOnClipboard(Record({job}, MAX_PATH));
    Deliver();
    std::vector<CLeafmarkDoc*> docs = Documents();
    ASSERT_EQ(2u, docs.size());
    EXPECT_EQ("Big Job", std::string(docs[1]->GetTitle()));
    EXPECT_EQ((std::vector<COLORREF>{colours[1], colours[3]}), PageColours(docs[1]));
    EXPECT_FALSE(Exists(job));
    EXPECT_FALSE(Exists(files[1]));
    EXPECT_FALSE(Exists(files[3]));
}

TEST_F(StoredIntakeTest, AJobNoneOfWhosePagesLoadsMakesNoDocumentAndStaysWhole)
{
    struct Case {
        const char* label;
        std::vector<Page> pages;
        std::vector<int> outOfMemoryAt;
    } cases[] = {
        {"damaged, named invalid and missing", {{kDamaged, 0}, {kInvalidText, 0}, {kMissing, 0}}, {}},
        {"out of memory for every page", {{kMetafile, kRed}, {kMetafile, kBlue}}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> files;
        for (const Page& page : c.pages)
            files.push_back(MakePage(page));
        const std::string count = std::to_string(files.size());
        std::string job = MakeJob("Lost Job", count.c_str(), files);

        WatchedIntake intake;
        intake.outOfMemoryAt = c.outOfMemoryAt;
        BoxWatcher box;
        intake.Run(job.c_str());
        const std::string text = box.Stop();

        EXPECT_NE(std::string::npos, text.find("Lost Job")) << text;
        EXPECT_EQ(nullptr, intake.GetDocument());
        EXPECT_TRUE(Documents().empty());
        ASSERT_TRUE(Exists(job));
        char value[MAX_PATH] = "";
        GetPrivateProfileStringA("Pages", "Count", "", value, sizeof value, job.c_str());
        EXPECT_EQ(count, value);
        for (size_t i = 0; i < files.size(); ++i) {
            GetPrivateProfileStringA("Pages", ("File" + std::to_string(i)).c_str(), "", value, sizeof value,
                                     job.c_str());
            EXPECT_EQ(files[i], value) << "entry " << i;
            if (c.pages[i].kind != kMissing && c.pages[i].kind != kInvalidText) {
                EXPECT_TRUE(Exists(files[i])) << "entry " << i;
            }
        }
    }
}

}  // namespace
