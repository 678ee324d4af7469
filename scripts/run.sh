#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/packages.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSMIRALUM_TESTS=OFF -DSMIRALUM_BENCH=OFF >/dev/null
cmake --build build --target Smiralum
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display to open a window on: DISPLAY and WAYLAND_DISPLAY are not set." >&2
  echo "To run it on a virtual display: xvfb-run -a build/app/Smiralum" >&2
  exit 1
fi
exec build/app/Smiralum
