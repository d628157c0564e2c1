// The selection block: the writer's layout, and the reader refusing every block whose count,
// item lengths or object blocks do not fit its bytes.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <vector>
#include "BlockBytes.h"
#include "SelectionData.h"

namespace {

// Pins down the byte layout of a selection block and how strictly it is read back. Two fixed
// items, a rectangle and a text, each pair a reference rectangle with an encoded object block. One
// test checks the encoded bytes at fixed offsets; the others decode that block with spare memory
// behind it or with one thing damaged, or give the writer input it turns down. The fixture is
// built identically on every call, so results can be compared with a fresh copy.
std::vector<uint8_t> Rectangle(int32_t left)
{
    OBJECTDATAFIELDS f;
    f.kind = OBJKIND_RECTANGLE;
    f.rect = {left, 2, left + 30, 40};
    f.lineWidth = 3;
    return EncodeObjectData(f);
}

std::vector<uint8_t> Text()
{
    OBJECTDATAFIELDS f;
    f.kind = OBJKIND_TEXT;
    f.text = "two\r\nlines";
    return EncodeObjectData(f);
}

std::vector<SELECTIONITEM> TwoItems()
{
    std::vector<SELECTIONITEM> items(2);
    items[0].ref = {1200, 500, 1210, 505};
    items[0].block = Rectangle(7);
    items[1].ref = {3000, 700, 3001, 702};
    items[1].block = Text();
    return items;
}

}  // namespace

TEST(SelectionData, WriterLaysOutCountThenItemsOfLengthAndFourReferenceValues)
{
    const std::vector<SELECTIONITEM> items = TwoItems();
    const std::vector<uint8_t> bytes = EncodeSelectionData(items);
    const size_t n0 = items[0].block.size(), n1 = items[1].block.size();
    // An item takes its block plus 20 bytes: 4 for the length itself and 16 for the four reference
    // values. A wrong total stops the test here, because the reads below index into the bytes.
    ASSERT_EQ(4 + (n0 + 20) + (n1 + 20), bytes.size());
    EXPECT_EQ(2, IntAt(bytes, 0));
    EXPECT_EQ((int32_t)(n0 + 20), IntAt(bytes, 4));
    EXPECT_EQ(1200, IntAt(bytes, 8));
    EXPECT_EQ(500, IntAt(bytes, 12));
    EXPECT_EQ(1210, IntAt(bytes, 16));
    EXPECT_EQ(505, IntAt(bytes, 20));
    EXPECT_EQ(0, std::memcmp(bytes.data() + 24, items[0].block.data(), n0));
    // Items follow one another without padding. Within an item, left is 4 bytes in and bottom 16
    // bytes in.
    const size_t second = 4 + n0 + 20;
    EXPECT_EQ((int32_t)(n1 + 20), IntAt(bytes, second));
    EXPECT_EQ(3000, IntAt(bytes, second + 4));
    EXPECT_EQ(702, IntAt(bytes, second + 16));
    EXPECT_EQ(0, std::memcmp(bytes.data() + second + 20, items[1].block.data(), n1));
}

TEST(SelectionData, ReaderTakesTheWritersBlockAndMemoryBeyondIt)
{
    std::vector<uint8_t> bytes = EncodeSelectionData(TwoItems());
    bytes.resize(bytes.size() + 13, 0xCD);   // global memory comes in allocation steps
    std::vector<SELECTIONITEM> read;
    // Only the count and the item lengths tell where the data end, so the 13 extra bytes must
    // neither fail the read nor end up in the last block.
    ASSERT_TRUE(DecodeSelectionData(bytes.data(), bytes.size(), read));
    ASSERT_EQ(2u, read.size());
    EXPECT_EQ(3000, read[1].ref.left);
    EXPECT_EQ(702, read[1].ref.bottom);
    EXPECT_EQ(TwoItems()[0].block, read[0].block);
    EXPECT_EQ(TwoItems()[1].block, read[1].block);
}

TEST(SelectionData, ReaderRefusesDamagedBlocksAndLeavesTheOutputAlone)
{
    const std::vector<uint8_t> valid = EncodeSelectionData(TwoItems());
    const size_t n0 = TwoItems()[0].block.size();
    const size_t second = 4 + n0 + 20;
    // An item length of 19 is below the 20 bytes before the object, 4 would give an object of -16
    // bytes, and 20 + 23 leaves one of 23 bytes. For the last item, b.size() - second is the exact
    // length, so one more claims a single byte past the end.
    const struct {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"shorter than the count", [](std::vector<uint8_t>& b) { b.resize(3); }},
        {"count 0", [](std::vector<uint8_t>& b) { PutInt(b, 0, 0); }},
        {"negative count", [](std::vector<uint8_t>& b) { PutInt(b, 0, -1); }},
        {"one item more than there is", [](std::vector<uint8_t>& b) { PutInt(b, 0, 3); }},
        {"count beyond any memory", [](std::vector<uint8_t>& b) { PutInt(b, 0, 0x7FFFFFFF); }},
        {"item length below its head", [](std::vector<uint8_t>& b) { PutInt(b, 4, 19); }},
        {"item length that makes the block negative", [](std::vector<uint8_t>& b) { PutInt(b, 4, 4); }},
        {"item length without room for an object head", [](std::vector<uint8_t>& b) { PutInt(b, 4, 20 + 23); }},
        {"negative item length", [](std::vector<uint8_t>& b) { PutInt(b, 4, -100); }},
        {"last item reaching past the end", [=](std::vector<uint8_t>& b) { PutInt(b, second, (int32_t)(b.size() - second + 1)); }},
        {"last item cut short", [](std::vector<uint8_t>& b) { b.resize(b.size() - 1); }},
        {"unknown kind in the second item", [=](std::vector<uint8_t>& b) { PutInt(b, second + 20 + 4, 5); }},
        {"first item's object damaged", [](std::vector<uint8_t>& b) { PutInt(b, 24 + 4, 77); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = valid;
        c.damage(bytes);
        // The output starts with one recognisable item, so a reader that cleared or partly filled
        // it before finding the damage would be noticed, above all where only the second item is
        // bad.
        std::vector<SELECTIONITEM> read(1);
        read[0].block = {9};
        EXPECT_FALSE(DecodeSelectionData(bytes.data(), bytes.size(), read));
        ASSERT_EQ(1u, read.size());
        EXPECT_EQ(std::vector<uint8_t>{9}, read[0].block);
    }
    std::vector<SELECTIONITEM> read;
    EXPECT_FALSE(DecodeSelectionData(nullptr, 100, read)) << "no memory";
}

TEST(SelectionData, WriterRefusesNothingToWriteAndObjectsShorterThanTheirHead)
{
    // An empty selection gives no bytes at all, not a block with count 0, which the reader would
    // refuse.
    EXPECT_TRUE(EncodeSelectionData({}).empty());
    std::vector<SELECTIONITEM> items = TwoItems();
    // The first item is still valid, so the empty result shows that one short object stops the
    // whole block.
    items[1].block.resize(OBJECTDATA_HEAD_SIZE - 1);
    EXPECT_TRUE(EncodeSelectionData(items).empty());
}
