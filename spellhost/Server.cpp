// The in-process server: module entry, class factory, unloading and self-registration.
// Wine ignores HKCU\Software\Classes, so the class is registered under HKLM\Software\Classes.
#include <windows.h>
#include <olectl.h>
#include <initguid.h>

#include <new>
#include <string>

#include "QpadSpellCheckerUnit.h"

namespace spellhost {

namespace {

// Handle of this library, set by DllMain; the module paths for registration and for the type
// library are found through it.
HMODULE g_module = nullptr;
// Outstanding LockServer calls; together with g_objects it decides whether the library may be
// unloaded.
LONG g_locks = 0;

const wchar_t kClassDescription[] = L"QpadSpellChecker Object";

// Creates every object of the class: each creation makes a new object with its own speller.
class TClassFactory : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
      *out = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // The factory lives as long as the library; server locks keep the library loaded.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  // The factory is a static object, so both counts are constants and nothing is ever deleted
  // through them.
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  // The new object starts with one reference, held here. A successful QueryInterface adds the
  // caller's, so the Release below leaves one; after a failure the same Release destroys the
  // object.
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // An outer object would mean aggregation, which this class does not support.
    if (outer) return CLASS_E_NOAGGREGATION;
    TQpadSpellChecker* object = new (std::nothrow) TQpadSpellChecker();
    if (!object) return E_OUTOFMEMORY;
    HRESULT hr = object->Initialize();
    if (SUCCEEDED(hr)) hr = object->QueryInterface(riid, out);
    object->Release();
    return hr;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    if (lock) InterlockedIncrement(&g_locks);
    else InterlockedDecrement(&g_locks);
    return S_OK;
  }
};

TClassFactory g_factory;

// The text form with braces takes 38 characters and a closing zero, so 64 is ample.
std::wstring GuidText(REFGUID guid) {
  wchar_t buffer[64];
  StringFromGUID2(guid, buffer, 64);
  return buffer;
}

// Writes one string value under HKEY_LOCAL_MACHINE, creating the key if needed. A null name sets
// the key's default value.
LONG SetValue(const std::wstring& key, const wchar_t* name, const std::wstring& value) {
  HKEY handle;
  LONG r = RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr);
  if (r != ERROR_SUCCESS) return r;
  // The size is in bytes and includes the closing zero: "Apartment" has 9 characters and is stored
  // as 20 bytes.
  r = RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(handle);
  return r;
}

// The library's own path; its 8.3 form when the path holds a blank.
bool ModulePath(std::wstring& path) {
  wchar_t buffer[MAX_PATH];
  DWORD n = GetModuleFileNameW(g_module, buffer, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return false;
  path.assign(buffer, n);
  if (path.find(L' ') != std::wstring::npos) {
    wchar_t shortPath[MAX_PATH];
    DWORD m = GetShortPathNameW(buffer, shortPath, MAX_PATH);
    // If no short form can be had, the long path stays in use.
    if (m > 0 && m < MAX_PATH) path.assign(shortPath, m);
  }
  return true;
}

// The ProgID: the type library's name, a point and the class name.
HRESULT ProgId(ITypeLib* library, std::wstring& progId) {
  BSTR libraryName = nullptr, className = nullptr;
  // Index -1 asks for the documentation of the library itself rather than of one of its types.
  HRESULT hr = library->GetDocumentation(-1, &libraryName, nullptr, nullptr, nullptr);
  ITypeInfo* info = nullptr;
  if (SUCCEEDED(hr)) hr = library->GetTypeInfoOfGuid(CLSID_QpadSpellChecker, &info);
  if (SUCCEEDED(hr)) hr = info->GetDocumentation(MEMBERID_NIL, &className, nullptr, nullptr, nullptr);
  if (SUCCEEDED(hr)) progId = std::wstring(libraryName) + L"." + className;
  if (info) info->Release();
  // SysFreeString accepts null, so this clean-up serves every failure above.
  SysFreeString(libraryName);
  SysFreeString(className);
  return hr;
}

// Loads the type library embedded in this module. The kind decides the side effect:
// REGKIND_REGISTER also registers it, REGKIND_NONE only loads it. The caller releases the result.
HRESULT LoadOwnTypeLib(REGKIND kind, ITypeLib** library) {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(g_module, path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return SELFREG_E_TYPELIB;
  return LoadTypeLibEx(path, kind, library);
}

// Ends in a backslash, so a subkey must be appended before it is used for deletion.
const std::wstring kClasses = L"Software\\Classes\\";

}  // namespace

HMODULE ServerModule() { return g_module; }

}  // namespace spellhost

using namespace spellhost;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_module = instance;
    // Thread attach and detach notices are not needed, as DllMain only acts on process attach.
    DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}

extern "C" HRESULT __stdcall DllGetClassObject(REFCLSID clsid, REFIID riid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!IsEqualCLSID(clsid, CLSID_QpadSpellChecker)) return CLASS_E_CLASSNOTAVAILABLE;
  // QueryInterface rejects an interface the factory lacks, and leaves the result null then.
  return g_factory.QueryInterface(riid, out);
}

// Unloading is allowed only when no object lives and no client holds a lock. The factory itself is
// not counted.
extern "C" HRESULT __stdcall DllCanUnloadNow() { return g_locks == 0 && g_objects == 0 ? S_OK : S_FALSE; }

extern "C" HRESULT __stdcall DllRegisterServer() {
  ITypeLib* library = nullptr;
  // This load already registers the type library; the class keys follow only if it succeeds.
  if (FAILED(LoadOwnTypeLib(REGKIND_REGISTER, &library))) return SELFREG_E_TYPELIB;
  std::wstring progId;
  HRESULT hr = ProgId(library, progId);
  library->Release();
  std::wstring path;
  if (FAILED(hr) || !ModulePath(path)) return SELFREG_E_CLASS;
  const std::wstring clsid = GuidText(CLSID_QpadSpellChecker);
  const std::wstring clsidKey = kClasses + L"CLSID\\" + clsid;
  const std::wstring progKey = kClasses + progId;
  // The chain stops at the first value that cannot be written; values written before it stay in
  // the registry.
  bool ok = SetValue(clsidKey, nullptr, kClassDescription) == ERROR_SUCCESS &&
            SetValue(clsidKey + L"\\InprocServer32", nullptr, path) == ERROR_SUCCESS &&
            SetValue(clsidKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment") == ERROR_SUCCESS &&
            SetValue(clsidKey + L"\\ProgID", nullptr, progId) == ERROR_SUCCESS &&
            SetValue(progKey, nullptr, kClassDescription) == ERROR_SUCCESS &&
            SetValue(progKey + L"\\Clsid", nullptr, clsid) == ERROR_SUCCESS;
  return ok ? S_OK : SELFREG_E_CLASS;
}

// Works through every key even when the type library cannot be loaded; in that case only the
// ProgID key is left, as its name comes from the library.
extern "C" HRESULT __stdcall DllUnregisterServer() {
  ITypeLib* library = nullptr;
  std::wstring progId;
  if (SUCCEEDED(LoadOwnTypeLib(REGKIND_NONE, &library))) {
    TLIBATTR* attributes = nullptr;
    if (SUCCEEDED(library->GetLibAttr(&attributes))) {
      UnRegisterTypeLib(attributes->guid, attributes->wMajorVerNum, attributes->wMinorVerNum, attributes->lcid,
                        attributes->syskind);
      library->ReleaseTLibAttr(attributes);
    }
    ProgId(library, progId);
    library->Release();
  }
  // Results are ignored, so unregistering a class that is already gone still reports S_OK.
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, (kClasses + L"CLSID\\" + GuidText(CLSID_QpadSpellChecker)).c_str());
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, (kClasses + L"Interface\\" + GuidText(IID_IQpadSpellChecker)).c_str());
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, (kClasses + L"TypeLib\\" + GuidText(LIBID_spellhost)).c_str());
  // The test is vital: with an empty ProgID the path would be Software\Classes itself, and the
  // whole tree would be deleted.
  if (!progId.empty()) RegDeleteTreeW(HKEY_LOCAL_MACHINE, (kClasses + progId).c_str());
  return S_OK;
}
