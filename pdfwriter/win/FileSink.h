// The output file: written as a temporary file beside the target and renamed over it only
// when the whole document is written, so a failure never leaves a partial file at the path.
#pragma once
#include <windows.h>

#include <string>

#include "../core/ByteSink.h"

namespace ikpdf {

class FileSink : public ByteSink {
 public:
  // Creates the temporary file in the folder of `target`; throws PdfError when it cannot.
  explicit FileSink(const std::wstring& target);
  ~FileSink() override;  // discards the temporary file unless committed
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;

  void Write(const void* data, size_t size) override;
  // Flushes, closes and renames the temporary file to the target; throws PdfError on failure.
  void Commit();
  void Discard();

  static std::string SystemMessage(DWORD error);
  static std::string Narrow(const std::wstring& w);

 private:
  void Flush();
  std::wstring target_, temp_;
  HANDLE file_ = INVALID_HANDLE_VALUE;
  std::string buffer_;
};

}  // namespace ikpdf
