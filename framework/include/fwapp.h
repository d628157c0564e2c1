// Process-wide framework state: instance, resource source and application name.
// The application class (CWinApp) fills these at start; code that runs without one
// (unit tests) gets the program's own module and an empty name.
#pragma once
#include "fwstring.h"

HINSTANCE AfxGetInstanceHandle();
void AfxSetInstanceHandle(HINSTANCE instance);
// The module that dialogs, menus, strings and other resources are loaded from.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE resources);
// The caption of the program's message boxes.
const char* AfxGetAppName();
void AfxSetAppName(const char* name);

// A message box owned by the main window (or the active one) with the application's name
// as its caption. With an application object, its DoMessageBox shows it.
int AfxMessageBox(const char* lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The same with the text of string resource nIDPrompt.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);
