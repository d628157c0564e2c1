/*
 * Packs a list of object blocks, each with its reference rectangle, into one buffer behind an item
 * count, and unpacks it again. Each item begins with its own length, which the decoder uses to
 * step to the next. The encoder checks only the sizes of the blocks, while the decoder also runs
 * each one through DecodeObjectData, so one damaged object refuses the whole selection.
 */
#include "SelectionData.h"
#include <algorithm>

namespace {

const size_t kMaxBlock = 0x7FFFFFFF;
// The smallest item: its head and an OBJECTDATA head.
const size_t kMinItem = SELECTIONDATA_ITEM_HEAD_SIZE + OBJECTDATA_HEAD_SIZE;

void PutInt(std::vector<uint8_t>& b, size_t at, int32_t v)
{
    uint32_t u = (uint32_t)v;
    for (int i = 0; i < 4; ++i)
        b[at + i] = (uint8_t)(u >> (8 * i));
}

// The caller has checked that four bytes remain at `at`.
int32_t GetInt(const uint8_t* bytes, size_t at)
{
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= (uint32_t)bytes[at + i] << (8 * i);
    return (int32_t)u;
}

}  // namespace

std::vector<uint8_t> EncodeSelectionData(const std::vector<SELECTIONITEM>& items)
{
    if (items.empty() || items.size() > kMaxBlock / kMinItem)
        return {};
    size_t total = SELECTIONDATA_HEAD_SIZE;
    for (const SELECTIONITEM& item : items) {
        // The total never exceeds kMaxBlock, and the block's size is tested before it is
        // subtracted, so neither subtraction can wrap.
        if (item.block.size() < OBJECTDATA_HEAD_SIZE || item.block.size() > kMaxBlock - total ||
            SELECTIONDATA_ITEM_HEAD_SIZE > kMaxBlock - total - item.block.size())
            return {};
        total += SELECTIONDATA_ITEM_HEAD_SIZE + item.block.size();
    }
    std::vector<uint8_t> out(total, 0);
    PutInt(out, 0, (int32_t)items.size());
    size_t at = SELECTIONDATA_HEAD_SIZE;
    for (const SELECTIONITEM& item : items) {
        // The stored length includes the item head, so the decoder adds it to the item's start to
        // find the next one.
        PutInt(out, at, (int32_t)(item.block.size() + SELECTIONDATA_ITEM_HEAD_SIZE));
        PutInt(out, at + 4, item.ref.left);
        PutInt(out, at + 8, item.ref.top);
        PutInt(out, at + 12, item.ref.right);
        PutInt(out, at + 16, item.ref.bottom);
        std::copy(item.block.begin(), item.block.end(), out.begin() + (ptrdiff_t)(at + SELECTIONDATA_ITEM_HEAD_SIZE));
        at += SELECTIONDATA_ITEM_HEAD_SIZE + item.block.size();
    }
    return out;
}

bool DecodeSelectionData(const uint8_t* bytes, size_t length, std::vector<SELECTIONITEM>& out)
{
    if (!bytes || length < SELECTIONDATA_HEAD_SIZE)
        return false;
    const int32_t count = GetInt(bytes, 0);
    // Every item takes at least kMinItem bytes: a larger count cannot be true.
    if (count < 1 || (size_t)count > (length - SELECTIONDATA_HEAD_SIZE) / kMinItem)
        return false;
    std::vector<SELECTIONITEM> items((size_t)count);
    size_t at = SELECTIONDATA_HEAD_SIZE;
    for (SELECTIONITEM& item : items) {
        // Earlier items were checked to end within the buffer, so this subtraction cannot wrap.
        if (length - at < SELECTIONDATA_ITEM_HEAD_SIZE)
            return false;
        const int32_t itemLength = GetInt(bytes, at);
        // The signed comparison catches negative lengths before the cast. The minimum also keeps
        // blockLength from wrapping below and makes each step move forward.
        if (itemLength < (int32_t)kMinItem || (size_t)itemLength > length - at)
            return false;
        item.ref.left = GetInt(bytes, at + 4);
        item.ref.top = GetInt(bytes, at + 8);
        item.ref.right = GetInt(bytes, at + 12);
        item.ref.bottom = GetInt(bytes, at + 16);
        const uint8_t* block = bytes + at + SELECTIONDATA_ITEM_HEAD_SIZE;
        const size_t blockLength = (size_t)itemLength - SELECTIONDATA_ITEM_HEAD_SIZE;
        // The decoded fields serve only as a check and are dropped; the item keeps the raw bytes.
        OBJECTDATAFIELDS fields;
        if (!DecodeObjectData(block, blockLength, fields))
            return false;
        item.block.assign(block, block + blockLength);
        at += (size_t)itemLength;
    }
    // Swapping last leaves the caller's list unchanged on failure. Bytes after the last item are
    // ignored.
    out.swap(items);
    return true;
}
