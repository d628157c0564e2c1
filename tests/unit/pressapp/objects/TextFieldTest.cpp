// The text field's model: its two parts, the transfer block and the file record byte for byte
// (damaged ones refused), and the round trips of texts holding 0xB6 and double-byte bytes
// through both, for the text box as well. Face names come back ending within their field.
#include <cstring>
#include <memory>
#include <gtest/gtest.h>
#include "ArchiveBytes.h"
#include "TranspTextField.h"

namespace {

TEXTSTYLE Style(COLORREF colour = RGB(1, 2, 3))
{
    TEXTSTYLE s = {};
    std::strcpy(s.logFont.lfFaceName, "Arial");
    s.logFont.lfCharSet = 0;
    s.logFont.lfItalic = 1;
    s.pointSize = 11;
    s.logFont.lfHeight = -110;
    s.color = colour;
    s.alignment = 2;
    return s;
}

std::vector<uint8_t> BlockBytes(HGLOBAL block)
{
    const size_t size = ::GlobalSize(block);
    const uint8_t* p = (const uint8_t*)::GlobalLock(block);
    std::vector<uint8_t> bytes(p, p + size);
    ::GlobalUnlock(block);
    return bytes;
}

HGLOBAL ToBlock(const std::vector<uint8_t>& bytes)
{
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size());
    std::memcpy(::GlobalLock(block), bytes.data(), bytes.size());
    ::GlobalUnlock(block);
    return block;
}

// A field held the way the page lists hold it: by its frame part.
std::unique_ptr<CTranspBaseClass> HeldByFrame(CTranspTextField* field)
{
    return std::unique_ptr<CTranspBaseClass>(static_cast<CTranspGraphClass*>(field));
}

TEST(TextField, BothPartsAnswerAsOneField)
{
    auto* field = new CTranspTextField(nullptr, 1000, 2000, Style(), 3);
    field->SetText("value", FALSE);
    std::unique_ptr<CTranspBaseClass> frame = HeldByFrame(field);
    CTranspBaseClass* text = static_cast<CTranspText*>(field);
    ASSERT_NE((void*)frame.get(), (void*)text) << "two distinct base parts";

    for (CTranspBaseClass* part : {frame.get(), text}) {
        EXPECT_EQ(OBJKIND_TEXTFIELD, part->GetObjectKind());
        EXPECT_EQ(static_cast<CTranspText*>(field), part->AsText()) << "one text part from either";
        EXPECT_EQ(field, CTranspTextField::FromObject(part));
        EXPECT_TRUE(part->IsKindOf(RUNTIME_CLASS(CTranspText)));
    }
    EXPECT_EQ(nullptr, CTranspTextField::FromObject(nullptr));
    CTranspText plain(nullptr, 0, 0, Style(), "x", 0, TRUE);
    EXPECT_EQ(nullptr, CTranspTextField::FromObject(&plain));

    // The frame part answers as a shape, the text part as a text.
    field->SetText("", FALSE);
    EXPECT_FALSE(frame->IsEmpty());
    EXPECT_TRUE(text->IsEmpty());
    EXPECT_TRUE(frame->CanCopy());
    EXPECT_FALSE(text->CanCopy());

    // Names, focus and selection set through either part reach both.
    frame->SetObjectName("Text4");
    EXPECT_STREQ("Text4", text->GetObjectName());
    EXPECT_STREQ("Text4", frame->GetObjectName());
    frame->SetFocused(TRUE);
    EXPECT_TRUE(text->IsFocused());
    EXPECT_TRUE(frame->IsFocused());
    text->SetSelected(TRUE);
    EXPECT_TRUE(frame->IsSelected());

    // One undo history, whichever part records or undoes.
    field->SetText("one", FALSE);
    frame->AddUndo();
    field->SetText("two", FALSE);
    field->SetFrame(CRect(0, 0, 5000, 6000));
    text->AddUndo();
    EXPECT_TRUE(frame->IsUndo());
    frame->Undo();
    EXPECT_STREQ("one", field->GetText());
    EXPECT_EQ(CRect(1000, 2000, 1000, 2000).TopLeft(), field->GetFrame().TopLeft());
    EXPECT_TRUE(text->IsRedo());
    text->Redo();
    EXPECT_STREQ("two", field->GetText());
    EXPECT_EQ(CRect(0, 0, 5000, 6000), field->GetFrame());
}

TEST(TextField, ResizePastTheOppositeCornerTurnsTheHandle)
{
    CTranspTextField field(nullptr, 0, 0, Style(), 0);
    field.SetFrame(CRect(1000, 1000, 5000, 3000));
    // Take the bottom-right handle (a view-less object converts 1:1) and drag it past the
    // top-left corner.
    CRect bounds;
    static_cast<CTranspGraphClass&>(field).GetBoundsRect(&bounds);
    const CPoint corner(bounds.right - 2, bounds.bottom - 2);
    ASSERT_EQ(CTranspGraphClass::CAPTURE_BOTTOMRIGHT, field.GetCapture(corner));
    ASSERT_TRUE(static_cast<CTranspGraphClass&>(field).OnLButtonDown(0, corner));
    field.Resize(-6000, -3000);
    EXPECT_EQ(CRect(-1000, 0, 1000, 1000), field.GetFrame()) << "normalised at once";
    EXPECT_EQ(CTranspGraphClass::CAPTURE_TOPLEFT, field.GetCaptureCode()) << "the drag goes on with the mirrored handle";
    field.Resize(500, 200);
    EXPECT_EQ(CRect(-500, 200, 1000, 1000), field.GetFrame());
}

TEST(TextField, TransferBlockByteForByte)
{
    CTranspBaseClass::SetUnitScale(1e-5);
    CTranspTextField field(nullptr, 0, 0, Style(), 0);
    field.SetTextStyle(Style(RGB(7, 8, 9)), FALSE);
    field.SetFrame(CRect(-1200, 3400, 56000, 78000));
    field.SetText("ab\r\n\xB6", FALSE);
    HGLOBAL block = field.GetObData();
    ASSERT_TRUE(block);
    std::vector<uint8_t> bytes = BlockBytes(block);
    ::GlobalFree(block);
    const std::string text = "ab\r\n\xB6";
    ASSERT_EQ(text.size() + 129, bytes.size());
    std::vector<uint8_t> expect(bytes.size(), 0);
    auto put = [&](size_t at, int32_t v) { std::memcpy(&expect[at], &v, 4); };
    put(0, (int32_t)bytes.size());
    put(4, OBJKIND_TEXTFIELD);
    put(8, 1);
    const double scale = 1e-5;
    std::memcpy(&expect[16], &scale, 8);
    std::memcpy(&expect[24], &field.GetTextStyle(), 84);
    put(108, -1200);
    put(112, 3400);
    put(116, 56000);
    put(120, 78000);
    std::memcpy(&expect[124], text.data(), text.size());
    EXPECT_EQ(expect, bytes);

    // A copy placed at (x, y): the frame's top-left moves there, the size stays.
    HGLOBAL again = ToBlock(bytes);
    std::unique_ptr<CTranspBaseClass> copy(field.CreateFromObData(nullptr, again, 9000, 100, 2));
    ASSERT_TRUE(copy);
    CTranspTextField* f = CTranspTextField::FromObject(copy.get());
    ASSERT_TRUE(f);
    EXPECT_EQ(CRect(9000, 100, 66200, 74700), f->GetFrame());
    EXPECT_STREQ(text.c_str(), f->GetText()) << "the user's 0xB6 survives";
    EXPECT_EQ(2, copy->GetPageNumber());
    POINT ref, place;
    copy->GetPasteRefPoints(&ref, &place);
    EXPECT_EQ(9000, ref.x);
    EXPECT_EQ(100, place.y);
    ::GlobalFree(again);

    // Damaged blocks make nothing: cut short, text without its NUL, a zero unit scale.
    std::vector<std::vector<uint8_t>> damaged = {
        std::vector<uint8_t>(bytes.begin(), bytes.begin() + 100),
        std::vector<uint8_t>(bytes.begin(), bytes.begin() + 124 + (long)text.size()),
        bytes,
    };
    std::memset(&damaged[2][16], 0, 8);
    for (const auto& d : damaged) {
        HGLOBAL bad = ToBlock(d);
        EXPECT_EQ(nullptr, field.CreateFromObData(nullptr, bad, 0, 0, 0)) << d.size();
        ::GlobalFree(bad);
    }
}

TEST(TextField, FileRecordByteForByteAndReadHorizontal)
{
    CTranspBaseClass::SetUnitScale(1e-5);
    TEXTSTYLE s = Style();
    s.orientation = 1;   // a field may be turned while edited
    s.stepped = 1;
    s.charStep = 777;
    CTranspTextField field(nullptr, 0, 0, Style(), 5);
    field.SetTextStyle(s, FALSE);
    field.SetFrame(CRect(10, 20, 30, 40));
    field.SetText("\x82\xA0\xB6", FALSE);
    std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { field.Serialize(ar); });
    const std::string text = "\x82\xA0\xB6";
    ASSERT_EQ(4 + 144 + 4 + text.size(), bytes.size());
    std::vector<BYTE> rec(144, 0);
    auto put = [&](size_t at, int32_t v) { std::memcpy(&rec[at], &v, 4); };
    put(0, 144);
    put(4, 1);
    const double scale = 1e-5;
    std::memcpy(&rec[8], &scale, 8);
    put(16, 10), put(20, 20), put(24, 30), put(28, 40);
    std::memcpy(&rec[32], &field.GetTextStyle().logFont, 60);
    put(92, 11), put(96, (int32_t)RGB(1, 2, 3)), put(100, 1), put(104, 777), put(108, 5), put(112, 2), put(116, 0);
    std::vector<BYTE> textBytes(text.begin(), text.end());
    EXPECT_EQ(Concat({Int32(144), rec, Int32((int32_t)text.size()), textBytes}), bytes);

    LoadArchive in(bytes);
    CTranspTextField r;
    r.Serialize(in.ar());
    EXPECT_EQ(0u, in.Remaining());
    EXPECT_STREQ(text.c_str(), r.GetText());
    EXPECT_EQ(CRect(10, 20, 30, 40), r.GetFrame());
    EXPECT_EQ(5, r.CTranspText::GetPageNumber());
    EXPECT_EQ(5, r.CTranspGraphClass::GetPageNumber());
    EXPECT_EQ(0, r.GetTextStyle().orientation);
    EXPECT_EQ(0, r.GetTextStyle().logFont.lfEscapement) << "the font is read unturned with the orientation";
    EXPECT_EQ(0, r.GetTextStyle().logFont.lfOrientation);

    // A field's record holds no text; a damaged record is refused.
    field.SetField(TRUE);
    std::vector<BYTE> fieldBytes = StoreBytes([&](CArchive& ar) { field.Serialize(ar); });
    EXPECT_EQ(Concat({Int32(144), std::vector<BYTE>(fieldBytes.begin() + 4, fieldBytes.begin() + 148), Int32(0)}),
              fieldBytes);
    std::vector<std::vector<BYTE>> damaged = {
        Concat({Int32(1 << 30), rec}),                       // a length the file cannot hold
        Concat({Int32(144), rec, Int32(50), Int32(0)}),      // text longer than what is left
        Concat({Int32(144), rec, Int32(-1)}),                // a negative text length
    };
    for (const auto& d : damaged) {
        LoadArchive bad(d);
        CTranspTextField x;
        EXPECT_THROW(x.Serialize(bad.ar()), CArchiveException) << d.size();
    }
}

TEST(TextField, FaceNamesEndWithinTheirField)
{
    TEXTSTYLE s = Style();
    std::memset(s.logFont.lfFaceName, 'F', LF_FACESIZE);   // no NUL in 32 bytes
    const std::string expectFace(LF_FACESIZE - 1, 'F');
    // The transfer blocks of both kinds.
    for (int32_t kind : {OBJKIND_TEXT, OBJKIND_TEXTFIELD}) {
        OBJECTDATAFIELDS f;
        f.kind = kind;
        std::memcpy(f.textStyle, &s, sizeof s);
        f.text = "t";
        HGLOBAL block = ToBlock(EncodeObjectData(f));
        std::unique_ptr<CTranspBaseClass> copy(kind == OBJKIND_TEXT
                                                   ? CTranspText().CreateFromObData(nullptr, block, 0, 0, 0)
                                                   : CTranspTextField().CreateFromObData(nullptr, block, 0, 0, 0));
        ::GlobalFree(block);
        ASSERT_TRUE(copy) << kind;
        EXPECT_EQ(expectFace, std::string(copy->AsText()->GetTextStyle().logFont.lfFaceName)) << kind;
    }
    // The file records of both kinds.
    CTranspText text(nullptr, 0, 0, Style(), "t", 0, TRUE);
    CTranspTextField field(nullptr, 0, 0, Style(), 0);
    for (CTranspText* t : {&text, static_cast<CTranspText*>(&field)}) {
        std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { t->Serialize(ar); });
        const size_t face = (t == &text ? 24 : 32) + 4 + 28;
        std::memset(&bytes[face], 'F', LF_FACESIZE);
        LoadArchive in(bytes);
        std::unique_ptr<CTranspText> r(t == &text ? new CTranspText : static_cast<CTranspText*>(new CTranspTextField));
        r->Serialize(in.ar());
        EXPECT_EQ(expectFace, std::string(r->GetTextStyle().logFont.lfFaceName));
    }
}

// Texts holding 0xB6 and double-byte bytes come back as they were from the text box's block and
// record; only the empty text comes back as the marker.
TEST(TextField, PilcrowAndDoubleByteTextsRoundTripThroughTheTextBox)
{
    for (const char* value : {"\xB6", "a\xB6\r\n\xB6", "\x82\xA0\x82\xB6", "\x83\xB6\r\n", ""}) {
        CTranspText t(nullptr, 0, 0, Style(), value, 0, TRUE);
        const std::string expect = (const char*)t.GetText();
        HGLOBAL block = t.GetObData();
        std::unique_ptr<CTranspBaseClass> copy(t.CreateFromObData(nullptr, block, 0, 0, 0));
        ::GlobalFree(block);
        ASSERT_TRUE(copy);
        EXPECT_EQ(expect, std::string(copy->AsText()->GetText())) << value;
        EXPECT_EQ(t.IsEmpty(), copy->IsEmpty()) << value;

        std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { t.Serialize(ar); });
        LoadArchive in(bytes);
        CTranspText r;
        r.Serialize(in.ar());
        EXPECT_EQ(expect, std::string(r.GetText())) << value;
        EXPECT_EQ(*value == 0, r.IsEmpty() != FALSE) << value;
    }
}

}  // namespace
