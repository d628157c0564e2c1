// CReplacementFile: a file that replaces a user's file only once it is whole. The writer
// writes to the temporary path, a new file in the target's folder, and Commit renames it over
// the target. Until then the target stays as it was; a temporary file not committed is
// deleted when the object ends, so a failed or cancelled write leaves nothing behind.
#pragma once
#include "fw.h"

class CReplacementFile {
public:
    CReplacementFile() = default;
    ~CReplacementFile();
    CReplacementFile(const CReplacementFile&) = delete;
    CReplacementFile& operator=(const CReplacementFile&) = delete;

    // Creates the (empty) temporary file beside `lpszTarget`; FALSE when it cannot be made.
    BOOL Begin(const char* lpszTarget);
    // Where the writer writes; empty before Begin.
    const CString& GetTempPath() const { return m_strTemp; }
    // Renames the temporary file over the target. FALSE (the temporary file deleted, the target
    // as it was) when the rename fails.
    BOOL Commit();

private:
    CString m_strTarget;
    CString m_strTemp;
};
