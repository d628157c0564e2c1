// CFile over a Win32 file handle, and CMemFile over a growable memory block.
#pragma once
#include "fwexcept.h"
#include <utility>
#include <vector>

class CFile {
public:
    enum OpenFlags {
        modeRead = 0x0000, modeWrite = 0x0001, modeReadWrite = 0x0002,
        shareCompat = 0x0000, shareExclusive = 0x0010, shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030, shareDenyNone = 0x0040,
        modeNoInherit = 0x0080, modeCreate = 0x1000, modeNoTruncate = 0x2000,
        typeText = 0x4000, typeBinary = 0x8000
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    CFile(const char* fileName, UINT openFlags); // throws CFileException
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    virtual ~CFile();

    // Returns FALSE and fills `error` (when given) instead of throwing.
    virtual BOOL Open(const char* fileName, UINT openFlags, CFileException* error = nullptr);
    virtual UINT Read(void* buf, UINT count);
    virtual void Write(const void* buf, UINT count);
    virtual LONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return (ULONGLONG)Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG newLen);
    virtual void Flush();
    virtual void Close();
    // Closes without throwing.
    virtual void Abort();
    CString GetFilePath() const { return m_strFileName; }
    HANDLE GetHandle() const { return m_hFile; }
    bool IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }

    static void Remove(const char* fileName);                 // throws CFileException
    static void Rename(const char* oldName, const char* newName); // throws CFileException

protected:
    HANDLE m_hFile = INVALID_HANDLE_VALUE;
    CString m_strFileName;
};

class CMemFile : public CFile {
public:
    CMemFile() = default;
    CMemFile(const void* data, UINT size) : m_data((const BYTE*)data, (const BYTE*)data + size) {}
    // Takes `data` over as its contents, without a copy.
    explicit CMemFile(std::vector<BYTE>&& data) : m_data(std::move(data)) {}
    BOOL Open(const char*, UINT, CFileException* = nullptr) override { return FALSE; }
    UINT Read(void* buf, UINT count) override;
    void Write(const void* buf, UINT count) override;
    LONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return m_pos; }
    ULONGLONG GetLength() const override { return m_data.size(); }
    void SetLength(ULONGLONG newLen) override;
    void Flush() override {}
    void Close() override { m_data.clear(); m_pos = 0; }
    void Abort() override { Close(); }
    const std::vector<BYTE>& Data() const { return m_data; }
    std::vector<BYTE> Detach() { std::vector<BYTE> d; d.swap(m_data); m_pos = 0; return d; }

private:
    std::vector<BYTE> m_data;
    size_t m_pos = 0;
};
