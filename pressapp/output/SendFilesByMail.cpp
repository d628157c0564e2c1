#include "SendFilesByMail.h"
#include <vector>
#include "MailState.h"
#include "MyProcs.h"
#include "UtilFn.h"
#include "resource.h"

namespace {

// MAPISendDocuments of the simple mail interface: owner window, delimiter, the paths and the
// names, each list joined by the delimiter, and a reserved 0.
typedef ULONG(WINAPI* SendDocumentsFn)(ULONG_PTR ulUIParam, LPSTR lpszDelimChar, LPSTR lpszFilePaths,
                                       LPSTR lpszFileNames, ULONG ulReserved);

const ULONG kSendSuccess = 0;
const ULONG kUserAbort = 1;
const ULONG kLogonFailure = 3;

struct ModelessSearch {
    HWND owner;
    HWND top;
    std::vector<HWND> disabled;
};

BOOL CALLBACK DisableModeless(HWND hwnd, LPARAM lParam)
{
    ModelessSearch* search = reinterpret_cast<ModelessSearch*>(lParam);
    if (hwnd != search->owner && hwnd != search->top && ::IsWindowVisible(hwnd) && ::IsWindowEnabled(hwnd)) {
        ::EnableWindow(hwnd, FALSE);
        search->disabled.push_back(hwnd);
    }
    return TRUE;
}

// The application's modeless windows (its other enabled top-level windows: floating bars and
// the like) are disabled while the mail program has the user; the list says which to enable.
std::vector<HWND> DisableModelessWindows(HWND owner, HWND top)
{
    ModelessSearch search{owner, top, {}};
    ::EnumThreadWindows(::GetCurrentThreadId(), DisableModeless, reinterpret_cast<LPARAM>(&search));
    return search.disabled;
}

void EnableModelessWindows(const std::vector<HWND>& windows)
{
    for (HWND hwnd : windows)
        if (::IsWindow(hwnd))
            ::EnableWindow(hwnd, TRUE);
}

std::vector<char> Writable(const CString& text)
{
    const char* bytes = text;
    return std::vector<char>(bytes, bytes + text.GetLength() + 1);
}

}  // namespace

void SendFilesByMail(const CStringList& files)
{
    DEF_TRY("SendFilesByMail")
        SendFilesByMail(GetMailState(), files);
    DEF_CATCH_VOID
}

void SendFilesByMail(CMailState& state, const CStringList& files)
{
    DEF_TRY("SendFilesByMail")
        if (files.IsEmpty())
            return;
        CWaitCursor wait;
        HMODULE library = state.GetMailLibrary();
        if (!library) {
            ErrorBox(AFX_IDP_FAILED_MAPI_LOAD);
            return;
        }
        SendDocumentsFn send = reinterpret_cast<SendDocumentsFn>(
            reinterpret_cast<void*>(::GetProcAddress(library, "MAPISendDocuments")));
        if (!send) {
            ErrorBox(AFX_IDP_INVALID_MAPI_DLL);
            return;
        }

        CString paths, names;
        for (POSITION pos = files.GetHeadPosition(); pos;) {
            const CString& path = files.GetNext(pos);
            if (!paths.IsEmpty()) {
                paths += ';';
                names += ';';
            }
            paths += path;
            names += ExtractFileName(path);
        }
        std::vector<char> delimiter = Writable(";"), pathList = Writable(paths), nameList = Writable(names);

        HWND top = nullptr;
        HWND owner = CWnd::GetSafeOwner_(nullptr, &top);
        const std::vector<HWND> modeless = DisableModelessWindows(owner, top);
        if (owner)
            ::SetCapture(owner);
        const ULONG result =
            send((ULONG_PTR)owner, delimiter.data(), pathList.data(), nameList.data(), 0);
        ::ReleaseCapture();
        if (owner) {
            ::EnableWindow(owner, TRUE);
            ::SetActiveWindow(owner);
            ::SetFocus(owner);
        }
        if (top)
            ::EnableWindow(top, TRUE);
        EnableModelessWindows(modeless);

        if (result != kSendSuccess && result != kUserAbort && result != kLogonFailure) {
            CString text;
            text.Format("MAPISendDocuments failed: %lu", result);
            WriteErrorLog(text);
            ErrorBox(AFX_IDP_FAILED_MAPI_SEND);
        }
    DEF_CATCH_VOID
}
