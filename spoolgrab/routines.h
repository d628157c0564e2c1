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
