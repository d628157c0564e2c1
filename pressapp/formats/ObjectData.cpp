/*
 * Converts the fields of one overlay object to a flat block of bytes and back. Encoding gets the
 * block's size from ObjectDataSize, allocates it zeroed and writes the fields at fixed offsets.
 * Decoding reads the same offsets through Reader, which tests each range against the real length,
 * and fills a local copy that reaches the caller only on success. A change of layout must
 * therefore be made in the size table, the encoder and the decoder together.
 */
#include "ObjectData.h"
#include <cmath>
#include <cstring>

namespace {

// Offsets of the fields after the head.
enum {
    OFF_SIZE = 0,
    OFF_KIND = 4,
    OFF_VERSION = 8,
    OFF_SCALE = 16,
    OFF_FIELDS = 24,
    OFF_TEXT = 108,          // kind 6: after the TEXTSTYLE
    OFF_FIELD_FRAME = 108,   // kind 10: frame after the TEXTSTYLE
    OFF_FIELD_TEXT = 124,    // kind 10: text after the frame
    OFF_POINTS = 36,         // kind 4
    OFF_DIB = 44             // kind 8
};

// The largest int32, because the block's size, point count and DIB size are stored as int32; the
// casts in EncodeObjectData rely on this limit.
const size_t kMaxBlock = 0x7FFFFFFF;

// DecodeObjectData reads the checked field only from version 2 on, so this number and that test
// must change together.
int32_t VersionOf(int32_t kind)
{
    return kind == OBJKIND_CHECKMARK ? 2 : 1;
}

void PutInt(std::vector<uint8_t>& b, size_t at, int32_t v)
{
    uint32_t u = (uint32_t)v;
    for (int i = 0; i < 4; ++i)
        b[at + i] = (uint8_t)(u >> (8 * i));
}

void PutRect(std::vector<uint8_t>& b, size_t at, const OBDATARECT& r)
{
    PutInt(b, at, r.left);
    PutInt(b, at + 4, r.top);
    PutInt(b, at + 8, r.right);
    PutInt(b, at + 12, r.bottom);
}

// Bounds-checked little-endian reads over the block.
class Reader {
public:
    // A null pointer counts as a block of length 0, so reads of one or more bytes fail before the
    // pointer is used.
    Reader(const uint8_t* bytes, size_t length) : m_bytes(bytes), m_length(bytes ? length : 0) {}

    // Subtracts instead of adding, since at + count could wrap. With a length of 48, four bytes at
    // 44 pass and five fail; an offset of 50 fails the first test, before 48 - 50 could wrap.
    bool Has(size_t at, size_t count) const { return at <= m_length && count <= m_length - at; }

    bool Int(size_t at, int32_t& v) const
    {
        if (!Has(at, 4))
            return false;
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= (uint32_t)m_bytes[at + i] << (8 * i);
        v = (int32_t)u;
        return true;
    }

    bool Double(size_t at, double& v) const
    {
        if (!Has(at, 8))
            return false;
        uint64_t u = 0;
        for (int i = 0; i < 8; ++i)
            u |= (uint64_t)m_bytes[at + i] << (8 * i);
        // The shifts have built the value in the host's own byte order, so copying its bits gives
        // the double on either kind of machine.
        std::memcpy(&v, &u, sizeof v);
        return true;
    }

    // A failure midway leaves the earlier members already set; the decoder discards its local copy
    // in that case.
    bool Rect(size_t at, OBDATARECT& r) const
    {
        return Int(at, r.left) && Int(at + 4, r.top) && Int(at + 8, r.right) && Int(at + 12, r.bottom);
    }

    bool Bytes(size_t at, size_t count, uint8_t* out) const
    {
        if (!Has(at, count))
            return false;
        // An empty vector may give a null data pointer, which memcpy must not receive even for
        // zero bytes.
        if (count)
            std::memcpy(out, m_bytes + at, count);
        return true;
    }

    // The text from `at` up to its NUL, which must lie inside the block.
    bool Text(size_t at, std::string& text) const
    {
        // One byte must remain for the NUL, and this also keeps the length passed to memchr from
        // wrapping.
        if (!Has(at, 1))
            return false;
        const void* nul = std::memchr(m_bytes + at, 0, m_length - at);
        if (!nul)
            return false;
        text.assign((const char*)(m_bytes + at), (const uint8_t*)nul - (m_bytes + at));
        return true;
    }

private:
    const uint8_t* m_bytes;
    size_t m_length;
};

}  // namespace

size_t ObjectDataSize(int32_t kind, size_t extra)
{
    size_t fixed = 0, unit = 0;
    switch (kind) {
    case OBJKIND_RECTANGLE:
    case OBJKIND_ELLIPSE:
    case OBJKIND_LINE:
        return 48;
    case OBJKIND_CHECKMARK:
        return 56;
    case OBJKIND_CIRCLE:
        return 40;
    case OBJKIND_FREEHAND:
        fixed = 48;   // head, width, colour, count, then 12 bytes of 0 after the points
        unit = 8;
        break;
    case OBJKIND_TEXT:
        fixed = 113;  // head, TEXTSTYLE, NUL and 4 bytes of 0
        unit = 1;
        break;
    case OBJKIND_IMAGE:
        fixed = 48;   // head, rectangle, DIB size, then 4 bytes of 0 after the DIB
        unit = 1;
        break;
    case OBJKIND_TEXTFIELD:
        fixed = 129;  // head, TEXTSTYLE, frame, NUL and 4 bytes of 0
        unit = 1;
        break;
    default:
        return 0;
    }
    // Dividing the room left avoids overflow in the multiplication. A freehand stroke may have
    // (2147483647 - 48) / 8 = 268435449 points; one more returns 0. Three points give 48 + 24 = 72
    // bytes.
    if (extra > (kMaxBlock - fixed) / unit)
        return 0;
    return fixed + extra * unit;
}

std::vector<uint8_t> EncodeObjectData(const OBJECTDATAFIELDS& f)
{
    size_t extra = 0;
    switch (f.kind) {
    case OBJKIND_FREEHAND:
        extra = f.points.size();
        break;
    case OBJKIND_TEXT:
    case OBJKIND_TEXTFIELD:
        // The decoder ends a text at its first NUL, so an embedded one would silently cut off the
        // rest.
        if (f.text.find('\0') != std::string::npos)
            return {};
        extra = f.text.size();
        break;
    case OBJKIND_IMAGE:
        extra = f.dib.size();
        break;
    default:
        break;
    }
    // Besides sizing the block, this refuses unknown kinds before anything is written.
    size_t size = ObjectDataSize(f.kind, extra);
    if (!size)
        return {};

    // The zero fill supplies the int32 at 12, the NUL after a text and the trailing zero bytes; no
    // later statement writes them.
    std::vector<uint8_t> b(size, 0);
    PutInt(b, OFF_SIZE, (int32_t)size);
    PutInt(b, OFF_KIND, f.kind);
    PutInt(b, OFF_VERSION, VersionOf(f.kind));
    uint64_t scale;
    std::memcpy(&scale, &f.unitScale, sizeof scale);
    for (int i = 0; i < 8; ++i)
        b[OFF_SCALE + i] = (uint8_t)(scale >> (8 * i));

    switch (f.kind) {
    case OBJKIND_RECTANGLE:
    case OBJKIND_ELLIPSE:
    case OBJKIND_LINE:
    case OBJKIND_CHECKMARK:
        PutRect(b, 24, f.rect);
        PutInt(b, 40, f.lineWidth);
        PutInt(b, 44, f.color);
        // Offset 48 exists only in the 56-byte check mark block; the other three kinds end there.
        if (f.kind == OBJKIND_CHECKMARK)
            PutInt(b, 48, f.checked);
        break;
    case OBJKIND_FREEHAND:
        PutInt(b, 24, f.lineWidth);
        PutInt(b, 28, f.color);
        PutInt(b, 32, (int32_t)f.points.size());
        for (size_t i = 0; i < f.points.size(); ++i) {
            PutInt(b, OFF_POINTS + 8 * i, f.points[i].x);
            PutInt(b, OFF_POINTS + 8 * i + 4, f.points[i].y);
        }
        break;
    case OBJKIND_TEXT:
        std::memcpy(&b[24], f.textStyle, OBJECTDATA_TEXTSTYLE_SIZE);
        // The text "abc" makes a block of 113 + 3 = 116 bytes: letters at 108 to 110, the NUL at
        // 111 and four zero bytes after it.
        std::memcpy(&b[OFF_TEXT], f.text.data(), f.text.size());
        break;
    case OBJKIND_IMAGE:
        PutRect(b, 24, f.rect);
        PutInt(b, 40, (int32_t)f.dib.size());
        if (!f.dib.empty())
            std::memcpy(&b[OFF_DIB], f.dib.data(), f.dib.size());
        break;
    case OBJKIND_CIRCLE:
        PutInt(b, 24, f.radius);
        PutInt(b, 28, f.lineWidth);
        PutInt(b, 32, f.color);
        break;
    case OBJKIND_TEXTFIELD:
        std::memcpy(&b[24], f.textStyle, OBJECTDATA_TEXTSTYLE_SIZE);
        PutRect(b, OFF_FIELD_FRAME, f.rect);
        std::memcpy(&b[OFF_FIELD_TEXT], f.text.data(), f.text.size());
        break;
    default:
        return {};
    }
    return b;
}

bool DecodeObjectDataHead(const uint8_t* bytes, size_t length, int32_t& kind, double& unitScale)
{
    Reader r(bytes, length);
    int32_t k;
    double scale;
    // Reading the double at 16 proves that all 24 bytes of the head are present.
    if (!r.Int(OFF_KIND, k) || !r.Double(OFF_SCALE, scale))
        return false;
    // Known kinds have a size above 0 even with no extra data, so 0 here means an unknown kind.
    if (!ObjectDataSize(k, 0))
        return false;
    // A zero, negative or non-finite scale would turn every later conversion of the program
    // into a division by zero or an infinity.
    if (!std::isfinite(scale) || scale <= 0.0)
        return false;
    kind = k;
    unitScale = scale;
    return true;
}

bool DecodeObjectData(const uint8_t* bytes, size_t length, OBJECTDATAFIELDS& out)
{
    Reader r(bytes, length);
    OBJECTDATAFIELDS f;
    if (!DecodeObjectDataHead(bytes, length, f.kind, f.unitScale) || !r.Int(OFF_VERSION, f.version))
        return false;

    switch (f.kind) {
    case OBJKIND_RECTANGLE:
    case OBJKIND_ELLIPSE:
    case OBJKIND_LINE:
    case OBJKIND_CHECKMARK:
        if (!r.Rect(24, f.rect) || !r.Int(40, f.lineWidth) || !r.Int(44, f.color))
            return false;
        // An older check mark keeps the default of 1 from OBJECTDATAFIELDS and may end at byte 48.
        if (f.kind == OBJKIND_CHECKMARK && f.version >= 2 && !r.Int(48, f.checked))
            return false;
        break;
    case OBJKIND_FREEHAND: {
        int32_t count;
        if (!r.Int(24, f.lineWidth) || !r.Int(28, f.color) || !r.Int(32, count) || count < 0)
            return false;
        // Only the points themselves must be present, not the 12 zero bytes the encoder puts after
        // them: three points need 36 + 24 = 60 bytes here, though the encoder writes 72.
        if (!r.Has(OFF_POINTS, (size_t)count * 8))
            return false;
        f.points.resize((size_t)count);
        for (size_t i = 0; i < f.points.size(); ++i) {
            r.Int(OFF_POINTS + 8 * i, f.points[i].x);
            r.Int(OFF_POINTS + 8 * i + 4, f.points[i].y);
        }
        break;
    }
    case OBJKIND_TEXT:
        if (!r.Bytes(24, OBJECTDATA_TEXTSTYLE_SIZE, f.textStyle) || !r.Text(OFF_TEXT, f.text))
            return false;
        break;
    case OBJKIND_IMAGE: {
        int32_t size;
        // The sign is tested before the cast, which would turn -1 into a huge size, and the range
        // before the resize, so a false size allocates nothing. The bitmap's contents are not
        // examined.
        if (!r.Rect(24, f.rect) || !r.Int(40, size) || size < 0 || !r.Has(OFF_DIB, (size_t)size))
            return false;
        f.dib.resize((size_t)size);
        r.Bytes(OFF_DIB, (size_t)size, f.dib.data());
        break;
    }
    case OBJKIND_CIRCLE:
        if (!r.Int(24, f.radius) || !r.Int(28, f.lineWidth) || !r.Int(32, f.color))
            return false;
        break;
    case OBJKIND_TEXTFIELD:
        if (!r.Bytes(24, OBJECTDATA_TEXTSTYLE_SIZE, f.textStyle) || !r.Rect(OFF_FIELD_FRAME, f.rect) ||
            !r.Text(OFF_FIELD_TEXT, f.text))
            return false;
        break;
    default:
        return false;
    }
    // Reached only when all fields of the kind were read, which keeps the caller's object
    // unchanged on failure.
    out = std::move(f);
    return true;
}
