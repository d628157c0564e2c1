// CArchive: little-endian binary serialization over a CFile, buffered.
// Reads past the end throw CArchiveException(endOfFile); writes on a loading archive
// (or reads on a storing one) throw readOnly / writeOnly.
#pragma once
#include "fwfile.h"

class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    CArchive(CFile* file, UINT mode, int bufSize = 4096);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
    ~CArchive();

    bool IsLoading() const { return m_loading; }
    bool IsStoring() const { return !m_loading; }
    CFile* GetFile() const { return m_file; }

    UINT Read(void* buf, UINT count);     // may return less at the end of the file
    void Write(const void* buf, UINT count);
    // Reads exactly `count` bytes or throws endOfFile.
    void ReadExact(void* buf, UINT count);
    // Bytes left to read: what a reader may at most allocate for a length it was given.
    ULONGLONG Remaining() const;
    void Flush();
    void Close();
    // Drops the archive without flushing (after an error).
    void Abort();

    CArchive& operator<<(BYTE v) { Write(&v, 1); return *this; }
    CArchive& operator<<(WORD v) { Write(&v, 2); return *this; }
    CArchive& operator<<(short v) { Write(&v, 2); return *this; }
    CArchive& operator<<(int v) { Write(&v, 4); return *this; }
    CArchive& operator<<(LONG v) { Write(&v, 4); return *this; }
    CArchive& operator<<(DWORD v) { Write(&v, 4); return *this; }
    CArchive& operator<<(UINT v) { Write(&v, 4); return *this; }
    CArchive& operator<<(float v) { Write(&v, 4); return *this; }
    CArchive& operator<<(double v) { Write(&v, 8); return *this; }
    CArchive& operator<<(LONGLONG v) { Write(&v, 8); return *this; }

    CArchive& operator>>(BYTE& v) { ReadExact(&v, 1); return *this; }
    CArchive& operator>>(WORD& v) { ReadExact(&v, 2); return *this; }
    CArchive& operator>>(short& v) { ReadExact(&v, 2); return *this; }
    CArchive& operator>>(int& v) { ReadExact(&v, 4); return *this; }
    CArchive& operator>>(LONG& v) { ReadExact(&v, 4); return *this; }
    CArchive& operator>>(DWORD& v) { ReadExact(&v, 4); return *this; }
    CArchive& operator>>(UINT& v) { ReadExact(&v, 4); return *this; }
    CArchive& operator>>(float& v) { ReadExact(&v, 4); return *this; }
    CArchive& operator>>(double& v) { ReadExact(&v, 8); return *this; }
    CArchive& operator>>(LONGLONG& v) { ReadExact(&v, 8); return *this; }

private:
    void FillBuffer();
    CFile* m_file;
    bool m_loading;
    std::vector<BYTE> m_buf;
    size_t m_cur = 0;   // next byte in the buffer
    size_t m_end = 0;   // loading: bytes held in the buffer
};

// The framework's archived string form: the length in one byte, or 0xFF and a 16-bit length,
// or 0xFF, 0xFFFF and a 32-bit length; then the bytes, without terminator. Reading refuses a
// length longer than what remains (CArchiveException::badIndex).
CArchive& operator<<(CArchive& ar, const CString& s);
CArchive& operator>>(CArchive& ar, CString& s);
