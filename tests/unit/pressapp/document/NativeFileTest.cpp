// The native template file: the bytes the writer makes, checked against bytes put together by
// hand from the record layouts; write, read and write again; damaged files refused whole; a
// merge; a failed save that leaves the old file.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "ArchiveBytes.h"
#include "DocumentFakes.h"
#include "Leafmark.h"
#include "TranspCheckMark.h"
#include "TranspCircle.h"
#include "TranspEllipse.h"
#include "TranspFreehand.h"
#include "TranspImage.h"
#include "TranspLine.h"
#include "TranspRectangle.h"
#include "TranspText.h"
#include "TranspTextField.h"
#include "TransparentEdit.h"
#include "resource.h"

namespace {

std::vector<BYTE> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::vector<BYTE>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
}

std::vector<BYTE> Bytes(const void* p, size_t n)
{
    return std::vector<BYTE>((const BYTE*)p, (const BYTE*)p + n);
}

std::vector<BYTE> Text(const char* s)
{
    return Bytes(s, strlen(s));
}

std::vector<BYTE> Double(double v)
{
    return Bytes(&v, 8);
}

TEXTSTYLE Style()
{
    TEXTSTYLE s = {};
    s.logFont.lfHeight = -120;
    s.logFont.lfWeight = 400;
    strcpy(s.logFont.lfFaceName, "Arial");
    s.pointSize = 12;
    s.color = RGB(10, 20, 30);
    return s;
}

// Adds `object` to the document as the view does: named, listed, with its column.
template <class T>
T* Add(CLeafmarkDoc& doc, T* object)
{
    CTranspBaseClass* part = object;
    part->SetObjectName(doc.GetUniqueObjectName(part, TRUE));
    doc.AddObjectToList(part);
    if (CLeafmarkDoc::IsFillable(part))
        doc.AddDBField(part, part->GetPageNumber());
    return object;
}

void AddPage(CLeafmarkDoc& doc)
{
    PAGEINFO* page = new PAGEINFO(&doc);
    doc.InitPageDBTable(page);
    doc.AppendPage(page);
}

// "kind:name@page" of every object in list order, pages joined by "/".
std::string Objects(CLeafmarkDoc& doc)
{
    std::string s;
    for (int p = 0; p < doc.GetPageCount(); ++p) {
        s += p ? "/" : "";
        CTranspObjectList* list = doc.GetObjectsList(p);
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            CTranspBaseClass* o = list->GetNext(pos);
            s += std::to_string(o->GetObjectKind()) + ":" + (const char*)o->GetObjectName() + "@" +
                 std::to_string(o->GetPageNumber()) + " ";
        }
    }
    return s;
}

class NativeFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_resources.Loaded()) << "pressapp.eng is not beside the test program"; }

    // Two pages, no images, one text box "Hello" on page 0.
    std::unique_ptr<CLeafmarkDoc> HelloDocument()
    {
        auto doc = NewDocument();
        AddPage(*doc);
        Add(*doc, new CTranspText(nullptr, 300, 400, Style(), "Hello", 0, TRUE));
        return doc;
    }

    std::string Save(CLeafmarkDoc& doc, const char* name)
    {
        std::string path = m_folder.Path(name);
        EXPECT_TRUE(doc.OnSaveDocument(path.c_str()));
        return path;
    }

    ResourceLibrary m_resources;
    TempFolder m_folder;
};

}  // namespace

TEST_F(NativeFile, TextBoxHelloWritesTheRecordLayoutByteForByte)
{
    auto doc = HelloDocument();
    CTranspText* text = dynamic_cast<CTranspText*>(doc->GetObjectsList(0)->GetHead());
    ASSERT_NE(nullptr, text);
    const std::vector<BYTE> written = ReadAll(Save(*doc, "hello.pdt"));

    const TEXTSTYLE& style = text->GetTextStyle();
    std::vector<BYTE> record = Concat({Int32(136), Int32(1), Double(CTranspBaseClass::GetUnitScale()), Int32(300),
                                       Int32(400), Bytes(&style.logFont, 60), Int32(12),
                                       Int32((int32_t)RGB(10, 20, 30)), Int32(0), Int32(0), Int32(0), Int32(0),
                                       Int32(0), std::vector<BYTE>(24, 0)});
    ASSERT_EQ(136u, record.size());
    const std::vector<BYTE> expected = Concat({
        Text("RKD"), {0}, Int32(2), Double(1e-5), Int32(0), Int32(0), std::vector<BYTE>(8, 0), Int32(0), Int32(2),
        std::vector<BYTE>(8, 0),                                                // header
        Int32(1), Int32(0), Int32(1), std::vector<BYTE>(28, 0),                 // template flag, record, counters
        Bytes(&doc->GetDocOptions(), 2720),                                     // properties
        Int32(1), Int32(149), Int32(136), record, Int32(5), Text("Hello"),     // the text box
        Int32(6), Text("Text0"), {0},                                           // its name
        Int32(13), Int32(0), Int32(0), Int32(1), Int32(1), Int32(1),            // page 0's table
        Int32(8), Int32(5), Text("Text0"), Int32(8), Int32(5), Text("Hello"),
        Int32(13), Int32(0), Int32(1), Int32(1), Int32(0), Int32(1),            // page 1's table
        Int32(0)});
    EXPECT_EQ(expected, written);
}

TEST_F(NativeFile, EveryKindWritesReadsAndWritesTheSameBytes)
{
    auto doc = HelloDocument();
    AddPage(*doc);
    Add(*doc, new CTranspRectangle(nullptr, CRect(1, 2, 300, 400), RGB(1, 2, 3), 5, 1));
    Add(*doc, new CTranspEllipse(nullptr, CRect(10, 20, 30, 40), RGB(4, 5, 6), 2, 1));
    Add(*doc, new CTranspLine(nullptr, 1, 2, 500, 600, RGB(7, 8, 9), 3, 2));
    Add(*doc, new CTranspCircle(nullptr, 900, 800, 70, RGB(9, 9, 9), 1, 2));
    const POINT stroke[] = {{10, 10}, {20, 30}, {40, 35}};
    Add(*doc, new CTranspFreehand(nullptr, stroke, 3, RGB(0, 0, 255), 4, 0));
    CTranspCheckMark* check = Add(*doc, new CTranspCheckMark(nullptr, CRect(5, 5, 500, 500), RGB(0, 128, 0), 1, 1));
    check->SetCheck(0);
    CTranspTextField* field = new CTranspTextField(nullptr, 1000, 2000, Style(), 2);
    field->GetTextObject()->SetText("Field text", FALSE);
    Add(*doc, field->GetFrameObject());
    // A picture of 2 x 2 pixels, 24 bits, read from its record.
    std::vector<BYTE> dib = Concat({Int32(40), Int32(2), Int32(2), {1, 0, 24, 0}, Int32(0), Int32(16),
                                    std::vector<BYTE>(16, 0), std::vector<BYTE>(16, 0x7F)});
    std::vector<BYTE> picture = Concat({Int32(48), Int32(48), Int32(1), Double(CTranspBaseClass::GetUnitScale()), Int32(50), Int32(60),
                                        Int32(250), Int32(260), Int32(2), std::vector<BYTE>(12, 0),
                                        Int32((int32_t)dib.size()), dib});
    CTranspImage* image = new CTranspImage(nullptr, 0);
    LoadArchive in(picture);
    image->Serialize(in.ar());
    Add(*doc, image);
    doc->GetErasedList(1)->AddErased(CRect(3, 4, 50, 60));
    doc->AddRecord();
    doc->SetCurRecord(1);
    strcpy(doc->GetDocOptions().szDocInfo[1], "Author");
    LBitmapBase bitmap;
    MakeImage(bitmap, 40, 30, 300, RGB(200, 100, 50));
    doc->GetPageInfo(1)->TakeImage(bitmap, CPoint(7, 9), TRUE);
    const std::string objects = Objects(*doc);

    const std::vector<BYTE> first = ReadAll(Save(*doc, "all.pdt"));
    auto read = NewDocument();
    ASSERT_TRUE(read->OnOpenDocument(m_folder.Path("all.pdt").c_str()));
    EXPECT_EQ(3, read->GetPageCount());
    EXPECT_EQ(objects, Objects(*read));
    EXPECT_EQ(CPoint(40, 30), read->GetPageSize(1));
    EXPECT_EQ(CPoint(7, 9), read->GetPageImagePos(1));
    EXPECT_FALSE(read->IsImageAvailable(0));
    EXPECT_EQ(1, read->GetErasedList(1)->GetCount());
    EXPECT_EQ(2, read->GetRecordsCount());
    EXPECT_EQ(1, read->GetCurRecord());
    EXPECT_STREQ("Author", read->GetDocOptions().szDocInfo[1]);
    const std::vector<BYTE> second = ReadAll(Save(*read, "again.pdt"));
    EXPECT_EQ(first, second);
}

TEST_F(NativeFile, AFailedSaveLeavesTheOldFileAndTheDocumentModified)
{
    // The writer refuses any other extension than the template's.
    const std::string path = m_folder.Path("form.txt");
    WriteAll(path, Text("old contents"));
    auto doc = HelloDocument();
    doc->SetModifiedFlag(TRUE);
    BoxWatcher box;
    EXPECT_FALSE(doc->OnSaveDocument(path.c_str()));
    EXPECT_NE(std::string::npos, box.Stop().find("form.txt"));
    EXPECT_EQ(Text("old contents"), ReadAll(path));
    EXPECT_TRUE(doc->IsModified());
}

// Damaged files, each a change of a good one: refused with a message naming the file, and the
// document merged into stays exactly as it was.
TEST_F(NativeFile, DamagedFilesAreRefusedWholeWithAMessage)
{
    auto source = HelloDocument();
    const std::vector<BYTE> good = ReadAll(Save(*source, "good.pdt"));
    const size_t text = 48 + 40 + 2720;   // the text box's tag
    auto put = [](std::vector<BYTE> b, size_t at, std::vector<BYTE> v) {
        std::copy(v.begin(), v.end(), b.begin() + (long)at);
        return b;
    };
    CString notTemplate, tooNew;
    notTemplate.LoadString(IDP_NOT_A_TEMPLATE);
    tooNew.LoadString(IDP_FILE_TOO_NEW);
    const struct {
        const char* what;
        std::vector<BYTE> bytes;
        std::string message;   // a part of the message shown
    } cases[] = {
        {"other magic", put(good, 0, Text("RKX")), (const char*)notTemplate},
        {"template flag 0", put(good, 48, Int32(0)), (const char*)notTemplate},
        {"newer version", put(good, 4, Int32(3)), (const char*)tooNew},
        {"cut inside a record", std::vector<BYTE>(good.begin(), good.begin() + (long)text + 100), "end of file"},
        {"negative page count", put(good, 36, Int32(-2)), "bad.pdt"},
        {"huge page count", put(good, 36, Int32(0x7FFFFFFF)), "bad.pdt"},
        {"unit scale 0", put(good, 8, Double(0)), "bad.pdt"},
        {"negative record index", put(good, 52, Int32(-1)), "bad.pdt"},
        {"record above its kind's size", put(good, text + 8, Int32(200)), "bad.pdt"},
        {"text length beyond the file", put(good, text + 12 + 136, Int32(0x10000000)), "bad.pdt"},
        {"object unit scale NaN", put(good, text + 12 + 8, Double(NAN)), "bad.pdt"},
        {"properties text without NUL", put(good, 88 + 4, std::vector<BYTE>(255, 'x')), "bad.pdt"},
        {"unknown tag longer than the file", put(good, text, Int32(7)), "bad.pdt"},
    };
    const std::string path = m_folder.Path("bad.pdt");
    for (const auto& c : cases) {
        WriteAll(path, c.bytes);
        auto doc = NewDocument();
        Add(*doc, new CTranspRectangle(nullptr, CRect(1, 1, 9, 9), RGB(0, 0, 0), 1, 0));
        const std::string before = Objects(*doc);
        BoxWatcher box;
        doc->MergeToDoc(path.c_str());
        EXPECT_NE(std::string::npos, box.Stop().find(c.message)) << c.what;
        EXPECT_EQ(before, Objects(*doc)) << c.what;
        EXPECT_EQ(1, doc->GetPageInfo(0)->m_DBTable.GetRecordsCount()) << c.what;
        EXPECT_FALSE(doc->IsModified()) << c.what;
    }
}

// A page image whose PNG no longer matches its chunk's CRC: the file is refused whole when it
// opens, not when the page is first shown.
TEST_F(NativeFile, PageImageWithABrokenChunkIsRefused)
{
    auto source = HelloDocument();
    LBitmapBase bitmap;
    MakeImage(bitmap, 40, 30, 300, RGB(200, 100, 50));
    source->GetPageInfo(1)->TakeImage(bitmap, CPoint(0, 0), TRUE);
    const std::vector<BYTE> good = ReadAll(Save(*source, "good.pdt"));
    const BYTE idat[] = {'I', 'D', 'A', 'T'};
    const size_t at = (size_t)(std::search(good.begin(), good.end(), idat, idat + 4) - good.begin());
    ASSERT_LT(at + 8, good.size());
    const struct {
        const char* what;
        size_t offset;   // of the byte changed
    } cases[] = {
        {"a byte of the image data", at + 5},
        {"a byte of the chunk's type", at + 1},
    };
    const std::string path = m_folder.Path("bad.pdt");
    for (const auto& c : cases) {
        std::vector<BYTE> bytes = good;
        bytes[c.offset] ^= 0x01;
        WriteAll(path, bytes);
        auto doc = NewDocument();
        BoxWatcher box;
        EXPECT_FALSE(doc->OnOpenDocument(path.c_str())) << c.what;
        EXPECT_NE(std::string::npos, box.Stop().find("bad.pdt")) << c.what;
    }
    // The unchanged file opens, its page image undecoded until used.
    auto doc = NewDocument();
    ASSERT_TRUE(doc->OnOpenDocument(m_folder.Path("good.pdt").c_str()));
    EXPECT_FALSE(doc->GetPageInfo(1)->IsImageDecoded());
    EXPECT_EQ(CPoint(40, 30), doc->GetPageSize(1));
}

TEST_F(NativeFile, ReaderEdgeCasesOfTheLayout)
{
    auto source = HelloDocument();
    const std::vector<BYTE> good = ReadAll(Save(*source, "good.pdt"));
    const size_t end = good.size() - 4;
    std::vector<BYTE> skipped(good.begin(), good.begin() + (long)end);
    skipped = Concat({skipped, Int32(7), Int32(12), std::vector<BYTE>(12, 0xEE), Int32(0)});
    std::vector<BYTE> zeroPages = good;
    std::memcpy(&zeroPages[36], Int32(0).data(), 4);
    std::vector<BYTE> fourth = good;
    fourth[3] = 'Z';
    const struct {
        const char* what;
        std::vector<BYTE> bytes;
        int pages;
    } cases[] = {{"a tag of no known kind is skipped", skipped, 2},
                 {"page count 0 opens one page", zeroPages, 1},
                 {"the fourth magic byte does not count", fourth, 2}};
    for (const auto& c : cases) {
        const std::string path = m_folder.Path("edge.pdt");
        WriteAll(path, c.bytes);
        auto doc = NewDocument();
        ASSERT_TRUE(doc->OnOpenDocument(path.c_str())) << c.what;
        EXPECT_EQ(c.pages, doc->GetPageCount()) << c.what;
        EXPECT_EQ("6:Text0@0 ", Objects(*doc).substr(0, 10)) << c.what;
    }
}

TEST_F(NativeFile, MergeAddsObjectsTablesAndNewNames)
{
    auto source = HelloDocument();
    const std::string path = Save(*source, "merge.pdt");
    auto doc = HelloDocument();
    doc->SetModifiedFlag(FALSE);
    doc->MergeToDoc(path.c_str());
    // Same page count: the objects keep their pages; the repeated name is made new.
    EXPECT_EQ("6:Text0@0 6:Text1@0 /", Objects(*doc));
    EXPECT_EQ(2, doc->GetPageInfo(0)->m_DBTable.GetFieldsCount());
    EXPECT_TRUE(doc->IsModified());
}

// The older format: the image file's name, then older edit objects behind the framework's object
// header; each becomes a text box or a check mark on page 0, and the image opens from the
// folder of the file read.
TEST_F(NativeFile, OlderFormatObjectsBecomeTextBoxesAndCheckMarks)
{
    ASSERT_TRUE(WriteImageFile(m_folder.Path("scan.bmp"), FILE_BMP, 1, 96));
    auto edit = [](const char* lines, BOOL checkMark, int x) {
        CTransparentEdit object;
        object.Create(x, 500, nullptr, 1e-5, checkMark);
        object.SetTextStyle(Style());
        if (!checkMark)
            object.SetText(lines);
        return StoreBytes([&](CArchive& ar) { object.Serialize(ar); });
    };
    const std::vector<BYTE> className = Text("CTransparentEdit");
    const std::vector<BYTE> file = Concat({{16}, Text("C:\\gone\\scan.bmp"), Int32(1), {0xFF, 0xFF, 0, 0, 16, 0},
                                           className, edit("one\r\ntwo", FALSE, 100), Int32(9), Int32(1),
                                           {0x01, 0x80}, edit("", TRUE, 700), Int32(0)});
    const std::string path = m_folder.Path("old.pdt");
    WriteAll(path, file);
    auto doc = NewDocument();
    CFile in(path.c_str(), CFile::modeRead);
    CArchive ar(&in, CArchive::load);
    doc->LoadingSerialize2(ar);
    EXPECT_EQ("6:Untitled@0 7:Untitled@0 ", Objects(*doc));
    CTranspText* text = dynamic_cast<CTranspText*>(doc->GetObjectsList(0)->GetHead());
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(std::string("one\r\ntwo"), (const char*)text->GetText());
    EXPECT_EQ(RGB(10, 20, 30), text->GetTextStyle().color);
    CTranspCheckMark* check = dynamic_cast<CTranspCheckMark*>(doc->GetObjectsList(0)->GetTail());
    ASSERT_NE(nullptr, check);
    EXPECT_EQ(RGB(10, 20, 30), check->GetColor());
    EXPECT_TRUE(doc->IsImageAvailable(0));
}

TEST_F(NativeFile, OlderEditObjectKeepsTenUndoStepsAndReadsLongBlocks)
{
    CTransparentEdit edit;
    edit.Create(1, 2, nullptr, 1e-5, FALSE);
    for (int i = 0; i < 14; ++i) {
        edit.SetText(std::to_string(i).c_str());
        edit.AddUndoText();
    }
    EXPECT_EQ(11, edit.GetUndoCount());
    EXPECT_TRUE(edit.Undo());
    EXPECT_EQ(std::string("12"), (const char*)edit.GetText());
    EXPECT_TRUE(edit.IsRedo());
    EXPECT_TRUE(edit.Redo());
    EXPECT_EQ(std::string("13"), (const char*)edit.GetText());
    // A tag-1 block longer than 132 bytes: its rest is passed over.
    std::vector<BYTE> block(140, 0);
    block[0] = 132;
    block[4] = 55;
    const std::vector<BYTE> bytes = Concat({Int32(1), Int32(140), block, Int32(2), Int32(1), {2}, Text("hi"), Int32(0)});
    CTransparentEdit read;
    LoadArchive in(bytes);
    read.Serialize(in.ar());
    EXPECT_EQ(CPoint(55, 0), read.GetPosition());
    EXPECT_EQ(std::string("hi"), (const char*)read.GetText());
    EXPECT_EQ(0u, in.Remaining());
}
