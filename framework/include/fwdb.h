// ODBC database connection, record sets with field exchange, and the database exception.
//
// Everything goes through the plain (not A-suffixed) ODBC exports: Wine's odbc32 hands those
// to the host's driver manager, while its A-suffixed entry points are not implemented.
//
// A record set reads rows with SQLGetData into a cache of text (binary columns as bytes) and
// gives each row to the program's variables through DoFieldExchange and the RFX_ functions.
// A snapshot keeps every row it has fetched, so it can move back; a forward-only record set
// keeps only the current one. New rows are inserted with a parameterised INSERT; names are
// quoted with the driver's own identifier quote (QuoteIdentifier), never spliced bare.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "fwexcept.h"
#include "fwobject.h"
#include "fwcoll.h"
#include "fwsync.h"
#include <sql.h>
#include <sqlext.h>

class CDatabase;
class CRecordset;

class CDBException : public CException {
public:
    explicit CDBException(RETCODE nRetCode = SQL_ERROR) : m_nRetCode(nRetCode) {}
    const char* what() const noexcept override { return "CDBException"; }
    CString GetErrorMessage() const override { return m_strError; }

    RETCODE m_nRetCode;
    CString m_strError;               // the driver's messages, one a line
    CString m_strStateNativeOrigin;   // "State:%s,Native:%ld,Origin:%s" of each message
};

// Throws a CDBException with the diagnostics of the statement (or, without one, the
// connection) for a failed ODBC call.
[[noreturn]] void AfxThrowDBException(RETCODE nRetCode, CDatabase* pDB, HSTMT hstmt);
// Throws a CDBException with a text of the framework's own (no ODBC call failed).
[[noreturn]] void AfxThrowDBException(const char* lpszText);

// The process's ODBC environment (ODBC 3), allocated on first use; null when the driver
// manager cannot give one.
HENV AfxGetHENV();
// The section every connect, disconnect and environment call of the framework holds.
CCriticalSection& AfxGetDBCriticalSection();

// Asked when a connect string names neither a data source nor a driver and the driver manager
// cannot ask the user itself (unixODBC has no such dialog). Returns TRUE with a connect string
// to use, FALSE when the user chose nothing. The default lists the data sources in a dialog.
typedef BOOL (*AFX_DSN_PROMPT)(HWND hWndParent, CString& strConnect);
AFX_DSN_PROMPT AfxSetDataSourcePrompt(AFX_DSN_PROMPT pfnPrompt);
BOOL AfxDefaultDataSourcePrompt(HWND hWndParent, CString& strConnect);

class CDatabase : public CObject {
    DECLARE_DYNAMIC(CDatabase)
public:
    enum DbOpenOptions {
        openExclusive = 0x0001, openReadOnly = 0x0002, useCursorLib = 0x0004, noOdbcDialog = 0x0008,
        forceOdbcDialog = 0x0010
    };
    CDatabase();
    ~CDatabase() override;
    CDatabase(const CDatabase&) = delete;
    CDatabase& operator=(const CDatabase&) = delete;

    // Connects. lpszConnect may start with "ODBC;"; a data source name is added as "DSN=".
    // FALSE when the user cancelled the data-source choice; failures throw CDBException.
    virtual BOOL Open(const char* lpszDSN, BOOL bExclusive = FALSE, BOOL bReadOnly = FALSE,
                      const char* lpszConnect = "ODBC;", BOOL bUseCursorLib = TRUE);
    virtual BOOL OpenEx(const char* lpszConnectString, DWORD dwOptions = 0);
    virtual void Close();
    BOOL IsOpen() const { return m_hdbc != SQL_NULL_HDBC; }
    // The database's name as the driver reports it (for a file database, its file).
    CString GetDatabaseName() const;
    // The connect string the driver completed ("ODBC;" followed by it).
    const CString& GetConnect() const { return m_strConnect; }
    BOOL CanUpdate() const { return IsOpen() && !m_bReadOnly; }
    // Runs a statement that returns no rows.
    void ExecuteSQL(const char* lpszSQL);
    // `name` quoted for SQL text with the driver's identifier quote, the quote doubled inside
    // it; "[...]" with "]" doubled when the driver reports none.
    CString QuoteIdentifier(const char* name) const;
    // TRUE when the driver offers the ODBC function (SQLGetFunctions).
    BOOL SupportsFunction(SQLUSMALLINT nFunction) const;

    HDBC m_hdbc = SQL_NULL_HDBC;

protected:
    CString m_strConnect;
    BOOL m_bReadOnly = FALSE;
    mutable CString m_strQuote;
    mutable BOOL m_bQuoteKnown = FALSE;
};

// One row value as a record set holds it between the driver and the program's variables.
struct CDBCell {
    bool bNull = true;
    std::string data;   // text, or the bytes of a binary column
};

class CFieldExchange {
public:
    enum RFX_Operation {
        Name,         // the quoted column names into the select list
        Load,         // the current row into the variables
        SetFieldNull, // AddNew: every variable to its empty (pseudo-null) value
        BindParam     // Update: the variables into the INSERT's parameters
    };
    enum FieldType { noFieldType = -1, outputColumn = 0, param = 1 };

    CFieldExchange(UINT nOperation, CRecordset* pRecordset) : m_nOperation(nOperation), m_prs(pRecordset) {}
    void SetFieldType(UINT nFieldType) { m_nFieldType = nFieldType; }
    BOOL IsFieldType(UINT* pnField);

    UINT m_nOperation;
    UINT m_nFieldType = outputColumn;
    CRecordset* m_prs;
    int m_nFields = 0;               // fields seen so far in this exchange
    CString m_strSelectList;         // Name
    CString m_strColumns;            // BindParam: quoted names of the fields written
    // BindParam: one owned buffer per parameter, with its indicator.
    struct Param {
        SQLSMALLINT cType;
        SQLSMALLINT sqlType;
        SQLULEN columnSize;
        SQLSMALLINT scale;
        std::vector<char> buffer;
        SQLLEN indicator;
    };
    std::vector<Param> m_params;
};

// Field exchange of one column, by the variable's type. Columns are matched by position: the
// n-th RFX call of DoFieldExchange is the n-th column of the result.
void RFX_Bool(CFieldExchange* pFX, const char* szName, BOOL& value);
void RFX_Byte(CFieldExchange* pFX, const char* szName, BYTE& value);
void RFX_Int(CFieldExchange* pFX, const char* szName, int& value);
void RFX_Long(CFieldExchange* pFX, const char* szName, long& value);
void RFX_Single(CFieldExchange* pFX, const char* szName, float& value);
void RFX_Double(CFieldExchange* pFX, const char* szName, double& value);
void RFX_Text(CFieldExchange* pFX, const char* szName, CString& value, int nMaxLength = 255,
              int nColumnType = SQL_VARCHAR, short nScale = 0);
void RFX_Date(CFieldExchange* pFX, const char* szName, TIMESTAMP_STRUCT& value);
void RFX_Binary(CFieldExchange* pFX, const char* szName, CByteArray& value, int nMaxLength = 255);

struct CODBCFieldInfo {
    CString m_strName;
    SWORD m_nSQLType = 0;
    SQLULEN m_nPrecision = 0;
    SWORD m_nScale = 0;
    SWORD m_nNullability = 0;
};

#define AFX_DB_USE_DEFAULT_TYPE (0xFFFFFFFF)

class CRecordset : public CObject {
    DECLARE_DYNAMIC(CRecordset)
public:
    enum OpenType { dynaset, snapshot, forwardOnly, dynamic };
    enum OpenOptions { none = 0x0, readOnly = 0x0004, appendOnly = 0x0008 };

    explicit CRecordset(CDatabase* pDatabase = nullptr);
    ~CRecordset() override;
    CRecordset(const CRecordset&) = delete;
    CRecordset& operator=(const CRecordset&) = delete;

    // Runs lpszSQL (or GetDefaultSQL; a bare table name becomes "SELECT ... FROM" it) and
    // moves to the first row. Failures throw CDBException.
    virtual BOOL Open(UINT nOpenType = AFX_DB_USE_DEFAULT_TYPE, const char* lpszSQL = nullptr, DWORD dwOptions = none);
    virtual void Close();
    BOOL IsOpen() const { return m_hstmt != SQL_NULL_HSTMT; }
    BOOL IsEOF() const { return m_bEOF; }
    BOOL IsBOF() const { return m_bBOF; }
    BOOL CanScroll() const { return m_nOpenType != forwardOnly; }
    BOOL CanAppend() const;
    // Rows seen so far (all rows once the end was reached).
    long GetRecordCount() const { return m_lRecordCount; }

    // Moving past the end (or, before the start) sets EOF (BOF); a move from there throws.
    // A forward-only record set moves only forward.
    void MoveNext();
    void MovePrev();
    void MoveFirst();
    void MoveLast();

    // A new row: the variables become empty; Update inserts them (an empty variable as NULL).
    virtual void AddNew();
    virtual BOOL Update();
    virtual void CancelUpdate();
    // Rows are changed and removed only through new rows here: the record set holds no key of
    // the rows it fetched, so these throw CDBException.
    virtual void Edit();
    virtual void Delete();

    // The current row's value of a column of the result, by name or position, as text
    // (binary columns as their bytes); empty for NULL. Throws for an unknown column.
    void GetFieldValue(const char* lpszName, CString& strValue);
    void GetFieldValue(short nIndex, CString& strValue);
    short GetODBCFieldCount() const { return (short)m_columns.size(); }
    void GetODBCFieldInfo(short nIndex, CODBCFieldInfo& fieldinfo) const;
    const CString& GetSQL() const { return m_strSQL; }

    virtual CString GetDefaultConnect();
    virtual CString GetDefaultSQL();
    virtual void DoFieldExchange(CFieldExchange* pFX);

    CDatabase* m_pDatabase;
    HSTMT m_hstmt = SQL_NULL_HSTMT;
    UINT m_nFields = 0;
    UINT m_nParams = 0;
    CString m_strFilter;
    CString m_strSort;

    // For RFX_: the current row's cell of a column (null past the columns).
    const CDBCell* GetCell(int nColumn) const;

protected:
    // A statement handle on the database, for derived classes that run a catalog function
    // themselves, then call OpenResult.
    void AllocHstmt();
    // Reads the result description of the executed statement and moves to its first row.
    void OpenResult(UINT nOpenType, DWORD dwOptions);
    // The table that Update inserts into, as SQL text (already quoted); when empty it is taken
    // from the statement's "FROM".
    CString m_strTableName;
    CString m_strSQL;

private:
    void ThrowIfFailed(RETCODE rc);
    BOOL FetchRow(std::vector<CDBCell>& row);
    void FreeStatement();
    void LoadCurrent();

    struct Column {
        CString name;
        SWORD sqlType;
        SQLULEN precision;
        SWORD scale;
        SWORD nullability;
        bool binary;
    };
    std::vector<Column> m_columns;
    std::vector<std::vector<CDBCell>> m_rows;   // snapshot: every fetched row; else the current
    size_t m_nCurrent = 0;
    BOOL m_bEOF = TRUE;
    BOOL m_bBOF = TRUE;
    BOOL m_bAtEnd = FALSE;                      // the driver has no more rows
    long m_lRecordCount = 0;
    UINT m_nOpenType = snapshot;
    DWORD m_dwOptions = none;
    int m_nEditMode = 0;                        // 0 none, 1 adding a row
};
