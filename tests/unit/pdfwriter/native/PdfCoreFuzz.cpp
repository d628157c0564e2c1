// Native build of the PDF writer's byte layer under the address and undefined-behaviour
// sanitizers (Wine reports neither). Everything it reads comes from outside: the metafile
// of a printed page, the font tables GDI hands over and the image files a caller adds.
// Each reader gets valid input, then thousands of deterministic mutations of it (flipped
// bytes, cut tails, stretched lengths and counts, records of another kind). Every read must
// end with a result or a PdfError and touch no memory it does not own.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "EmfTranslator.h"
#include "PdfFont.h"
#include "PdfWriter.h"
#include "RasterImage.h"
#include "TrueTypeFont.h"

using namespace ikpdf;

namespace {

uint32_t g_seed = 20261217u;
uint32_t Next()
{
    g_seed = g_seed * 1103515245u + 12345u;
    return g_seed >> 8;
}

Bytes ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Put16(Bytes& b, uint16_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(Bytes& b, uint32_t v)
{
    Put16(b, uint16_t(v));
    Put16(b, uint16_t(v >> 16));
}
void Set32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}

// Mutates `m` in place; `from` keeps the first bytes (a signature worth passing) unless the
// case is a cut. `marks` are offsets worth stretching (record starts, table entries).
void Mutate(Bytes& m, int round, size_t from, const std::vector<size_t>& marks)
{
    if (m.size() <= from + 4)
        return;
    size_t span = m.size() - from;
    switch (round % 5) {
    case 0:
        for (int k = 0; k < 1 + int(Next() % 4); ++k)
            m[from + Next() % span] ^= uint8_t(1 + Next() % 255);
        break;
    case 1:
        m.resize(from + Next() % span);
        break;
    case 2:   // bytes that look like large lengths and counts
        for (int k = 0; k < 2; ++k) {
            size_t at = from + Next() % (span - 3);
            uint32_t v = Next() % 3 == 0 ? 0xFFFFFFFFu : Next() % 2 ? 0x7FFFFFFFu : 0x80000000u + Next() % 64;
            Set32(m, at & ~size_t(3), v);
        }
        break;
    case 3:   // a field near a mark: a record's kind or size, a table's offset or length
        if (!marks.empty()) {
            size_t at = marks[Next() % marks.size()] + 4 * (Next() % 4);
            if (at + 4 <= m.size())
                Set32(m, at, Next() % 2 ? Next() % 128 : Next());
        }
        break;
    default:
        m[from + Next() % std::min<size_t>(span, 200)] = uint8_t(Next());
    }
}

// ---- images ----

Bytes Bmp(int width, int height, int bits, bool withFileHead)
{
    int colors = bits <= 8 ? 1 << bits : 0;
    uint32_t stride = ((uint32_t(width) * bits + 31) / 32) * 4;
    uint32_t bitsSize = stride * uint32_t(height < 0 ? -height : height);
    Bytes b;
    if (withFileHead) {
        b = {'B', 'M'};
        Put32(b, 14 + 40 + 4 * colors + bitsSize);
        Put32(b, 0);
        Put32(b, 14 + 40 + 4 * colors);
    }
    Put32(b, 40);
    Put32(b, uint32_t(width));
    Put32(b, uint32_t(height));
    Put16(b, 1);
    Put16(b, uint16_t(bits));
    Put32(b, 0);
    Put32(b, bitsSize);
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, uint32_t(colors));
    Put32(b, 0);
    for (int i = 0; i < colors; ++i)
        Put32(b, uint32_t(i * 0x030507));
    for (uint32_t i = 0; i < bitsSize; ++i)
        b.push_back(uint8_t(i * 11 + i / stride));
    return b;
}

int ImageRounds(const std::vector<Bytes>& files, int rounds)
{
    int read = 0;
    for (const Bytes& whole : files) {
        for (int i = 0; i < rounds; ++i) {
            Bytes m = whole;
            Mutate(m, i, i % 7 == 0 ? 0 : 4, {0, 12, 16, 24, 32});
            for (bool headerOnly : {true, false}) {
                try {
                    RasterImage img = DecodeImageFile(m, headerOnly);
                    if (!headerOnly) {
                        EncodeImage(img, ImageEncodeOptions{});
                        EncodeImageFile(m, ImageEncodeOptions{});
                        CropImage(img, int(Next() % 8), int(Next() % 8), int(Next() % 40), int(Next() % 40));
                    }
                    ++read;
                } catch (const PdfError&) {
                }
            }
        }
    }
    return read;
}

int DibRounds(int rounds)
{
    int read = 0;
    const int depths[] = {1, 4, 8, 24, 32};
    for (int bits : depths) {
        for (int height : {7, -7}) {
            Bytes whole = Bmp(13, height, bits, false);
            size_t header = 40 + (bits <= 8 ? 4u << bits : 0);
            for (int i = 0; i < rounds; ++i) {
                Bytes m = whole;
                Mutate(m, i, 0, {0, 4, 8, 12, 16, 20, 32});
                size_t infoSize = std::min(header, m.size());
                if (i % 9 == 0)
                    infoSize = Next() % (m.size() + 1);
                // Header and bits in separate blocks of their exact sizes, as a record hands them over.
                Bytes info(m.begin(), m.begin() + infoSize), bitsPart(m.begin() + infoSize, m.end());
                try {
                    RasterImage img = DecodeDib(info.data(), info.size(), bitsPart.data(), bitsPart.size());
                    EncodeImage(img, ImageEncodeOptions{});
                    ++read;
                } catch (const PdfError&) {
                }
            }
        }
    }
    return read;
}

// ---- fonts ----

std::vector<size_t> TableMarks(const Bytes& font)
{
    std::vector<size_t> marks = {0, 4};
    if (font.size() < 12)
        return marks;
    size_t tables = size_t(font[4]) << 8 | font[5];
    for (size_t i = 0; i < tables && 12 + 16 * (i + 1) <= font.size(); ++i) {
        marks.push_back(12 + 16 * i);   // tag, checksum, offset, length
        size_t offset = size_t(font[12 + 16 * i + 8]) << 24 | size_t(font[12 + 16 * i + 9]) << 16 |
                        size_t(font[12 + 16 * i + 10]) << 8 | font[12 + 16 * i + 11];
        if (offset < font.size())
            marks.push_back(offset);
    }
    return marks;
}

int FontRounds(const Bytes& file, int rounds)
{
    // A subset keeps the tables and glyph numbers but is small enough to copy thousands of times.
    FileFontSource source(file);
    TrueTypeFont full(source);
    std::set<uint16_t> keep = {full.Glyph('A'), full.Glyph('g'), full.Glyph(0xE9), full.Glyph(0x2013)};
    Bytes small = full.Subset(keep);
    std::vector<size_t> marks = TableMarks(small);
    int parsed = 0;
    for (int i = 0; i < rounds; ++i) {
        Bytes m = small;
        Mutate(m, i, 0, marks);
        try {
            FileFontSource src(m);
            TrueTypeFont font(src);
            std::set<uint16_t> gids;
            for (uint32_t c : {uint32_t('A'), uint32_t('g'), 0xE9u, 0x2013u, Next() % 0x10000}) {
                uint16_t g = font.Glyph(c);
                gids.insert(g);
                font.Advance(g);
                font.CharForGlyph(g);
            }
            gids.insert(uint16_t(Next()));
            font.Advance(uint16_t(Next()));
            Bytes subset = font.Subset(gids);
            FileFontSource again(subset);
            TrueTypeFont reread(again);
            ++parsed;
        } catch (const PdfError&) {
        }
    }
    return parsed;
}

// ---- metafiles ----

class Emf {
public:
    Emf()
    {
        Bytes h(88, 0);
        Set32(h, 0, 1);
        Set32(h, 4, 88);
        Set32(h, 16, 400);
        Set32(h, 20, 300);
        Set32(h, 40, 0x464D4520);
        Set32(h, 44, 0x10000);
        Set32(h, 72, 1280);
        Set32(h, 76, 1024);
        Set32(h, 80, 320);
        Set32(h, 84, 240);
        bytes = h;
        marks.push_back(0);
    }
    void Record(uint32_t type, const std::vector<uint32_t>& words, const Bytes& tail = {})
    {
        marks.push_back(bytes.size());
        size_t size = 8 + 4 * words.size() + ((tail.size() + 3) & ~size_t(3));
        Put32(bytes, type);
        Put32(bytes, uint32_t(size));
        for (uint32_t w : words)
            Put32(bytes, w);
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        while (bytes.size() % 4)
            bytes.push_back(0);
    }
    Bytes Finish()
    {
        Record(14, {0, 0, 20});
        Set32(bytes, 48, uint32_t(bytes.size()));
        Set32(bytes, 52, uint32_t(marks.size()));
        return bytes;
    }
    Bytes bytes;
    std::vector<size_t> marks;
};

uint32_t F(float f)
{
    uint32_t v;
    std::memcpy(&v, &f, 4);
    return v;
}

Bytes Region(const std::vector<std::vector<uint32_t>>& rects)
{
    Bytes r;
    Put32(r, 32);
    Put32(r, 1);
    Put32(r, uint32_t(rects.size()));
    Put32(r, uint32_t(16 * rects.size()));
    for (uint32_t v : {0u, 0u, 400u, 300u})
        Put32(r, v);
    for (const auto& rect : rects)
        for (uint32_t v : rect)
            Put32(r, v);
    return r;
}

Bytes Utf16(const char16_t* s, size_t padTo)
{
    Bytes b;
    for (; *s; ++s)
        Put16(b, uint16_t(*s));
    while (b.size() < padTo)
        b.push_back(0);
    return b;
}

Bytes PageMetafile()
{
    Emf e;
    e.Record(17, {8});                    // MM_ANISOTROPIC
    e.Record(9, {400, 300});
    e.Record(11, {800, 600});
    e.Record(10, {5, 5});
    e.Record(12, {2, 3});
    e.Record(36, {F(1), F(0.1f), F(0), F(1), F(4), F(6), 3});
    e.Record(38, {1, 2, 3, 0, 0x0000FF});         // pen 1: dashed
    e.Record(95, {2, 0, 0, 0, 0, 0x00011200, 6, 0, 0x00FF00, 0, 0});   // geometric pen 2
    e.Record(39, {3, 0, 0x808080, 0});            // brush 3
    e.Record(37, {1});
    e.Record(37, {3});
    e.Record(43, {10, 20, 110, 70});
    e.Record(44, {10, 20, 110, 70, 12, 8});
    e.Record(42, {120, 20, 200, 90});
    e.Record(47, {10, 100, 90, 180, 90, 140, 50, 100});
    e.Record(57, {2});
    e.Record(45, {10, 100, 90, 180, 10, 140, 50, 180});
    e.Record(27, {5, 5});
    e.Record(54, {50, 60});
    e.Record(86, {0, 0, 40, 40, 4, 0x00000000, 0x00000028, 0x00280028, 0x00280000});
    e.Record(8, {0, 0, 90, 90, 2, 7, 3, 4, 1, 1, 50, 1, 50, 50, 60, 60, 70, 60, 70, 70, 60, 70});
    e.Record(37, {2});
    e.Record(59, {});
    e.Record(27, {100, 100});
    e.Record(88, {0, 0, 50, 50, 3, 0x00780064, 0x00640078, 0x00820082});
    e.Record(61, {});
    e.Record(60, {});
    e.Record(63, {0, 0, 200, 200});
    e.Record(33, {});
    e.Record(30, {0, 0, 150, 150});
    e.Record(29, {20, 20, 40, 40});
    e.Record(75, {uint32_t(Region({{0, 0, 60, 60}, {60, 0, 90, 30}}).size()), 1}, Region({{0, 0, 60, 60}, {60, 0, 90, 30}}));
    e.Record(26, {3, 4});
    e.Record(71, {0, 0, 90, 90, uint32_t(Region({{5, 5, 25, 25}}).size()), 3}, Region({{5, 5, 25, 25}}));
    e.Record(34, {0xFFFFFFFFu});
    Bytes face = Utf16(u"Liberation Sans", 64);
    Bytes font(4 * 7, 0);
    Set32(font, 0, uint32_t(-16));   // height
    Set32(font, 16, 700);            // weight
    font[20] = 1;                    // italic
    font[21] = 1;                    // underline
    font.insert(font.end(), face.begin(), face.end());
    std::vector<uint32_t> fontWords = {4};
    e.Record(82, fontWords, font);
    e.Record(37, {4});
    e.Record(24, {0x102030});
    e.Record(22, {24});
    // ExtTextOutW: bounds, mode, scales, then the text block; string at 76, spacing after it.
    Bytes text = Utf16(u"Hi \u00e9\u2013", 12);
    for (uint32_t d : {8u, 8u, 4u, 9u, 9u})
        Put32(text, d);
    e.Record(84, {0, 0, 100, 20, 1, F(1), F(1), 10, 100, 5, 76, 0x0002, 0, 0, 100, 20, 88}, text);
    Bytes glyphs;
    for (uint16_t g : {36, 74, 3000})
        Put16(glyphs, g);
    e.Record(84, {0, 0, 100, 20, 1, F(1), F(1), 10, 130, 3, 76, 0x0010, 0, 0, 0, 0, 0}, glyphs);
    Bytes ansi = {'A', 'n', 's', 'i', 0xE9, 0x96, 0, 0};
    e.Record(83, {0, 0, 100, 20, 1, F(1), F(1), 10, 160, 6, 76, 0, 0, 0, 0, 0, 0}, ansi);
    Bytes otherFace = Utf16(u"Nowhere", 64);
    Bytes font2(4 * 7, 0);
    Set32(font2, 0, 20);
    font2.insert(font2.end(), otherFace.begin(), otherFace.end());
    e.Record(82, {5}, font2);
    e.Record(37, {5});
    e.Record(84, {0, 0, 100, 20, 1, F(1), F(1), 10, 190, 2, 76, 0, 0, 0, 0, 0, 0}, Utf16(u"Ok", 4));
    // StretchDIBits of a 3 x 2 picture at 24 bits, then the same bits as SRCAND and a BitBlt.
    Bytes dib = Bmp(3, 2, 24, false);
    Bytes dib8 = Bmp(3, -2, 8, false);
    e.Record(81, {0, 0, 30, 20, 200, 200, 0, 0, 3, 2, 80, 40, 120, uint32_t(dib.size() - 40), 0, 0x00CC0020, 30, 20}, dib);
    e.Record(81, {0, 0, 30, 20, 230, 200, 1, 0, 2, 2, 80, 40 + 1024, 120 + 1024, uint32_t(dib8.size() - 40 - 1024), 0,
                  0x008800C6, 30, 20}, dib8);
    std::vector<uint32_t> blt = {0, 0, 30, 20, 260, 200, 3, 2, 0x00EE0086, 0, 0};
    for (int i = 0; i < 6; ++i)
        blt.push_back(F(i == 0 || i == 3 ? 1.0f : 0.0f));
    for (uint32_t v : {0u, 0u, 108u, 40u, 148u, uint32_t(dib.size() - 40), 3u, 2u})
        blt.push_back(v);
    e.Record(77, blt, dib);
    e.Record(80, {0, 0, 30, 20, 300, 200, 0, 0, 3, 2, 76, 40, 116, uint32_t(dib.size() - 40), 0, 0, 2}, dib);
    e.Record(76, {0, 0, 30, 20, 10, 10, 30, 20, 0x00F00021});
    e.Record(70, {4}, Bytes{'a', 'b', 'c', 'd'});
    e.Record(35, {F(2), F(0), F(0), F(2), F(0), F(0)});
    e.Record(28, {});
    return e.Finish();
}

class FuzzHost : public EmfHost {
public:
    explicit FuzzHost(const TrueTypeFont& face) : face_(face) {}
    PdfFont* Font(const FontRequest& request) override
    {
        std::unique_ptr<PdfFont>& font = fonts_[request];
        if (!font) {
            std::unique_ptr<TrueTypeFont> ttf;
            if (!request.face.empty() && request.face[0] == u'L')
                ttf = std::make_unique<TrueTypeFont>(face_);
            font = std::make_unique<PdfFont>(int(fonts_.size()), "F" + std::to_string(fonts_.size()), "Face", std::move(ttf));
        }
        return font.get();
    }
    std::vector<PdfFont::Run> ShowGlyphs(PdfFont* font, const std::vector<uint16_t>& glyphs,
                                         std::vector<uint16_t>& codes) override
    {
        return font->Show(showWriter_, FontEmbedding::Subset, glyphs, codes);
    }
    std::u16string DecodeAnsi(int, const uint8_t* bytes, size_t size) override
    {
        return std::u16string(bytes, bytes + size);
    }
    std::string AddImage(RasterImage image) override
    {
        EncodeImage(image, ImageEncodeOptions{});
        return "Im" + std::to_string(++images_);
    }
    std::string BlendState(const std::string& mode) override { return "GS" + mode; }
    void Comment(const uint8_t*, size_t, ContentBuilder& content) override { content << "%c\n"; }
    // Writes every font used, as the document does at its end (subsets of the glyphs drawn).
    void WriteFonts()
    {
        MemorySink sink;
        PdfWriter writer(sink, "1.7");
        for (size_t i = 0; i < fonts_.size(); ++i)
            writer.Reserve();   // the fonts' own numbers, 1 to n
        for (auto& entry : fonts_)
            entry.second->Write(writer, FontEmbedding::Subset, true, 6);
    }

private:
    MemorySink showSink_;
    PdfWriter showWriter_{showSink_, "1.7"};
    const TrueTypeFont& face_;
    std::map<FontRequest, std::unique_ptr<PdfFont>> fonts_;
    int images_ = 0;
};

int MetafileRounds(const TrueTypeFont& face, int rounds)
{
    Bytes page = PageMetafile();
    {
        FuzzHost host(face);
        ContentBuilder out;
        TranslateEmf(page.data(), page.size(), host, EmfTranslateOptions{}, out);
        host.WriteFonts();
        if (out.str().find(" Do Q") == std::string::npos || out.str().find("TJ") == std::string::npos) {
            fprintf(stderr, "the seed page lost its text or pictures:\n%s\n", out.str().c_str());
            exit(1);
        }
    }
    std::vector<size_t> marks;
    {
        // Record starts of the seed, for the mutations that change a record's kind or size.
        size_t at = 0;
        while (at + 8 <= page.size()) {
            marks.push_back(at);
            uint32_t len = uint32_t(page[at + 4]) | uint32_t(page[at + 5]) << 8 | uint32_t(page[at + 6]) << 16 |
                           uint32_t(page[at + 7]) << 24;
            if (len < 8)
                break;
            at += len;
        }
    }
    int translated = 0;
    for (int i = 0; i < rounds; ++i) {
        Bytes m = page;
        Mutate(m, i, i % 11 == 0 ? 0 : 88, marks);
        if (i % 6 == 5) {   // a record of another kind with the same bytes
            size_t at = marks[1 + Next() % (marks.size() - 1)];
            if (at + 4 <= m.size())
                Set32(m, at, 1 + Next() % 96);
        }
        FuzzHost host(face);
        ContentBuilder out;
        try {
            TranslateEmf(m.data(), m.size(), host, EmfTranslateOptions{}, out);
            host.WriteFonts();
            ++translated;
        } catch (const PdfError&) {
        }
    }
    return translated;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: %s font.ttf [font.otf...] image...\n", argv[0]);
        return 2;
    }
    Bytes fontFile = ReadAll(argv[1]);
    // Further fonts (OpenType with CFF outlines) are mutated like the first.
    std::vector<Bytes> moreFonts;
    std::vector<Bytes> images = {Bmp(13, 7, 1, true), Bmp(13, 7, 4, true), Bmp(13, -7, 8, true),
                                 Bmp(13, 7, 24, true), Bmp(13, 7, 32, true)};
    for (int i = 2; i < argc; ++i) {
        std::string name = argv[i];
        bool font = name.size() > 4 && name.compare(name.size() - 4, 4, ".otf") == 0;
        (font ? moreFonts : images).push_back(ReadAll(argv[i]));
    }
    for (const Bytes& image : images) {
        if (image.empty()) {
            fprintf(stderr, "a seed file is missing or empty\n");
            return 1;
        }
        DecodeImageFile(image);   // every seed must read whole, or the mutations test little
    }
    FileFontSource source(fontFile);
    TrueTypeFont face(source);

    int fonts = FontRounds(fontFile, 3000);
    for (const Bytes& f : moreFonts)
        fonts += FontRounds(f, 3000);
    int imagesRead = ImageRounds(images, 1500);
    int dibs = DibRounds(400);
    int pages = MetafileRounds(face, 4000);
    printf("pdf core fuzz: %d fonts, %d images, %d bitmaps, %d metafiles read; no fault\n", fonts, imagesRead, dibs,
           pages);
    return 0;
}
