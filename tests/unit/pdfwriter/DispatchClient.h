// Late-bound calls on "Inkforge.ikPDFDocument", the way the save-as-PDF code makes them:
// CLSIDFromProgID, CoCreateInstance and IDispatch::Invoke by identifier.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include <initializer_list>
#include <utility>
#include <string>
#include <vector>

class DispatchClient {
 public:
  // Registers ikpdf.dll from the program's own folder (DllRegisterServer, HKLM) and creates an instance.
  static HRESULT RegisterServer();
  HRESULT Create();
  DispatchClient() = default;
  DispatchClient(const DispatchClient&) = delete;
  DispatchClient& operator=(const DispatchClient&) = delete;
  ~DispatchClient();
  void Swap(DispatchClient& other) { std::swap(disp_, other.disp_); }

  HRESULT Put(long id, VARIANT value);
  HRESULT PutI4(long id, long v);
  HRESULT PutBool(long id, bool v);
  HRESULT PutStr(long id, const std::wstring& v);
  HRESULT Get(long id, VARIANT* out);
  long GetI4(long id);
  // A method call; args in their natural order.
  HRESULT Call(long id, std::initializer_list<VARIANT> args, VARIANT* result = nullptr);
  HRESULT Call(long id) { return Call(id, {}); }

  const std::wstring& LastError() const { return lastError_; }
  UINT LastArgErr() const { return argErr_; }
  IDispatch* get() const { return disp_; }

  static VARIANT I4(long v);
  static VARIANT R8(double v);
  static VARIANT Str(const std::wstring& s);  // the caller's VARIANT owns a BSTR, freed by Call
  static VARIANT Bool(bool v);

 private:
  HRESULT Invoke(long id, WORD flags, std::vector<VARIANT>& args, bool put, VARIANT* result);
  IDispatch* disp_ = nullptr;
  std::wstring lastError_;
  UINT argErr_ = 0;
};
