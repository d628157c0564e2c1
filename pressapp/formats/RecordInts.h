// Little-endian int32 fields at fixed offsets of a record's bytes (object records of the native
// file). memcpy keeps the access free of alignment and aliasing assumptions.
#pragma once
#include <cstdint>
#include <cstring>

inline void PutInt(uint8_t* rec, int offset, int32_t v)
{
    std::memcpy(rec + offset, &v, 4);
}

inline int32_t GetInt(const uint8_t* rec, int offset)
{
    int32_t v;
    std::memcpy(&v, rec + offset, 4);
    return v;
}
