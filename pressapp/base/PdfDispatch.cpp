#include "PdfDispatch.h"
#include <cstring>
#include <vector>
#include "UtilFn.h"

namespace {

thread_local CString t_lastError;

CString FromWide(const wchar_t* text)
{
    CString result;
    if (!text || !*text)
        return result;
    int length = ::WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1)
        return result;
    std::vector<char> narrow((size_t)length, '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text, -1, narrow.data(), length, nullptr, nullptr);
    result = narrow.data();
    return result;
}

void KeepError(HRESULT hr, const EXCEPINFO& error)
{
    t_lastError.Empty();
    if (SUCCEEDED(hr))
        return;
    t_lastError = FromWide(error.bstrDescription);
    if (!t_lastError.IsEmpty())
        return;
    char* text = nullptr;
    ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, (DWORD)hr, 0, (char*)&text, 0, nullptr);
    if (text) {
        t_lastError = text;
        ::LocalFree(text);
        t_lastError.TrimRight();
    }
    if (t_lastError.IsEmpty())
        t_lastError.Format("Error 0x%08lX", (unsigned long)hr);
}

// Invoke with the arguments reversed, as IDispatch takes them; a property put names its one
// argument DISPID_PROPERTYPUT.
HRESULT InvokeById(IDispatch* pDisp, DISPID id, WORD flags, VARIANT* args, UINT count, VARIANT* pResult)
{
    if (!pDisp)
        return E_POINTER;
    std::vector<VARIANT> reversed;
    for (UINT i = count; i > 0; --i)
        reversed.push_back(args[i - 1]);
    DISPID named = DISPID_PROPERTYPUT;
    const bool put = flags == DISPATCH_PROPERTYPUT;
    DISPPARAMS params = {reversed.empty() ? nullptr : reversed.data(), put ? &named : nullptr, count,
                         put ? 1u : 0u};
    EXCEPINFO error;
    std::memset(&error, 0, sizeof error);
    UINT argError = 0;
    HRESULT hr = pDisp->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, pResult, &error, &argError);
    KeepError(hr, error);
    ::SysFreeString(error.bstrDescription);
    ::SysFreeString(error.bstrSource);
    ::SysFreeString(error.bstrHelpFile);
    return hr;
}

} // namespace

HRESULT PdfGetI4(IDispatch* pDisp, DISPID id, long& value)
{
    DEF_TRY("PdfGetI4")
        VARIANT result;
        ::VariantInit(&result);
        HRESULT hr = InvokeById(pDisp, id, DISPATCH_PROPERTYGET, nullptr, 0, &result);
        if (SUCCEEDED(hr))
            hr = ::VariantChangeType(&result, &result, 0, VT_I4);
        if (SUCCEEDED(hr))
            value = result.lVal;
        ::VariantClear(&result);
        return hr;
    DEF_CATCH(E_FAIL)
}

HRESULT PdfPutI4(IDispatch* pDisp, DISPID id, long value)
{
    DEF_TRY("PdfPutI4")
        VARIANT v = PdfI4(value);
        return InvokeById(pDisp, id, DISPATCH_PROPERTYPUT, &v, 1, nullptr);
    DEF_CATCH(E_FAIL)
}

HRESULT PdfPutBool(IDispatch* pDisp, DISPID id, BOOL value)
{
    DEF_TRY("PdfPutBool")
        VARIANT v;
        ::VariantInit(&v);
        v.vt = VT_BOOL;
        v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
        return InvokeById(pDisp, id, DISPATCH_PROPERTYPUT, &v, 1, nullptr);
    DEF_CATCH(E_FAIL)
}

HRESULT PdfPutString(IDispatch* pDisp, DISPID id, const char* text)
{
    DEF_TRY("PdfPutString")
        VARIANT v = PdfString(text);
        HRESULT hr = InvokeById(pDisp, id, DISPATCH_PROPERTYPUT, &v, 1, nullptr);
        ::VariantClear(&v);
        return hr;
    DEF_CATCH(E_FAIL)
}

HRESULT PdfCall(IDispatch* pDisp, DISPID id, VARIANT* args, UINT count, VARIANT* pResult)
{
    DEF_TRY("PdfCall")
        VARIANT local;
        ::VariantInit(&local);
        HRESULT hr = InvokeById(pDisp, id, DISPATCH_METHOD, args, count, pResult ? pResult : &local);
        ::VariantClear(&local);
        return hr;
    DEF_CATCH(E_FAIL)
}

CString PdfLastError()
{
    return t_lastError;
}

VARIANT PdfString(const char* text)
{
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_BSTR;
    const char* s = text ? text : "";
    int length = ::MultiByteToWideChar(CP_ACP, 0, s, -1, nullptr, 0);
    std::vector<wchar_t> wide(length > 0 ? (size_t)length : 1, L'\0');
    if (length > 0)
        ::MultiByteToWideChar(CP_ACP, 0, s, -1, wide.data(), length);
    v.bstrVal = ::SysAllocString(wide.data());
    return v;
}

VARIANT PdfI4(long value)
{
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}
