// The automation object "Inkforge.ikPDFDocument": one late-bound dispatch interface whose
// members are addressed by the identifiers of DispIds.h. Apartment threaded; every failure
// becomes a failed Invoke with an EXCEPINFO text, nothing unwinds through COM.
#pragma once
#include <windows.h>
#include <oaidl.h>

#include <memory>
#include <string>

#include "../core/PdfDocument.h"
#include "../win/CngCrypto.h"
#include "../win/FileSink.h"
#include "../win/GdiFontResolver.h"

namespace ikpdf {

extern const CLSID kClsid;
extern const wchar_t kProgId[];
extern LONG g_objects;

class PdfComponent : public IDispatch {
 public:
  PdfComponent();
  virtual ~PdfComponent();

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // IDispatch: no type information and no names; members are reached by identifier only.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO* excep, UINT* argErr) override;

 private:
  HRESULT Dispatch(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, UINT* argErr);
  void Reset();
  void RequireBegun() const;
  void RequireNotBegun() const;
  void ClosePageDc();
  long PageDc();
  long LoadImageFile(const std::u16string& path);

  LONG refs_ = 1;
  CngCrypto crypto_;
  GdiFontResolver fonts_;
  HDC screen_ = nullptr;
  int resolution_ = 96;
  bool deterministic_ = false;

  std::u16string path_;
  DocumentInfo info_;
  DocumentOptions options_;
  SecurityRequest security_;
  double pageWidth_ = 0, pageHeight_ = 0;
  int rotation_ = 0;
  bool placingImage_ = false;

  std::unique_ptr<PdfDocument> doc_;
  std::unique_ptr<FileSink> sink_;
  HDC pageDc_ = nullptr;
  int fieldCount_ = 0;
};

}  // namespace ikpdf
