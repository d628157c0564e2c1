// CFileDBDriverMatcher: which installed ODBC driver opens each known kind of database file.
//
// Six kinds are known (Access, Excel, FoxPro, dBase, Paradox, Text), each with the name of its
// usual driver and its file patterns. Drivers are offered one at a time, as the driver manager
// lists them (description and "key=value" attributes); a driver counts only when it declares a
// positive FileUsage and at least one extension in FileExtns. A kind takes the first driver
// whose description names the kind's driver (an exact match); otherwise the driver whose
// extensions fit the kind best (a partial match, scored by the kind's patterns it offers minus
// its other extensions). The kinds found make the file dialog's filter, and the chosen file
// the connect string.
#pragma once
#include <vector>
#include "fw.h"

class CFileDBDriverMatcher {
public:
    enum { KIND_ACCESS, KIND_EXCEL, KIND_FOXPRO, KIND_DBASE, KIND_PARADOX, KIND_TEXT, KIND_COUNT };

    struct FILEDBKIND {
        const char* name;
        const char* driver;
        std::vector<const char*> patterns;
    };
    struct FILEDBMATCH {
        BOOL bFound = FALSE;
        BOOL bExact = FALSE;
        int nScore = 0;
        CString strDescription;   // as the driver manager reports it
        CString strExtensions;    // the driver's extensions joined by ";"
    };

    static const FILEDBKIND& GetKind(int kind);

    // Offers one installed driver; its attributes as the driver manager lists them.
    void OfferDriver(const CString& description, const std::vector<CString>& attributes);
    // TRUE when every kind has an exact match (no further driver can change anything).
    BOOL AllExact() const { return m_nExact >= KIND_COUNT; }
    BOOL AnyFound() const;
    const FILEDBMATCH& GetMatch(int kind) const { return m_matches[kind]; }

    // The file dialog's filter: "%s files (%s)|%s|" for each kind found, in kind order, then
    // "|"; `kinds` receives the kind of each filter entry.
    CString BuildFilter(std::vector<int>& kinds) const;
    // The connect string that opens `path` (a full path) with the driver found for `kind`.
    // The SQLite driver reads its file from its own "Database" attribute, not from the
    // DBQ/DefaultDir attributes of the other file drivers.
    CString BuildConnect(int kind, const CString& path) const;

    // The extensions of a FileExtns value ("*.dbf,*.ndx"), in order, without duplicates.
    static std::vector<CString> ParseExtensions(const CString& value);

private:
    FILEDBMATCH m_matches[KIND_COUNT];
    int m_nExact = 0;
};
