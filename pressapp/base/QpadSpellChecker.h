// The spell-check server's automation interface as the program calls it: early bound through
// the interface's function table (the seven IDispatch entries, then these, in this order).
#pragma once
#include <windows.h>
#include <oleauto.h>

// {826A9497-C74F-4C62-918E-4C32444D2C16}
static const CLSID CLSID_QpadSpellChecker = {
    0x826A9497, 0xC74F, 0x4C62, {0x91, 0x8E, 0x4C, 0x32, 0x44, 0x4D, 0x2C, 0x16}};
// {3B51D789-BCD4-4ED7-A16F-1495BD2A5556}
static const IID IID_IQpadSpellChecker = {
    0x3B51D789, 0xBCD4, 0x4ED7, {0xA1, 0x6F, 0x14, 0x95, 0xBD, 0x2A, 0x55, 0x56}};

// The client identification: put into StringData before StartCheck, it opens a check sequence.
// The server holds the same ten characters.
static const wchar_t kSpellClientIdentification[] = L"QpadSpell1";

struct IQpadSpellChecker : public IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_StringData(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_StringData(BSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE Show() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Success(VARIANT_BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE ShowPreferences() = 0;
    virtual HRESULT STDMETHODCALLTYPE put_UILanguageID(long value) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsWordAcceptable() = 0;
    virtual HRESULT STDMETHODCALLTYPE StartCheck() = 0;
    virtual HRESULT STDMETHODCALLTYPE EndCheck() = 0;
};
