#include "ReplacementFile.h"
#include "MyProcs.h"
#include "UtilFn.h"

CReplacementFile::~CReplacementFile()
{
    DEF_TRY("CReplacementFile::~CReplacementFile")
        if (!m_strTemp.IsEmpty())
            ::DeleteFileA(m_strTemp);
    DEF_CATCH_VOID
}

BOOL CReplacementFile::Begin(const char* lpszTarget)
{
    DEF_TRY("CReplacementFile::Begin")
        if (!m_strTemp.IsEmpty() || !lpszTarget || !*lpszTarget)
            return FALSE;
        CString folder = ExtractFilePath(lpszTarget);
        if (folder.IsEmpty())
            folder = ".";
        char temp[MAX_PATH];
        if (!::GetTempFileNameA(folder, "prl", 0, temp))
            return FALSE;
        m_strTarget = lpszTarget;
        m_strTemp = temp;
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CReplacementFile::Commit()
{
    DEF_TRY("CReplacementFile::Commit")
        if (m_strTemp.IsEmpty())
            return FALSE;
        const BOOL moved = ::MoveFileExA(m_strTemp, m_strTarget, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        if (!moved)
            ::DeleteFileA(m_strTemp);
        m_strTemp.Empty();
        return moved;
    DEF_CATCH(FALSE)
}
