#include "ShelfFile.h"
#include <cstring>
#include "ObjectData.h"

namespace {

const char kTag[6] = {'Q', 'P', 'C', 'O', 'L', '\0'};

int32_t ReadInt32(const uint8_t* p)
{
    return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
}

void PutInt32(std::vector<uint8_t>& out, int32_t v)
{
    uint32_t u = (uint32_t)v;
    for (int i = 0; i < 4; ++i)
        out.push_back((uint8_t)(u >> (8 * i)));
}

// A block the shelf can hold: a readable transfer block whose size field is its length.
bool IsShelfBlock(const uint8_t* block, size_t n)
{
    if (n < OBJECTDATA_HEAD_SIZE || n > INT32_MAX || ReadInt32(block) != (int32_t)n)
        return false;
    OBJECTDATAFIELDS fields;
    return DecodeObjectData(block, n, fields);
}

}  // namespace

bool ReadShelfFile(const uint8_t* bytes, size_t length, std::vector<SHELFENTRY>& entries)
{
    if (!bytes || length < SHELFFILE_HEADER_SIZE || memcmp(bytes, kTag, sizeof kTag) != 0 ||
        ReadInt32(bytes + 8) != SHELFFILE_VERSION)
        return false;
    size_t at = SHELFFILE_HEADER_SIZE;
    for (;;) {
        if (length - at < 4)
            return false;
        int32_t n = ReadInt32(bytes + at);
        at += 4;
        if (n == 0)
            return true;
        if (n < 0 || (size_t)n > length - at || !IsShelfBlock(bytes + at, (size_t)n))
            return false;
        const uint8_t* block = bytes + at;
        at += (size_t)n;
        if (length - at < 4)
            return false;
        int32_t labelSize = ReadInt32(bytes + at);
        at += 4;
        if (labelSize < 1 || (size_t)labelSize > length - at)
            return false;
        const char* label = (const char*)(bytes + at);
        at += (size_t)labelSize;
        SHELFENTRY entry;
        entry.block.assign(block, block + n);
        entry.label.assign(label, strnlen(label, (size_t)labelSize));
        entries.push_back(std::move(entry));
    }
}

std::vector<uint8_t> WriteShelfFile(const std::vector<SHELFENTRY>& entries)
{
    std::vector<uint8_t> out(kTag, kTag + sizeof kTag);
    out.push_back(0);
    out.push_back(0);
    PutInt32(out, SHELFFILE_VERSION);
    for (const SHELFENTRY& e : entries) {
        size_t n = e.block.size();
        if (n < OBJECTDATA_HEAD_SIZE || n > INT32_MAX || ReadInt32(e.block.data()) != (int32_t)n)
            return {};
        size_t labelLength = strnlen(e.label.c_str(), e.label.size());
        if (labelLength >= INT32_MAX)
            return {};
        PutInt32(out, (int32_t)n);
        out.insert(out.end(), e.block.begin(), e.block.end());
        PutInt32(out, (int32_t)(labelLength + 1));
        out.insert(out.end(), e.label.begin(), e.label.begin() + (long)labelLength);
        out.push_back(0);
    }
    PutInt32(out, 0);
    return out;
}
