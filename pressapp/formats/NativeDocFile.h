// The native document file, checked over plain bytes: the 48-byte header, the document block
// and the tagged record stream up to the end record.
//
// Layout (little-endian):
//   0  "RKD" and one byte (only the three letters count)
//   4  int32 version (2 written; above 1 the document-properties block follows the counters)
//   8  double unit scale, inches per TEXTUNIT
//   16 int32 print offset x, 20 int32 print offset y, 24 eight zero bytes
//   32 int32 reserved flag of the document, 36 int32 page count, 40 eight zero bytes
//   48 int32 template flag (1), int32 current record, 8 x int32 name counters,
//      [2720 bytes of document properties when the version is above 1]
//   then records: int32 tag, int32 length, body; the end record is the int32 0 alone.
//
// The length field is exact only for erase lists of one page and for tags of no known kind;
// every known body is walked by its own structure (the writer stores 0 for record tables).
// CheckNativeDocFile walks every record's body and refuses what the program could not read
// safely, so a reader that trusts the checked bytes allocates nothing a file does not hold.
//
// This file works on plain bytes only (no window, GDI or archive calls), so it builds natively
// as well and runs under sanitizers and a mutation driver.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

enum {
    NATIVE_HEADER_SIZE = 48,
    NATIVE_DOCOPTIONS_SIZE = 2720,
    NATIVE_COUNTERS = 8,
    NATIVE_VERSION = 2,
    NATIVE_IMAGE_HEAD_SIZE = 40,
    NATIVE_MAX_PAGES = 65535
};

// Record tags.
enum {
    NTAG_END = 0,
    NTAG_TEXT = 1,
    NTAG_CHECKMARK = 2,
    NTAG_RECTANGLE = 3,
    NTAG_ELLIPSE = 4,
    NTAG_LINE = 5,
    NTAG_FREEHAND = 6,
    NTAG_IMAGES = 8,
    NTAG_PICTURE = 9,
    NTAG_CIRCLE = 10,
    NTAG_ERASE_PAGE0 = 11,
    NTAG_ERASE = 12,
    NTAG_TABLE = 13,
    NTAG_TEXTFIELD = 15
};

// The size of the fixed record of an object tag (136 text box, 144 text field, 64 check mark,
// 56 rectangle, ellipse, line and circle, 48 freehand stroke and picture); 0 for other tags.
int NativeObjectRecordSize(int32_t tag);

// One record as it lies in the file: `offset` is where its body starts (after tag and length),
// `size` how many bytes the body takes by its structure.
struct NATIVERECORD {
    int32_t tag = 0;
    int32_t length = 0;
    size_t offset = 0;
    size_t size = 0;
    // Erase lists and record tables: the page the record names (0 for tag 11), -1 for others.
    int32_t page = -1;
};

struct NATIVEFILE {
    uint8_t magic4 = 0;                 // the fourth magic byte, as read
    int32_t version = NATIVE_VERSION;
    double unitScale = 1e-5;
    int32_t printOffsetX = 0;
    int32_t printOffsetY = 0;
    int32_t reserved = 0;
    int32_t pageCount = 1;              // as stored; 0 opens as one page
    int32_t templateFlag = 1;
    int32_t curRecord = 0;
    int32_t counters[NATIVE_COUNTERS] = {};
    std::vector<uint8_t> docOptions;    // 2720 bytes when the version is above 1, else empty
    std::vector<NATIVERECORD> records;  // in file order, without the end record
    size_t end = 0;                     // the offset just past the end record
};

// Why a file was refused.
enum NativeFault {
    NATIVE_OK = 0,
    NATIVE_CUT,             // the file ends inside the header, a block or a record
    NATIVE_BAD_MAGIC,       // not "RKD", or a template flag of 0
    NATIVE_NEWER_VERSION,   // header version above 2
    NATIVE_DAMAGED          // a count, size, length, index or value the program cannot take
};

// Checks the whole file. `out` is filled only for NATIVE_OK. The page count used for the
// records' limits is the header's (0 counting as 1).
NativeFault CheckNativeDocFile(const uint8_t* bytes, size_t length, NATIVEFILE& out);

// The header and the document block of `file` (the properties when `docOptions` holds them).
std::vector<uint8_t> EncodeNativeHead(const NATIVEFILE& file);

// The file again: head, each record (tag, length, its body copied from `source`), end record.
// `source` is the buffer `file` was checked from.
std::vector<uint8_t> EncodeNativeDocFile(const NATIVEFILE& file, const uint8_t* source);

// A packed device-independent bitmap of `size` bytes whose header, colour table and bits lie
// within it (BI_RGB or BI_BITFIELDS, 1 to 32 bits per pixel, sizes that multiply safely).
bool CheckPackedDib(const uint8_t* dib, size_t size);

// PNG bytes whose structure is whole: the signature, chunks that lie within the bytes with
// correct CRCs, IHDR first with a width and height above 0, IEND last. The pixel data are not
// inflated: this is what lets a page image be kept in its PNG form unread.
bool CheckPngChunks(const uint8_t* png, size_t size);
