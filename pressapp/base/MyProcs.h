// Shared routines of the main program: rounding and numbers, file names, message boxes,
// inch and millimetre conversions, multibyte-character string routines, archive strings,
// global-memory text and the message pump.
//
// Texts are multibyte in the ANSI code page: a lead byte and its trail byte form one
// character. The multibyte routines take and give positions and counts in characters
// (0-based) and turn them into byte offsets only for the string operation; positions and
// counts beyond the end of a text stop at its terminating NUL, negative ones count as 0.
#pragma once
#include "fw.h"
#include "Units.h"

// floor(x + 0.5) as an int: halves go up (2.5 -> 3, -2.5 -> -2). Values beyond the int
// range give INT_MIN / INT_MAX; NaN gives 0.
int Round(double x);
// floor(x) as an int, with the same limits as Round.
int RoundDown(double x);
// Fractional part with the sign of the argument.
double Frac(double x);

// Parses the text with strtod ("+" and "-" alone read as 0). `value` always gets the parsed
// number; TRUE only when the parse took the whole text (leading white space is accepted,
// trailing characters are not). The empty text gives 0 and TRUE.
BOOL StrToDouble(CString text, double& value);
// TRUE when the text, after one leading sign, is one or more of the digits 0-9.
BOOL IsValidInt(CString text);
// When IsValidInt: `value` gets the number (clamped to the int range) and TRUE comes back;
// otherwise FALSE and `value` is left alone. (<shlwapi.h> defines StrToInt as a macro: a
// source file that includes it must #undef StrToInt to call this one.)
BOOL StrToInt(CString text, int& value);
BOOL StringToInt(const CString& text, int& value);

// File names: a backslash and a colon are the only separators; nothing is lower-cased.
// The text after the last ".", without the dot; a path without a dot gives the whole path.
CString ExtractFileExt(CString path);
// The path's extension in lower case; empty for a name without a dot.
CString LowerExtension(const CString& path);
// The text after the last backslash, else after the last colon, else the whole path.
CString ExtractFileName(CString path);
// The text up to and including the last backslash, else the last colon, else empty.
CString ExtractFilePath(CString path);
// The path up to its last "." (all of it without a dot), then "." and the extension.
CString ChangeFileExt(CString path, CString extension);
// TRUE when the file can be opened for reading.
BOOL FileExists(CString path);
// The program's own temporary folder: "QPT_Temp\" in the user's temporary folder, with its
// trailing backslash. Empty when the user's temporary folder cannot be read. The folder is
// not created here.
CString GetProgramTempFolder();

// The string `id` of the resource library; empty when it has none.
CString LoadText(UINT id);

// Message boxes, captioned with the application's name, owned by the thread's active
// window. The string-number forms load the text from the resource library and give the
// box that number as its help context; the text forms give help context 0.
void ErrorBox(const char* text);
void ErrorBox(UINT stringId);
void WarningBox(const char* text);
void WarningBox(UINT stringId);
void InformationBox(const char* text);
void InformationBox(UINT stringId);
// The question boxes return the button pressed (IDYES, IDNO, IDOK, IDCANCEL).
int QuestionBoxYesNo(const char* text);
int QuestionBoxYesNo(UINT stringId);
int QuestionBoxOkCancel(const char* text);
int QuestionBoxOkCancel(UINT stringId);
int QuestionBoxYesNoCancel(const char* text);
int QuestionBoxYesNoCancel(UINT stringId);

// Puts an earlier text back into edit box `editId` of `dialog`, caret at its end: what an edit
// box that refuses a typed text shows. Setting the text notifies the dialog again, now with a
// text it accepts.
void RestoreEditText(CWnd* dialog, int editId, const CString& text);
// Shows "<text>: <value>" in a plain box with OK.
void ShowValue(const char* text, int value);

// Conversions between inches or millimetres and text units of `unitSize` inches each.
TEXTUNIT InchToTEXTUNIT(double inches, double unitSize);
double TEXTUNITToInch(TEXTUNIT units, double unitSize);
TEXTUNIT MMtoTEXTUNIT(double millimetres, double unitSize);
double TEXTUNITtoMM(TEXTUNIT units, double unitSize);

// Multibyte-character routines.
// Number of characters; a NULL text counts 0.
int GetCharCount(const char* text);
// Replaces `position` (characters) with the byte offset it reaches and `count` (characters
// after it) with the bytes they take; returns that byte length.
int ConvertCharToByte(const char* text, int& position, int& count);
// Up to `count` characters from `start`; a start beyond the end gives the empty text.
CString ExtractMidChar(const char* text, int start, int count);
CString ExtractLeftChar(const char* text, int count);
CString ExtractRightChar(const char* text, int count);
// Deletes `count` characters at `position`; returns the new character count.
int DeleteChar(CString& text, int position, int count);
// The first byte of the character at `position` (its lead byte for a double-byte one).
char GetCharAt(const char* text, int position);
// Inserts `character` at `position`, preceded by `leadByte` when that is not 0 so that the
// two form one double-byte character; returns the new character count.
int InsertChar(CString& text, int position, char character, char leadByte);
// Inserts `insert` at `position`; returns the new character count.
int InsertChar(CString& text, int position, const char* insert);
// From `position`, one step and then on (back when `backward`) to the next word start: a
// character that is not a blank following a blank. Only the blank separates words. The
// result lies in 0..GetCharCount(text).
int FindNextWord(const char* text, int position, BOOL backward);
// Byte length of a NUL-terminated text (0 for NULL).
int GetStringByteSize(const char* text);

// Archive strings: int32 byte length, then the bytes without terminator. ReadString keeps
// the text up to its first NUL and refuses a negative length or one longer than what is
// left in the archive (CArchiveException::badIndex), leaving `text` unchanged. Both pass
// archive failures on to their caller. (MyProcsArchive.cpp: no window or GDI calls.)
void WriteString(CArchive& ar, const CString& text);
void ReadString(CArchive& ar, CString& text);
// Reads an int32 byte length (or count of single bytes) from damaged-input-proof readers:
// a negative one or one longer than what is left in the archive is refused.
int32_t ReadArchiveLength(CArchive& ar);
// Refuses damaged archive input: CArchiveException::badIndex naming the archive's file.
[[noreturn]] void ThrowBadArchiveData(CArchive& ar);

// Movable, zero-initialised global memory holding the text and its NUL; NULL when the
// allocation fails. The caller owns the handle (the clipboard takes it over).
HGLOBAL GetGlobalText(const char* text);

// Translates and dispatches every message waiting in the calling thread's queue. A quit
// message stays in the queue for the main loop.
void ProcessMessages();

// Writes a comment record into an enhanced metafile being recorded on `dc`: int32 type,
// int32 120269, the rectangle as four int32, at offset 24 the text's length (0 for an
// empty text) and from offset 28 the text with its NUL.
void WPWriteComment(HDC dc, int type, const RECT& rect, const char* text);
