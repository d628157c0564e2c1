#include "fwapp.h"

namespace {
HINSTANCE g_instance = nullptr;
HINSTANCE g_resources = nullptr;
CString g_appName;
}

HINSTANCE AfxGetInstanceHandle() { return g_instance ? g_instance : GetModuleHandleA(nullptr); }
void AfxSetInstanceHandle(HINSTANCE instance) { g_instance = instance; }
HINSTANCE AfxGetResourceHandle() { return g_resources ? g_resources : AfxGetInstanceHandle(); }
void AfxSetResourceHandle(HINSTANCE resources) { g_resources = resources; }
const char* AfxGetAppName() { return g_appName; }
void AfxSetAppName(const char* name) { g_appName = name; }
