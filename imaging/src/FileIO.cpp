/*
 * Reads whole files through a mapped view and writes files through a buffer, with a temporary file
 * standing in for the target until the save is complete. A save runs Begin, then writes and
 * patches through the sink, then Commit, which closes the sink and renames the temporary file.
 * Leaving without a successful Commit deletes it. The sink relies on m_position being m_flushed
 * plus the bytes in the buffer.
 */
#include "FileIO.h"
#include <cstring>

namespace imaging {

// Released in the reverse of the order Open acquires them. Each handle is tested by itself,
// because Open can return after any step and leaves the cleanup to this destructor.
MappedFile::~MappedFile()
{
    if (m_view)
        UnmapViewOfFile(m_view);
    if (m_mapping)
        CloseHandle(m_mapping);
    if (m_file != INVALID_HANDLE_VALUE)
        CloseHandle(m_file);
}

int MappedFile::Open(const char* path)
{
    if (!path || !*path)
        return LERR_INV_PARAMETER;
    m_file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_file == INVALID_HANDLE_VALUE)
        return LERR_FILE_OPEN;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(m_file, &size))
        return LERR_FILE_READ;
    // An empty file cannot be mapped, so it gets its own result before CreateFileMapping would
    // fail on it.
    if (size.QuadPart == 0)
        return LERR_FILE_CORRUPT;
    // Matters in a 32-bit process, where a 64-bit file size may not fit size_t.
    if ((uint64_t)size.QuadPart > (uint64_t)SIZE_MAX / 2)
        return LERR_IMAGE_TOO_LARGE;
    m_mapping = CreateFileMappingA(m_file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (!m_mapping)
        return LERR_FILE_READ;
    m_view = static_cast<const uint8_t*>(MapViewOfFile(m_mapping, FILE_MAP_READ, 0, 0, 0));
    if (!m_view)
        return LERR_NO_MEMORY;
    m_size = (size_t)size.QuadPart;
    return SUCCESS;
}

FileSink::~FileSink()
{
    Close();
}

bool FileSink::Open(const std::string& path)
{
    // OPEN_EXISTING works because SafeOutput::Begin has already created the temporary file. Share
    // mode 0 keeps other processes out while it is written.
    m_file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size, zero{};
    if (!GetFileSizeEx(m_file, &size) || !SetFilePointerEx(m_file, zero, nullptr, FILE_END))
        return false;
    // Both counters start at the existing length, so positions are offsets in the whole file, even
    // when pages are appended to a copy.
    m_flushed = m_position = (uint64_t)size.QuadPart;
    m_buffer.reserve(1 << 20);
    return true;
}

bool FileSink::Flush()
{
    if (m_buffer.empty())
        return true;
    DWORD written = 0;
    if (!WriteFile(m_file, m_buffer.data(), (DWORD)m_buffer.size(), &written, nullptr) || written != m_buffer.size())
        return false;
    m_flushed += m_buffer.size();
    m_buffer.clear();
    return true;
}

bool FileSink::Write(const void* data, size_t size)
{
    if (m_file == INVALID_HANDLE_VALUE)
        return false;
    const uint8_t* p = static_cast<const uint8_t*>(data);
    while (size) {
        size_t room = m_buffer.capacity() - m_buffer.size();
        if (room == 0) {
            if (!Flush())
                return false;
            // Flush empties the vector but keeps its capacity, so the next pass finds room again.
            continue;
        }
        size_t n = size < room ? size : room;
        m_buffer.insert(m_buffer.end(), p, p + n);
        p += n;
        size -= n;
        m_position += n;
    }
    return true;
}

bool FileSink::Patch(uint64_t position, const void* data, size_t size)
{
    // A patch only overwrites bytes already written; it cannot extend the output.
    if (position + size > m_position)
        return false;
    // The span is still in the buffer. With m_flushed at 1048576, position 1048580 is buffer
    // offset 4.
    if (position >= m_flushed) {
        memcpy(m_buffer.data() + (position - m_flushed), data, size);
        return true;
    }
    if (!Flush())
        return false;
    LARGE_INTEGER at, end{};
    at.QuadPart = (LONGLONG)position;
    DWORD written = 0;
    bool ok = SetFilePointerEx(m_file, at, nullptr, FILE_BEGIN) && WriteFile(m_file, data, (DWORD)size, &written, nullptr) &&
              written == size;
    // Flush writes at the current file pointer, so it must return to the end even when the patch
    // itself failed.
    return SetFilePointerEx(m_file, end, nullptr, FILE_END) && ok;
}

bool FileSink::Close()
{
    if (m_file == INVALID_HANDLE_VALUE)
        return true;
    bool ok = Flush();
    ok = CloseHandle(m_file) && ok;
    m_file = INVALID_HANDLE_VALUE;
    return ok;
}

SafeOutput::~SafeOutput()
{
    if (!m_temp.empty() && !m_done) {
        m_sink.Close();
        DeleteFileA(m_temp.c_str());
    }
}

int SafeOutput::Begin(const char* target, bool keepExisting)
{
    if (!target || !*target)
        return LERR_INV_PARAMETER;
    char full[MAX_PATH];
    char* namePart = nullptr;
    DWORD n = GetFullPathNameA(target, MAX_PATH, full, &namePart);
    // A path ending in a separator has no name part, and n reaches MAX_PATH or more when the
    // buffer is too short.
    if (n == 0 || n >= MAX_PATH || !namePart)
        return LERR_FILE_CREATE;
    m_target = full;
    std::string folder(full, namePart);
    char temp[MAX_PATH];
    // Passing 0 makes Windows choose a unique name and create the file. It lies in the target's
    // folder because the rename in Commit cannot cross volumes.
    if (!GetTempFileNameA(folder.c_str(), "plt", 0, temp))
        return LERR_FILE_CREATE;
    m_temp = temp;
    if (keepExisting && !CopyFileA(m_target.c_str(), m_temp.c_str(), FALSE))
        return LERR_PAGE_NOT_FOUND;
    if (!m_sink.Open(m_temp))
        return LERR_FILE_CREATE;
    return SUCCESS;
}

int SafeOutput::Commit()
{
    // Closing writes the last buffered bytes, so a full disk is noticed here, before the target is
    // replaced.
    if (!m_sink.Close())
        return LERR_FILE_WRITE;
    if (!MoveFileExA(m_temp.c_str(), m_target.c_str(), MOVEFILE_REPLACE_EXISTING))
        return LERR_FILE_CREATE;
    m_done = true;
    return SUCCESS;
}

} // namespace imaging
