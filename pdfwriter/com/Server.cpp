// The in-process server: class factory, unloading and self-registration under HKLM.
#include <windows.h>
#include <olectl.h>

#include <new>
#include <string>

#include "PdfComponent.h"

namespace {

HINSTANCE g_module = nullptr;
LONG g_locks = 0;

class Factory : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
      *out = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    ikpdf::PdfComponent* c = new (std::nothrow) ikpdf::PdfComponent();
    if (!c) return E_OUTOFMEMORY;
    HRESULT hr = c->QueryInterface(riid, out);
    c->Release();
    return hr;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    if (lock) InterlockedIncrement(&g_locks);
    else InterlockedDecrement(&g_locks);
    return S_OK;
  }
};

Factory g_factory;

std::wstring ClsidText() {
  wchar_t buf[64];
  StringFromGUID2(ikpdf::kClsid, buf, 64);
  return buf;
}

bool SetValue(const std::wstring& key, const wchar_t* name, const std::wstring& value) {
  HKEY h;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr) != ERROR_SUCCESS)
    return false;
  LONG r = RegSetValueExW(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(h);
  return r == ERROR_SUCCESS;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_module = instance;
    DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}

extern "C" HRESULT __stdcall DllGetClassObject(REFCLSID clsid, REFIID riid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!IsEqualCLSID(clsid, ikpdf::kClsid)) return CLASS_E_CLASSNOTAVAILABLE;
  return g_factory.QueryInterface(riid, out);
}

extern "C" HRESULT __stdcall DllCanUnloadNow() { return g_locks == 0 && ikpdf::g_objects == 0 ? S_OK : S_FALSE; }

extern "C" HRESULT __stdcall DllRegisterServer() {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(g_module, path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return SELFREG_E_CLASS;
  std::wstring clsidKey = L"Software\\Classes\\CLSID\\" + ClsidText();
  std::wstring progKey = std::wstring(L"Software\\Classes\\") + ikpdf::kProgId;
  bool ok = SetValue(clsidKey, nullptr, L"Inkforge ikPDF Document") &&
            SetValue(clsidKey + L"\\InprocServer32", nullptr, path) &&
            SetValue(clsidKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment") &&
            SetValue(clsidKey + L"\\ProgID", nullptr, ikpdf::kProgId) &&
            SetValue(progKey, nullptr, L"Inkforge ikPDF Document") && SetValue(progKey + L"\\CLSID", nullptr, ClsidText());
  return ok ? S_OK : SELFREG_E_CLASS;
}

extern "C" HRESULT __stdcall DllUnregisterServer() {
  std::wstring clsidKey = L"Software\\Classes\\CLSID\\" + ClsidText();
  std::wstring progKey = std::wstring(L"Software\\Classes\\") + ikpdf::kProgId;
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, clsidKey.c_str());
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, progKey.c_str());
  return S_OK;
}
