// The print-job hand-over between spoolgrab and the main program: spoolgrab puts one record on
// the clipboard in the format kHandOverClipboardFormat and posts kHandOverMessage to the main
// window (class kHandOverWindowClass), which reads the record and takes the job files it names.
//
// Both programs build this header from source; neither links the other.
#pragma once
#include <windows.h>
#include <stddef.h>
#include <stdint.h>

const char kHandOverClipboardFormat[] = "Pressline GetFiles";
const char kHandOverWindowClass[] = "PresslineMainFrame";
const UINT kHandOverMessage = WM_USER + 6;

// The record as it lies on the clipboard: a count of entries and the size of one entry, then
// the entries, each a NUL-terminated job-file path. The reader takes count and entry size from
// the record, so both are written although spoolgrab always sends one entry.
#pragma pack(push, 1)
struct HandOverRecord {
    int32_t count;
    int32_t entrySize;
    char jobFile[MAX_PATH];
};
#pragma pack(pop)
static_assert(offsetof(HandOverRecord, count) == 0, "count opens the record");
static_assert(offsetof(HandOverRecord, entrySize) == 4, "the entry size follows the count");
static_assert(offsetof(HandOverRecord, jobFile) == 8, "the entries follow the 8-byte head");
static_assert(sizeof(HandOverRecord) == 268, "the record is 268 bytes on the clipboard");

// The head before the entries.
const size_t kHandOverHeadSize = offsetof(HandOverRecord, jobFile);
