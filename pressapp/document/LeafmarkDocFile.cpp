// CLeafmarkDoc: the native template file.
#include "LeafmarkDoc.h"

void CLeafmarkDoc::Serialize(CArchive& ar)
{
    AfxThrowArchiveException(CArchiveException::badSchema, ar.GetFile() ? (const char*)ar.GetFile()->GetFilePath() : nullptr);
}
