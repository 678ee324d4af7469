#!/usr/bin/env bash
# Installs what is missing, builds the program (CMake preset "app") and starts it.
set -euo pipefail
caller=$PWD
cd "$(dirname "$0")/.."
bash scripts/packages.sh run
cmake --preset app >/dev/null
cmake --build --preset app
program=build/app/app/smiralum
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  # The path as the caller can type it: relative from the top of the repository, absolute elsewhere.
  shown=$program
  [ "$caller" = "$PWD" ] || shown=$PWD/$program
  echo "No display to open a window on: DISPLAY and WAYLAND_DISPLAY are not set." >&2
  echo "To run it on a virtual display: xvfb-run -a $shown" >&2
  exit 1
fi
exec "$program"
