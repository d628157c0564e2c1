// Dispatch identifiers of "Inkforge.ikPDFDocument". Callers bind late, by these numbers;
// pdfwriter/README.md gives the meaning of every value.
#pragma once

namespace ikpdf {

enum DispId : long {
  kOptStreamCompression = 0x02,  // P BOOL
  kOptStrictFonts = 0x03,        // P BOOL
  kPageDc = 0x04,                // G I4
  kOptImageCompression = 0x05,   // P I4
  kOptEncryption = 0x07,         // P I4
  kPath = 0x08,                  // P BSTR
  kOptLevel = 0x09,              // P I4
  kOptAppearances = 0x0B,        // P BOOL
  kImagePlacing = 0x0D,          // P BOOL
  kInfo4 = 0x0F,                 // P BSTR keywords
  kInfo3 = 0x10,                 // P BSTR author
  kInfo1 = 0x11,                 // P BSTR title
  kInfo2 = 0x12,                 // P BSTR subject
  kOptCompatibility = 0x13,      // P I4
  kPassword2 = 0x15,             // P BSTR owner password
  kOptPageLayout = 0x1A,         // P I4
  kOptPageMode = 0x1B,           // P I4
  kSecurity = 0x1F,              // P BOOL
  kAllowAnnotate = 0x20,         // P BOOL
  kAllowCopy = 0x21,             // P BOOL
  kAllowModify = 0x22,           // P BOOL
  kAllowPrint = 0x23,            // P BOOL
  kResolution = 0x24,            // G I4
  kPassword1 = 0x25,             // P BSTR user password
  kOptFitWindow = 0x26,          // P BOOL
  kOptHideWindowUi = 0x27,       // P BOOL
  kOptCenterWindow = 0x28,       // P BOOL
  kOptHideMenubar = 0x29,        // P BOOL
  kOptHideToolbar = 0x2A,        // P BOOL
  kLoadImage = 0x2D,             // M (BSTR, I4) -> I4
  kBegin = 0x2E,                 // M
  kGetImageSmoothing = 0x34,     // M -> I4
  kEnd = 0x35,                   // M
  kNextPage = 0x37,              // M
  kPageHeight = 0x39,            // P/G I4
  kPageRotation = 0x3A,          // P I4
  kSetImageSmoothing = 0x3E,     // P I4
  kPageWidth = 0x3F,             // P/G I4
  kCheckBox = 0x48,              // M (BSTR, I4 x4) -> I4
  kDrawImage = 0x7C,             // M (I4, R8 x5)
  kFieldBackground = 0xB2,       // P I4
  kFieldFace = 0xB6,             // P BSTR
  kFieldCharset = 0xB7,          // P I4
  kFieldItalic = 0xB9,           // P BOOL
  kFieldUnderline = 0xBA,        // P BOOL
  kFieldStrikeOut = 0xBB,        // P BOOL
  kFieldFontSize = 0xBC,         // P I4
  kFieldColor = 0xBD,            // P I4
  kChecked = 0xCC,               // P BOOL
  kFieldValue = 0xCF,            // P BSTR
  kFieldMultiline = 0xD0,        // P BOOL
  kTextField = 0xDE,             // M (BSTR, I4 x4) -> I4
  kOptFontEmbedding = 0xE5,      // P I4
};

}  // namespace ikpdf
