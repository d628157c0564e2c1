// The archive routines of the shared routines, kept apart from the window and GDI ones so
// that the readers of outside bytes built on them need nothing else.
#include "MyProcs.h"
#include <vector>

void ThrowBadArchiveData(CArchive& ar)
{
    AfxThrowArchiveException(CArchiveException::badIndex, ar.GetFile() ? ar.GetFile()->GetFilePath() : CString());
}

int32_t ReadArchiveLength(CArchive& ar)
{
    int32_t length = 0;
    ar >> length;
    if (length < 0 || (ULONGLONG)length > ar.Remaining())
        ThrowBadArchiveData(ar);
    return length;
}

void WriteString(CArchive& ar, const CString& text)
{
    ar << (int32_t)text.GetLength();
    ar.Write(text.c_str(), (UINT)text.GetLength());
}

void ReadString(CArchive& ar, CString& text)
{
    std::vector<char> buffer((size_t)ReadArchiveLength(ar) + 1, '\0');
    ar.ReadExact(buffer.data(), (UINT)(buffer.size() - 1));
    text = buffer.data();
}
