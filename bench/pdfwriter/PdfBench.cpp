// Writes one PDF page per BMP file through "Inkforge.ikPDFDocument", the way the save-as-PDF
// code does (A4 pages, each image placed over the whole page), and reports the time taken
// and the peak working set.
// Usage: pdfwriter_bench.exe <output.pdf> <page.bmp>...
#include <windows.h>
#include <psapi.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

HRESULT Invoke(IDispatch* d, DISPID id, WORD flags, std::vector<VARIANT> args, VARIANT* result = nullptr) {
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPID named = DISPID_PROPERTYPUT;
  bool put = flags == DISPATCH_PROPERTYPUT;
  DISPPARAMS p = {reversed.empty() ? nullptr : reversed.data(), put ? &named : nullptr,
                  static_cast<UINT>(reversed.size()), put ? 1u : 0u};
  EXCEPINFO e = {};
  UINT argErr = 0;
  HRESULT hr = d->Invoke(id, IID_NULL, 0, flags, &p, result, &e, &argErr);
  if (hr == DISP_E_EXCEPTION && e.bstrDescription) fwprintf(stderr, L"error: %ls\n", e.bstrDescription);
  for (VARIANT& v : args) VariantClear(&v);
  return hr;
}

VARIANT I4(long v) {
  VARIANT x;
  VariantInit(&x);
  x.vt = VT_I4;
  x.lVal = v;
  return x;
}
VARIANT R8(double v) {
  VARIANT x;
  VariantInit(&x);
  x.vt = VT_R8;
  x.dblVal = v;
  return x;
}
VARIANT Str(const wchar_t* s) {
  VARIANT x;
  VariantInit(&x);
  x.vt = VT_BSTR;
  x.bstrVal = SysAllocString(s);
  return x;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: pdfwriter_bench <output.pdf> <page.bmp>...\n");
    return 2;
  }
  CoInitialize(nullptr);
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring dll = self;
  dll = dll.substr(0, dll.find_last_of(L"\\/") + 1) + L"ikpdf.dll";
  HMODULE m = LoadLibraryW(dll.c_str());
  auto reg = m ? reinterpret_cast<HRESULT(__stdcall*)()>(reinterpret_cast<void*>(GetProcAddress(m, "DllRegisterServer"))) : nullptr;
  if (!reg || FAILED(reg())) {
    fprintf(stderr, "cannot register ikpdf.dll\n");
    return 1;
  }
  CLSID clsid;
  IDispatch* d = nullptr;
  if (FAILED(CLSIDFromProgID(L"Inkforge.ikPDFDocument", &clsid)) ||
      FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&d)))) {
    fprintf(stderr, "cannot create Inkforge.ikPDFDocument\n");
    return 1;
  }
  LARGE_INTEGER f, t0, t1;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&t0);
  VARIANT res;
  VariantInit(&res);
  Invoke(d, 0x24, DISPATCH_PROPERTYGET, {}, &res);
  long dpi = res.lVal;
  long w = std::lround(8.27 * dpi), h = std::lround(11.69 * dpi);
  bool ok = SUCCEEDED(Invoke(d, 0x08, DISPATCH_PROPERTYPUT, {Str(argv[1])})) &&
            SUCCEEDED(Invoke(d, 0x2E, DISPATCH_METHOD, {}));
  for (int i = 2; ok && i < argc; ++i) {
    VARIANT id;
    VariantInit(&id);
    ok = SUCCEEDED(Invoke(d, 0x3A, DISPATCH_PROPERTYPUT, {I4(0)})) &&
         SUCCEEDED(Invoke(d, 0x3F, DISPATCH_PROPERTYPUT, {I4(w)})) &&
         SUCCEEDED(Invoke(d, 0x39, DISPATCH_PROPERTYPUT, {I4(h)})) &&
         SUCCEEDED(Invoke(d, 0x04, DISPATCH_PROPERTYGET, {}, &res)) &&
         SUCCEEDED(Invoke(d, 0x0D, DISPATCH_PROPERTYPUT, {I4(1)})) &&
         SUCCEEDED(Invoke(d, 0x2D, DISPATCH_METHOD, {Str(argv[i]), I4(0)}, &id)) &&
         SUCCEEDED(Invoke(d, 0x7C, DISPATCH_METHOD, {I4(id.lVal), R8(0), R8(0), R8(w), R8(h), R8(0)})) &&
         SUCCEEDED(Invoke(d, 0x0D, DISPATCH_PROPERTYPUT, {I4(0)}));
    if (ok && i + 1 < argc) ok = SUCCEEDED(Invoke(d, 0x37, DISPATCH_METHOD, {}));
  }
  ok = ok && SUCCEEDED(Invoke(d, 0x35, DISPATCH_METHOD, {}));
  QueryPerformanceCounter(&t1);
  d->Release();
  PROCESS_MEMORY_COUNTERS pmc = {};
  pmc.cb = sizeof pmc;
  GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
  printf("ikpdf seconds %.3f peak_working_set_mb %.1f ok %d\n", double(t1.QuadPart - t0.QuadPart) / f.QuadPart,
         pmc.PeakWorkingSetSize / 1048576.0, ok ? 1 : 0);
  CoUninitialize();
  return ok ? 0 : 1;
}
