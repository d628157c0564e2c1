/*
 * Throws the framework's exceptions, turns Windows error codes into CFileException causes and
 * turns causes into message text. CFile code passes a failed call's error through
 * OsErrorToException to AfxThrowFileException, and a handler can then ask GetErrorMessage for the
 * wording. The cause links these steps, and both message tables are indexed by it.
 */
#include "fwexcept.h"

// Exceptions are thrown as objects and not as pointers, so a handler should catch them by
// reference and has nothing to delete.
void AfxThrowMemoryException() { throw CMemoryException(); }
void AfxThrowUserException() { throw CUserException(); }
void AfxThrowNotSupportedException() { throw CNotSupportedException(); }
void AfxThrowInvalidArgException() { throw CInvalidArgException(); }
void AfxThrowFileException(int cause, LONG osError, const char* fileName) {
    throw CFileException(cause, osError, fileName);
}
void AfxThrowArchiveException(int cause, const char* fileName) { throw CArchiveException(cause, fileName); }

// Several system codes share one cause, so the original code is kept beside it in the exception.
// No code maps to hardIO here; CFile::Flush passes that cause directly.
int CFileException::OsErrorToException(LONG osError) {
    switch (osError) {
    case ERROR_SUCCESS: return none;
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND: case ERROR_INVALID_NAME: case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE: case ERROR_BAD_NETPATH: return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED: case ERROR_WRITE_PROTECT: return accessDenied;
    case ERROR_INVALID_HANDLE: return invalidFile;
    case ERROR_CURRENT_DIRECTORY: return removeCurrentDir;
    case ERROR_CANNOT_MAKE: return directoryFull;
    case ERROR_SEEK: case ERROR_NEGATIVE_SEEK: return badSeek;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_LOCK_VIOLATION: return lockViolation;
    case ERROR_DISK_FULL: case ERROR_HANDLE_DISK_FULL: return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    default: return genericException;
    }
}

CString CFileException::GetErrorMessage() const {
    // The position in the table is the cause's value, so a new cause needs its text at the
    // matching place.
    static const char* const texts[] = {
        "No error occurred.", "An unspecified error occurred while accessing %s.",
        "%s was not found.", "%s contains an incorrect path.",
        "%s could not be opened because there are too many open files.",
        "Access to %s was denied.", "An incorrect file handle was associated with %s.",
        "%s could not be removed because it is the current directory.",
        "%s could not be created because the directory is full.", "Seek failed on %s.",
        "A hardware I/O error was reported while accessing %s.",
        "A sharing violation occurred while accessing %s.",
        "A locking violation occurred while accessing %s.", "Disk full while accessing %s.",
        "An attempt was made to access %s past its end."};
    // A cause outside the table falls back to the generic text instead of reading past the array.
    int i = (m_cause >= 0 && m_cause <= endOfFile) ? m_cause : genericException;
    CString s;
    // The name is passed even for the text without a %s, where formatting ignores it.
    s.Format(texts[i], m_strFileName.IsEmpty() ? "an unnamed file" : (const char*)m_strFileName);
    return s;
}

CString CArchiveException::GetErrorMessage() const {
    static const char* const texts[] = {
        "No error occurred.", "An unexpected error occurred while reading %s.",
        "An attempt was made to write to %s while it was being read.",
        "An unexpected end of file was found while reading %s.",
        "An attempt was made to read from %s while it was being written.",
        "%s has an invalid format.", "An unexpected object was found while reading %s.",
        "An unexpected version was found while reading %s."};
    // The upper bound must stay the last cause that has a text; extend both together.
    int i = (m_cause >= 0 && m_cause <= badSchema) ? m_cause : genericException;
    CString s;
    s.Format(texts[i], m_strFileName.IsEmpty() ? "an unnamed file" : (const char*)m_strFileName);
    return s;
}
