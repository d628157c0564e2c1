#include "TranspBaseClass.h"
#include "UtilFn.h"

IMPLEMENT_DYNAMIC(CTranspBaseClass, CCmdTarget)

UINT CTranspBaseClass::s_nClipboardFormat = 0;
UINT CTranspBaseClass::s_nClipboardFormat2 = 0;

CTranspBaseClass::CTranspBaseClass(CWnd* pView, int nPage) : m_pView(pView), m_nPage(nPage), m_strName("Untitled") {}

CTranspBaseClass::~CTranspBaseClass() = default;

BOOL CTranspBaseClass::IsEmpty()
{
    return FALSE;
}

CTranspText* CTranspBaseClass::AsText()
{
    return nullptr;
}

BOOL CTranspBaseClass::IsField() const
{
    return FALSE;
}

void CTranspBaseClass::SaveFieldValue(CVariant&, BOOL) {}

void CTranspBaseClass::LoadFieldValue(CVariant&) {}

CString CTranspBaseClass::GetObjectName()
{
    DEF_TRY("CTranspBaseClass::GetObjectName")
        return m_strName;
    DEF_CATCH(CString())
}

void CTranspBaseClass::SetObjectName(const char* name)
{
    DEF_TRY("CTranspBaseClass::SetObjectName")
        m_strName = name;
    DEF_CATCH_VOID
}

void CTranspBaseClass::SetClipboardFormat(UINT id)
{
    s_nClipboardFormat = id;
}

void CTranspBaseClass::SetClipboardFormat2(UINT id)
{
    s_nClipboardFormat2 = id;
}

UINT CTranspBaseClass::GetClipboardFormat()
{
    return s_nClipboardFormat;
}

UINT CTranspBaseClass::GetClipboardFormat2()
{
    return s_nClipboardFormat2;
}
