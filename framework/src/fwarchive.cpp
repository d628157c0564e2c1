#include "fwarchive.h"
#include <algorithm>
#include <cstring>

CArchive::CArchive(CFile* file, UINT mode, int bufSize)
    : m_file(file), m_loading((mode & load) != 0), m_buf(bufSize > 16 ? bufSize : 16) {}

CArchive::~CArchive() {
    if (m_file && !m_loading) {
        try { Flush(); } catch (...) {}
    }
}

void CArchive::FillBuffer() {
    m_cur = 0;
    m_end = m_file->Read(m_buf.data(), (UINT)m_buf.size());
}

UINT CArchive::Read(void* buf, UINT count) {
    if (!m_loading) AfxThrowArchiveException(CArchiveException::writeOnly, m_file->GetFilePath());
    BYTE* out = (BYTE*)buf;
    UINT done = 0;
    while (done < count) {
        if (m_cur == m_end) {
            // Large reads bypass the buffer.
            if (count - done >= m_buf.size()) {
                UINT got = m_file->Read(out + done, count - done);
                done += got;
                break;
            }
            FillBuffer();
            if (m_end == 0) break;
        }
        size_t n = std::min<size_t>(count - done, m_end - m_cur);
        memcpy(out + done, m_buf.data() + m_cur, n);
        m_cur += n;
        done += (UINT)n;
    }
    return done;
}

void CArchive::ReadExact(void* buf, UINT count) {
    if (Read(buf, count) != count)
        AfxThrowArchiveException(CArchiveException::endOfFile, m_file->GetFilePath());
}

ULONGLONG CArchive::Remaining() const {
    if (!m_loading) return 0;
    ULONGLONG len = m_file->GetLength(), pos = m_file->GetPosition();
    return (pos < len ? len - pos : 0) + (m_end - m_cur);
}

void CArchive::Write(const void* buf, UINT count) {
    if (m_loading) AfxThrowArchiveException(CArchiveException::readOnly, m_file->GetFilePath());
    const BYTE* in = (const BYTE*)buf;
    // A block as large as the buffer goes to the file in one write, after what is buffered.
    if (count >= m_buf.size()) {
        if (m_cur) Flush();
        m_file->Write(in, count);
        return;
    }
    while (count) {
        if (m_cur == m_buf.size()) Flush();
        size_t n = std::min<size_t>(count, m_buf.size() - m_cur);
        memcpy(m_buf.data() + m_cur, in, n);
        m_cur += n;
        in += n;
        count -= (UINT)n;
    }
}

void CArchive::Flush() {
    if (m_loading || !m_file) return;
    size_t n = m_cur;
    m_cur = 0;
    m_file->Write(m_buf.data(), (UINT)n);
}

void CArchive::Close() {
    Flush();
    m_file = nullptr;
}

void CArchive::Abort() { m_file = nullptr; }

CArchive& operator<<(CArchive& ar, const CString& s) {
    DWORD n = (DWORD)s.GetLength();
    if (n < 0xFF) {
        ar << (BYTE)n;
    } else if (n < 0xFFFF) {
        ar << (BYTE)0xFF << (WORD)n;
    } else {
        ar << (BYTE)0xFF << (WORD)0xFFFF << n;
    }
    ar.Write(s.c_str(), (UINT)n);
    return ar;
}

CArchive& operator>>(CArchive& ar, CString& s) {
    BYTE b = 0;
    ar >> b;
    DWORD n = b;
    if (b == 0xFF) {
        WORD w = 0;
        ar >> w;
        n = w;
        if (w == 0xFFFF) ar >> n;
    }
    if (n > ar.Remaining()) AfxThrowArchiveException(CArchiveException::badIndex, ar.GetFile()->GetFilePath());
    std::string bytes(n, '\0');
    if (n) ar.ReadExact(&bytes[0], (UINT)n);
    s = CString(bytes);
    return ar;
}
