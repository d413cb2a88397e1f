#!/usr/bin/env bash
# Installs from Debian 12 everything the build, the tests and the program need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  googletest libgtest-dev libgmock-dev
  clang clang-format libclang-rt-14-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev bubblewrap xdg-dbus-proxy
  libcurl4-openssl-dev libssl-dev openssl
  libcups2-dev cups cups-client
  libbrotli-dev brotli
  unicode-data libicu-dev
  g++-mingw-w64-x86-64-posix wine64
  xvfb xauth xdotool x11-utils imagemagick libx11-dev
  python3
  socat
  nodejs
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
done

# npm fetches the brotli decoder's sources for the Windows build. Debian
# packages it apart from Node.js; other Node.js packages bring their own.
command -v npm >/dev/null || missing+=(npm)

if ((${#missing[@]})); then
  SUDO=""
  [[ $(id -u) -eq 0 ]] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The Windows build fetches Microsoft's WebView2 SDK with the .NET SDK's NuGet
# client, which Debian does not package; the Linux program needs neither.
if ! command -v dotnet >/dev/null; then
  echo "setup: dotnet (the .NET SDK) is missing; the Windows build needs its NuGet client to fetch Microsoft.Web.WebView2 (see README)" >&2
fi
