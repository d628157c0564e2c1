#!/usr/bin/env bash
# Installs the Debian packages Pressline needs to build and test (idempotent).
set -euo pipefail
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi

pkgs=(cmake make ninja-build git ccache g++ zlib1g-dev
      mingw-w64 mingw-w64-tools g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix libz-mingw-w64-dev libwine-dev
      wine wine32:i386 wine64 xvfb xauth x11-utils
      googletest
      libodbc2:i386 libodbcinst2:i386 libodbccr2:i386 libsqliteodbc:i386
      libodbc2 libodbcinst2 libodbccr2 libsqliteodbc sqlite3 unixodbc
      cups cups-client cups-bsd printer-driver-cups-pdf libcups2:i386 libcups2
      fonts-wine fonts-liberation fonts-noto-cjk fonts-urw-base35
      qpdf poppler-utils imagemagick
      wamerican)

missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
