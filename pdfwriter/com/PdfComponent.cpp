#include "PdfComponent.h"

#include <cmath>
#include <vector>

#include "DispIds.h"

namespace ikpdf {

// {F86BCC2D-C4B8-4738-864F-71441FE2937F}
const CLSID kClsid = {0xf86bcc2d, 0xc4b8, 0x4738, {0x86, 0x4f, 0x71, 0x44, 0x1f, 0xe2, 0x93, 0x7f}};
const wchar_t kProgId[] = L"Inkforge.ikPDFDocument";
LONG g_objects = 0;

namespace {

// A failure the caller should see as an invalid argument rather than a failed operation.
struct ArgumentError : PdfError {
  explicit ArgumentError(const std::string& s) : PdfError(s) {}
};

class Args {
 public:
  Args(DISPPARAMS* p, UINT* argErr) : p_(p), argErr_(argErr) {}
  UINT Count() const { return p_ ? p_->cArgs : 0; }
  // Argument `i` (0 = first) converted to `vt`; false with *argErr set when it cannot be.
  bool Get(UINT i, VARTYPE vt, VARIANT& out) const {
    VariantInit(&out);
    UINT slot = p_->cArgs - 1 - i;
    VARIANT src;
    VariantInit(&src);
    HRESULT hr = VariantCopyInd(&src, &p_->rgvarg[slot]);
    if (SUCCEEDED(hr)) hr = VariantChangeType(&out, &src, 0, vt);
    VariantClear(&src);
    if (FAILED(hr)) {
      if (argErr_) *argErr_ = slot;
      return false;
    }
    return true;
  }

 private:
  DISPPARAMS* p_;
  UINT* argErr_;
};

std::u16string FromBstr(BSTR b) {
  std::u16string s;
  if (b) s.assign(reinterpret_cast<const char16_t*>(b), SysStringLen(b));
  return s;
}

}  // namespace

PdfComponent::PdfComponent() {
  InterlockedIncrement(&g_objects);
  screen_ = GetDC(nullptr);
  if (screen_) resolution_ = GetDeviceCaps(screen_, LOGPIXELSX);
  if (resolution_ <= 0) resolution_ = 96;
  char flag[8] = {};
  deterministic_ = GetEnvironmentVariableA("IKPDF_DETERMINISTIC", flag, sizeof flag) > 0 && flag[0] == '1';
  pageWidth_ = 8.27 * resolution_;
  pageHeight_ = 11.69 * resolution_;
}

PdfComponent::~PdfComponent() {
  Reset();
  if (screen_) ReleaseDC(nullptr, screen_);
  InterlockedDecrement(&g_objects);
}

HRESULT PdfComponent::QueryInterface(REFIID riid, void** out) {
  if (!out) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) {
    *out = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG PdfComponent::AddRef() { return InterlockedIncrement(&refs_); }

ULONG PdfComponent::Release() {
  ULONG n = InterlockedDecrement(&refs_);
  if (n == 0) delete this;
  return n;
}

HRESULT PdfComponent::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT PdfComponent::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return DISP_E_BADINDEX;
}

HRESULT PdfComponent::GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids) {
  for (UINT i = 0; ids && i < count; ++i) ids[i] = DISPID_UNKNOWN;
  return DISP_E_UNKNOWNNAME;
}

void PdfComponent::Reset() {
  if (pageDc_) {
    HENHMETAFILE h = CloseEnhMetaFile(pageDc_);
    if (h) DeleteEnhMetaFile(h);
    pageDc_ = nullptr;
  }
  doc_.reset();
  sink_.reset();  // removes the temporary file of an unfinished document
  fieldCount_ = 0;
  placingImage_ = false;
}

void PdfComponent::RequireBegun() const {
  if (!doc_) throw PdfError("The document has not been begun (call method 0x2E first).");
}

void PdfComponent::RequireNotBegun() const {
  if (doc_) throw PdfError("This setting cannot change after the document has begun.");
}

long PdfComponent::PageDc() {
  RequireBegun();
  if (!pageDc_) {
    doc_->TouchPage();
    // The frame in 0.01 mm; the screen is the reference device, so the context's LOGPIXELS
    // equal the resolution this object reports.
    RECT frame = {0, 0, static_cast<LONG>(std::lround(pageWidth_ * 2540.0 / resolution_)),
                  static_cast<LONG>(std::lround(pageHeight_ * 2540.0 / resolution_))};
    pageDc_ = CreateEnhMetaFileW(screen_, nullptr, &frame, nullptr);
    if (!pageDc_) throw PdfError("No drawing context could be created for the page: " +
                                 FileSink::SystemMessage(GetLastError()) + ".");
  }
  return static_cast<long>(reinterpret_cast<LONG_PTR>(pageDc_));
}

void PdfComponent::ClosePageDc() {
  if (!pageDc_) return;
  HENHMETAFILE h = CloseEnhMetaFile(pageDc_);
  pageDc_ = nullptr;
  if (!h) throw PdfError("The page drawing could not be completed.");
  UINT size = GetEnhMetaFileBits(h, 0, nullptr);
  std::vector<uint8_t> bits(size);
  if (size) GetEnhMetaFileBits(h, size, bits.data());
  DeleteEnhMetaFile(h);
  if (size) doc_->AddPageDrawing(bits.data(), bits.size());
}

long PdfComponent::LoadImageFile(const std::u16string& path) {
  RequireBegun();
  std::wstring wpath(path.begin(), path.end());
  // The caller reuses and deletes the same file for every page: read it now, whole.
  HANDLE f = CreateFileW(wpath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE)
    throw PdfError("The image file \"" + FileSink::Narrow(wpath) + "\" cannot be read: " +
                   FileSink::SystemMessage(GetLastError()) + ".");
  LARGE_INTEGER size;
  Bytes data;
  bool ok = GetFileSizeEx(f, &size) && size.QuadPart < (1LL << 30);
  if (ok) {
    data = doc_->ImageBuffer(static_cast<size_t>(size.QuadPart));
    size_t done = 0;
    while (ok && done < data.size()) {
      DWORD got = 0;
      ok = ReadFile(f, data.data() + done, static_cast<DWORD>(std::min<size_t>(data.size() - done, 1 << 24)), &got,
                    nullptr) && got > 0;
      done += got;
    }
  }
  DWORD err = GetLastError();
  CloseHandle(f);
  if (!ok)
    throw PdfError("The image file \"" + FileSink::Narrow(wpath) + "\" cannot be read: " + FileSink::SystemMessage(err) +
                   ".");
  try {
    return doc_->AddImageFile(std::move(data));
  } catch (const PdfError& e) {
    throw PdfError("The image file \"" + FileSink::Narrow(wpath) + "\" cannot be used: " + e.what());
  }
}

HRESULT PdfComponent::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                             EXCEPINFO* excep, UINT* argErr) {
  if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  if (!params) params = &none;
  std::string message;
  HRESULT scode = E_FAIL;
  try {
    return Dispatch(id, flags, params, result, argErr);
  } catch (const ArgumentError& e) {
    message = e.what();
    scode = E_INVALIDARG;
  } catch (const std::bad_alloc&) {
    message = "There is not enough memory to write the document.";
    scode = E_OUTOFMEMORY;
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
    message = "An unexpected error occurred while writing the document.";
  }
  if (!excep) return scode;
  memset(excep, 0, sizeof *excep);
  excep->scode = scode;
  excep->bstrSource = SysAllocString(kProgId);
  std::wstring w;
  int n = MultiByteToWideChar(CP_UTF8, 0, message.c_str(), -1, nullptr, 0);
  if (n > 0) {
    w.resize(n);
    MultiByteToWideChar(CP_UTF8, 0, message.c_str(), -1, &w[0], n);
  }
  excep->bstrDescription = SysAllocString(w.c_str());
  return DISP_E_EXCEPTION;
}

HRESULT PdfComponent::Dispatch(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, UINT* argErr) {
  enum Kind { Put, Get, PutGet, Method };
  struct Member {
    DISPID id;
    Kind kind;
    VARTYPE type;  // of a property, or what a method returns (VT_EMPTY: nothing)
    std::vector<VARTYPE> args;
  };
  static const std::vector<Member> members = {
      {kOptStreamCompression, Put, VT_BOOL, {}}, {kOptStrictFonts, Put, VT_BOOL, {}},
      {kPageDc, Get, VT_I4, {}}, {kOptImageCompression, Put, VT_I4, {}}, {kOptEncryption, Put, VT_I4, {}},
      {kPath, Put, VT_BSTR, {}}, {kOptLevel, Put, VT_I4, {}}, {kOptAppearances, Put, VT_BOOL, {}},
      {kImagePlacing, Put, VT_BOOL, {}}, {kInfo4, Put, VT_BSTR, {}}, {kInfo3, Put, VT_BSTR, {}},
      {kInfo1, Put, VT_BSTR, {}}, {kInfo2, Put, VT_BSTR, {}}, {kOptCompatibility, Put, VT_I4, {}},
      {kPassword2, Put, VT_BSTR, {}}, {kOptPageLayout, Put, VT_I4, {}}, {kOptPageMode, Put, VT_I4, {}},
      {kSecurity, Put, VT_BOOL, {}}, {kAllowAnnotate, Put, VT_BOOL, {}}, {kAllowCopy, Put, VT_BOOL, {}},
      {kAllowModify, Put, VT_BOOL, {}}, {kAllowPrint, Put, VT_BOOL, {}}, {kResolution, Get, VT_I4, {}},
      {kPassword1, Put, VT_BSTR, {}}, {kOptFitWindow, Put, VT_BOOL, {}}, {kOptHideWindowUi, Put, VT_BOOL, {}},
      {kOptCenterWindow, Put, VT_BOOL, {}}, {kOptHideMenubar, Put, VT_BOOL, {}}, {kOptHideToolbar, Put, VT_BOOL, {}},
      {kLoadImage, Method, VT_I4, {VT_BSTR, VT_I4}}, {kBegin, Method, VT_EMPTY, {}},
      {kGetImageSmoothing, Method, VT_I4, {}}, {kEnd, Method, VT_EMPTY, {}}, {kNextPage, Method, VT_EMPTY, {}},
      {kPageHeight, PutGet, VT_I4, {}}, {kPageRotation, Put, VT_I4, {}}, {kSetImageSmoothing, Put, VT_I4, {}},
      {kPageWidth, PutGet, VT_I4, {}}, {kCheckBox, Method, VT_I4, {VT_BSTR, VT_I4, VT_I4, VT_I4, VT_I4}},
      {kDrawImage, Method, VT_EMPTY, {VT_I4, VT_R8, VT_R8, VT_R8, VT_R8, VT_R8}},
      {kFieldBackground, Put, VT_I4, {}}, {kFieldFace, Put, VT_BSTR, {}}, {kFieldCharset, Put, VT_I4, {}},
      {kFieldItalic, Put, VT_BOOL, {}}, {kFieldUnderline, Put, VT_BOOL, {}}, {kFieldStrikeOut, Put, VT_BOOL, {}},
      {kFieldFontSize, Put, VT_I4, {}}, {kFieldColor, Put, VT_I4, {}}, {kChecked, Put, VT_BOOL, {}},
      {kFieldValue, Put, VT_BSTR, {}}, {kFieldMultiline, Put, VT_BOOL, {}},
      {kTextField, Method, VT_I4, {VT_BSTR, VT_I4, VT_I4, VT_I4, VT_I4}}, {kOptFontEmbedding, Put, VT_I4, {}},
  };
  const Member* m = nullptr;
  for (const Member& x : members)
    if (x.id == id) m = &x;
  if (!m) return DISP_E_MEMBERNOTFOUND;

  Args args(params, argErr);
  const bool isPut = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
  VARIANT v;
  VariantInit(&v);
  if (m->kind == Put || (m->kind == PutGet && isPut)) {
    if (!isPut) return DISP_E_MEMBERNOTFOUND;
    if (params->cArgs != 1) return DISP_E_BADPARAMCOUNT;
    if (params->cNamedArgs != 1 || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT) return DISP_E_PARAMNOTOPTIONAL;
    if (!args.Get(0, m->type, v)) return DISP_E_TYPEMISMATCH;
  } else if (m->kind == Get || m->kind == PutGet) {
    if (!(flags & DISPATCH_PROPERTYGET) && !(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
    if (params->cArgs != 0) return DISP_E_BADPARAMCOUNT;
  } else {
    if (!(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
    if (params->cNamedArgs != 0) return DISP_E_NONAMEDARGS;
    if (params->cArgs != m->args.size()) return DISP_E_BADPARAMCOUNT;
  }
  std::vector<VARIANT> a(m->args.size());
  struct Clear {
    std::vector<VARIANT>& a;
    VARIANT& v;
    ~Clear() {
      for (VARIANT& x : a) VariantClear(&x);
      VariantClear(&v);
    }
  } clear{a, v};
  for (size_t i = 0; i < m->args.size(); ++i)
    if (!args.Get(static_cast<UINT>(i), m->args[i], a[i])) return DISP_E_TYPEMISMATCH;

  auto retI4 = [&](long value) {
    if (result) {
      VariantInit(result);
      result->vt = VT_I4;
      result->lVal = value;
    }
  };
  auto text = [&]() { return FromBstr(v.bstrVal); };
  bool flag = v.vt == VT_BOOL && v.boolVal != VARIANT_FALSE;
  long num = v.vt == VT_I4 ? v.lVal : 0;
  auto field = [&]() -> TextFieldStyle& {
    RequireBegun();
    TextFieldStyle* f = doc_->LastTextField();
    if (!f) throw PdfError("No text field has been created on this page.");
    return *f;
  };

  switch (id) {
    case kPath: RequireNotBegun(); path_ = text(); break;
    case kInfo1: info_.title = text(); break;
    case kInfo2: info_.subject = text(); break;
    case kInfo3: info_.author = text(); break;
    case kInfo4: info_.keywords = text(); break;
    case kOptImageCompression: RequireNotBegun(); options_.imageCompression = num; break;
    case kOptLevel:
      RequireNotBegun();
      if (num < 0 || num > 9) throw ArgumentError("The compression level must lie between 0 and 9.");
      options_.flateLevel = num;
      break;
    case kOptPageLayout: RequireNotBegun(); options_.pageLayout = num; break;
    case kOptPageMode: RequireNotBegun(); options_.pageMode = num; break;
    case kOptCompatibility: RequireNotBegun(); options_.compatibility = num; break;
    case kOptEncryption: RequireNotBegun(); options_.encryptionStrength = num; break;
    case kOptFontEmbedding: RequireNotBegun(); options_.fontEmbedding = num; break;
    case kOptStreamCompression: RequireNotBegun(); options_.compressStreams = flag; break;
    case kOptStrictFonts: RequireNotBegun(); options_.strictFonts = flag; break;
    case kOptAppearances: RequireNotBegun(); options_.appearances = flag; break;
    case kOptHideToolbar: RequireNotBegun(); options_.hideToolbar = flag; break;
    case kOptHideMenubar: RequireNotBegun(); options_.hideMenubar = flag; break;
    case kOptHideWindowUi: RequireNotBegun(); options_.hideWindowUi = flag; break;
    case kOptFitWindow: RequireNotBegun(); options_.fitWindow = flag; break;
    case kOptCenterWindow: RequireNotBegun(); options_.centerWindow = flag; break;
    case kSecurity: RequireNotBegun(); security_.enabled = flag; break;
    case kPassword1: RequireNotBegun(); security_.userPassword = text(); break;
    case kPassword2: RequireNotBegun(); security_.ownerPassword = text(); break;
    case kAllowPrint: RequireNotBegun(); security_.allowPrint = flag; break;
    case kAllowModify: RequireNotBegun(); security_.allowModify = flag; break;
    case kAllowCopy: RequireNotBegun(); security_.allowCopy = flag; break;
    case kAllowAnnotate: RequireNotBegun(); security_.allowAnnotate = flag; break;
    case kResolution: retI4(resolution_); break;
    case kBegin: {
      RequireNotBegun();
      if (path_.empty()) throw PdfError("No output file has been named (property 0x08).");
      std::wstring target(path_.begin(), path_.end());
      auto sink = std::make_unique<FileSink>(target);
      auto doc = std::make_unique<PdfDocument>(crypto_, fonts_, resolution_, deterministic_);
      doc->Begin(*sink, options_, security_);
      doc->SetPageWidth(pageWidth_);
      doc->SetPageHeight(pageHeight_);
      doc->SetPageRotation(rotation_);
      sink_ = std::move(sink);
      doc_ = std::move(doc);
      fieldCount_ = 0;
      break;
    }
    case kPageRotation:
      if (num % 90 != 0 || num < 0 || num >= 360) throw ArgumentError("The page rotation must be 0, 90, 180 or 270.");
      rotation_ = num;
      if (doc_) doc_->SetPageRotation(num);
      break;
    case kPageWidth:
    case kPageHeight:
      if (isPut) {
        if (num * 72.0 / resolution_ < 3 || num * 72.0 / resolution_ > 14400)
          throw ArgumentError("The page size " + std::to_string(num) + " is out of range.");
        (id == kPageWidth ? pageWidth_ : pageHeight_) = num;
        if (doc_) {
          if (id == kPageWidth) doc_->SetPageWidth(num);
          else doc_->SetPageHeight(num);
        }
      } else {
        retI4(std::lround(id == kPageWidth ? pageWidth_ : pageHeight_));
      }
      break;
    case kPageDc: retI4(PageDc()); break;
    case kNextPage:
      RequireBegun();
      ClosePageDc();
      doc_->ClosePage();
      break;
    case kEnd: {
      RequireBegun();
      try {
        ClosePageDc();
        doc_->Finish(info_);
        sink_->Commit();
      } catch (...) {
        Reset();
        throw;
      }
      Reset();
      break;
    }
    case kImagePlacing: placingImage_ = flag; break;
    case kGetImageSmoothing: retI4(options_.interpolateImages ? 1 : 0); break;
    case kSetImageSmoothing:
      options_.interpolateImages = num != 0;
      if (doc_) doc_->SetInterpolate(num != 0);
      break;
    case kLoadImage:
      if (a[1].lVal != 0) throw ArgumentError("The second argument of method 0x2D must be 0.");
      retI4(LoadImageFile(FromBstr(a[0].bstrVal)));
      break;
    case kDrawImage: {
      RequireBegun();
      double x = a[1].dblVal, y = a[2].dblVal, w = a[3].dblVal, h = a[4].dblVal;
      if (a[5].dblVal != 0) throw ArgumentError("The last argument of method 0x7C must be 0.");
      if (!std::isfinite(x) || !std::isfinite(y) || !(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h))
        throw ArgumentError("The image's place on the page is not valid.");
      if (!doc_->HasImage(a[0].lVal)) throw ArgumentError("There is no image with this identifier.");
      if (pageDc_ && !placingImage_) {
        // Keep the order of drawing: the metafile carries the placement as a comment.
        Bytes c = PdfDocument::ImageComment(a[0].lVal, x, y, w, h);
        if (!GdiComment(pageDc_, static_cast<UINT>(c.size()), c.data())) throw PdfError("The image could not be placed.");
        doc_->TouchPage();
      } else {
        doc_->DrawImage(a[0].lVal, x, y, w, h, placingImage_);
      }
      break;
    }
    case kCheckBox:
    case kTextField: {
      RequireBegun();
      std::u16string name = FromBstr(a[0].bstrVal);
      if (id == kCheckBox) doc_->AddCheckBox(name, a[1].lVal, a[2].lVal, a[3].lVal, a[4].lVal);
      else doc_->AddTextField(name, a[1].lVal, a[2].lVal, a[3].lVal, a[4].lVal);
      retI4(++fieldCount_);
      break;
    }
    case kChecked:
      RequireBegun();
      if (!doc_->SetChecked(flag)) throw PdfError("No check box has been created on this page.");
      break;
    case kFieldCharset: field().charset = num; break;
    case kFieldFontSize:
      if (num < 0 || num > 1000) throw ArgumentError("The font size must lie between 0 and 1000.");
      field().fontSize = num;
      break;
    case kFieldColor: field().color = static_cast<uint32_t>(num) & 0xFFFFFF; break;
    case kFieldBackground: field().background = static_cast<uint32_t>(num) & 0xFFFFFF; break;
    case kFieldFace: field().face = text(); break;
    case kFieldItalic: field().italic = flag; break;
    case kFieldUnderline: field().underline = flag; break;
    case kFieldStrikeOut: field().strikeOut = flag; break;
    case kFieldMultiline: field().multiline = flag; break;
    case kFieldValue: field().value = text(); break;
    default: return DISP_E_MEMBERNOTFOUND;
  }
  return S_OK;
}

}  // namespace ikpdf
