// Test helpers: the bytes of movable global memory blocks (transfer blocks) and back.
#pragma once
#include <windows.h>
#include <cstdint>
#include <cstring>
#include <vector>

inline std::vector<uint8_t> BlockBytes(HGLOBAL block)
{
    std::vector<uint8_t> bytes((size_t)::GlobalSize(block));
    std::memcpy(bytes.data(), ::GlobalLock(block), bytes.size());
    ::GlobalUnlock(block);
    return bytes;
}

// The int32 at `offset`, 0 past the end.
inline int32_t IntAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    int32_t v = 0;
    if (offset + 4 <= bytes.size())
        std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

inline void PutInt(std::vector<uint8_t>& bytes, size_t offset, int32_t v)
{
    std::memcpy(bytes.data() + offset, &v, 4);
}

inline HGLOBAL ToGlobal(const std::vector<uint8_t>& bytes)
{
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(::GlobalLock(h), bytes.data(), bytes.size());
    ::GlobalUnlock(h);
    return h;
}
