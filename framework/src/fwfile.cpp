/*
 * Reads and writes files through Windows handles in CFile and through a growing memory buffer in
 * CMemFile. A CFile holds one handle, and INVALID_HANDLE_VALUE marks it as closed. Open reports
 * failure by its return value and an optional exception object, while the transfer and positioning
 * methods throw CFileException. CMemFile keeps its own position, which may lie past the end of the
 * data.
 */
#include "fwfile.h"
#include <algorithm>
#include <cstring>

CFile::CFile(const char* fileName, UINT openFlags) {
    CFileException e;
    if (!Open(fileName, openFlags, &e)) throw e;
}

CFile::~CFile() {
    if (IsOpen()) Abort();
}

BOOL CFile::Open(const char* fileName, UINT openFlags, CFileException* error) {
    // Reopening drops the previous handle without reporting an error.
    if (IsOpen()) Abort();
    m_strFileName = fileName;
    DWORD access = 0;
    // The low two bits hold the access mode, and the bits under 0x70 below hold the sharing mode.
    switch (openFlags & 3) {
    case modeRead: access = GENERIC_READ; break;
    case modeWrite: access = GENERIC_WRITE; break;
    case modeReadWrite: access = GENERIC_READ | GENERIC_WRITE; break;
    default: break;
    }
    // The flags say what others are denied, while Windows wants what they are allowed, so denying
    // writes becomes FILE_SHARE_READ.
    DWORD share = 0;
    switch (openFlags & 0x70) {
    case shareCompat: case shareExclusive: share = 0; break;
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    case shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    }
    DWORD create = OPEN_EXISTING;
    // modeCreate alone empties an existing file; together with modeNoTruncate it keeps the
    // contents and creates the file only if it is missing.
    if (openFlags & modeCreate) create = (openFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, (openFlags & modeNoInherit) ? FALSE : TRUE};
    HANDLE h = CreateFileA(fileName, access, share, &sa, create, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        // Fetched before anything else, since later calls could overwrite the thread's last error.
        LONG err = (LONG)GetLastError();
        if (error) {
            error->m_lOsError = err;
            error->m_cause = CFileException::OsErrorToException(err);
            error->m_strFileName = fileName;
        }
        return FALSE;
    }
    m_hFile = h;
    return TRUE;
}

UINT CFile::Read(void* buf, UINT count) {
    if (count == 0) return 0;
    DWORD got = 0;
    if (!ReadFile(m_hFile, buf, count, &got, nullptr)) {
        LONG err = (LONG)GetLastError();
        AfxThrowFileException(CFileException::OsErrorToException(err), err, m_strFileName);
    }
    // May be less than count, and is 0 at the end of the file.
    return got;
}

void CFile::Write(const void* buf, UINT count) {
    if (count == 0) return;
    DWORD put = 0;
    if (!WriteFile(m_hFile, buf, count, &put, nullptr)) {
        LONG err = (LONG)GetLastError();
        AfxThrowFileException(CFileException::OsErrorToException(err), err, m_strFileName);
    }
    // The call succeeded but wrote too little, so there is no system error to pass on and -1
    // stands in its place.
    if (put != count) AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

LONGLONG CFile::Seek(LONGLONG offset, UINT from) {
    LARGE_INTEGER in, out;
    in.QuadPart = offset;
    DWORD method = from == begin ? FILE_BEGIN : from == current ? FILE_CURRENT : FILE_END;
    if (!SetFilePointerEx(m_hFile, in, &out, method)) {
        LONG err = (LONG)GetLastError();
        AfxThrowFileException(CFileException::badSeek, err, m_strFileName);
    }
    return out.QuadPart;
}

ULONGLONG CFile::GetPosition() const {
    LARGE_INTEGER zero, out;
    // Moving by zero from the current place reports the position without changing it.
    zero.QuadPart = 0;
    if (!SetFilePointerEx(m_hFile, zero, &out, FILE_CURRENT))
        AfxThrowFileException(CFileException::badSeek, (LONG)GetLastError(), m_strFileName);
    return out.QuadPart;
}

ULONGLONG CFile::GetLength() const {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(m_hFile, &size))
        AfxThrowFileException(CFileException::invalidFile, (LONG)GetLastError(), m_strFileName);
    return size.QuadPart;
}

void CFile::SetLength(ULONGLONG newLen) {
    // SetEndOfFile cuts or extends at the file pointer, so the position is left at the new end.
    Seek((LONGLONG)newLen, begin);
    if (!SetEndOfFile(m_hFile))
        AfxThrowFileException(CFileException::genericException, (LONG)GetLastError(), m_strFileName);
}

void CFile::Flush() {
    if (IsOpen() && !FlushFileBuffers(m_hFile))
        AfxThrowFileException(CFileException::hardIO, (LONG)GetLastError(), m_strFileName);
}

void CFile::Close() {
    if (!IsOpen()) return;
    HANDLE h = m_hFile;
    // Cleared before closing, so that if the exception is thrown the object already counts as
    // closed and the destructor does not close the handle again.
    m_hFile = INVALID_HANDLE_VALUE;
    if (!CloseHandle(h))
        AfxThrowFileException(CFileException::genericException, (LONG)GetLastError(), m_strFileName);
}

void CFile::Abort() {
    if (IsOpen()) CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
}

void CFile::Remove(const char* fileName) {
    if (!DeleteFileA(fileName)) {
        LONG err = (LONG)GetLastError();
        AfxThrowFileException(CFileException::OsErrorToException(err), err, fileName);
    }
}

void CFile::Rename(const char* oldName, const char* newName) {
    if (!MoveFileA(oldName, newName)) {
        LONG err = (LONG)GetLastError();
        AfxThrowFileException(CFileException::OsErrorToException(err), err, oldName);
    }
}

UINT CMemFile::Read(void* buf, UINT count) {
    // With 10 bytes and position 8, a request for 5 gives 2; at or past the end it gives 0.
    size_t n = std::min<size_t>(count, m_pos < m_data.size() ? m_data.size() - m_pos : 0);
    if (n) memcpy(buf, m_data.data() + m_pos, n);
    m_pos += n;
    return (UINT)n;
}

void CMemFile::Write(const void* buf, UINT count) {
    if (count == 0) return;
    // Writing past the end fills the gap: with size 4 and position 10, writing 2 bytes makes the
    // size 12.
    if (m_pos + count > m_data.size()) m_data.resize(m_pos + count);
    memcpy(m_data.data() + m_pos, buf, count);
    m_pos += count;
}

LONGLONG CMemFile::Seek(LONGLONG offset, UINT from) {
    LONGLONG base = from == begin ? 0 : from == current ? (LONGLONG)m_pos : (LONGLONG)m_data.size();
    LONGLONG to = base + offset;
    // Only positions before the start are refused; going past the end is allowed and does not grow
    // the data until a write.
    if (to < 0) AfxThrowFileException(CFileException::badSeek, -1, nullptr);
    m_pos = (size_t)to;
    return to;
}

void CMemFile::SetLength(ULONGLONG newLen) {
    m_data.resize((size_t)newLen);
    // Shrinking pulls the position back: from 10 to 4 when the new length is 4.
    if (m_pos > m_data.size()) m_pos = m_data.size();
}
