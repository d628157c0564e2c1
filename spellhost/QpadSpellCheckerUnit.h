// TQpadSpellChecker: the automation class QpadSpellChecker over one spell-pack speller.
// Every member runs in a safe-call frame: a failure of the pack becomes a failing HRESULT with
// error information, and the object stays usable.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include <memory>
#include <string>

#include "pack/SpellPack.h"
#include "spellhost_h.h"

namespace spellhost {

// The text a client puts into StringData before StartCheck to open a check sequence; the main
// program holds the same text.
extern const wchar_t kClientIdentification[];

// HKEY_CURRENT_USER key of the dictionary folder and of the pack's configuration.
extern const char kSpellcheckerKey[];
extern const char kDefaultSpellcheckerPath[];

// The dictionary folder a "Spellchecker Path" value names: everything before its last
// backslash, with a backslash added.
std::string DictionaryFolderOf(const std::string& value);

extern LONG g_objects;
HMODULE ServerModule();

class TQpadSpellChecker final : public IQpadSpellChecker, public ISupportErrorInfo {
 public:
  TQpadSpellChecker();
  ~TQpadSpellChecker();
  // The automation object's initialisation hook: state, dictionary folder, speller settings.
  HRESULT Initialize();

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // IDispatch, driven by the type library of the server.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO* excep, UINT* argError) override;
  // IQpadSpellChecker
  HRESULT STDMETHODCALLTYPE get_StringData(BSTR* value) override;
  HRESULT STDMETHODCALLTYPE put_StringData(BSTR value) override;
  HRESULT STDMETHODCALLTYPE Show() override;
  HRESULT STDMETHODCALLTYPE get_Success(VARIANT_BOOL* value) override;
  HRESULT STDMETHODCALLTYPE ShowPreferences() override;
  HRESULT STDMETHODCALLTYPE put_UILanguageID(LONG value) override;
  HRESULT STDMETHODCALLTYPE IsWordAcceptable() override;
  HRESULT STDMETHODCALLTYPE StartCheck() override;
  HRESULT STDMETHODCALLTYPE EndCheck() override;
  // ISupportErrorInfo
  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) override;

 private:
  template <typename Body>
  HRESULT SafeCall(const wchar_t* member, Body body);
  HRESULT LoadTypeInfo();

  LONG m_refs = 1;
  ITypeInfo* m_typeInfo = nullptr;
  bool m_sequenceOpen = false;
  std::wstring m_stringData;
  VARIANT_BOOL m_success = VARIANT_FALSE;
  int m_uiLanguage = 0;
  std::unique_ptr<spellpack::TSpellPack> m_speller;
};

}  // namespace spellhost
