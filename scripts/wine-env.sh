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
# The prefix every test's sandbox is made from (scripts/prepare-tests.sh, scripts/test-sandbox.sh).
export PRESSLINE_TEST_PREFIX=${PRESSLINE_TEST_PREFIX:-$PRESSLINE_BUILD/test-prefix}
export WINEDEBUG=${WINEDEBUG:--all}
# No debugger on a crash (it hangs for minutes); no Mono or Gecko installer prompts.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-winedbg.exe=d;mscoree=d;mshtml=d}
# unixODBC configuration of the project's own (data sources for the database tests).
export ODBCSYSINI=${ODBCSYSINI:-$PRESSLINE_BUILD/odbc}
export ODBCINI=${ODBCINI:-$ODBCSYSINI/odbc.ini}

# pressline_start_wine_background [COMMAND PREFIX...]: starts the prefix's background processes
# (services, explorer) with one program that does nothing, detached from the caller's output: a
# test runner would otherwise wait for them to close the pipes they inherited. Waits in steps of
# 30 s, at most four, saying when a step ran out, rather than once for two minutes in silence.
# The programs that follow have limits of their own, so running out is reported, not fatal.
pressline_start_wine_background() {
  local step
  for step in 1 2 3 4; do
    if timeout 30 "$@" "$WINELOADER" cmd.exe /c exit </dev/null >/dev/null 2>&1; then
      return 0
    fi
    echo "Wine's first program did not end within 30 s (step $step of 4)" >&2
  done
  return 0
}
