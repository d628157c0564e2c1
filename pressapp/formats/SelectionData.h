// The selection block: several overlay objects travelling together on the clipboard under the
// format "Steorra Applications Transparent Objects Fmt 2".
//
// Layout (little-endian; offsets in bytes):
//   0  int32   count of items (at least 1)
//   4  ...     the items, one after another, each:
//      0  int32   item length = n + 20 (this field, the four reference values and the block)
//      4  int32   x1, y1: the corner that places the object within the group (document units)
//      12 int32   x2, y2: the point at which the object's block is re-created
//      20 n bytes the object's OBJECTDATA block, whole (n is its allocation size)
// The block may be longer than its items: global memory comes in allocation steps.
//
// Plain bytes only (no window, GDI or memory-handle calls): the reader also builds natively
// and runs under the sanitizers with mutated blocks.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "ObjectData.h"

enum { SELECTIONDATA_HEAD_SIZE = 4, SELECTIONDATA_ITEM_HEAD_SIZE = 20 };

struct SELECTIONITEM {
    OBDATARECT ref = {};          // x1, y1, x2, y2
    std::vector<uint8_t> block;   // the object's OBJECTDATA block
};

// The block for `items`, in order. Empty when there is no item, an item's block is shorter
// than an OBJECTDATA head, or the whole does not fit the int32 length fields.
std::vector<uint8_t> EncodeSelectionData(const std::vector<SELECTIONITEM>& items);

// Reads a block of `length` bytes (the memory the block really has). FALSE, with `out`
// untouched, when the block is damaged: shorter than its count, a count below one or above
// what the bytes can hold, an item length below its head plus an OBJECTDATA head or reaching
// past the end, or an object block that DecodeObjectData refuses (unknown kind among them).
// A block is taken whole or not at all, so a refused paste changes nothing.
bool DecodeSelectionData(const uint8_t* bytes, size_t length, std::vector<SELECTIONITEM>& out);
