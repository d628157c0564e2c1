// OBJECTDATA: the transfer block of one overlay object, the form in which the clipboard, OLE
// drag and drop, page copies and the collection shelf carry objects.
//
// Layout (little-endian; offsets in bytes from the start of the block):
//   0  int32   size: the byte size allocated for the block
//   4  int32   object kind (OBJKIND_...)
//   8  int32   version (2 for check marks, 1 for every other kind)
//   12 int32   0
//   16 double  the program-wide unit scale (inches per TEXTUNIT) when the block was made
//   24 ...     the kind's fields; see EncodeObjectData.
//
// This file works on plain bytes only (no window, GDI or memory-handle calls), so the reader
// builds natively as well and can be run under sanitizers and a mutation driver.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Object kinds, the codes of the transfer block. Kind 5 does not occur.
enum {
    OBJKIND_RECTANGLE = 1,
    OBJKIND_ELLIPSE = 2,
    OBJKIND_LINE = 3,
    OBJKIND_FREEHAND = 4,
    OBJKIND_TEXT = 6,
    OBJKIND_CHECKMARK = 7,
    OBJKIND_IMAGE = 8,
    OBJKIND_CIRCLE = 9,
    OBJKIND_TEXTFIELD = 10
};

enum { OBJECTDATA_HEAD_SIZE = 24, OBJECTDATA_TEXTSTYLE_SIZE = 84 };

struct OBDATARECT {
    int32_t left, top, right, bottom;
};

struct OBDATAPOINT {
    int32_t x, y;
};

// Every field any kind carries; each kind uses the ones named beside them.
struct OBJECTDATAFIELDS {
    int32_t kind = 0;
    int32_t version = 1;        // as read; the writer sets it from the kind
    double unitScale = 1e-5;
    OBDATARECT rect = {};       // 1, 2, 7, 8: the rectangle; 3: the end points x1, y1, x2, y2;
                                // 10: the frame
    int32_t lineWidth = 0;      // 1, 2, 3, 4, 7, 9
    int32_t color = 0;          // 1, 2, 3, 4, 7, 9
    std::vector<OBDATAPOINT> points;                   // 4
    uint8_t textStyle[OBJECTDATA_TEXTSTYLE_SIZE] = {}; // 6, 10: TEXTSTYLE, whole
    std::string text;           // 6, 10: lines joined by CR LF, no NUL inside
    int32_t checked = 1;        // 7; a block older than version 2 reads as checked
    std::vector<uint8_t> dib;   // 8: packed device-independent bitmap
    int32_t radius = 0;         // 9
};

// The block size of a kind; `extra` is the point count (4), the text's byte length (6, 10)
// or the DIB's byte size (8), unused by the other kinds. 0 for an unknown kind or a size
// that does not fit an int32.
size_t ObjectDataSize(int32_t kind, size_t extra);

// The block for `fields`: the head (with the size and the kind's version) and the kind's
// fields, every other byte 0. Empty for an unknown kind, a text holding a NUL, or a block
// too large for its int32 size field.
std::vector<uint8_t> EncodeObjectData(const OBJECTDATAFIELDS& fields);

// Reads a block of `length` bytes (the memory the block really has, whatever its size field
// says). FALSE, with `out` untouched, when the block is damaged: shorter than its head, of an
// unknown kind, with a unit scale that is not a positive finite number, with a field, a point
// array or a DIB reaching past the end, with a negative count or size, or with a text whose
// NUL is missing. The size field is not checked, and the version only for check marks.
bool DecodeObjectData(const uint8_t* bytes, size_t length, OBJECTDATAFIELDS& out);

// Reads the head only: kind and unit scale, with the same checks on them. FALSE when damaged.
bool DecodeObjectDataHead(const uint8_t* bytes, size_t length, int32_t& kind, double& unitScale);
