#include "FileSink.h"

namespace ikpdf {

std::string FileSink::SystemMessage(DWORD error) {
  wchar_t* text = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring w = text ? text : L"";
  if (text) LocalFree(text);
  while (!w.empty() && (w.back() == L'\n' || w.back() == L'\r' || w.back() == L' ' || w.back() == L'.')) w.pop_back();
  if (w.empty()) w = L"error " + std::to_wstring(error);
  return Narrow(w);
}

std::string FileSink::Narrow(const std::wstring& w) {
  int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string s(n > 0 ? n : 0, '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, w.c_str(), static_cast<int>(w.size()), &s[0], n, nullptr, nullptr);
  return s;
}

FileSink::FileSink(const std::wstring& target) : target_(target) {
  std::wstring folder = target;
  size_t slash = folder.find_last_of(L"\\/");
  folder = slash == std::wstring::npos ? L"." : folder.substr(0, slash + 1);
  wchar_t temp[MAX_PATH + 16];
  if (folder.size() > MAX_PATH - 14 || !GetTempFileNameW(folder.c_str(), L"ikp", 0, temp)) {
    DWORD e = GetLastError();
    throw PdfError("The file \"" + Narrow(target) + "\" cannot be written: " + SystemMessage(e) + ".");
  }
  temp_ = temp;
  file_ = CreateFileW(temp_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file_ == INVALID_HANDLE_VALUE) {
    DWORD e = GetLastError();
    DeleteFileW(temp_.c_str());
    throw PdfError("The file \"" + Narrow(target) + "\" cannot be written: " + SystemMessage(e) + ".");
  }
  buffer_.reserve(1 << 20);
}

FileSink::~FileSink() { Discard(); }

void FileSink::Flush() {
  size_t done = 0;
  while (done < buffer_.size()) {
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(buffer_.size() - done, 1 << 24)), wrote = 0;
    if (!WriteFile(file_, buffer_.data() + done, chunk, &wrote, nullptr) || wrote == 0) {
      DWORD e = GetLastError();
      throw PdfError("The file \"" + Narrow(target_) + "\" cannot be written: " + SystemMessage(e) + ".");
    }
    done += wrote;
  }
  buffer_.clear();
}

void FileSink::Write(const void* data, size_t size) {
  if (file_ == INVALID_HANDLE_VALUE) throw PdfError("The output file is closed.");
  if (buffer_.size() + size > (1 << 20)) Flush();
  if (size > (1 << 20)) {
    buffer_.assign(static_cast<const char*>(data), size);
    Flush();
  } else {
    buffer_.append(static_cast<const char*>(data), size);
  }
}

void FileSink::Commit() {
  Flush();
  BOOL ok = FlushFileBuffers(file_);
  ok = CloseHandle(file_) && ok;
  file_ = INVALID_HANDLE_VALUE;
  if (!ok || !MoveFileExW(temp_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DWORD e = GetLastError();
    DeleteFileW(temp_.c_str());
    temp_.clear();
    throw PdfError("The file \"" + Narrow(target_) + "\" cannot be written: " + SystemMessage(e) + ".");
  }
  temp_.clear();
}

void FileSink::Discard() {
  if (file_ != INVALID_HANDLE_VALUE) {
    CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
  }
  if (!temp_.empty()) {
    DeleteFileW(temp_.c_str());
    temp_.clear();
  }
}

}  // namespace ikpdf
