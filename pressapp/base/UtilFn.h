// The program's guard and its error log.
//
// Nearly every function body runs inside the guard: anything thrown in it is caught,
// written to "error.log" in the program folder, and the function returns its fallback
// value so that the caller carries on. Usage:
//
//     BOOL CLeafmarkDoc::Something(int n)
//     {
//         DEF_TRY("CLeafmarkDoc::Something")
//             ...
//             return TRUE;
//         DEF_CATCH(FALSE)
//     }
//
//     void CMainFrame::OnSomething()
//     {
//         DEF_TRY("CMainFrame::OnSomething")
//             ...
//         DEF_CATCH_VOID
//     }
//
// The name is the one the error log shows ("Class::Function", or the plain name of a free
// routine). Objects built in the body are destroyed normally on the way out. The guard
// catches C++ exceptions only: a hardware fault (access violation, integer division by
// zero) is not one, so divisors, sizes and handles must be checked before use.
#pragma once
#include "fw.h"

// Full path of the error log: the folder of the program file plus "error.log".
CString GetErrorLogPath();

// Appends one entry stamped with the current UTC time to the file at GetErrorLogPath().
// Never throws: an entry whose file cannot be opened (missing folder, read-only, held by
// another writer) is dropped. Safe to call from an unhandled-exception filter.
void WriteErrorLog(const char* text);

// The entry writer behind WriteErrorLog, with the file and the time chosen by the caller.
// Returns false when the entry was dropped.
bool WriteErrorLog(const char* logPath, const SYSTEMTIME& utcTime, const char* text);

// The text of one entry: "day.month.year  hour:minute:second\r\n<text>\r\n\r\n".
CString FormatErrorLogEntry(const SYSTEMTIME& utcTime, const char* text);

// Logs a caught exception: source file, line of the catch and the function's name.
void LogException(const char* sourceFile, int line, const char* functionName) noexcept;

#define DEF_TRY(functionName)                                      \
    static constexpr const char* defGuardedFunction = functionName; \
    try {

// Ends the guard of a function that returns nothing.
#define DEF_CATCH_VOID                                        \
    }                                                         \
    catch (...) {                                             \
        LogException(__FILE__, __LINE__, defGuardedFunction); \
    }

// Ends the guard and returns the fallback value when the body threw (or, should the body
// ever fall off its end, when it did not return).
#define DEF_CATCH(...) \
    DEF_CATCH_VOID     \
    return __VA_ARGS__;

// Ends the guard, logs, and throws the exception on to the caller: for the few functions
// whose callers must see the failure.
#define DEF_CATCH_RETHROW                                     \
    }                                                         \
    catch (...) {                                             \
        LogException(__FILE__, __LINE__, defGuardedFunction); \
        throw;                                                \
    }

// Debugging aids: each shows one value in a plain box with OK, captioned with the
// application's name.
// The number in decimal.
void MessageInt(int value);
// The number in lower-case hexadecimal without prefix; a negative one as its 32-bit two's
// complement (-1 shows "ffffffff").
void MessageHex(int value);
// The number in fixed-point form without trailing zeros (12.5, 3, 0.0025, -1.5).
void MessageDouble(double value);
// The text MessageDouble shows: the digits of |value| to 20 places after the point, at most 16
// significant ones, then trailing zeros (and a bare point) removed.
CString FormatDoubleFixed(double value);
// When the calling thread's last system error is not 0: "<text>\n<code>: <system message>" in
// an error box captioned "Last error", without owner. Nothing when the last error is 0.
void ShowLastError(const char* text);
