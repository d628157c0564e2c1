// The system libraries the first window does not need (shell32, comdlg32, ole32, oleaut32,
// bcrypt, odbc32 for the records, winspool) are bound on the first call of one of their
// functions, not before the program starts (pressapp/delayload/). Should a library or a function
// be missing at that moment, the call cannot go on: instead of an unhandled fault the program
// names what is missing, writes it to the error log and ends with kDelayLoadFailedExitCode.
#pragma once
#include "fw.h"

const UINT kDelayLoadFailedExitCode = 3;

// Makes the report above the answer to a failed first call. Called once, first thing at start.
void InstallDelayLoadReport();

// The text of the report: the library, and the function when the library loaded but lacks it
// (function null or empty otherwise).
CString DelayLoadFailureText(const char* library, const char* function);

// Who shows the text before the program ends: an error box unless replaced (tests replace it
// with a writer that needs no one to answer). Null restores the error box.
void SetDelayLoadReporter(void (*report)(const char* text));
