#include "PdfWriter.h"

#include <cstdio>

#include "PdfFormat.h"

namespace ikpdf {

PdfWriter::PdfWriter(ByteSink& sink, const std::string& version) : sink_(sink) {
  offsets_.push_back(0);
  Put("%PDF-" + version + "\n%\xE2\xE3\xCF\xD3\n");
}

void PdfWriter::Put(const void* data, size_t size) {
  sink_.Write(data, size);
  offset_ += size;
}

void PdfWriter::Put(const std::string& s) { Put(s.data(), s.size()); }

int PdfWriter::Reserve() {
  offsets_.push_back(0);
  return static_cast<int>(offsets_.size() - 1);
}

void PdfWriter::WriteObject(int num, const std::string& body) {
  if (num <= 0 || num >= static_cast<int>(offsets_.size()) || offsets_[num] != 0)
    throw PdfError("Internal error: object " + std::to_string(num) + " written twice or never reserved.");
  offsets_[num] = offset_;
  Put(std::to_string(num) + " 0 obj\n" + body + "\nendobj\n");
}

void PdfWriter::WriteStream(int num, const std::string& dictEntries, const uint8_t* data, size_t size) {
  if (num <= 0 || num >= static_cast<int>(offsets_.size()) || offsets_[num] != 0)
    throw PdfError("Internal error: object " + std::to_string(num) + " written twice or never reserved.");
  Bytes encrypted;
  if (security_) {
    encrypted = security_->Encrypt(num, data, size);
    data = encrypted.data();
    size = encrypted.size();
  }
  offsets_[num] = offset_;
  Put(std::to_string(num) + " 0 obj\n<< " + dictEntries + " /Length " + std::to_string(size) + " >>\nstream\n");
  Put(data, size);
  Put("\nendstream\nendobj\n");
}

std::string PdfWriter::String(int num, const Bytes& bytes) {
  if (security_) return HexString(security_->Encrypt(num, bytes));
  return HexString(bytes);
}

void PdfWriter::Finish(const std::string& trailerEntries) {
  for (size_t i = 1; i < offsets_.size(); ++i)
    if (offsets_[i] == 0) throw PdfError("Internal error: object " + std::to_string(i) + " was never written.");
  uint64_t xref = offset_;
  std::string s = "xref\n0 " + std::to_string(offsets_.size()) + "\n0000000000 65535 f \n";
  char line[32];
  for (size_t i = 1; i < offsets_.size(); ++i) {
    std::snprintf(line, sizeof line, "%010llu 00000 n \n", static_cast<unsigned long long>(offsets_[i]));
    s += line;
  }
  s += "trailer\n<< /Size " + std::to_string(offsets_.size()) + " " + trailerEntries + " >>\nstartxref\n" +
       std::to_string(xref) + "\n%%EOF\n";
  Put(s);
}

}  // namespace ikpdf
