# Sourced by the scripts: the build target and the project's own Wine prefix with its quiet settings.
PRESSLINE_ROOT=${PRESSLINE_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
export PRESSLINE_ROOT

# Pressline ships as 32-bit Windows binaries. Some build machines cannot execute 32-bit
# Linux code at all (the kernel refuses the i386 Wine loader with "Exec format error");
# there the same sources are built and tested as 64-bit Windows binaries under wine64.
if [ -z "${PRESSLINE_TARGET:-}" ]; then
  if [ -x /usr/lib/wine/wine ] && /usr/lib/wine/wine --version >/dev/null 2>&1; then
    PRESSLINE_TARGET=i686
  elif [ -x /usr/lib/wine/wine ] || [ -x /usr/lib/wine/wine64 ]; then
    PRESSLINE_TARGET=x86_64
  else
    PRESSLINE_TARGET=i686   # no Wine here: the shipped form (install-deps.sh runs before this)
  fi
fi
export PRESSLINE_TARGET
PRESSLINE_BUILD=${PRESSLINE_BUILD:-$PRESSLINE_ROOT/build/$PRESSLINE_TARGET}
export PRESSLINE_BUILD
if [ "$PRESSLINE_TARGET" = i686 ]; then
  export WINEARCH=win32 WINELOADER=/usr/lib/wine/wine
else
  export WINEARCH=win64 WINELOADER=/usr/lib/wine/wine64
fi
export WINEPREFIX=${WINEPREFIX:-$PRESSLINE_BUILD/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
# No debugger on a crash (it hangs for minutes); no Mono or Gecko installer prompts.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-winedbg.exe=d;mscoree=d;mshtml=d}
# unixODBC configuration of the project's own (data sources for the database tests).
export ODBCSYSINI=${ODBCSYSINI:-$PRESSLINE_BUILD/odbc}
export ODBCINI=${ODBCINI:-$ODBCSYSINI/odbc.ini}
