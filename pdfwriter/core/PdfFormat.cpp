#include "PdfFormat.h"

#include <cmath>
#include <cstdio>

namespace ikpdf {

std::string Num(double value, int decimals) {
  if (!std::isfinite(value) || std::fabs(value) > 1e12) value = 0;
  double scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  long long scaled = std::llround(value * scale);
  bool negative = scaled < 0;
  unsigned long long mag = negative ? 0ULL - static_cast<unsigned long long>(scaled) : scaled;
  unsigned long long whole = mag / static_cast<unsigned long long>(scale);
  unsigned long long frac = mag % static_cast<unsigned long long>(scale);
  std::string out;
  if (negative && mag != 0) out += '-';
  out += std::to_string(whole);
  if (frac != 0) {
    std::string digits = std::to_string(frac);
    digits.insert(0, decimals - digits.size(), '0');
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    out += '.';
    out += digits;
  }
  return out;
}

std::string Name(const std::string& utf8) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out = "/";
  for (unsigned char c : utf8) {
    bool regular = c > 0x20 && c < 0x7F && c != '#' && c != '/' && c != '(' && c != ')' && c != '<' &&
                   c != '>' && c != '[' && c != ']' && c != '{' && c != '}' && c != '%';
    if (regular) {
      out += static_cast<char>(c);
    } else {
      out += '#';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string HexString(const Bytes& bytes) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2 + 2);
  out += '<';
  for (uint8_t b : bytes) {
    out += hex[b >> 4];
    out += hex[b & 15];
  }
  out += '>';
  return out;
}

Bytes TextStringBytes(const std::u16string& text) {
  bool ascii = true;
  for (char16_t c : text) {
    if (c < 0x20 ? (c != '\t' && c != '\n' && c != '\r') : c > 0x7E) ascii = false;
  }
  Bytes out;
  if (ascii) {
    for (char16_t c : text) out.push_back(static_cast<uint8_t>(c));
    return out;
  }
  out.push_back(0xFE);
  out.push_back(0xFF);
  for (char16_t c : text) {
    out.push_back(static_cast<uint8_t>(c >> 8));
    out.push_back(static_cast<uint8_t>(c & 0xFF));
  }
  return out;
}

std::u16string Utf8ToUtf16(const std::string& s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    uint32_t cp;
    size_t n;
    if (c < 0x80) { cp = c; n = 1; }
    else if ((c >> 5) == 6) { cp = c & 0x1F; n = 2; }
    else if ((c >> 4) == 14) { cp = c & 0x0F; n = 3; }
    else if ((c >> 3) == 30) { cp = c & 0x07; n = 4; }
    else { cp = 0xFFFD; n = 1; }
    if (i + n > s.size()) { cp = 0xFFFD; n = 1; }
    for (size_t k = 1; k < n && cp != 0xFFFD; ++k) {
      unsigned char cc = s[i + k];
      if ((cc >> 6) != 2) { cp = 0xFFFD; n = k; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    i += n;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string Utf16ToUtf8(const std::u16string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    uint32_t cp = s[i];
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

std::string PdfDate(int year, int month, int day, int hour, int minute, int second) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "D:%04d%02d%02d%02d%02d%02dZ", year, month, day, hour, minute, second);
  return buf;
}

}  // namespace ikpdf
