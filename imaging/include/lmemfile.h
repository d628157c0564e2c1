// LBuffer and LMemoryFile: images encoded in memory (page images inside the document file
// are PNG bytes).
#pragma once
#include "lbitmap.h"
#include <vector>

class LBuffer {
public:
    LBuffer() = default;
    explicit LBuffer(size_t size) : m_bytes(size) {}
    LBuffer(const void* data, size_t size)
        : m_bytes(static_cast<const unsigned char*>(data), static_cast<const unsigned char*>(data) + size) {}
    // SUCCESS or LERR_NO_MEMORY; the first min(old, new) bytes are kept.
    int Reallocate(size_t size);
    size_t GetSize() const { return m_bytes.size(); }
    void* Lock() { return m_bytes.data(); }
    const void* Lock() const { return m_bytes.data(); }
    void Unlock() const {}
    std::vector<unsigned char>& Bytes() { return m_bytes; }
    const std::vector<unsigned char>& Bytes() const { return m_bytes; }
private:
    std::vector<unsigned char> m_bytes;
};

// Flag of SaveBitmap: a larger encoding written faster (PNG: the quickest deflate level), for
// images read back soon.
enum : unsigned { SAVE_FAST = 0x00010000 };

class LMemoryFile : public LBase {
public:
    LMemoryFile() = default;
    explicit LMemoryFile(LBitmapBase* bitmap) : m_bitmap(bitmap) {}
    void SetBitmap(LBitmapBase* bitmap) { m_bitmap = bitmap; }
    LBitmapBase* GetBitmap() const { return m_bitmap; }

    // Encodes the bitmap into the buffer, which is resized to the encoded length. Arguments
    // as LBitmapBase::Save, but for SAVE_FAST in `flags`.
    int SaveBitmap(LBuffer* buffer, int format, int bitsPerPixel, int quality, unsigned flags = 0);
    // Decodes page `page` of the buffer into the bitmap.
    int LoadBitmap(const LBuffer& buffer, int bitsPerPixel = 0, int order = ORDER_BGRORGRAY, int page = 1);
    // What the buffer holds (format code, sides, depth, resolution, pages).
    int GetInfo(const LBuffer& buffer, LFILEINFO* info);

private:
    LBitmapBase* m_bitmap = nullptr;
};
