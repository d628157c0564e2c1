// Late-bound calls on the PDF component's dispatch interface (ikpdf.dll): members are reached
// by their identifiers only (the component has no type library and knows no names). Each call
// gives the component's HRESULT; a failed call leaves the outputs as they were.
#pragma once
#include <windows.h>
#include <oleauto.h>
#include "fw.h"

// Identifiers the overlay objects and the PDF output use.
enum : DISPID {
    PDFID_STREAM_COMPRESSION = 0x02,  // P BOOL
    PDFID_STRICT_FONTS = 0x03,        // P BOOL
    PDFID_IMAGE_COMPRESSION = 0x05,   // P I4
    PDFID_ENCRYPTION = 0x07,          // P I4
    PDFID_LEVEL = 0x09,               // P I4 compression level
    PDFID_APPEARANCES = 0x0B,         // P BOOL
    PDFID_IMAGE_PLACING = 0x0D,       // P BOOL
    PDFID_INFO4 = 0x0F,               // P BSTR
    PDFID_INFO3 = 0x10,               // P BSTR
    PDFID_INFO1 = 0x11,               // P BSTR
    PDFID_INFO2 = 0x12,               // P BSTR
    PDFID_COMPATIBILITY = 0x13,       // P I4
    PDFID_PASSWORD2 = 0x15,           // P BSTR
    PDFID_PAGE_LAYOUT = 0x1A,         // P I4
    PDFID_PAGE_MODE = 0x1B,           // P I4
    PDFID_SECURITY = 0x1F,            // P BOOL
    PDFID_PERMISSION4 = 0x20,         // P BOOL
    PDFID_PERMISSION3 = 0x21,         // P BOOL
    PDFID_PERMISSION2 = 0x22,         // P BOOL
    PDFID_PERMISSION1 = 0x23,         // P BOOL
    PDFID_PASSWORD1 = 0x25,           // P BSTR
    PDFID_FIT_WINDOW = 0x26,          // P BOOL
    PDFID_HIDE_WINDOW_UI = 0x27,      // P BOOL
    PDFID_CENTER_WINDOW = 0x28,       // P BOOL
    PDFID_HIDE_MENUBAR = 0x29,        // P BOOL
    PDFID_HIDE_TOOLBAR = 0x2A,        // P BOOL
    PDFID_LOAD_IMAGE = 0x2D,          // M (BSTR, I4) -> I4
    PDFID_GET_SMOOTHING = 0x34,       // M -> I4
    PDFID_PAGE_ROTATION = 0x3A,       // P I4
    PDFID_SET_SMOOTHING = 0x3E,       // P I4
    PDFID_DRAW_IMAGE = 0x7C,          // M (I4, R8 x5)
    PDFID_FONT_EMBEDDING = 0xE5,      // P I4
    PDFID_RESOLUTION = 0x24,     // G I4: the page context's LOGPIXELSX
    PDFID_PAGE_DC = 0x04,        // G I4: the current page's device context
    PDFID_PAGE_WIDTH = 0x3F,     // P/G I4, resolution units
    PDFID_PAGE_HEIGHT = 0x39,    // P/G I4, resolution units
    PDFID_PATH = 0x08,           // P BSTR
    PDFID_BEGIN = 0x2E,          // M
    PDFID_NEXT_PAGE = 0x37,      // M
    PDFID_END = 0x35,            // M
    PDFID_CHECKBOX = 0x48,       // M (name, left, top, right, bottom) -> I4
    PDFID_CHECKBOX_STATE = 0xCC, // P BOOL: the check box created last
    PDFID_TEXTFIELD = 0xDE,      // M (name, left, top, right, bottom) -> I4
    // Properties of the text field created last.
    PDFID_FIELD_BACKGROUND = 0xB2,  // P I4 COLORREF
    PDFID_FIELD_FACE = 0xB6,        // P BSTR
    PDFID_FIELD_CHARSET = 0xB7,     // P I4
    PDFID_FIELD_ITALIC = 0xB9,      // P BOOL
    PDFID_FIELD_UNDERLINE = 0xBA,   // P BOOL
    PDFID_FIELD_STRIKEOUT = 0xBB,   // P BOOL
    PDFID_FIELD_FONTSIZE = 0xBC,    // P I4 points
    PDFID_FIELD_COLOR = 0xBD,       // P I4 COLORREF
    PDFID_FIELD_VALUE = 0xCF,       // P BSTR
    PDFID_FIELD_MULTILINE = 0xD0    // P BOOL
};

// Property get of an I4 (or anything VariantChangeType turns into one).
HRESULT PdfGetI4(IDispatch* pDisp, DISPID id, long& value);
HRESULT PdfPutI4(IDispatch* pDisp, DISPID id, long value);
HRESULT PdfPutBool(IDispatch* pDisp, DISPID id, BOOL value);
HRESULT PdfPutString(IDispatch* pDisp, DISPID id, const char* text);
// A method call with `count` arguments in their natural order; the arguments stay the
// caller's. `pResult` (may be null) receives the result, to be cleared by the caller.
HRESULT PdfCall(IDispatch* pDisp, DISPID id, VARIANT* args, UINT count, VARIANT* pResult = nullptr);
// The reason the component gave for the last failed call of this thread (its error text, or
// the system's text of the HRESULT); empty after a call that worked.
CString PdfLastError();
// A VARIANT holding a new BSTR of `text` (ANSI code page), owned by the caller (VariantClear).
VARIANT PdfString(const char* text);
VARIANT PdfI4(long value);
