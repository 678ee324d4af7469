#!/usr/bin/env bash
# Installs the Debian packages that are missing: `packages.sh run` what building and running the program
# need (scripts/run.sh), `packages.sh test` those and what the tests need besides (scripts/test.sh), `packages.sh
# web` what building the web edition needs.
set -euo pipefail

# Building and running the program.
RUN_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev libxcb1-dev libxcb-xinput-dev libx11-dev libdbus-1-dev fonts-liberation2 libfreetype-dev zlib1g-dev
  qt6-wayland  # Qt's Wayland plugin: the program runs natively in a Wayland session
  xvfb xauth  # the virtual display scripts/run.sh points to when there is no screen (xvfb-run)
)

# The web edition: Debian's emscripten (its tools run on node), Debian's Chromium for its tests, and what unpacks
# Debian's FreeType source for it (scripts/freetype-source.sh). npm, which installs the test driver, comes with a
# node from elsewhere, and is Debian's package "npm" beside Debian's own node (see the end).
WEB_PACKAGES=(emscripten nodejs chromium dpkg-dev fonts-liberation2 libfreetype6)

# The tests, besides the packages above.
TEST_PACKAGES=(
  ccache  # the compiler cache the test builds share
  clang libclang-rt-dev  # the fuzz build: clang with libFuzzer and the sanitizers' run-time libraries
  libgtest-dev libbenchmark-dev
  xdotool x11-utils imagemagick
  weston  # a headless Wayland compositor for the Wayland end-to-end test
  sway grim wtype wl-clipboard  # a headless wlroots compositor, its screenshots, a virtual keyboard and the clipboard for the Wayland input tests
  libwayland-dev  # the Wayland client library the Wayland input tests' virtual mouse is built with
  openbox xclip wmctrl git  # a real window manager, the clipboard and window tools for end-to-end tests; git for the fresh-clone check
  dbus-x11 python3  # dbus-x11 so that a D-Bus auto-launch would happen and be seen; python3 compares scaled pictures
  g++-mingw-w64-x86-64-posix wine wine64 googletest  # the Windows cross build, its tests under Wine, GoogleTest's sources for it
  dpkg-dev lintian desktop-file-utils appstream man-db
  dbus at-spi2-core python3-pyatspi  # a private session bus, the accessibility bus and the AT-SPI client of the screen reader test
  orca  # Debian's own screen reader, which the end-to-end test e2e.orca runs on the program to hear what it says
  "${WEB_PACKAGES[@]}"
)

case "${1:-}" in
  run) PACKAGES=("${RUN_PACKAGES[@]}") ;;
  test) PACKAGES=("${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
  web) PACKAGES=("${WEB_PACKAGES[@]}") ;;
  *)
    echo "usage: $0 run|test|web   (what building and running need, that and what the tests need, or what the web edition needs)" >&2
    exit 2
    ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ "${1:-}" != run ] && ! command -v npm >/dev/null 2>&1 && missing+=(npm)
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
