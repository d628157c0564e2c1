// Further steps for DialogScript, run on its helper thread against a dialog of the test
// thread: radio clicks the dialog hears of, and OK answered by a message box.
#pragma once
#include <windows.h>
#include <string>

namespace DialogSteps {

bool Checked(HWND dialog, int id);
// Checks `id` among the radio buttons first..last and sends the dialog the button's click.
void Click(HWND dialog, int first, int last, int id);
// Presses OK. When the dialog answers with a message box, the box is closed with OK and its
// text comes back, the dialog staying open; "" when the dialog closed instead.
std::string PressOk(HWND dialog);

}  // namespace DialogSteps
