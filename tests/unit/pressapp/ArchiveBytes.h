// Test helpers: archives over bytes in memory.
#pragma once
#include <memory>
#include <vector>
#include "fw.h"

// The bytes that `fill` stores.
template <class Fill>
std::vector<BYTE> StoreBytes(Fill fill)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store, 16);  // small buffer: writes cross buffer ends
        fill(ar);
        ar.Close();
    }
    return file.Detach();
}

// A loading archive over a copy of `bytes`.
class LoadArchive {
public:
    explicit LoadArchive(const std::vector<BYTE>& bytes)
        : m_file(bytes.data(), (UINT)bytes.size()), m_ar(&m_file, CArchive::load, 16) {}
    CArchive& ar() { return m_ar; }
    ULONGLONG Remaining() const { return m_ar.Remaining(); }

private:
    CMemFile m_file;
    CArchive m_ar;
};

// Little-endian bytes of an int32, for building inputs.
inline std::vector<BYTE> Int32(int32_t v)
{
    return {(BYTE)v, (BYTE)(v >> 8), (BYTE)(v >> 16), (BYTE)(v >> 24)};
}

inline std::vector<BYTE> Concat(std::initializer_list<std::vector<BYTE>> parts)
{
    std::vector<BYTE> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}
