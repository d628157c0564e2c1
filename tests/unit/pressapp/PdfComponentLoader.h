// The PDF component made from ikpdf.dll beside the test program, without the registry.
#pragma once
#include <windows.h>
#include <oaidl.h>

// A new instance of the component's dispatch interface (the caller releases it), or nullptr when
// the library, its class factory or the instance cannot be had. COM must be initialised.
IDispatch* LoadPdfComponentBesideProgram();
