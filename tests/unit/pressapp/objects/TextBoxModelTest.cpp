// The text box's model without a view: lines, style invariants, undo steps, the transfer block
// and the file record.
#include <cstring>
#include <gtest/gtest.h>
#include "ArchiveBytes.h"
#include "DBImport/Variant.h"
#include "TranspText.h"

namespace {

const char kMarker[] = "\xB6";

TEXTSTYLE Style(int points, int orientation = 0, COLORREF colour = RGB(200, 0, 0))
{
    TEXTSTYLE s = {};
    std::strcpy(s.logFont.lfFaceName, "Arial");
    s.logFont.lfWeight = FW_NORMAL;
    s.pointSize = points;
    s.color = colour;
    s.orientation = orientation;
    return s;
}

std::vector<std::string> Lines(const CTranspText& t)
{
    std::vector<std::string> out;
    for (int i = 0; i < t.GetLineCount(); ++i)
        out.push_back((const char*)t.GetLine(i));
    return out;
}

TEST(TextBoxModel, SetTextSplitsAtCrLfOnly)
{
    const struct {
        const char* text;
        std::vector<std::string> lines;
        const char* back;   // GetText
        bool empty;
    } cases[] = {
        {"", {kMarker}, "", true},
        {"\r\n", {kMarker}, "", true},
        {"a\r\n\r\nb", {"a", "", "b"}, "a\r\n\r\nb", false},
        {"a\r\n", {"a"}, "a", false},
        {"a\nb", {"a\nb"}, "a\nb", false},
        {"a\rb\r\nc", {"a\rb", "c"}, "a\rb\r\nc", false},
        {"\r\nx", {"", "x"}, "\r\nx", false},
        // A user's own 0xB6 ("¶") is a character, never the empty-line marker.
        {"\xB6", {"\xB6"}, "\xB6", false},
        {"\xB6\r\n\xB6", {"\xB6", "\xB6"}, "\xB6\r\n\xB6", false},
        {"\xB6\xB6", {"\xB6\xB6"}, "\xB6\xB6", false},
    };
    for (const auto& c : cases) {
        CTranspText t(nullptr, 0, 0, Style(12), "old\r\ntext", 0, TRUE);
        t.SetText(c.text, FALSE);
        EXPECT_EQ(c.lines, Lines(t)) << c.text;
        EXPECT_STREQ(c.back, t.GetText()) << c.text;
        EXPECT_EQ(c.empty, t.IsEmpty() != FALSE) << c.text;
    }
}

TEST(TextBoxModel, NewTextWithoutTextHoldsTheMarker)
{
    CTranspText t(nullptr, 100, 200, Style(12), nullptr, 3, FALSE);
    EXPECT_EQ(std::vector<std::string>{kMarker}, Lines(t));
    EXPECT_STREQ("", t.GetText());
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_EQ(3, t.GetPageNumber());
    EXPECT_EQ(100, t.GetAnchor().x);
    EXPECT_EQ(200, t.GetAnchor().y);
    CTranspText reader;
    EXPECT_EQ(0, reader.GetLineCount());
    EXPECT_TRUE(reader.IsEmpty()) << "no lines at all";
}

TEST(TextBoxModel, SetTextStyleInvariants)
{
    const struct {
        int points, orientation, escapement;
    } cases[] = {{12, 0, 0}, {9, 1, 900}, {30, 2, -900}, {12, 5, 0}};
    for (const auto& c : cases) {
        TEXTSTYLE s = Style(c.points, c.orientation);
        s.logFont.lfHeight = 77;
        s.logFont.lfWidth = 13;
        s.logFont.lfEscapement = s.logFont.lfOrientation = 450;
        CTranspText t(nullptr, 0, 0, Style(10), "x", 0, TRUE);
        t.SetTextStyle(s, FALSE);
        const LOGFONTA& lf = t.GetTextStyle().logFont;
        EXPECT_EQ(-10 * c.points, lf.lfHeight) << c.orientation;
        EXPECT_EQ(0, lf.lfWidth);
        EXPECT_EQ(c.escapement, lf.lfEscapement) << c.orientation;
        EXPECT_EQ(c.escapement, lf.lfOrientation) << c.orientation;
        EXPECT_EQ(c.orientation, t.GetTextStyle().orientation) << "kept as given";
    }
}

TEST(TextBoxModel, PointSizeFlagOfTheToolConstructor)
{
    TEXTSTYLE s = Style(14, 1);
    s.logFont.lfHeight = 5;
    s.logFont.lfWidth = 6;
    s.logFont.lfEscapement = 123;
    CTranspText withFlag(nullptr, 0, 0, s, "x", 0, TRUE);
    EXPECT_EQ(-140, withFlag.GetTextStyle().logFont.lfHeight);
    EXPECT_EQ(0, withFlag.GetTextStyle().logFont.lfWidth);
    EXPECT_EQ(123, withFlag.GetTextStyle().logFont.lfEscapement) << "escapement stays";
    CTranspText without(nullptr, 0, 0, s, "x", 0, FALSE);
    EXPECT_EQ(0, std::memcmp(&s, &without.GetTextStyle(), sizeof s)) << "copied unchanged";
}

TEST(TextBoxModel, UndoStepRoundTrip)
{
    CTranspText t(nullptr, 1000, 2000, Style(12), "first\r\nline", 0, TRUE);
    t.SetCaret({3, 1});
    std::unique_ptr<CTranspUndoStep> step(t.GetUndoState());
    ASSERT_TRUE(step);
    TEXTSTYLE before = t.GetTextStyle();

    t.SetText("changed", FALSE);
    t.SetCaret({0, 0});
    t.MoveBy(500, -700);
    t.SetTextStyle(Style(30, 2), FALSE);
    t.SetUndoState(step.get());

    EXPECT_STREQ("first\r\nline", t.GetText());
    EXPECT_EQ(3, t.GetCaret().x);
    EXPECT_EQ(1, t.GetCaret().y);
    EXPECT_EQ(1000, t.GetAnchor().x);
    EXPECT_EQ(2000, t.GetAnchor().y);
    EXPECT_EQ(0, std::memcmp(&before, &t.GetTextStyle(), sizeof before));

    // The style comes back as recorded, not through SetTextStyle's invariants.
    CTranspTextUndo odd;
    odd.text = "";
    odd.style = Style(12, 1);
    odd.style.logFont.lfHeight = 55;
    t.SetUndoState(&odd);
    EXPECT_EQ(55, t.GetTextStyle().logFont.lfHeight);
    EXPECT_TRUE(t.IsEmpty());
}

TEST(TextBoxModel, UndoableChangesWalkTheChain)
{
    CTranspText t(nullptr, 0, 0, Style(12), "a", 0, TRUE);
    t.AddUndo();
    t.SetText("b", TRUE);
    t.SetTextStyle(Style(20), TRUE);
    t.SetText("c", FALSE);   // not a step
    ASSERT_EQ(3, t.GetUndoCount());
    t.Undo();
    EXPECT_STREQ("b", t.GetText());
    EXPECT_EQ(-120, t.GetTextStyle().logFont.lfHeight);
    t.Undo();
    EXPECT_STREQ("a", t.GetText());
    t.Redo();
    t.Redo();
    EXPECT_EQ(-200, t.GetTextStyle().logFont.lfHeight);
}

TEST(TextBoxModel, TransferBlockRoundTrip)
{
    TEXTSTYLE s = Style(11, 2, RGB(1, 2, 3));
    s.stepped = 1;
    s.charStep = 25000;
    s.alignment = 2;
    CTranspText t(nullptr, 100, 200, Style(12), nullptr, 0, TRUE);
    t.SetTextStyle(s, FALSE);
    t.SetText("one\r\n\r\ntwo", FALSE);
    CTranspBaseClass::SetUnitScale(2e-5);
    HGLOBAL block = t.GetObData();
    CTranspBaseClass::SetUnitScale(1e-5);
    ASSERT_TRUE(block);

    OBJECTDATAFIELDS f;
    {
        const uint8_t* p = (const uint8_t*)::GlobalLock(block);
        ASSERT_TRUE(DecodeObjectData(p, ::GlobalSize(block), f));
        ::GlobalUnlock(block);
    }
    EXPECT_EQ(OBJKIND_TEXT, f.kind);
    EXPECT_EQ(1, f.version);
    EXPECT_EQ("one\r\n\r\ntwo", f.text);
    EXPECT_EQ(0, std::memcmp(f.textStyle, &t.GetTextStyle(), sizeof(TEXTSTYLE)));
    EXPECT_DOUBLE_EQ(2e-5, f.unitScale);

    std::unique_ptr<CTranspBaseClass> copy(t.CreateFromObData(nullptr, block, 7000, 8000, 4));
    ASSERT_TRUE(copy);
    CTranspText* text = copy->AsText();
    ASSERT_TRUE(text);
    EXPECT_STREQ("one\r\n\r\ntwo", text->GetText());
    EXPECT_EQ(0, std::memcmp(&t.GetTextStyle(), &text->GetTextStyle(), sizeof(TEXTSTYLE)));
    EXPECT_EQ(7000, text->GetAnchor().x);
    EXPECT_EQ(8000, text->GetAnchor().y);
    EXPECT_EQ(4, text->GetPageNumber());
    EXPECT_DOUBLE_EQ(2e-5, CTranspBaseClass::GetUnitScale()) << "reading sets the program-wide scale";
    CTranspBaseClass::SetUnitScale(1e-5);
    ::GlobalFree(block);

    // An empty text travels as the empty string and comes back as the marker.
    CTranspText empty(nullptr, 0, 0, Style(12), nullptr, 0, TRUE);
    HGLOBAL emptyBlock = empty.GetObData();
    std::unique_ptr<CTranspBaseClass> emptyCopy(empty.CreateFromObData(nullptr, emptyBlock, 0, 0, 0));
    ASSERT_TRUE(emptyCopy);
    EXPECT_EQ(std::vector<std::string>{kMarker}, Lines(*emptyCopy->AsText()));
    ::GlobalFree(emptyBlock);
}

TEST(TextBoxModel, BlockOfAnotherKindMakesNoText)
{
    OBJECTDATAFIELDS f;
    f.kind = OBJKIND_RECTANGLE;
    std::vector<uint8_t> bytes = EncodeObjectData(f);
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(::GlobalLock(block), bytes.data(), bytes.size());
    ::GlobalUnlock(block);
    CTranspText t;
    EXPECT_EQ(nullptr, t.CreateFromObData(nullptr, block, 0, 0, 0));
    ::GlobalFree(block);
}

TEST(TextBoxModel, RecordCellExchange)
{
    const struct {
        const char* text;
        BOOL emptyIsNull;
        int type;
    } cases[] = {{"", TRUE, VALUE_NULL}, {"", FALSE, VALUE_STRING}, {"a\r\nb", TRUE, VALUE_STRING}};
    for (const auto& c : cases) {
        CTranspText t(nullptr, 0, 0, Style(12), c.text, 0, TRUE);
        CVariant cell(12);
        t.SaveFieldValue(cell, c.emptyIsNull);
        EXPECT_EQ(c.type, cell.GetType()) << c.text;
        EXPECT_STREQ(c.text, cell.GetString());
    }
    CTranspText t(nullptr, 0, 0, Style(12), "old", 0, TRUE);
    CVariant cell("x\r\ny");
    t.LoadFieldValue(cell);
    EXPECT_EQ(2, t.GetLineCount());
    CVariant null;
    t.LoadFieldValue(null);
    EXPECT_TRUE(t.IsEmpty());
}

TEST(TextBoxModel, FileRecordRoundTrip)
{
    const struct {
        int orientationStored, orientationRead;
        BOOL field;
        const char* text;
        const char* textRead;
    } cases[] = {
        {1, 1, FALSE, "Hello\r\nworld", "Hello\r\nworld"},
        {2, 2, FALSE, "x", "x"},
        {0, 0, TRUE, "field value", ""},
    };
    for (const auto& c : cases) {
        TEXTSTYLE s = Style(13, c.orientationStored, RGB(9, 8, 7));
        s.stepped = 1;
        s.charStep = 12345;
        s.alignment = 1;
        CTranspText t(nullptr, 4321, 8765, Style(10), nullptr, 2, TRUE);
        t.SetTextStyle(s, FALSE);
        t.SetText(c.text, FALSE);
        t.SetField(c.field);
        std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { t.Serialize(ar); });
        ASSERT_EQ(4 + 136 + 4 + (c.field ? 0 : std::strlen(c.text)), bytes.size());
        EXPECT_EQ(Int32(136), std::vector<BYTE>(bytes.begin(), bytes.begin() + 4));
        EXPECT_EQ(Int32(2), std::vector<BYTE>(bytes.begin() + 4 + 100, bytes.begin() + 4 + 104)) << "page";

        LoadArchive in(bytes);
        CTranspText r;
        r.Serialize(in.ar());
        EXPECT_STREQ(c.textRead, r.GetText());
        EXPECT_EQ(c.orientationRead, r.GetTextStyle().orientation);
        EXPECT_EQ(4321, r.GetAnchor().x);
        EXPECT_EQ(8765, r.GetAnchor().y);
        EXPECT_EQ(2, r.GetPageNumber());
        EXPECT_EQ(c.field, r.IsField());
        EXPECT_EQ(0, std::memcmp(&t.GetTextStyle(), &r.GetTextStyle(), sizeof(TEXTSTYLE)));
        EXPECT_EQ(0u, in.Remaining());
    }
}

TEST(TextBoxModel, DamagedFileRecordIsRefused)
{
    std::vector<BYTE> record(136, 0);
    const struct {
        const char* what;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"negative size", Concat({Int32(-1), record, Int32(0)})},
        {"size past the end", Concat({Int32(100000), record, Int32(0)})},
        {"negative text length", Concat({Int32(136), record, Int32(-5)})},
        {"text past the end", Concat({Int32(136), record, Int32(50), {'a', 'b'}})},
    };
    for (const auto& c : cases) {
        LoadArchive in(c.bytes);
        CTranspText r;
        EXPECT_THROW(r.Serialize(in.ar()), CArchiveException) << c.what;
    }
    // A longer record keeps its first 136 bytes and skips the rest.
    std::vector<BYTE> longer(140, 0);
    longer[16] = 7;
    LoadArchive in(Concat({Int32(140), longer, Int32(1), {'z'}}));
    CTranspText r;
    r.Serialize(in.ar());
    EXPECT_EQ(7, r.GetAnchor().x);
    EXPECT_STREQ("z", r.GetText());
}

}  // namespace
