// Native build of the transfer-block reader under the address and undefined-behaviour
// sanitizers (Wine reports neither): valid blocks of every kind from the writer, then
// deterministic mutations of them (flipped bytes, cut tails, stretched counts and sizes).
// Every read must end with a result and touch no memory it does not own; every accepted
// block must write back to a block that reads the same.
#include "ObjectData.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> Valid(int32_t kind)
{
    OBJECTDATAFIELDS f;
    f.kind = kind;
    f.rect = {1, 2, 300, 400};
    f.lineWidth = 5;
    f.color = 0x102030;
    f.points = {{1, 1}, {2, 3}, {5, 8}};
    f.text = "ab\r\ncd";
    f.dib = std::vector<uint8_t>(20, 7);
    f.radius = 9;
    return EncodeObjectData(f);
}

uint32_t g_seed = 12345;
uint32_t Next()
{
    g_seed = g_seed * 1103515245u + 12345u;
    return g_seed >> 8;
}

// Reads `bytes` from a heap copy of exactly their size, so that any read past the end is
// caught; an accepted block must survive a write and a second read unchanged.
int Check(const std::vector<uint8_t>& bytes)
{
    uint8_t* copy = (uint8_t*)malloc(bytes.size() ? bytes.size() : 1);
    if (!bytes.empty())
        memcpy(copy, bytes.data(), bytes.size());
    OBJECTDATAFIELDS f;
    bool ok = DecodeObjectData(copy, bytes.size(), f);
    free(copy);
    if (!ok)
        return 0;
    std::vector<uint8_t> again = EncodeObjectData(f);
    OBJECTDATAFIELDS g;
    if (again.empty() || !DecodeObjectData(again.data(), again.size(), g) || EncodeObjectData(g) != again) {
        fprintf(stderr, "an accepted block of kind %d does not write back\n", (int)f.kind);
        exit(1);
    }
    return 1;
}

}  // namespace

int main()
{
    const int32_t kinds[] = {1, 2, 3, 4, 6, 7, 8, 9, 10};
    long accepted = 0, runs = 0;
    for (int32_t kind : kinds) {
        const std::vector<uint8_t> valid = Valid(kind);
        if (valid.empty() || !Check(valid)) {
            fprintf(stderr, "kind %d: the writer's block is not read\n", (int)kind);
            return 1;
        }
        for (size_t cut = 0; cut <= valid.size(); ++cut, ++runs)
            accepted += Check(std::vector<uint8_t>(valid.begin(), valid.begin() + cut));
        for (int i = 0; i < 20000; ++i, ++runs) {
            std::vector<uint8_t> b = valid;
            int changes = 1 + Next() % 4;
            for (int c = 0; c < changes; ++c) {
                size_t at = Next() % b.size();
                switch (Next() % 4) {
                case 0:
                    b[at] ^= (uint8_t)(1 + Next() % 255);
                    break;
                case 1:
                    b.resize(at);
                    break;
                case 2:   // a count or size field stretched
                    if (at + 4 <= b.size()) {
                        int32_t v = (int32_t)Next() - (int32_t)(Next() % 3 ? 0 : 0x40000000);
                        memcpy(&b[at & ~(size_t)3], &v, 4);
                    }
                    break;
                default:
                    b.insert(b.begin() + at, (uint8_t)Next());
                    break;
                }
                if (b.empty())
                    break;
            }
            accepted += Check(b);
        }
    }
    printf("%ld blocks read, %ld accepted\n", runs, accepted);
    return 0;
}
