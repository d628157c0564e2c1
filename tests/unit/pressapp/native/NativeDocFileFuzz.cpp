// Native build of the document-file check under the address and undefined-behaviour
// sanitizers: documents the program saved (the files named on the command line) and one made
// here by hand, then deterministic mutations of each (flipped bytes, cut tails, stretched
// counts and lengths, inserted bytes). Every check must end with a verdict and touch no memory
// it does not own; a file cut short must never pass; every file that passes must encode back
// to bytes that pass again with the same records; the saved files must encode back byte for
// byte.
#include "NativeDocFile.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

void Put(std::vector<uint8_t>& b, int32_t v)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&v);
    b.insert(b.end(), p, p + 4);
}

uint32_t Crc(const uint8_t* p, size_t n)
{
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

// The chunks of a 1 x 1 PNG (the pixel data are not inflated by the check).
std::vector<uint8_t> Png()
{
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    auto chunk = [&](const char* type, std::vector<uint8_t> data) {
        const uint32_t n = (uint32_t)data.size();
        png.insert(png.end(), {(uint8_t)(n >> 24), (uint8_t)(n >> 16), (uint8_t)(n >> 8), (uint8_t)n});
        std::vector<uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        const uint32_t crc = Crc(body.data(), body.size());
        png.insert(png.end(), body.begin(), body.end());
        png.insert(png.end(), {(uint8_t)(crc >> 24), (uint8_t)(crc >> 16), (uint8_t)(crc >> 8), (uint8_t)crc});
    };
    chunk("IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8, 0, 0, 0, 0});
    chunk("IDAT", {0x78, 0x9C, 0x63, 0x60, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01});
    chunk("IEND", {});
    return png;
}

// A file of every record kind: two pages, an image block without images, a text box, a
// freehand stroke, a picture, an erase list, a record table with a text cell, a skipped tag.
std::vector<uint8_t> HandMade()
{
    NATIVEFILE f;
    f.pageCount = 2;
    f.docOptions.assign(NATIVE_DOCOPTIONS_SIZE, 0);
    std::vector<uint8_t> b = EncodeNativeHead(f);
    auto object = [&](int32_t tag, int32_t size, const std::vector<uint8_t>& trailing) {
        Put(b, tag);
        Put(b, 0);
        Put(b, size);
        std::vector<uint8_t> rec((size_t)size, 0);
        std::memcpy(rec.data(), &size, 4);
        const double scale = 1e-5;
        std::memcpy(rec.data() + 8, &scale, 8);
        if (tag == NTAG_FREEHAND) {
            const int32_t count = 2;
            std::memcpy(rec.data() + 24, &count, 4);
        }
        b.insert(b.end(), rec.begin(), rec.end());
        b.insert(b.end(), trailing.begin(), trailing.end());
        Put(b, 3);
        b.insert(b.end(), {'N', '1', 0});
    };
    Put(b, NTAG_IMAGES);
    Put(b, 64);
    Put(b, 40);
    std::vector<uint8_t> head(40, 0);
    head[0] = 40;
    head[4] = 2;
    head[16] = 2;
    b.insert(b.end(), head.begin(), head.end());
    for (int page = 0; page < 2; ++page) {
        Put(b, 10);
        Put(b, 20);
        const std::vector<uint8_t> png = page ? std::vector<uint8_t>() : Png();
        Put(b, (int32_t)png.size());
        b.insert(b.end(), png.begin(), png.end());
    }
    object(NTAG_TEXT, 136, {5, 0, 0, 0, 'H', 'e', 'l', 'l', 'o'});
    std::vector<uint8_t> points;
    for (int32_t v : {1, 2, 3, 4})
        Put(points, v);
    object(NTAG_FREEHAND, 48, points);
    std::vector<uint8_t> dib(4 + 40 + 8 + 4, 0);   // 2 x 1 pixels, 1 bit, two colours
    dib[0] = 52;
    dib[4] = 40;
    dib[8] = 2;
    dib[12] = 1;
    dib[16] = 1;
    dib[18] = 1;
    object(NTAG_PICTURE, 48, dib);
    object(NTAG_CHECKMARK, 64, {});
    object(NTAG_CIRCLE, 56, {});
    object(NTAG_TEXTFIELD, 144, {0, 0, 0, 0});
    Put(b, NTAG_ERASE);
    Put(b, 28);
    Put(b, 1);
    Put(b, 1);
    for (int32_t v : {1, 2, 30, 40, 0})
        Put(b, v);
    Put(b, NTAG_TABLE);
    Put(b, 0);
    Put(b, 0);
    for (int32_t v : {1, 1, 1, 8, 5})
        Put(b, v);
    b.insert(b.end(), {'T', 'e', 'x', 't', '0'});
    for (int32_t v : {8, 2})
        Put(b, v);
    b.insert(b.end(), {'h', 'i'});
    Put(b, 7);
    Put(b, 4);
    Put(b, 99);
    Put(b, NTAG_END);
    return b;
}

uint32_t g_seed = 1103;
uint32_t Next()
{
    g_seed = g_seed * 1103515245u + 12345u;
    return g_seed >> 8;
}

// The check on a copy of exactly the file's bytes, so that the sanitizer sees any read past them.
int Check(const std::vector<uint8_t>& bytes)
{
    uint8_t* copy = (uint8_t*)malloc(bytes.size() ? bytes.size() : 1);
    if (!bytes.empty())
        memcpy(copy, bytes.data(), bytes.size());
    NATIVEFILE file;
    const NativeFault fault = CheckNativeDocFile(copy, bytes.size(), file);
    if (fault == NATIVE_OK) {
        std::vector<uint8_t> again = EncodeNativeDocFile(file, copy);
        NATIVEFILE back;
        if (CheckNativeDocFile(again.data(), again.size(), back) != NATIVE_OK ||
            back.records.size() != file.records.size() || EncodeNativeDocFile(back, again.data()) != again) {
            fprintf(stderr, "a file that passed does not encode back to one that passes alike\n");
            exit(1);
        }
    }
    free(copy);
    return fault == NATIVE_OK ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::vector<uint8_t>> corpus = {HandMade()};
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.empty()) {
            fprintf(stderr, "%s: no such document\n", argv[i]);
            return 1;
        }
        corpus.push_back(bytes);
    }
    long runs = 0, whole = 0;
    const long perFile = 120000 / (long)corpus.size();
    for (const std::vector<uint8_t>& valid : corpus) {
        NATIVEFILE file;
        if (CheckNativeDocFile(valid.data(), valid.size(), file) != NATIVE_OK || file.end != valid.size() ||
            EncodeNativeDocFile(file, valid.data()) != valid) {
            fprintf(stderr, "a saved document does not pass and encode back byte for byte\n");
            return 1;
        }
        for (size_t cut = 0; cut < valid.size(); cut += 1 + cut / 64, ++runs)
            if (Check(std::vector<uint8_t>(valid.begin(), valid.begin() + (long)cut))) {
                fprintf(stderr, "a file cut to %zu bytes passes\n", cut);
                return 1;
            }
        for (long i = 0; i < perFile; ++i, ++runs) {
            std::vector<uint8_t> b = valid;
            int changes = 1 + Next() % 4;
            for (int c = 0; c < changes && !b.empty(); ++c) {
                // Most changes fall after the fixed blocks, where the records are.
                size_t at = b.size() > 2900 && Next() % 4 ? 2900 + Next() % (b.size() - 2900) : Next() % b.size();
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
    }
    printf("%ld files checked, %ld passed\n", runs, whole);
    return 0;
}
