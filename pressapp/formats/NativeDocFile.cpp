// The native document file over plain bytes; see NativeDocFile.h.
#include "NativeDocFile.h"
#include <cmath>
#include <cstring>

namespace {

// A walk over the bytes that ends with the first fault it meets: running out of bytes is a
// cut file, anything else damage.
class Walker {
public:
    Walker(const uint8_t* bytes, size_t length) : m_bytes(bytes), m_length(length) {}

    bool Ok() const { return m_fault == NATIVE_OK; }
    NativeFault Fault() const { return m_fault; }
    size_t Pos() const { return m_pos; }
    size_t Left() const { return m_length - m_pos; }
    void Fail(NativeFault fault)
    {
        if (m_fault == NATIVE_OK)
            m_fault = fault;
    }

    bool Bytes(void* out, size_t count)
    {
        if (!Ok())
            return false;
        if (count > Left()) {
            Fail(NATIVE_CUT);
            return false;
        }
        if (out && count)
            std::memcpy(out, m_bytes + m_pos, count);
        m_pos += count;
        return true;
    }
    bool Skip(size_t count) { return Bytes(nullptr, count); }
    int32_t Int()
    {
        int32_t v = 0;
        Bytes(&v, 4);
        return v;
    }
    // A non-negative length whose bytes follow: beyond what is left the file is cut.
    int32_t Length()
    {
        int32_t n = Int();
        if (!Ok())
            return 0;
        if (n < 0) {
            Fail(NATIVE_DAMAGED);
            return 0;
        }
        if ((size_t)n > Left()) {
            Fail(NATIVE_CUT);
            return 0;
        }
        return n;
    }
    const uint8_t* Here() const { return m_bytes + m_pos; }

private:
    const uint8_t* m_bytes;
    size_t m_length;
    size_t m_pos = 0;
    NativeFault m_fault = NATIVE_OK;
};

bool UsableScale(double scale)
{
    return std::isfinite(scale) && scale > 0;
}

int32_t IntAt(const uint8_t* p)
{
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// An object record: int32 n, n bytes (the fixed record, never more than the kind's size, at
// least its size, version and unit scale), the kind's trailing data, the name.
void WalkObject(Walker& w, int32_t tag)
{
    const int32_t size = NativeObjectRecordSize(tag);
    const int32_t n = w.Int();
    if (!w.Ok())
        return;
    // Shorter records of older writers leave the rest zero, but the size, version and unit
    // scale must be there; a longer one is no record this program wrote.
    if (n < 16 || n > size) {
        w.Fail(NATIVE_DAMAGED);
        return;
    }
    uint8_t rec[144] = {};
    if (!w.Bytes(rec, (size_t)n))
        return;
    double scale;
    std::memcpy(&scale, rec + 8, 8);
    if (!UsableScale(scale)) {
        w.Fail(NATIVE_DAMAGED);
        return;
    }
    switch (tag) {
    case NTAG_TEXT:
    case NTAG_TEXTFIELD:
        w.Skip((size_t)w.Length());
        break;
    case NTAG_FREEHAND: {
        const int32_t count = IntAt(rec + 24);
        // A stroke is drawn and framed from its points: one without any is no stroke.
        if (count < 1) {
            w.Fail(NATIVE_DAMAGED);
            return;
        }
        if ((uint64_t)count * 8 > w.Left()) {
            w.Fail(NATIVE_CUT);
            return;
        }
        w.Skip((size_t)count * 8);
        break;
    }
    case NTAG_PICTURE: {
        const int32_t s = w.Length();
        if (!w.Ok())
            return;
        if (s && !CheckPackedDib(w.Here(), (size_t)s)) {
            w.Fail(NATIVE_DAMAGED);
            return;
        }
        w.Skip((size_t)s);
        break;
    }
    default:
        break;
    }
    w.Skip((size_t)w.Length());   // the name
}

// The record-table body: int32 version, int32 fields, int32 records, the field names and the
// cells, each a typed value (int32 type, then its bytes; an unknown type has none).
void WalkValue(Walker& w, bool name)
{
    const int32_t type = w.Int();
    if (!w.Ok() || type < 0 || type > 10)
        return;
    if (name && type != 0 && type != 8) {
        w.Fail(NATIVE_DAMAGED);
        return;
    }
    static const int fixed[11] = {0, 4, 1, 1, 4, 4, 8, 4, -1, 16, -1};
    if (fixed[type] >= 0)
        w.Skip((size_t)fixed[type]);
    else
        w.Skip((size_t)w.Length());
}

void WalkTable(Walker& w)
{
    w.Int();   // version
    const int32_t fields = w.Int();
    if (!w.Ok())
        return;
    // Every value takes at least its 4-byte type: counts that cannot fit are damage.
    if (fields < 0 || (uint64_t)fields > w.Left() / 4) {
        w.Fail(fields < 0 ? NATIVE_DAMAGED : NATIVE_CUT);
        return;
    }
    const int32_t records = w.Int();
    if (!w.Ok())
        return;
    if (records < 0 || (fields == 0 ? records > 1000000
                                    : (uint64_t)records * 4 * (uint64_t)fields > w.Left())) {
        w.Fail(NATIVE_DAMAGED);
        return;
    }
    for (int32_t f = 0; f < fields && w.Ok(); ++f)
        WalkValue(w, true);
    for (int64_t c = 0; c < (int64_t)records * fields && w.Ok(); ++c)
        WalkValue(w, false);
}

// The image block: int32 h (at most 40) and the head; per page of the head the position and, in
// version 2, the image record; in version 1 the path after all positions.
void WalkImages(Walker& w, int32_t pages)
{
    const int32_t h = w.Int();
    if (!w.Ok())
        return;
    if (h < 0 || h > NATIVE_IMAGE_HEAD_SIZE) {
        w.Fail(NATIVE_DAMAGED);
        return;
    }
    uint8_t head[NATIVE_IMAGE_HEAD_SIZE] = {};
    if (!w.Bytes(head, (size_t)h))
        return;
    const int32_t version = IntAt(head + 4);
    const int32_t count = IntAt(head + 16);
    if (count < 0 || count > pages) {
        w.Fail(NATIVE_DAMAGED);
        return;
    }
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    for (int32_t i = 0; i < count && w.Ok(); ++i) {
        w.Skip(8);
        if (version > 1) {
            const int32_t n = w.Length();
            // PNG is kept as it is, without decoding: it must be whole.
            if (w.Ok() && n >= 8 && std::memcmp(w.Here(), kPng, 8) == 0 && !CheckPngChunks(w.Here(), (size_t)n)) {
                w.Fail(NATIVE_DAMAGED);
                return;
            }
            w.Skip((size_t)n);
        }
    }
    if (version == 1)
        w.Skip((size_t)w.Length());
}

}  // namespace

int NativeObjectRecordSize(int32_t tag)
{
    switch (tag) {
    case NTAG_TEXT:
        return 136;
    case NTAG_TEXTFIELD:
        return 144;
    case NTAG_CHECKMARK:
        return 64;
    case NTAG_RECTANGLE:
    case NTAG_ELLIPSE:
    case NTAG_LINE:
    case NTAG_CIRCLE:
        return 56;
    case NTAG_FREEHAND:
    case NTAG_PICTURE:
        return 48;
    default:
        return 0;
    }
}

bool CheckPackedDib(const uint8_t* dib, size_t size)
{
    if (!dib || size < 40)
        return false;
    const int32_t headSize = IntAt(dib);
    const int32_t width = IntAt(dib + 4);
    const int32_t height = IntAt(dib + 8);
    uint16_t planes, bits;
    std::memcpy(&planes, dib + 12, 2);
    std::memcpy(&bits, dib + 14, 2);
    const int32_t compression = IntAt(dib + 16);
    const int32_t used = IntAt(dib + 32);
    if (headSize < 40 || (size_t)headSize > size || width <= 0 || height == 0 || height == INT32_MIN ||
        planes != 1)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    if (compression != 0 && !(compression == 3 && (bits == 16 || bits == 32)))
        return false;
    uint64_t colors = bits <= 8 ? (used > 0 ? (uint64_t)used : (uint64_t)1 << bits) : (used > 0 ? (uint64_t)used : 0);
    if (used < 0 || (bits <= 8 && colors > ((uint64_t)1 << bits)))
        return false;
    uint64_t table = colors * 4 + (compression == 3 && headSize == 40 ? 12 : 0);
    const uint64_t stride = (((uint64_t)width * bits + 31) / 32) * 4;
    const uint64_t rows = height < 0 ? (uint64_t)(-(int64_t)height) : (uint64_t)height;
    if (rows > 0x7FFFFFFF / (stride ? stride : 1))
        return false;
    return (uint64_t)headSize + table + stride * rows <= size;
}

NativeFault CheckNativeDocFile(const uint8_t* bytes, size_t length, NATIVEFILE& out)
{
    if (!bytes && length)
        return NATIVE_DAMAGED;
    Walker w(bytes, length);
    NATIVEFILE file;
    uint8_t head[NATIVE_HEADER_SIZE];
    if (!w.Bytes(head, sizeof head))
        return w.Fault();
    if (std::memcmp(head, "RKD", 3) != 0)
        return NATIVE_BAD_MAGIC;
    file.magic4 = head[3];
    file.version = IntAt(head + 4);
    std::memcpy(&file.unitScale, head + 8, 8);
    file.printOffsetX = IntAt(head + 16);
    file.printOffsetY = IntAt(head + 20);
    file.reserved = IntAt(head + 32);
    file.pageCount = IntAt(head + 36);
    file.templateFlag = w.Int();
    if (!w.Ok())
        return w.Fault();
    if (file.templateFlag == 0)
        return NATIVE_BAD_MAGIC;
    // Refused before anything is taken from the file: a reader that read on would make pages
    // and then refuse the file anyway.
    if (file.version > NATIVE_VERSION)
        return NATIVE_NEWER_VERSION;
    // Every position is divided by the scale; a page count sets what is allocated.
    if (!UsableScale(file.unitScale) || file.pageCount < 0 || file.pageCount > NATIVE_MAX_PAGES)
        return NATIVE_DAMAGED;
    file.curRecord = w.Int();
    for (int32_t& counter : file.counters)
        counter = w.Int();
    if (!w.Ok())
        return w.Fault();
    if (file.curRecord < 0)
        return NATIVE_DAMAGED;
    if (file.version > 1) {
        if (w.Left() < NATIVE_DOCOPTIONS_SIZE)
            return NATIVE_CUT;
        file.docOptions.assign(w.Here(), w.Here() + NATIVE_DOCOPTIONS_SIZE);
        w.Skip(NATIVE_DOCOPTIONS_SIZE);
        // The four document-information texts are NUL-terminated fields of 255 bytes.
        for (int i = 0; i < 4; ++i)
            if (!std::memchr(file.docOptions.data() + 4 + 255 * i, 0, 255))
                return NATIVE_DAMAGED;
    }

    const int32_t pages = file.pageCount ? file.pageCount : 1;
    for (;;) {
        NATIVERECORD record;
        record.tag = w.Int();
        if (!w.Ok())
            return w.Fault();
        if (record.tag == NTAG_END)
            break;
        record.length = w.Int();
        record.offset = w.Pos();
        if (!w.Ok())
            return w.Fault();
        switch (record.tag) {
        case NTAG_TEXT:
        case NTAG_TEXTFIELD:
        case NTAG_CHECKMARK:
        case NTAG_RECTANGLE:
        case NTAG_ELLIPSE:
        case NTAG_LINE:
        case NTAG_CIRCLE:
        case NTAG_FREEHAND:
        case NTAG_PICTURE:
            WalkObject(w, record.tag);
            break;
        case NTAG_IMAGES:
            WalkImages(w, pages);
            break;
        case NTAG_ERASE_PAGE0:
        case NTAG_ERASE: {
            record.page = record.tag == NTAG_ERASE ? w.Int() : 0;
            const int32_t entries = w.Int();
            if (!w.Ok())
                return w.Fault();
            if (entries < 0)
                return NATIVE_DAMAGED;
            if ((uint64_t)entries * 20 > w.Left())
                return NATIVE_CUT;
            w.Skip((size_t)entries * 20);
            break;
        }
        case NTAG_TABLE:
            record.page = w.Int();
            WalkTable(w);
            break;
        default:
        {
            // A kind this program does not know: its length is its body's.
            const int32_t skip = record.length;
            if (skip < 0)
                return NATIVE_DAMAGED;
            if ((size_t)skip > w.Left())
                return NATIVE_CUT;
            w.Skip((size_t)skip);
            break;
        }
        }
        if (!w.Ok())
            return w.Fault();
        record.size = w.Pos() - record.offset;
        file.records.push_back(record);
    }
    file.end = w.Pos();
    out = std::move(file);
    return NATIVE_OK;
}

std::vector<uint8_t> EncodeNativeHead(const NATIVEFILE& file)
{
    std::vector<uint8_t> out(NATIVE_HEADER_SIZE, 0);
    auto put = [&](size_t at, int32_t v) { std::memcpy(&out[at], &v, 4); };
    std::memcpy(out.data(), "RKD", 3);
    out[3] = file.magic4;
    put(4, file.version);
    std::memcpy(&out[8], &file.unitScale, 8);
    put(16, file.printOffsetX);
    put(20, file.printOffsetY);
    put(32, file.reserved);
    put(36, file.pageCount);
    auto append = [&](int32_t v) {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&v);
        out.insert(out.end(), p, p + 4);
    };
    append(file.templateFlag);
    append(file.curRecord);
    for (int32_t counter : file.counters)
        append(counter);
    out.insert(out.end(), file.docOptions.begin(), file.docOptions.end());
    return out;
}

std::vector<uint8_t> EncodeNativeDocFile(const NATIVEFILE& file, const uint8_t* source)
{
    std::vector<uint8_t> out = EncodeNativeHead(file);
    auto append = [&](int32_t v) {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&v);
        out.insert(out.end(), p, p + 4);
    };
    for (const NATIVERECORD& record : file.records) {
        append(record.tag);
        append(record.length);
        if (record.size)
            out.insert(out.end(), source + record.offset, source + record.offset + record.size);
    }
    append(NTAG_END);
    return out;
}

namespace {

// The CRC of PNG chunks, eight bytes a step (one table per byte position): every page image of
// a document is checked when it opens, so the check must cost little beside reading the file.
struct CrcTables {
    uint32_t t[8][256];
    CrcTables()
    {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][i] = c;
        }
        for (uint32_t i = 0; i < 256; ++i)
            for (int s = 1; s < 8; ++s)
                t[s][i] = t[0][t[s - 1][i] & 0xFF] ^ (t[s - 1][i] >> 8);
    }
};

uint32_t Crc32(const uint8_t* p, size_t n)
{
    static const CrcTables tables;
    const auto& t = tables.t;
    uint32_t c = 0xFFFFFFFFu;
    for (; n >= 8; p += 8, n -= 8) {
        const uint32_t a = c ^ ((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
        c = t[7][a & 0xFF] ^ t[6][(a >> 8) & 0xFF] ^ t[5][(a >> 16) & 0xFF] ^ t[4][a >> 24] ^ t[3][p[4]] ^
            t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    }
    for (; n > 0; ++p, --n)
        c = t[0][(c ^ *p) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t BigEndian(const uint8_t* p)
{
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

}  // namespace

bool CheckPngChunks(const uint8_t* png, size_t size)
{
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (!png || size < 8 || std::memcmp(png, kSignature, 8) != 0)
        return false;
    size_t at = 8;
    bool first = true;
    while (size - at >= 12) {
        const uint32_t length = BigEndian(png + at);
        if (length > size - at - 12)
            return false;
        const uint8_t* type = png + at + 4;
        if (BigEndian(type + 4 + length) != Crc32(type, 4 + (size_t)length))
            return false;
        if (first) {
            if (std::memcmp(type, "IHDR", 4) != 0 || length != 13)
                return false;
            const uint32_t width = BigEndian(type + 4), height = BigEndian(type + 8);
            if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
                return false;
            first = false;
        }
        at += 12 + (size_t)length;
        if (std::memcmp(type, "IEND", 4) == 0)
            return true;
    }
    return false;
}
