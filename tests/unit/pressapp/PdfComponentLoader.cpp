#include "PdfComponentLoader.h"
#include <string>

IDispatch* LoadPdfComponentBesideProgram()
{
    char path[MAX_PATH];
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dll = path;
    dll = dll.substr(0, dll.find_last_of("\\/") + 1) + "ikpdf.dll";
    HMODULE module = ::LoadLibraryA(dll.c_str());
    if (!module)
        return nullptr;
    auto getClass = reinterpret_cast<HRESULT(__stdcall*)(REFCLSID, REFIID, void**)>(
        reinterpret_cast<void*>(::GetProcAddress(module, "DllGetClassObject")));
    CLSID clsid;
    IClassFactory* factory = nullptr;
    if (!getClass ||
        FAILED(::CLSIDFromString(const_cast<LPOLESTR>(L"{F86BCC2D-C4B8-4738-864F-71441FE2937F}"), &clsid)) ||
        FAILED(getClass(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory))))
        return nullptr;
    IDispatch* pdf = nullptr;
    if (FAILED(factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&pdf))))
        pdf = nullptr;
    factory->Release();
    return pdf;
}
