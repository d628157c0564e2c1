#!/usr/bin/env bash
# Makes the project's own unixODBC configuration ($ODBCSYSINI, set by wine-env.sh): the SQLite
# driver for the architecture of the Windows build (Wine's ODBC hands every call to the Linux
# driver manager of its own bitness) and one data source. The file-database chooser of the
# program matches drivers by FileUsage and FileExtns, so the entry carries both.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
if [ "$PRESSLINE_TARGET" = i686 ]; then
  libdir=/usr/lib/i386-linux-gnu/odbc
else
  libdir=/usr/lib/x86_64-linux-gnu/odbc
fi
driver=$libdir/libsqlite3odbc.so
if [ ! -f "$driver" ]; then
  echo "setup-odbc: the SQLite ODBC driver $driver is missing (install-deps.sh installs it)" >&2
  exit 1
fi
mkdir -p "$ODBCSYSINI"
cat >"$ODBCSYSINI/odbcinst.ini.new" <<INI
[SQLite3]
Description=SQLite3 ODBC Driver
Driver=$driver
Setup=$driver
FileUsage=1
FileExtns=*.db
Threading=2
INI
mv -f "$ODBCSYSINI/odbcinst.ini.new" "$ODBCSYSINI/odbcinst.ini"
# The data source names a database in the same folder; the tests build it with sqlite3
# (tests/data/odbc/make-databases.sh).
cat >"$ODBCSYSINI/odbc.ini.new" <<INI
[PresslineRecords]
Description=Pressline test records
Driver=SQLite3
Database=$ODBCSYSINI/records.db
Timeout=2000
INI
mv -f "$ODBCSYSINI/odbc.ini.new" "$ODBCSYSINI/odbc.ini"
