#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, where they are missing.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev libxcb1-dev fonts-liberation2 libfreetype-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils imagemagick
  weston qt6-wayland  # a headless Wayland compositor and Qt's Wayland plugin for the Wayland end-to-end test
  openbox xclip wmctrl git  # a real window manager, the clipboard and window tools for end-to-end tests; git for the fresh-clone check
  binutils-mingw-w64-i686
  g++-mingw-w64-x86-64-posix wine wine64 googletest  # the Windows cross build, its tests under Wine, GoogleTest's sources for it
  dpkg-dev lintian desktop-file-utils appstream man-db
  dbus at-spi2-core python3-pyatspi  # a private session bus, the accessibility bus and the AT-SPI client of the screen reader test
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if ! command -v apt-get >/dev/null 2>&1; then
  echo "These packages are missing and there is no apt-get to install them: ${missing[*]}" >&2
  exit 1
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO=sudo
  else
    echo "These packages are missing and installing them needs root (or sudo): ${missing[*]}" >&2
    exit 1
  fi
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
if ! $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
  echo "apt-get could not install: ${missing[*]}" >&2
  exit 1
fi
