// The collection shelf's file "qpshelf.dat": plain bytes in, plain bytes out (no window,
// GDI or memory-handle calls), so the reader also builds natively under the sanitizers.
//
// Layout (little-endian):
//   0   8 bytes  tag "QPCOL", a NUL, two padding bytes (written as 0, not read)
//   8   int32    version, 1
//   12  entries in shelf order, each:
//         int32  n > 0, the block's size (the same value as the block's own first int32)
//         n      the whole OBJECTDATA block
//         int32  L, the label's length + 1
//         L      the label and its NUL
//       int32    0, the terminator
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SHELFENTRY {
    std::vector<uint8_t> block;   // the OBJECTDATA block, whole
    std::string label;            // no NUL inside
};

enum { SHELFFILE_HEADER_SIZE = 12, SHELFFILE_VERSION = 1 };

// Reads a shelf file of `length` bytes. `entries` receives every entry read before the end or
// the first fault, in file order. TRUE when the file is whole (header, entries, terminator).
// FALSE for a wrong tag or version, a count or length reaching past the end, a file ending
// before its terminator, or an entry whose block is not a readable transfer block of a kind
// the shelf keeps or whose own size field differs from its n.
bool ReadShelfFile(const uint8_t* bytes, size_t length, std::vector<SHELFENTRY>& entries);

// The file for `entries`: n is taken from each block's own first int32, and the label is
// written up to its first NUL. Empty when an entry cannot be written as the file needs it
// (a block shorter than its head or whose size field differs from its length).
std::vector<uint8_t> WriteShelfFile(const std::vector<SHELFENTRY>& entries);
