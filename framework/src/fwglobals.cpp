#include "fwapp.h"

// Set by the application object to its m_pszAppName, which the program may replace.
const char* const* g_fwAppNameSlot = nullptr;

namespace {
HINSTANCE g_instance = nullptr;
HINSTANCE g_resources = nullptr;
CString g_appName;
}

HINSTANCE AfxGetInstanceHandle() { return g_instance ? g_instance : GetModuleHandleA(nullptr); }
void AfxSetInstanceHandle(HINSTANCE instance) { g_instance = instance; }
HINSTANCE AfxGetResourceHandle() { return g_resources ? g_resources : AfxGetInstanceHandle(); }
void AfxSetResourceHandle(HINSTANCE resources) { g_resources = resources; }
const char* AfxGetAppName() {
    if (g_fwAppNameSlot && *g_fwAppNameSlot) return *g_fwAppNameSlot;
    return g_appName;
}
void AfxSetAppName(const char* name) { g_appName = name; }
