// Native build of the shelf-file reader under the address and undefined-behaviour sanitizers:
// a valid file of several entries from the writer, then deterministic mutations of it
// (flipped bytes, cut tails, stretched counts and lengths, inserted bytes). Every read must
// end with a result and touch no memory it does not own; the entries of every read, whole or
// not, must write to a file that reads back whole to the same entries, and the writer's own
// file must write back byte for byte.
#include "ObjectData.h"
#include "ShelfFile.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> Block(int32_t kind, const char* text)
{
    OBJECTDATAFIELDS f;
    f.kind = kind;
    f.rect = {1, 2, 300, 400};
    f.points = {{1, 1}, {2, 3}};
    f.text = text;
    f.dib = std::vector<uint8_t>(20, 7);
    return EncodeObjectData(f);
}

uint32_t g_seed = 4711;
uint32_t Next()
{
    g_seed = g_seed * 1103515245u + 12345u;
    return g_seed >> 8;
}

int Check(const std::vector<uint8_t>& bytes)
{
    uint8_t* copy = (uint8_t*)malloc(bytes.size() ? bytes.size() : 1);
    if (!bytes.empty())
        memcpy(copy, bytes.data(), bytes.size());
    std::vector<SHELFENTRY> entries;
    bool whole = ReadShelfFile(copy, bytes.size(), entries);
    free(copy);
    std::vector<uint8_t> again = WriteShelfFile(entries);
    std::vector<SHELFENTRY> back;
    if (again.empty() || !ReadShelfFile(again.data(), again.size(), back) || back.size() != entries.size()) {
        fprintf(stderr, "the entries read do not write back\n");
        exit(1);
    }
    for (size_t i = 0; i < back.size(); ++i)
        if (back[i].block != entries[i].block || back[i].label != entries[i].label) {
            fprintf(stderr, "entry %zu changes when written and read again\n", i);
            exit(1);
        }
    return whole ? 1 : 0;
}

}  // namespace

int main()
{
    std::vector<SHELFENTRY> entries = {
        {Block(1, ""), "1 Rectangle"}, {Block(6, "Some text here"), "Some text "},
        {Block(4, ""), ""},           {Block(8, ""), "1 Picture"},
        {Block(10, "x"), "x"},
    };
    const std::vector<uint8_t> valid = WriteShelfFile(entries);
    std::vector<SHELFENTRY> read;
    if (valid.empty() || !Check(valid) || !ReadShelfFile(valid.data(), valid.size(), read) ||
        WriteShelfFile(read) != valid) {
        fprintf(stderr, "the writer's file does not read and write back byte for byte\n");
        return 1;
    }
    long whole = 0, runs = 0;
    for (size_t cut = 0; cut < valid.size(); ++cut, ++runs)
        if (Check(std::vector<uint8_t>(valid.begin(), valid.begin() + (long)cut))) {
            fprintf(stderr, "a file cut to %zu bytes reads as whole\n", cut);
            return 1;
        }
    for (int i = 0; i < 50000; ++i, ++runs) {
        std::vector<uint8_t> b = valid;
        int changes = 1 + Next() % 4;
        for (int c = 0; c < changes && !b.empty(); ++c) {
            size_t at = Next() % b.size();
            switch (Next() % 4) {
            case 0:
                b[at] ^= (uint8_t)(1 + Next() % 255);
                break;
            case 1:
                b.resize(at);
                break;
            case 2:
                if (at + 4 <= b.size()) {
                    int32_t v = (int32_t)Next() - (int32_t)(Next() % 3 ? 0 : 0x40000000);
                    memcpy(&b[at], &v, 4);
                }
                break;
            default:
                b.insert(b.begin() + (long)at, (uint8_t)Next());
                break;
            }
        }
        whole += Check(b);
    }
    printf("%ld files read, %ld whole\n", runs, whole);
    return 0;
}
