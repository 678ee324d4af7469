#!/usr/bin/env bash
# Takes docs/windows-hidpi.png: Smiralum.exe under Wine as it starts, its face and aphorism at rest, at 96 DPI
# enlarged to twice the size (above) and at 192 DPI, drawn at the screen's own pixels (below), put side by side
# by docs/hidpi.sh. The 192 run uses the prefix of the test win32.e2e_wine_dpi (tests/win32/dpi_prefix.bash).
# Usage: docs/windows_hidpi.sh [path to Smiralum.exe] (default: build/windows/app/Smiralum.exe)
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/windows/app/Smiralum.exe}
[ -f "$program" ] || { echo "Build the Windows program first (cmake --workflow --preset windows)" >&2; exit 1; }
source tests/e2e/lib.bash
source tests/win32/dpi_prefix.bash
build=$(cd "$(dirname "$program")/.." && pwd)
dpi_prefix cmake/wine-run.sh "$build/wine-prefix-192dpi" 192
start_display
start_window_manager
work=$(mktemp -d)
trap '[ "$BASHPID" = "$$" ] && { kill $(jobs -p) 2>/dev/null; dpi_prefix_server "$build/wine-prefix-192dpi" -k 2>/dev/null; kill $XVFB_PID 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; } || true' EXIT

# shoot PREFIX OUT: the window once it has come to rest after the start, into OUT (PPM); then the program ends.
shoot() {
  local pid win
  bash cmake/wine-run.sh --prefix "$1" "$program" &
  pid=$!
  poll 120 has_window Smiralum || fail "no window named Smiralum"
  win=$(window_named Smiralum)
  picture() { import -window "$win" -depth 8 ppm:- 2>/dev/null | md5sum; }
  settle "the window did not come to rest" picture >/dev/null
  import -window "$win" -depth 8 "ppm:$2"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}
shoot "$build/wine-prefix" "$work/96.ppm"
shoot "$build/wine-prefix-192dpi" "$work/192.ppm"
bash docs/hidpi.sh "$work/96.ppm" "$work/192.ppm" docs/windows-hidpi.png
