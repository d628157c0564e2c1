#include "DelayLoadReport.h"
#include <delayimp.h>
#include "MyProcs.h"
#include "UtilFn.h"

namespace {

void (*g_report)(const char* text) = nullptr;

// Called by the delay-load helper when LoadLibrary or GetProcAddress failed. Returning would
// raise an exception no caller expects, so the program ends here, having said why.
FARPROC WINAPI DelayLoadFailed(unsigned notification, PDelayLoadInfo info) {
    DEF_TRY("DelayLoadFailed")
        if (notification == dliFailLoadLib || notification == dliFailGetProc) {
            const char* library = info && info->szDll ? info->szDll : "?";
            const char* function = nullptr;
            char ordinal[16] = "";
            if (info && notification == dliFailGetProc) {
                if (info->dlp.fImportByName) {
                    function = info->dlp.szProcName;
                } else {
                    wsprintfA(ordinal, "#%lu", (unsigned long)info->dlp.dwOrdinal);
                    function = ordinal;
                }
            }
            CString text = DelayLoadFailureText(library, function);
            WriteErrorLog(text);
            if (g_report) g_report(text);
            else ErrorBox(text);
            ::ExitProcess(kDelayLoadFailedExitCode);
        }
    DEF_CATCH_VOID
    return nullptr;
}

}  // namespace

void InstallDelayLoadReport() { __pfnDliFailureHook2 = DelayLoadFailed; }

CString DelayLoadFailureText(const char* library, const char* function) {
    DEF_TRY("DelayLoadFailureText")
        CString text;
        if (function && *function)
            text.Format("The system library %s has no function %s. Pressline cannot go on and ends now.",
                        library ? library : "?", function);
        else
            text.Format("The system library %s cannot be loaded. Pressline cannot go on and ends now.",
                        library ? library : "?");
        return text;
    DEF_CATCH(CString())
}

void SetDelayLoadReporter(void (*report)(const char* text)) { g_report = report; }
