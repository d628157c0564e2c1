// Lexical helpers for PDF syntax: numbers, names, strings and dates, independent of the C locale.
#pragma once
#include <cstdint>
#include <string>

#include "ByteSink.h"

namespace ikpdf {

// A real number with at most `decimals` digits after the point, trailing zeros removed ("-0" never appears).
std::string Num(double value, int decimals = 3);
// A name object ("/Name"), escaping every byte outside the regular characters as #xx.
std::string Name(const std::string& utf8);
// Hex string literal <...> of raw bytes.
std::string HexString(const Bytes& bytes);
// A PDF text string for UTF-16 text: PDFDocEncoding-compatible ASCII stays single-byte,
// anything else becomes UTF-16BE with a byte-order mark.
Bytes TextStringBytes(const std::u16string& text);
std::u16string Utf8ToUtf16(const std::string& utf8);
std::string Utf16ToUtf8(const std::u16string& text);
// "D:YYYYMMDDHHmmSSZ" from broken-down UTC time.
std::string PdfDate(int year, int month, int day, int hour, int minute, int second);

// Appends PDF operators to a content stream.
class ContentBuilder {
 public:
  ContentBuilder& operator<<(const std::string& s) { text_ += s; return *this; }
  ContentBuilder& operator<<(const char* s) { text_ += s; return *this; }
  ContentBuilder& operator<<(double v) { text_ += Num(v); text_ += ' '; return *this; }
  ContentBuilder& operator<<(int v) { text_ += std::to_string(v); text_ += ' '; return *this; }
  const std::string& str() const { return text_; }
  std::string& str() { return text_; }
  bool empty() const { return text_.empty(); }

 private:
  std::string text_;
};

}  // namespace ikpdf
