// Routines of the print-capture program, apart from its entry point.
#pragma once
#include <windows.h>
#include <stddef.h>

// Replaces the extension of the path in `path` (a buffer of `size` bytes): searches backwards
// from the last character down to index 1 for a '.', cuts the text after it and appends
// `extension`. A path without a dot there stays unchanged and gives TRUE. FALSE, with the path
// unchanged, when the result would not fit the buffer.
BOOL ReplaceExtension(char* path, size_t size, const char* extension);

// TRUE when `now` minus `created`, as an unsigned 64-bit difference of 100-nanosecond ticks, is
// below one hour. A creation time later than `now` wraps to a huge difference and gives FALSE.
BOOL IsCreatedWithinHour(const FILETIME& now, const FILETIME& created);

// A message box without owner, captioned "Pressline", with the error icon and an OK button.
void ShowErrorBox(const char* text);

// The order of a job's pages: the printer numbers its spool files "~emf<n>.tmp" in page order,
// so names compare by that decimal number (leading zeros ignored), names without a number after
// those with one, and equal numbers by name. TRUE when `a` comes before `b`.
bool IsSpoolFileBefore(const char* a, const char* b);

// TRUE when the `size` bytes begin with the header record of an enhanced metafile (record type
// EMR_HEADER and the signature " EMF" at offset 40).
BOOL IsMetafileHeader(const BYTE* bytes, size_t size);
// The same test on the first bytes of a file; FALSE when it cannot be read.
BOOL IsMetafileFile(const char* path);

// Creates the job file "<folder><value as %08x>.INI" exclusively, starting with `start` and
// taking the next value while the name is in use; the path goes to `path` (`size` bytes).
// FALSE when no name could be created.
BOOL CreateJobFile(const char* folder, DWORD start, char* path, size_t size);

// One line of the list of spool files already handed over: the file's name, creation time,
// last-write time and size, which together tell a spool file from a later one of the same name.
// FALSE when the line does not fit `size` bytes.
BOOL FormatTakenEntry(const WIN32_FIND_DATAA& found, char* line, size_t size);

// TRUE when the spool file `created` at that time belongs to a run that started at `start`,
// while the newest other run still waiting or running started at `previousStart` (no such run:
// `hasPrevious` FALSE): a file written after this run started belongs to a later job, and one
// written before the previous run started belongs to that run.
BOOL IsCreatedForThisRun(const FILETIME& created, const FILETIME& start, BOOL hasPrevious,
                         const FILETIME& previousStart);
