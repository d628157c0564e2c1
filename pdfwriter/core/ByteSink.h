// Byte-stream plumbing shared by the PDF object writer and its producers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace ikpdf {

using Bytes = std::vector<uint8_t>;

// Every failure inside the writer is reported as a PdfError carrying a text for the user.
class PdfError : public std::runtime_error {
 public:
  explicit PdfError(const std::string& text) : std::runtime_error(text) {}
};

// Destination of the bytes of a PDF file. Write either stores all bytes or throws PdfError.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Write(const void* data, size_t size) = 0;
};

class MemorySink : public ByteSink {
 public:
  void Write(const void* data, size_t size) override {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + size);
  }
  Bytes bytes;
};

}  // namespace ikpdf
