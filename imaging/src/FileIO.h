// Files for the codecs: a read-only mapped view (the codecs read spans of bytes) and a
// buffered output written to a temporary file beside the target and renamed over it only
// when complete.
#pragma once
#include <windows.h>
#include "codec/ImageIO.h"
#include <string>

namespace imaging {

class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    // SUCCESS, LERR_FILE_OPEN, or LERR_FILE_CORRUPT for an empty file.
    int Open(const char* path);
    const uint8_t* Data() const { return m_view; }
    size_t Size() const { return m_size; }
private:
    HANDLE m_file = INVALID_HANDLE_VALUE;
    HANDLE m_mapping = nullptr;
    const uint8_t* m_view = nullptr;
    size_t m_size = 0;
};

class FileSink : public ByteSink {
public:
    ~FileSink() override;
    // Opens `path` for writing at its end (existing content kept).
    bool Open(const std::string& path);
    bool Write(const void* data, size_t size) override;
    bool Patch(uint64_t position, const void* data, size_t size) override;
    uint64_t Position() const override { return m_position; }
    bool Close();
private:
    bool Flush();
    HANDLE m_file = INVALID_HANDLE_VALUE;
    std::vector<uint8_t> m_buffer;
    uint64_t m_flushed = 0;
    uint64_t m_position = 0;
};

// The output of one save: Begin makes the temporary file (a copy of the target when
// `keepExisting`), Commit renames it over the target, and anything else removes it.
class SafeOutput {
public:
    ~SafeOutput();
    int Begin(const char* target, bool keepExisting);
    FileSink& Sink() { return m_sink; }
    int Commit();
private:
    std::string m_target, m_temp;
    FileSink m_sink;
    bool m_done = false;
};

} // namespace imaging
