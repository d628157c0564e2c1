#include "DispatchClient.h"

HRESULT DispatchClient::RegisterServer() {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring dll = path;
  dll = dll.substr(0, dll.find_last_of(L"\\/") + 1) + L"ikpdf.dll";
  HMODULE m = LoadLibraryW(dll.c_str());
  if (!m) return HRESULT_FROM_WIN32(GetLastError());
  auto reg = reinterpret_cast<HRESULT(__stdcall*)()>(reinterpret_cast<void*>(GetProcAddress(m, "DllRegisterServer")));
  HRESULT hr = reg ? reg() : E_NOINTERFACE;
  FreeLibrary(m);
  return hr;
}

HRESULT DispatchClient::Create() {
  CLSID clsid;
  HRESULT hr = CLSIDFromProgID(L"Inkforge.ikPDFDocument", &clsid);
  if (FAILED(hr)) return hr;
  return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&disp_));
}

DispatchClient::~DispatchClient() {
  if (disp_) disp_->Release();
}

VARIANT DispatchClient::I4(long v) {
  VARIANT x;
  VariantInit(&x);
  x.vt = VT_I4;
  x.lVal = v;
  return x;
}
VARIANT DispatchClient::R8(double v) {
  VARIANT x;
  VariantInit(&x);
  x.vt = VT_R8;
  x.dblVal = v;
  return x;
}
VARIANT DispatchClient::Str(const std::wstring& s) {
  VARIANT x;
  VariantInit(&x);
  x.vt = VT_BSTR;
  x.bstrVal = SysAllocStringLen(s.data(), static_cast<UINT>(s.size()));
  return x;
}
VARIANT DispatchClient::Bool(bool v) {
  VARIANT x;
  VariantInit(&x);
  x.vt = VT_BOOL;
  x.boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
  return x;
}

HRESULT DispatchClient::Invoke(long id, WORD flags, std::vector<VARIANT>& args, bool put, VARIANT* result) {
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS p = {reversed.empty() ? nullptr : reversed.data(), put ? &named : nullptr,
                  static_cast<UINT>(reversed.size()), put ? 1u : 0u};
  EXCEPINFO e = {};
  argErr_ = 0xFFFFFFFF;
  lastError_.clear();
  HRESULT hr = disp_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &p, result, &e, &argErr_);
  if (hr == DISP_E_EXCEPTION) {
    if (e.bstrDescription) lastError_ = e.bstrDescription;
    SysFreeString(e.bstrDescription);
    SysFreeString(e.bstrSource);
    SysFreeString(e.bstrHelpFile);
  }
  for (VARIANT& v : args) VariantClear(&v);
  return hr;
}

HRESULT DispatchClient::Put(long id, VARIANT value) {
  std::vector<VARIANT> a{value};
  return Invoke(id, DISPATCH_PROPERTYPUT, a, true, nullptr);
}
HRESULT DispatchClient::PutI4(long id, long v) { return Put(id, I4(v)); }
HRESULT DispatchClient::PutBool(long id, bool v) { return Put(id, Bool(v)); }
HRESULT DispatchClient::PutStr(long id, const std::wstring& v) { return Put(id, Str(v)); }

HRESULT DispatchClient::Get(long id, VARIANT* out) {
  std::vector<VARIANT> a;
  VariantInit(out);
  return Invoke(id, DISPATCH_PROPERTYGET, a, false, out);
}

long DispatchClient::GetI4(long id) {
  VARIANT v;
  if (FAILED(Get(id, &v)) || v.vt != VT_I4) return -1;
  return v.lVal;
}

HRESULT DispatchClient::Call(long id, std::initializer_list<VARIANT> args, VARIANT* result) {
  std::vector<VARIANT> a(args);
  VARIANT local;
  VariantInit(&local);
  HRESULT hr = Invoke(id, DISPATCH_METHOD, a, false, result ? result : &local);
  VariantClear(&local);
  return hr;
}
