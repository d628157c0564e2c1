// An object's copy to the clipboard and the data a drag of it offers.
#include <gtest/gtest.h>
#include <cstring>
#include "TranspBaseTestShape.h"

namespace {

std::vector<uint8_t> Bytes(HGLOBAL h)
{
    std::vector<uint8_t> b(h ? (size_t)::GlobalSize(h) : 0);
    if (!b.empty()) {
        std::memcpy(b.data(), ::GlobalLock(h), b.size());
        ::GlobalUnlock(h);
    }
    return b;
}

// The object's block as the clipboard holds it under `format`, empty when there is none.
std::vector<uint8_t> ClipboardBytes(UINT format)
{
    if (!::OpenClipboard(nullptr))
        return {};
    std::vector<uint8_t> b = Bytes(::GetClipboardData(format));
    ::CloseClipboard();
    return b;
}

// A clipboard opened without a window cannot take data after emptying it: open it for `owner`.
void PutText(HWND owner, const char* text)
{
    ASSERT_TRUE(::OpenClipboard(owner));
    ::EmptyClipboard();
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, strlen(text) + 1);
    std::memcpy(::GlobalLock(h), text, strlen(text) + 1);
    ::GlobalUnlock(h);
    ::SetClipboardData(CF_TEXT, h);
    ::CloseClipboard();
}

class ObjectClipboard : public ShapeViewTest {
protected:
    void SetUp() override
    {
        ShapeViewTest::SetUp();
        OpenPage(1);
        m_shape = AddShape(CRect(100, 200, 300, 400), RGB(4, 5, 6), 70);
        m_format = ::RegisterClipboardFormatA("Steorra Applications Transparent Objects");
        m_saved = CTranspBaseClass::GetClipboardFormat();
    }
    void TearDown() override
    {
        CTranspBaseClass::SetClipboardFormat(m_saved);
        ShapeViewTest::TearDown();
    }
    UINT m_format = 0;
    UINT m_saved = 0;
    TestShape* m_shape = nullptr;
};

TEST_F(ObjectClipboard, CopyPutsTheBlockUnderTheObjectFormat)
{
    CTranspBaseClass::SetClipboardFormat(m_format);
    PutText(m_view->GetSafeHwnd(), "before");
    m_shape->CopyToClipboard();
    HGLOBAL expected = m_shape->GetObData();
    std::vector<uint8_t> want = Bytes(expected);
    ::GlobalFree(expected);
    std::vector<uint8_t> got = ClipboardBytes(m_format);
    ASSERT_LE(want.size(), got.size());
    got.resize(want.size());
    EXPECT_EQ(want, got);
    EXPECT_FALSE(::IsClipboardFormatAvailable(CF_TEXT)) << "the clipboard was emptied first";
}

TEST_F(ObjectClipboard, NothingIsCopiedBeforeTheFormatIsRegistered)
{
    CTranspBaseClass::SetClipboardFormat(0);
    PutText(m_view->GetSafeHwnd(), "kept");
    m_shape->CopyToClipboard();
    EXPECT_TRUE(::IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_TRUE(ClipboardBytes(m_format).empty());
}

TEST_F(ObjectClipboard, NoBlockLeavesTheClipboardAsItWas)
{
    CTranspBaseClass::SetClipboardFormat(m_format);
    PutText(m_view->GetSafeHwnd(), "kept");
    m_shape->m_bNoBlock = true;
    m_shape->CopyToClipboard();
    EXPECT_TRUE(::IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_TRUE(ClipboardBytes(m_format).empty());
}

TEST_F(ObjectClipboard, DragSourceOffersCopiesOfTheBlock)
{
    HGLOBAL block = m_shape->GetObData();
    std::vector<uint8_t> want = Bytes(block);
    COleDataSource source;
    source.CacheGlobalData((CLIPFORMAT)m_format, block);
    COleDataObject data;
    data.Attach(source.GetDataObject(), FALSE);
    EXPECT_TRUE(data.IsDataAvailable((CLIPFORMAT)m_format));
    EXPECT_FALSE(data.IsDataAvailable(CF_TEXT));
    for (int i = 0; i < 2; ++i) {
        HGLOBAL copy = data.GetGlobalData((CLIPFORMAT)m_format);
        ASSERT_NE(nullptr, copy);
        EXPECT_NE(block, copy);
        std::vector<uint8_t> got = Bytes(copy);
        ::GlobalFree(copy);
        got.resize(want.size());
        EXPECT_EQ(want, got) << "copy " << i;
    }
    EXPECT_EQ(nullptr, data.GetGlobalData(CF_TEXT));
}

}  // namespace
