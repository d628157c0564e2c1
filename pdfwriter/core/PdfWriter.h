// Writes the objects of a PDF file in sequence to a byte sink and finishes it with the
// cross-reference table and the trailer. Strings and streams pass through the security
// handler when one is set. Knows nothing of windows or GDI.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ByteSink.h"
#include "PdfFormat.h"
#include "StandardSecurity.h"

namespace ikpdf {

class PdfWriter {
 public:
  PdfWriter(ByteSink& sink, const std::string& version);

  void SetSecurity(StandardSecurity* security) { security_ = security; }
  bool Encrypted() const { return security_ != nullptr; }

  // Reserves an object number; every reserved number must be written before Finish.
  int Reserve();
  // Writes object `num` whose body is `body` (a dictionary, array or other direct object).
  void WriteObject(int num, const std::string& body);
  // Writes a stream object; `dictEntries` are the dictionary entries except /Length.
  void WriteStream(int num, const std::string& dictEntries, const uint8_t* data, size_t size);
  void WriteStream(int num, const std::string& dictEntries, const Bytes& data) {
    WriteStream(num, dictEntries, data.data(), data.size());
  }
  // A string literal for inclusion in object `num`, encrypted when the file is.
  std::string String(int num, const Bytes& bytes);
  std::string TextString(int num, const std::u16string& text) { return String(num, TextStringBytes(text)); }

  // Writes the cross-reference table and the trailer. `trailerEntries` holds /Root, /Info, /ID, /Encrypt.
  void Finish(const std::string& trailerEntries);
  uint64_t Offset() const { return offset_; }

 private:
  void Put(const std::string& s);
  void Put(const void* data, size_t size);

  ByteSink& sink_;
  StandardSecurity* security_ = nullptr;
  uint64_t offset_ = 0;
  std::vector<uint64_t> offsets_;  // index = object number; 0 = not yet written
};

}  // namespace ikpdf
