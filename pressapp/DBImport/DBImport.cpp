#include "DBImport.h"
#include "DBImportPage1.h"
#include "DBImportPage2.h"
#include "DBImportPage3.h"
#include "DBImportPageEnd.h"
#include "DBImportPage_1_2.h"
#include "DBImportPage_2_3.h"
#include "SQLRecordset.h"
#include "UtilFn.h"

IMPLEMENT_DYNAMIC(CDBImport, CPropertySheet)

void PostWizardButtons(CWnd* pPage, DWORD dwFlags)
{
    DEF_TRY("PostWizardButtons")
        if (pPage && pPage->GetSafeHwnd())
            ::PostMessageA(::GetParent(pPage->GetSafeHwnd()), PSM_SETWIZBUTTONS, 0, (LPARAM)dwFlags);
    DEF_CATCH_VOID
}

CDBImport::CDBImport(CWnd* pParentWnd) : CPropertySheet("DB Import Wizard", pParentWnd)
{
    DEF_TRY("CDBImport::CDBImport")
        m_pPage1 = new CDBImportPage1;
        m_pPage_1_2 = new CDBImportPage_1_2;
        m_pPage2 = new CDBImportPage2;
        m_pPage_2_3 = new CDBImportPage_2_3;
        m_pPage3 = new CDBImportPage3;
        m_pPageEnd = new CDBImportPageEnd;
        AddPage(m_pPage1);
        AddPage(m_pPage_1_2);
        AddPage(m_pPage2);
        AddPage(m_pPage_2_3);
        AddPage(m_pPage3);
        AddPage(m_pPageEnd);
        m_psh.dwFlags &= ~PSH_HASHELP;
        SetWizardMode();
    DEF_CATCH_VOID
}

CDBImport::~CDBImport()
{
    DEF_TRY("CDBImport::~CDBImport")
        Close();
        delete m_pPage1;
        delete m_pPage_1_2;
        delete m_pPage2;
        delete m_pPage_2_3;
        delete m_pPage3;
        delete m_pPageEnd;
    DEF_CATCH_VOID
}

INT_PTR CDBImport::DoModal()
{
    DEF_TRY("CDBImport::DoModal")
        if (m_Database.IsOpen())
            m_Database.Close();
        CloseResultSet();
        INT_PTR result = CPropertySheet::DoModal();
        return result < 0 ? IDCANCEL : result;
    DEF_CATCH(IDCANCEL)
}

void CDBImport::Close()
{
    DEF_TRY("CDBImport::Close")
        m_TableColumns.RemoveAll();
        m_DocFields.RemoveAll();
        m_Pairs.RemoveAll();
        CloseResultSet();
        if (m_Database.IsOpen())
            m_Database.Close();
    DEF_CATCH_VOID
}

int CDBImport::AddField(const char* lpszName, int nType)
{
    DEF_TRY("CDBImport::AddField")
        return InsertField(-1, lpszName, nType);
    DEF_CATCH(-1)
}

int CDBImport::InsertField(int nIndex, const char* lpszName, int nType)
{
    DEF_TRY("CDBImport::InsertField")
        FIELDNAMEANDTYPE field;
        field.nType = nType;
        field.strName = lpszName;
        if (nIndex < 0 || nIndex >= m_DocFields.GetSize())
            return (int)m_DocFields.Add(field);
        m_DocFields.InsertAt(nIndex, field);
        return nIndex;
    DEF_CATCH(-1)
}

BOOL CDBImport::DeleteField(int nIndex)
{
    DEF_TRY("CDBImport::DeleteField")
        if (nIndex < 0 || nIndex >= m_DocFields.GetSize())
            return FALSE;
        m_DocFields.RemoveAt(nIndex);
        return TRUE;
    DEF_CATCH(FALSE)
}

void CDBImport::RemoveAllFields()
{
    DEF_TRY("CDBImport::RemoveAllFields")
        m_DocFields.RemoveAll();
    DEF_CATCH_VOID
}

CString CDBImport::GetFieldName(int nIndex) const
{
    DEF_TRY("CDBImport::GetFieldName")
        if (nIndex < 0 || nIndex >= m_DocFields.GetSize())
            return CString();
        return m_DocFields[nIndex].strName;
    DEF_CATCH(CString())
}

int CDBImport::GetFieldNumber(const char* lpszName) const
{
    DEF_TRY("CDBImport::GetFieldNumber")
        for (INT_PTR i = 0; i < m_DocFields.GetSize(); ++i)
            if (m_DocFields[i].strName == CString(lpszName))
                return (int)i;
        return -1;
    DEF_CATCH(-1)
}

BOOL CDBImport::FieldIsImported(int nDocField) const
{
    DEF_TRY("CDBImport::FieldIsImported")
        if (nDocField < 0)
            return FALSE;
        for (INT_PTR i = 0; i < m_Pairs.GetSize(); ++i)
            if (m_Pairs[i].nDocField == nDocField)
                return TRUE;
        return FALSE;
    DEF_CATCH(FALSE)
}

BOOL CDBImport::FieldIsImported(const char* lpszName) const
{
    DEF_TRY("CDBImport::FieldIsImported")
        if (!lpszName || !*lpszName)
            return FALSE;
        for (INT_PTR i = 0; i < m_Pairs.GetSize(); ++i)
            if (GetFieldName(m_Pairs[i].nDocField) == CString(lpszName))
                return TRUE;
        return FALSE;
    DEF_CATCH(FALSE)
}

int CDBImport::GetImportedFields(int* pFields, int nCapacity) const
{
    DEF_TRY("CDBImport::GetImportedFields")
        if (!pFields)
            return 0;
        int count = 0;
        for (INT_PTR i = 0; i < m_Pairs.GetSize() && count < nCapacity; ++i)
            pFields[count++] = m_Pairs[i].nDocField;
        return count;
    DEF_CATCH(0)
}

BOOL CDBImport::CreateResultRecordset()
{
    DEF_TRY("CDBImport::CreateResultRecordset")
        CloseResultSet();
        m_pResultSet = new CSQLRecordset(m_strTableName, &m_Database);
        for (INT_PTR i = 0; i < m_Pairs.GetSize(); ++i) {
            int column = m_Pairs[i].nTableColumn;
            if (column < 0 || column >= m_TableColumns.GetSize())
                return FALSE;
            m_pResultSet->AddField(m_TableColumns[column].strName, m_TableColumns[column].nType);
        }
        // The import reads each row once, front to back: a forward-only record set keeps only
        // the current row, where a snapshot would keep a copy of every row beside the document's.
        return m_pResultSet->Open(m_bImport ? CRecordset::forwardOnly : CRecordset::snapshot, CRecordset::none);
    DEF_CATCH(FALSE)
}

void CDBImport::CloseResultSet()
{
    DEF_TRY("CDBImport::CloseResultSet")
        if (m_pResultSet) {
            if (m_pResultSet->IsOpen())
                m_pResultSet->Close();
            delete m_pResultSet;
            m_pResultSet = nullptr;
        }
    DEF_CATCH_VOID
}

BOOL CDBImport::IsResultSetOpen() const
{
    DEF_TRY("CDBImport::IsResultSetOpen")
        return m_pResultSet && m_pResultSet->IsOpen();
    DEF_CATCH(FALSE)
}

BOOL CDBImport::ReadFieldValue(int nIndex, CVariant& value)
{
    DEF_TRY("CDBImport::ReadFieldValue")
        if (!IsResultSetOpen() || m_pResultSet->IsEOF() || m_pResultSet->IsBOF() || nIndex < 0 ||
            nIndex >= m_pResultSet->GetFieldItemCount())
            return FALSE;
        value = m_pResultSet->GetFieldItemValue(nIndex);
        return TRUE;
    DEF_CATCH(FALSE)
}

CVariant CDBImport::GetVarFieldValue(int nIndex)
{
    DEF_TRY("CDBImport::GetVarFieldValue")
        CVariant value;
        if (!ReadFieldValue(nIndex, value))
            return CVariant(-1);
        return value;
    DEF_CATCH(CVariant(-1))
}

BOOL CDBImport::ResultRowFits()
{
    DEF_TRY("CDBImport::ResultRowFits")
        return IsResultSetOpen() && m_pResultSet->CurrentRowFits();
    DEF_CATCH(FALSE)
}

CString CDBImport::GetStrFieldValue(int nIndex)
{
    DEF_TRY("CDBImport::GetStrFieldValue")
        CVariant value;
        if (!ReadFieldValue(nIndex, value))
            return CString();
        return value.GetString();
    DEF_CATCH(CString())
}

void CDBImport::GetListFieldValues(CStringList& list)
{
    DEF_TRY("CDBImport::GetListFieldValues")
        list.RemoveAll();
        if (!IsResultSetOpen())
            return;
        for (int i = 0; i < m_pResultSet->GetFieldItemCount(); ++i)
            list.AddTail(m_pResultSet->GetFieldItemValue(i).GetString());
    DEF_CATCH_VOID
}

BOOL CDBImport::SetFieldValue(int nIndex, const CVariant& value)
{
    DEF_TRY("CDBImport::SetFieldValue")
        return m_pResultSet ? m_pResultSet->SetFieldItemValue(nIndex, value) : FALSE;
    DEF_CATCH(FALSE)
}

BOOL CDBImport::MoveFirst()
{
    DEF_TRY("CDBImport::MoveFirst")
        if (!IsResultSetOpen() || (m_pResultSet->IsEOF() && m_pResultSet->IsBOF()))
            return FALSE;
        m_pResultSet->MoveFirst();
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CDBImport::MoveNext()
{
    DEF_TRY("CDBImport::MoveNext")
        if (!IsResultSetOpen() || (m_pResultSet->IsEOF() && m_pResultSet->IsBOF()) || m_pResultSet->IsEOF())
            return FALSE;
        m_pResultSet->MoveNext();
        return TRUE;
    DEF_CATCH(FALSE)
}

BOOL CDBImport::MovePrev()
{
    DEF_TRY("CDBImport::MovePrev")
        if (!IsResultSetOpen())
            return FALSE;
        m_pResultSet->MovePrev();
        return !m_pResultSet->IsBOF();
    DEF_CATCH(FALSE)
}

BOOL CDBImport::IsResultSetEOF()
{
    DEF_TRY("CDBImport::IsResultSetEOF")
        return !IsResultSetOpen() || m_pResultSet->IsEOF();
    DEF_CATCH(TRUE)
}

BOOL CDBImport::IsResultSetBOF()
{
    DEF_TRY("CDBImport::IsResultSetBOF")
        return !IsResultSetOpen() || m_pResultSet->IsBOF();
    DEF_CATCH(TRUE)
}

// The four record operations pass the record set's database exceptions on: the export run
// ends on them and shows their text.
void CDBImport::AddNew()
{
    DEF_TRY("CDBImport::AddNew")
        if (!m_pResultSet)
            AfxThrowDBException("The result record set is not open.");
        m_pResultSet->AddNew();
    DEF_CATCH_RETHROW
}

void CDBImport::Delete()
{
    DEF_TRY("CDBImport::Delete")
        if (!m_pResultSet)
            AfxThrowDBException("The result record set is not open.");
        m_pResultSet->Delete();
    DEF_CATCH_RETHROW
}

void CDBImport::Edit()
{
    DEF_TRY("CDBImport::Edit")
        if (!m_pResultSet)
            AfxThrowDBException("The result record set is not open.");
        m_pResultSet->Edit();
    DEF_CATCH_RETHROW
}

BOOL CDBImport::Update()
{
    DEF_TRY("CDBImport::Update")
        if (!m_pResultSet)
            AfxThrowDBException("The result record set is not open.");
        return m_pResultSet->Update();
    DEF_CATCH_RETHROW
}
