// The path of a file as the host's libraries see it. ODBC drivers of the host system (under
// Wine, Linux drivers behind unixODBC) open the path from the connect string themselves, so a
// Windows path "Z:\data\x.db" must reach them as "/data/x.db". On Windows the path stays.
#pragma once
#include "fw.h"

CString HostFilePath(const CString& path);
