// The parts both catalog record sets share: filters as the catalog functions take them (null
// for "any"), and the call repeated while the driver reports it still running.
#pragma once
#include "fwdb.h"

inline SQLCHAR* CatalogText(const char* text) { return (SQLCHAR*)text; }
inline SQLSMALLINT CatalogLength(const char* text) { return text ? SQL_NTS : 0; }

template <typename Call>
RETCODE CatalogCall(Call call)
{
    RETCODE rc;
    do
        rc = call();
    while (rc == SQL_STILL_EXECUTING);
    return rc;
}
