#!/usr/bin/env bash
# Creates the project's Wine prefix once, with the settings the tests rely on.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
stamp="$WINEPREFIX/.pressline-prefix-v1"

# The program's COM servers, registered from the build in every session (a build may come after
# the prefix was made): the PDF writer and the spell-check server, as an installation has them.
register_servers() {
  local dll path out
  # Into a file, never a pipe: Wine's background processes started on the way would keep it open.
  out=$(mktemp)
  for dll in ikpdf.dll spellhost.dll; do
    [ -f "$PRESSLINE_BUILD/bin/$dll" ] || continue
    timeout 60 "$WINELOADER" winepath.exe -w "$PRESSLINE_BUILD/bin/$dll" </dev/null >"$out" 2>/dev/null || true
    path=$(tr -d '\r' <"$out")
    timeout 60 "$WINELOADER" regsvr32.exe /s "$path" </dev/null >/dev/null 2>&1 ||
      echo "setup-prefix: cannot register $dll" >&2
  done
  rm -f "$out"
}

if [ -f "$stamp" ]; then
  register_servers
  exit 0
fi
mkdir -p "$(dirname "$WINEPREFIX")"
echo "Creating Wine prefix $WINEPREFIX ..."
timeout 300 "$WINELOADER" wineboot.exe -i >/dev/null 2>&1 || true
reg() { timeout 60 "$WINELOADER" reg.exe add "$@" /f >/dev/null 2>&1; }
# Unmanaged windows: otherwise every hide or close of a window costs two seconds under Xvfb.
reg 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N
reg 'HKCU\Software\Wine\Fonts' /v Path /t REG_SZ /d 'Z:\usr\share\wine\fonts'
reg 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /t REG_SZ /d 'Liberation Sans'
reg 'HKCU\Software\Wine\Fonts\Replacements' /v 'Times New Roman' /t REG_SZ /d 'Liberation Serif'
reg 'HKCU\Software\Wine\Fonts\Replacements' /v 'Courier New' /t REG_SZ /d 'Liberation Mono'
reg 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0
register_servers
timeout 120 wineserver -w || true
touch "$stamp"
