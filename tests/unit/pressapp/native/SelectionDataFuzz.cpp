// Native build of the selection-block reader under the address and undefined-behaviour
// sanitizers: valid blocks of one to three objects from the writer, then deterministic
// mutations of them (flipped bytes, cut tails, stretched counts and item lengths, inserted
// bytes). Every read must end with a result and touch no memory it does not own; a refused
// block must leave the output as it was; an accepted block must write back to a block that
// reads the same.
#include "SelectionData.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> Object(int32_t kind)
{
    OBJECTDATAFIELDS f;
    f.kind = kind;
    f.rect = {1, 2, 300, 400};
    f.lineWidth = 5;
    f.points = {{1, 1}, {2, 3}};
    f.text = "ab\r\ncd";
    f.dib = std::vector<uint8_t>(12, 7);
    f.radius = 9;
    return EncodeObjectData(f);
}

std::vector<uint8_t> Valid(const std::vector<int32_t>& kinds)
{
    std::vector<SELECTIONITEM> items;
    for (size_t i = 0; i < kinds.size(); ++i) {
        SELECTIONITEM item;
        item.ref = {(int32_t)(100 * i), 50, (int32_t)(100 * i + 7), 60};
        item.block = Object(kinds[i]);
        items.push_back(item);
    }
    return EncodeSelectionData(items);
}

uint32_t g_seed = 4711;
uint32_t Next()
{
    g_seed = g_seed * 1103515245u + 12345u;
    return g_seed >> 8;
}

bool Same(const std::vector<SELECTIONITEM>& a, const std::vector<SELECTIONITEM>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (memcmp(&a[i].ref, &b[i].ref, sizeof a[i].ref) != 0 || a[i].block != b[i].block)
            return false;
    return true;
}

// Reads `bytes` from a heap copy of exactly their size, so that a read past the end is caught.
int Check(const std::vector<uint8_t>& bytes)
{
    uint8_t* copy = (uint8_t*)malloc(bytes.size() ? bytes.size() : 1);
    if (!bytes.empty())
        memcpy(copy, bytes.data(), bytes.size());
    std::vector<SELECTIONITEM> items(1);
    items[0].block = {1, 2, 3};
    const std::vector<SELECTIONITEM> before = items;
    bool ok = DecodeSelectionData(copy, bytes.size(), items);
    free(copy);
    if (!ok) {
        if (!Same(items, before)) {
            fprintf(stderr, "a refused block changed the output\n");
            exit(1);
        }
        return 0;
    }
    std::vector<uint8_t> again = EncodeSelectionData(items);
    std::vector<SELECTIONITEM> reread;
    if (again.empty() || !DecodeSelectionData(again.data(), again.size(), reread) || !Same(items, reread)) {
        fprintf(stderr, "an accepted block of %zu objects does not write back\n", items.size());
        exit(1);
    }
    return 1;
}

}  // namespace

int main()
{
    const std::vector<std::vector<int32_t>> groups = {{1}, {6, 3}, {8, 4, 10}, {7, 9, 2}};
    long accepted = 0, runs = 0;
    for (const std::vector<int32_t>& kinds : groups) {
        const std::vector<uint8_t> valid = Valid(kinds);
        if (valid.empty() || !Check(valid)) {
            fprintf(stderr, "a block of %zu objects from the writer is not read\n", kinds.size());
            return 1;
        }
        for (size_t cut = 0; cut <= valid.size(); ++cut, ++runs)
            accepted += Check(std::vector<uint8_t>(valid.begin(), valid.begin() + (ptrdiff_t)cut));
        for (int i = 0; i < 20000; ++i, ++runs) {
            std::vector<uint8_t> b = valid;
            int changes = 1 + Next() % 4;
            for (int c = 0; c < changes && !b.empty(); ++c) {
                size_t at = Next() % b.size();
                switch (Next() % 5) {
                case 0:
                    b[at] ^= (uint8_t)(1 + Next() % 255);
                    break;
                case 1:
                    b.resize(at);
                    break;
                case 2:   // the count stretched
                    if (b.size() >= 4) {
                        int32_t v = (int32_t)(Next() % 8) - 2 + (Next() % 5 ? 0 : 0x3FFFFFFF);
                        memcpy(b.data(), &v, 4);
                    }
                    break;
                case 3:   // a field on a four-byte step stretched: item lengths among them
                    if (at + 4 <= b.size()) {
                        int32_t v = (int32_t)Next() - (int32_t)(Next() % 3 ? 0 : 0x40000000);
                        memcpy(&b[at & ~(size_t)3], &v, 4);
                    }
                    break;
                default:
                    b.insert(b.begin() + (ptrdiff_t)at, (uint8_t)Next());
                    break;
                }
            }
            accepted += Check(b);
        }
    }
    printf("%ld blocks read, %ld accepted\n", runs, accepted);
    return 0;
}
