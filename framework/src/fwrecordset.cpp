// CRecordset: rows of a statement's result, moved through and exchanged with variables.
#include "fwdb.h"

IMPLEMENT_DYNAMIC(CRecordset, CObject)

namespace {
bool Succeeded(RETCODE rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

bool IsBinaryType(SWORD type)
{
    return type == SQL_BINARY || type == SQL_VARBINARY || type == SQL_LONGVARBINARY;
}

// The position of " FROM " outside quotes and brackets in a statement; -1 when none.
int FindFrom(const CString& sql)
{
    char quote = 0;
    for (int i = 0; i < sql.GetLength(); ++i) {
        char c = sql.GetAt(i);
        if (quote) {
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '"' || c == '`')
            quote = c;
        else if (c == '[')
            quote = ']';
        else if (c == ' ' && sql.Mid(i, 6).CompareNoCase(" FROM ") == 0)
            return i;
    }
    return -1;
}
}

CRecordset::CRecordset(CDatabase* pDatabase) : m_pDatabase(pDatabase) {}

CRecordset::~CRecordset()
{
    try {
        Close();
    } catch (...) {
    }
}

CString CRecordset::GetDefaultConnect() { return CString("ODBC;"); }
CString CRecordset::GetDefaultSQL() { return CString(); }
void CRecordset::DoFieldExchange(CFieldExchange*) {}

void CRecordset::ThrowIfFailed(RETCODE rc)
{
    if (!Succeeded(rc))
        AfxThrowDBException(rc, m_pDatabase, m_hstmt);
}

void CRecordset::AllocHstmt()
{
    if (!m_pDatabase || !m_pDatabase->IsOpen())
        AfxThrowDBException("The database is not open.");
    FreeStatement();
    HSTMT hstmt = SQL_NULL_HSTMT;
    RETCODE rc = SQLAllocHandle(SQL_HANDLE_STMT, m_pDatabase->m_hdbc, &hstmt);
    if (!Succeeded(rc))
        AfxThrowDBException(rc, m_pDatabase, nullptr);
    m_hstmt = hstmt;
}

void CRecordset::FreeStatement()
{
    if (m_hstmt != SQL_NULL_HSTMT) {
        SQLFreeHandle(SQL_HANDLE_STMT, m_hstmt);
        m_hstmt = SQL_NULL_HSTMT;
    }
    m_columns.clear();
    m_rows.clear();
    m_nCurrent = 0;
    m_bEOF = m_bBOF = TRUE;
    m_bAtEnd = FALSE;
    m_lRecordCount = 0;
    m_nEditMode = 0;
}

BOOL CRecordset::Open(UINT nOpenType, const char* lpszSQL, DWORD dwOptions)
{
    if (nOpenType == AFX_DB_USE_DEFAULT_TYPE)
        nOpenType = snapshot;
    if (nOpenType == dynaset || nOpenType == dynamic)
        nOpenType = snapshot;
    CString sql(lpszSQL ? lpszSQL : "");
    if (sql.IsEmpty())
        sql = GetDefaultSQL();
    CString head(sql);
    head.TrimLeft();
    if (head.Left(7).CompareNoCase("SELECT ") != 0 && head.Left(5).CompareNoCase("CALL ") != 0 &&
        head.Left(1) != "{") {
        // A table name: the fields of DoFieldExchange from it.
        CFieldExchange fx(CFieldExchange::Name, this);
        DoFieldExchange(&fx);
        if (fx.m_strSelectList.IsEmpty())
            AfxThrowDBException("The record set has no fields to select.");
        sql = "SELECT " + fx.m_strSelectList + " FROM " + sql;
    }
    AllocHstmt();
    m_strSQL = sql;
    RETCODE rc = SQLExecDirect(m_hstmt, (SQLCHAR*)(const char*)sql, SQL_NTS);
    if (!Succeeded(rc)) {
        try {
            ThrowIfFailed(rc);
        } catch (...) {
            FreeStatement();
            throw;
        }
    }
    if (m_strTableName.IsEmpty()) {
        int from = FindFrom(sql);
        if (from >= 0) {
            m_strTableName = sql.Mid(from + 6);
            m_strTableName.Trim();
        }
    }
    try {
        OpenResult(nOpenType, dwOptions);
    } catch (...) {
        FreeStatement();
        throw;
    }
    return TRUE;
}

void CRecordset::OpenResult(UINT nOpenType, DWORD dwOptions)
{
    m_nOpenType = nOpenType == forwardOnly ? forwardOnly : snapshot;
    m_dwOptions = dwOptions;
    SQLSMALLINT count = 0;
    ThrowIfFailed(SQLNumResultCols(m_hstmt, &count));
    m_columns.clear();
    for (SQLSMALLINT i = 1; i <= count; ++i) {
        char name[256] = {};
        SQLSMALLINT nameLength = 0, type = 0, scale = 0, nullable = 0;
        SQLULEN size = 0;
        ThrowIfFailed(SQLDescribeCol(m_hstmt, i, (SQLCHAR*)name, sizeof(name), &nameLength, &type, &size, &scale, &nullable));
        m_columns.push_back({CString(name), type, size, scale, nullable, IsBinaryType(type)});
    }
    m_rows.clear();
    m_nCurrent = 0;
    m_bAtEnd = FALSE;
    m_lRecordCount = 0;
    std::vector<CDBCell> row;
    if (FetchRow(row)) {
        m_rows.push_back(std::move(row));
        m_lRecordCount = 1;
        m_bEOF = m_bBOF = FALSE;
        LoadCurrent();
    } else {
        m_bEOF = m_bBOF = TRUE;
    }
}

BOOL CRecordset::FetchRow(std::vector<CDBCell>& row)
{
    if (m_bAtEnd)
        return FALSE;
    RETCODE rc = SQLFetch(m_hstmt);
    if (rc == SQL_NO_DATA) {
        m_bAtEnd = TRUE;
        return FALSE;
    }
    ThrowIfFailed(rc);
    row.assign(m_columns.size(), CDBCell());
    char buffer[4096];
    for (size_t i = 0; i < m_columns.size(); ++i) {
        CDBCell& cell = row[i];
        SQLSMALLINT cType = m_columns[i].binary ? SQL_C_BINARY : SQL_C_CHAR;
        // Long values come in parts: each call gives the next part until SQL_NO_DATA.
        for (;;) {
            SQLLEN indicator = 0;
            rc = SQLGetData(m_hstmt, (SQLUSMALLINT)(i + 1), cType, buffer, sizeof(buffer), &indicator);
            if (rc == SQL_NO_DATA)
                break;
            ThrowIfFailed(rc);
            if (indicator == SQL_NULL_DATA) {
                cell.bNull = true;
                break;
            }
            cell.bNull = false;
            size_t room = cType == SQL_C_CHAR ? sizeof(buffer) - 1 : sizeof(buffer);
            size_t got = (indicator == SQL_NO_TOTAL || indicator < 0 || (size_t)indicator > room) ? room : (size_t)indicator;
            cell.data.append(buffer, got);
            if (rc == SQL_SUCCESS)
                break;
        }
    }
    return TRUE;
}

void CRecordset::LoadCurrent()
{
    if (m_bEOF || m_bBOF)
        return;
    CFieldExchange fx(CFieldExchange::Load, this);
    DoFieldExchange(&fx);
}

const CDBCell* CRecordset::GetCell(int nColumn) const
{
    if (m_bEOF || m_bBOF || m_nCurrent >= m_rows.size())
        return nullptr;
    const std::vector<CDBCell>& row = m_rows[m_nCurrent];
    if (nColumn < 0 || (size_t)nColumn >= row.size())
        return nullptr;
    return &row[nColumn];
}

void CRecordset::Close()
{
    FreeStatement();
    m_strSQL.Empty();
}

BOOL CRecordset::CanAppend() const
{
    return IsOpen() && !(m_dwOptions & readOnly) && m_pDatabase && m_pDatabase->CanUpdate();
}

void CRecordset::MoveNext()
{
    if (!IsOpen())
        AfxThrowDBException("The record set is not open.");
    if (m_bEOF)
        AfxThrowDBException("Attempt to move past the end of the record set.");
    m_nEditMode = 0;
    if (m_nOpenType == snapshot && m_nCurrent + 1 < m_rows.size()) {
        ++m_nCurrent;
    } else {
        std::vector<CDBCell> row;
        if (!FetchRow(row)) {
            m_bEOF = TRUE;
            m_nCurrent = m_rows.size();
            return;
        }
        if (m_nOpenType == snapshot) {
            m_rows.push_back(std::move(row));
            m_nCurrent = m_rows.size() - 1;
        } else {
            m_rows.assign(1, std::move(row));
            m_nCurrent = 0;
        }
        ++m_lRecordCount;
    }
    m_bBOF = FALSE;
    LoadCurrent();
}

void CRecordset::MovePrev()
{
    if (!IsOpen())
        AfxThrowDBException("The record set is not open.");
    if (m_nOpenType == forwardOnly)
        AfxThrowDBException("A forward-only record set cannot move back.");
    if (m_bBOF)
        AfxThrowDBException("Attempt to move before the start of the record set.");
    m_nEditMode = 0;
    if (m_nCurrent == 0) {
        m_bBOF = TRUE;
        return;
    }
    --m_nCurrent;
    m_bEOF = FALSE;
    LoadCurrent();
}

void CRecordset::MoveFirst()
{
    if (!IsOpen())
        AfxThrowDBException("The record set is not open.");
    if (m_nOpenType == forwardOnly && !(m_lRecordCount <= 1 && !m_bEOF))
        AfxThrowDBException("A forward-only record set cannot move back to its first row.");
    m_nEditMode = 0;
    if (m_rows.empty())
        return;
    m_nCurrent = 0;
    m_bEOF = m_bBOF = FALSE;
    LoadCurrent();
}

void CRecordset::MoveLast()
{
    if (!IsOpen())
        AfxThrowDBException("The record set is not open.");
    if (m_nOpenType == forwardOnly)
        AfxThrowDBException("A forward-only record set cannot move to its last row.");
    m_nEditMode = 0;
    std::vector<CDBCell> row;
    while (FetchRow(row)) {
        m_rows.push_back(std::move(row));
        ++m_lRecordCount;
    }
    if (m_rows.empty())
        return;
    m_nCurrent = m_rows.size() - 1;
    m_bEOF = m_bBOF = FALSE;
    LoadCurrent();
}

void CRecordset::AddNew()
{
    if (!CanAppend())
        AfxThrowDBException("The record set cannot add rows.");
    CFieldExchange fx(CFieldExchange::SetFieldNull, this);
    DoFieldExchange(&fx);
    m_nEditMode = 1;
}

void CRecordset::CancelUpdate()
{
    m_nEditMode = 0;
    LoadCurrent();
}

BOOL CRecordset::Update()
{
    if (m_nEditMode != 1)
        AfxThrowDBException("Update without AddNew.");
    if (m_strTableName.IsEmpty())
        AfxThrowDBException("The record set's statement names no table to add rows to.");
    CFieldExchange fx(CFieldExchange::BindParam, this);
    DoFieldExchange(&fx);
    if (fx.m_params.empty())
        AfxThrowDBException("The record set has no fields to write.");
    CString sql = "INSERT INTO " + m_strTableName + " (" + fx.m_strColumns + ") VALUES (";
    for (size_t i = 0; i < fx.m_params.size(); ++i)
        sql += i ? ", ?" : "?";
    sql += ")";
    HSTMT hstmt = SQL_NULL_HSTMT;
    RETCODE rc = SQLAllocHandle(SQL_HANDLE_STMT, m_pDatabase->m_hdbc, &hstmt);
    if (!Succeeded(rc))
        AfxThrowDBException(rc, m_pDatabase, nullptr);
    struct StatementGuard {
        HSTMT h;
        ~StatementGuard() { SQLFreeHandle(SQL_HANDLE_STMT, h); }
    } guard{hstmt};
    rc = SQLPrepare(hstmt, (SQLCHAR*)(const char*)sql, SQL_NTS);
    if (!Succeeded(rc))
        AfxThrowDBException(rc, m_pDatabase, hstmt);
    for (size_t i = 0; i < fx.m_params.size(); ++i) {
        CFieldExchange::Param& p = fx.m_params[i];
        void* data = p.buffer.empty() ? nullptr : p.buffer.data();
        rc = SQLBindParameter(hstmt, (SQLUSMALLINT)(i + 1), SQL_PARAM_INPUT, p.cType, p.sqlType, p.columnSize,
                              p.scale, data, (SQLLEN)p.buffer.size(), &p.indicator);
        if (!Succeeded(rc))
            AfxThrowDBException(rc, m_pDatabase, hstmt);
    }
    rc = SQLExecute(hstmt);
    if (!Succeeded(rc))
        AfxThrowDBException(rc, m_pDatabase, hstmt);
    m_nEditMode = 0;
    return TRUE;
}

void CRecordset::Edit()
{
    AfxThrowDBException("This record set holds no keys of its rows: rows cannot be changed through it.");
}

void CRecordset::Delete()
{
    AfxThrowDBException("This record set holds no keys of its rows: rows cannot be removed through it.");
}

void CRecordset::GetFieldValue(short nIndex, CString& strValue)
{
    if (nIndex < 0 || (size_t)nIndex >= m_columns.size())
        AfxThrowDBException("No such column in the record set.");
    const CDBCell* cell = GetCell(nIndex);
    if (!cell)
        AfxThrowDBException("The record set has no current row.");
    strValue = cell->bNull ? CString() : CString(cell->data);
}

void CRecordset::GetFieldValue(const char* lpszName, CString& strValue)
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.CompareNoCase(lpszName) == 0) {
            GetFieldValue((short)i, strValue);
            return;
        }
    CString text;
    text.Format("The record set has no column named %s.", lpszName ? lpszName : "");
    AfxThrowDBException(text);
}

void CRecordset::GetODBCFieldInfo(short nIndex, CODBCFieldInfo& fieldinfo) const
{
    if (nIndex < 0 || (size_t)nIndex >= m_columns.size())
        AfxThrowDBException("No such column in the record set.");
    const Column& c = m_columns[nIndex];
    fieldinfo.m_strName = c.name;
    fieldinfo.m_nSQLType = c.sqlType;
    fieldinfo.m_nPrecision = c.precision;
    fieldinfo.m_nScale = c.scale;
    fieldinfo.m_nNullability = c.nullability;
}
