// CDatabase, CDBException and the process's ODBC environment.
#include "fwdb.h"
#include "fwwinapp.h"

IMPLEMENT_DYNAMIC(CDatabase, CObject)

namespace {
HENV g_henv = SQL_NULL_HENV;
AFX_DSN_PROMPT g_pfnPrompt = AfxDefaultDataSourcePrompt;

// The diagnostics of a handle: each message's text (one a line) and its state line.
void ReadDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle, CDBException& e)
{
    if (!handle)
        return;
    for (SQLSMALLINT record = 1; record < 32; ++record) {
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLCHAR text[1024] = {};
        SQLSMALLINT length = 0;
        RETCODE rc = SQLGetDiagRec(handleType, handle, record, state, &native, text, sizeof(text), &length);
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
            break;
        if (!e.m_strError.IsEmpty())
            e.m_strError += "\n";
        e.m_strError += (const char*)text;
        CString line;
        line.Format("State:%s,Native:%ld,Origin:%s\n", (const char*)state, (long)native, (const char*)text);
        e.m_strStateNativeOrigin += line;
    }
}

// The connect string without a leading "ODBC;".
CString StripOdbcPrefix(const char* connect)
{
    CString text(connect ? connect : "");
    if (text.GetLength() >= 5 && text.Left(5).CompareNoCase("ODBC;") == 0)
        text = text.Mid(5);
    return text;
}

// TRUE when a connect string names what to connect to (a data source, a driver or a file DSN).
BOOL NamesSource(const CString& connect)
{
    CString lower(connect);
    lower.MakeLower();
    lower = ";" + lower;
    return lower.Find(";dsn=") >= 0 || lower.Find(";driver=") >= 0 || lower.Find(";filedsn=") >= 0;
}
}

void AfxThrowDBException(RETCODE nRetCode, CDatabase* pDB, HSTMT hstmt)
{
    CDBException e(nRetCode);
    if (hstmt)
        ReadDiagnostics(SQL_HANDLE_STMT, hstmt, e);
    if (e.m_strError.IsEmpty() && pDB && pDB->m_hdbc)
        ReadDiagnostics(SQL_HANDLE_DBC, pDB->m_hdbc, e);
    if (e.m_strError.IsEmpty() && g_henv)
        ReadDiagnostics(SQL_HANDLE_ENV, g_henv, e);
    throw e;
}

void AfxThrowDBException(const char* lpszText)
{
    CDBException e(SQL_ERROR);
    e.m_strError = lpszText;
    throw e;
}

CCriticalSection& AfxGetDBCriticalSection()
{
    static CCriticalSection section;
    return section;
}

HENV AfxGetHENV()
{
    CSingleLock lock(&AfxGetDBCriticalSection(), TRUE);
    if (g_henv == SQL_NULL_HENV) {
        HENV henv = SQL_NULL_HENV;
        RETCODE rc = SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &henv);
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
            return SQL_NULL_HENV;
        SQLSetEnvAttr(henv, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
        g_henv = henv;
    }
    return g_henv;
}

AFX_DSN_PROMPT AfxSetDataSourcePrompt(AFX_DSN_PROMPT pfnPrompt)
{
    AFX_DSN_PROMPT old = g_pfnPrompt;
    g_pfnPrompt = pfnPrompt ? pfnPrompt : AfxDefaultDataSourcePrompt;
    return old;
}

CDatabase::CDatabase() = default;

CDatabase::~CDatabase()
{
    try {
        Close();
    } catch (...) {
    }
}

BOOL CDatabase::Open(const char* lpszDSN, BOOL bExclusive, BOOL bReadOnly, const char* lpszConnect, BOOL bUseCursorLib)
{
    CString connect = StripOdbcPrefix(lpszConnect);
    if (lpszDSN && *lpszDSN) {
        CString dsn;
        dsn.Format("DSN=%s;", lpszDSN);
        connect = dsn + connect;
    }
    DWORD options = (bExclusive ? openExclusive : 0) | (bReadOnly ? openReadOnly : 0) | (bUseCursorLib ? useCursorLib : 0);
    return OpenEx(connect, options);
}

BOOL CDatabase::OpenEx(const char* lpszConnectString, DWORD dwOptions)
{
    if (dwOptions & openExclusive)
        AfxThrowDBException("Exclusive access to a data source is not supported.");
    Close();
    CString connect = StripOdbcPrefix(lpszConnectString);
    HWND hWndParent = nullptr;
    if (CWnd* main = AfxGetMainWnd())
        hWndParent = main->GetSafeHwnd();
    if (!NamesSource(connect) || (dwOptions & forceOdbcDialog)) {
        if (dwOptions & noOdbcDialog)
            AfxThrowDBException("The connect string names no data source.");
        // The driver manager's own prompt exists only on Windows; the framework asks instead
        // and completes the string with the user's choice.
        CString chosen = connect;
        if (!g_pfnPrompt(hWndParent, chosen))
            return FALSE;
        connect = chosen;
    }
    HENV henv = AfxGetHENV();
    if (!henv)
        AfxThrowDBException("The ODBC driver manager gives no environment.");
    CSingleLock lock(&AfxGetDBCriticalSection(), TRUE);
    HDBC hdbc = SQL_NULL_HDBC;
    RETCODE rc = SQLAllocHandle(SQL_HANDLE_DBC, henv, &hdbc);
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
        AfxThrowDBException(rc, nullptr, nullptr);
    if (dwOptions & openReadOnly)
        SQLSetConnectAttr(hdbc, SQL_ATTR_ACCESS_MODE, (SQLPOINTER)SQL_MODE_READ_ONLY, 0);
    std::vector<char> out(4096);
    SQLSMALLINT outLength = 0;
    rc = SQLDriverConnect(hdbc, nullptr, (SQLCHAR*)(const char*)connect, SQL_NTS, (SQLCHAR*)out.data(),
                          (SQLSMALLINT)out.size(), &outLength, SQL_DRIVER_NOPROMPT);
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) {
        CDBException e(rc);
        ReadDiagnostics(SQL_HANDLE_DBC, hdbc, e);
        SQLFreeHandle(SQL_HANDLE_DBC, hdbc);
        throw e;
    }
    m_hdbc = hdbc;
    m_bReadOnly = (dwOptions & openReadOnly) != 0;
    m_strConnect = "ODBC;";
    m_strConnect += out.data();
    m_bQuoteKnown = FALSE;
    return TRUE;
}

void CDatabase::Close()
{
    if (m_hdbc == SQL_NULL_HDBC)
        return;
    CSingleLock lock(&AfxGetDBCriticalSection(), TRUE);
    SQLDisconnect(m_hdbc);
    SQLFreeHandle(SQL_HANDLE_DBC, m_hdbc);
    m_hdbc = SQL_NULL_HDBC;
    m_strConnect.Empty();
    m_bQuoteKnown = FALSE;
}

CString CDatabase::GetDatabaseName() const
{
    if (!IsOpen())
        return CString();
    char name[1024] = {};
    SQLSMALLINT length = 0;
    RETCODE rc = SQLGetInfo(m_hdbc, SQL_DATABASE_NAME, name, sizeof(name), &length);
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
        return CString();
    return CString(name);
}

void CDatabase::ExecuteSQL(const char* lpszSQL)
{
    if (!IsOpen())
        AfxThrowDBException("The database is not open.");
    HSTMT hstmt = SQL_NULL_HSTMT;
    RETCODE rc = SQLAllocHandle(SQL_HANDLE_STMT, m_hdbc, &hstmt);
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
        AfxThrowDBException(rc, this, nullptr);
    rc = SQLExecDirect(hstmt, (SQLCHAR*)lpszSQL, SQL_NTS);
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO && rc != SQL_NO_DATA) {
        CDBException e(rc);
        ReadDiagnostics(SQL_HANDLE_STMT, hstmt, e);
        SQLFreeHandle(SQL_HANDLE_STMT, hstmt);
        throw e;
    }
    SQLFreeHandle(SQL_HANDLE_STMT, hstmt);
}

CString CDatabase::QuoteIdentifier(const char* name) const
{
    if (!m_bQuoteKnown) {
        m_strQuote.Empty();
        if (IsOpen()) {
            char quote[8] = {};
            SQLSMALLINT length = 0;
            RETCODE rc = SQLGetInfo(m_hdbc, SQL_IDENTIFIER_QUOTE_CHAR, quote, sizeof(quote), &length);
            if ((rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO) && quote[0] != ' ')
                m_strQuote = quote;
        }
        m_bQuoteKnown = TRUE;
    }
    CString text(name ? name : "");
    CString result;
    if (m_strQuote.IsEmpty()) {
        text.Replace("]", "]]");
        result = "[" + text + "]";
    } else {
        CString doubled = m_strQuote + m_strQuote;
        text.Replace(m_strQuote, doubled);
        result = m_strQuote + text + m_strQuote;
    }
    return result;
}

BOOL CDatabase::SupportsFunction(SQLUSMALLINT nFunction) const
{
    if (!IsOpen())
        return FALSE;
    SQLUSMALLINT supported = SQL_FALSE;
    RETCODE rc = SQLGetFunctions(m_hdbc, nFunction, &supported);
    return (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO) && supported == SQL_TRUE;
}
