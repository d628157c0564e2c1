// Late-bound calls on a dispatch interface by identifier (the PDF component has no type
// library). Each call that fails throws a DispatchFailure, so that a caller's guard logs
// it and the calls after it are not made.
#pragma once
#include "fw.h"
#include <oleauto.h>

struct DispatchFailure {
    DISPID id;
    HRESULT hr;
};

// Property puts: an int32, a bool, or an ANSI text passed as a BSTR.
void DispPutI4(IDispatch* pDisp, DISPID id, long value);
void DispPutBool(IDispatch* pDisp, DISPID id, BOOL value);
void DispPutText(IDispatch* pDisp, DISPID id, const char* text);
// An int32 property get.
long DispGetI4(IDispatch* pDisp, DISPID id);
// A method taking a text and four int32, answering an int32.
long DispCallTextRect(IDispatch* pDisp, DISPID id, const char* text, long left, long top, long right, long bottom);
