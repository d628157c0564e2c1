// Framework exceptions. Thrown by value and caught by reference (or by the program's guard).
#pragma once
#include "fwstring.h"
#include <exception>

class CException : public std::exception {
public:
    const char* what() const noexcept override { return "CException"; }
    // The text a user may be shown; empty when the framework has none.
    virtual CString GetErrorMessage() const { return CString(); }
};

class CMemoryException : public CException {
public:
    const char* what() const noexcept override { return "CMemoryException"; }
};

class CUserException : public CException {
public:
    const char* what() const noexcept override { return "CUserException"; }
};

class CNotSupportedException : public CException {
public:
    const char* what() const noexcept override { return "CNotSupportedException"; }
};

// An argument outside what a function accepts (an index past the end, a null position).
class CInvalidArgException : public CException {
public:
    const char* what() const noexcept override { return "CInvalidArgException"; }
};

class CFileException : public CException {
public:
    enum {
        none, genericException, fileNotFound, badPath, tooManyOpenFiles, accessDenied,
        invalidFile, removeCurrentDir, directoryFull, badSeek, hardIO, sharingViolation,
        lockViolation, diskFull, endOfFile
    };
    CFileException(int cause = none, LONG osError = -1, const char* fileName = nullptr)
        : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}
    const char* what() const noexcept override { return "CFileException"; }
    CString GetErrorMessage() const override;
    static int OsErrorToException(LONG osError);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

class CArchiveException : public CException {
public:
    enum { none, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };
    CArchiveException(int cause = none, const char* fileName = nullptr)
        : m_cause(cause), m_strFileName(fileName) {}
    const char* what() const noexcept override { return "CArchiveException"; }
    CString GetErrorMessage() const override;

    int m_cause;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowUserException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowInvalidArgException();
[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1, const char* fileName = nullptr);
[[noreturn]] void AfxThrowArchiveException(int cause, const char* fileName = nullptr);
