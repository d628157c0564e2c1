#include "DispatchCalls.h"
#include <vector>

namespace {

BSTR AnsiToBstr(const char* text)
{
    const char* s = text ? text : "";
    const int n = ::MultiByteToWideChar(CP_ACP, 0, s, -1, nullptr, 0);
    std::vector<wchar_t> wide(n > 0 ? (size_t)n : 1, L'\0');
    if (n > 0)
        ::MultiByteToWideChar(CP_ACP, 0, s, -1, wide.data(), n);
    return ::SysAllocString(wide.data());
}

// `args` in their natural order; dispatch wants them reversed.
void Invoke(IDispatch* pDisp, DISPID id, WORD flags, std::vector<VARIANT> args, VARIANT* result)
{
    if (!pDisp) {
        for (VARIANT& v : args)
            ::VariantClear(&v);
        throw DispatchFailure{id, E_POINTER};
    }
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params = {};
    params.rgvarg = reversed.empty() ? nullptr : reversed.data();
    params.cArgs = (UINT)reversed.size();
    if (flags & DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &named;
        params.cNamedArgs = 1;
    }
    EXCEPINFO info = {};
    UINT argErr = 0;
    HRESULT hr = pDisp->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, &info, &argErr);
    for (VARIANT& v : reversed)
        ::VariantClear(&v);
    ::SysFreeString(info.bstrSource);
    ::SysFreeString(info.bstrDescription);
    ::SysFreeString(info.bstrHelpFile);
    if (FAILED(hr))
        throw DispatchFailure{id, hr};
}

VARIANT I4(long v)
{
    VARIANT x;
    ::VariantInit(&x);
    x.vt = VT_I4;
    x.lVal = v;
    return x;
}

VARIANT Text(const char* text)
{
    VARIANT x;
    ::VariantInit(&x);
    x.vt = VT_BSTR;
    x.bstrVal = AnsiToBstr(text);
    return x;
}

}  // namespace

void DispPutI4(IDispatch* pDisp, DISPID id, long value)
{
    Invoke(pDisp, id, DISPATCH_PROPERTYPUT, {I4(value)}, nullptr);
}

void DispPutBool(IDispatch* pDisp, DISPID id, BOOL value)
{
    VARIANT x;
    ::VariantInit(&x);
    x.vt = VT_BOOL;
    x.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    Invoke(pDisp, id, DISPATCH_PROPERTYPUT, {x}, nullptr);
}

void DispPutText(IDispatch* pDisp, DISPID id, const char* text)
{
    Invoke(pDisp, id, DISPATCH_PROPERTYPUT, {Text(text)}, nullptr);
}

long DispGetI4(IDispatch* pDisp, DISPID id)
{
    VARIANT result;
    ::VariantInit(&result);
    Invoke(pDisp, id, DISPATCH_PROPERTYGET, {}, &result);
    VARIANT asI4;
    ::VariantInit(&asI4);
    HRESULT hr = ::VariantChangeType(&asI4, &result, 0, VT_I4);
    ::VariantClear(&result);
    if (FAILED(hr))
        throw DispatchFailure{id, hr};
    return asI4.lVal;
}

long DispCallTextRect(IDispatch* pDisp, DISPID id, const char* text, long left, long top, long right, long bottom)
{
    VARIANT result;
    ::VariantInit(&result);
    Invoke(pDisp, id, DISPATCH_METHOD, {Text(text), I4(left), I4(top), I4(right), I4(bottom)}, &result);
    long answer = result.vt == VT_I4 ? result.lVal : 0;
    ::VariantClear(&result);
    return answer;
}
