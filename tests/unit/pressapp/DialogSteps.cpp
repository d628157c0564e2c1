#include "DialogSteps.h"
#include "DialogScript.h"
#include "fw.h"
#include <cstring>

namespace {

struct BoxSearch {
    HWND dialog;
    HWND box;
};

BOOL CALLBACK FindOtherDialog(HWND window, LPARAM param)
{
    BoxSearch* search = reinterpret_cast<BoxSearch*>(param);
    char cls[16] = "";
    ::GetClassNameA(window, cls, sizeof cls);
    if (window != search->dialog && strcmp(cls, "#32770") == 0 && ::IsWindowVisible(window)) {
        search->box = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

namespace DialogSteps {

bool Checked(HWND dialog, int id)
{
    return ::SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Click(HWND dialog, int first, int last, int id)
{
    DialogScript::CheckRadio(dialog, first, last, id);
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(dialog, id));
}

std::string PressOk(HWND dialog)
{
    DialogScript::Press(dialog, IDOK);
    DWORD thread = ::GetWindowThreadProcessId(dialog, nullptr);
    // Bounded, so that a dialog that neither closes nor answers fails the test instead of
    // hanging it.
    for (DWORD start = ::GetTickCount(); ::GetTickCount() - start < DialogScript::kPatienceMs;) {
        if (!::IsWindow(dialog))
            return "";
        BoxSearch search = {dialog, nullptr};
        ::EnumThreadWindows(thread, FindOtherDialog, (LPARAM)&search);
        if (search.box) {
            char text[512] = "";
            ::GetDlgItemTextA(search.box, 0xFFFF, text, sizeof text);
            DialogScript::Press(search.box, IDOK);
            for (DWORD start = ::GetTickCount(); ::IsWindow(search.box) && ::GetTickCount() - start < 2000;)
                ::Sleep(5);
            if (!DialogScript::ForceClose(search.box, DialogScript::kPatienceMs))
                return std::string("<a message box that OK does not close: ") + text + ">";
            return text;
        }
        ::Sleep(10);
    }
    return "<neither closed nor answered; on the screen:\n" + DialogScript::Screen() + ">";
}

}  // namespace DialogSteps
