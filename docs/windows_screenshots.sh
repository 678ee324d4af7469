#!/usr/bin/env bash
# Takes docs/windows-main.png, docs/windows-jokes.png and docs/windows-dedication.png: Smiralum.exe under
# Wine on a virtual display with openbox, the main window laughing (1.5 s after start) and each dialog
# with the window manager's frame around it.
# Usage: docs/windows_screenshots.sh [path to Smiralum.exe] (default: build/windows/app/Smiralum.exe)
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/windows/app/Smiralum.exe}
[ -f "$program" ] || { echo "Build the Windows program first (cmake --workflow --preset windows)" >&2; exit 1; }
source tests/e2e/lib.bash
start_display
start_window_manager
# The build's own Wine prefix, as its tests use it.
prefix=${WINEPREFIX:-$(cd "$(dirname "$program")/.." && pwd)/wine-prefix}
bash cmake/wine-run.sh --prefix "$prefix" "$program" &
pid=$!
poll 120 has_window Smiralum || fail "no window named Smiralum"
win=$(window_named Smiralum)
sleep 1.5
read -r x y w h <<<"$(geometry "$win")"
import -window root -crop "${w}x${h}+${x}+${y}" +repage docs/windows-main.png

# Window id with the frame the window manager put around it.
shoot_framed() { import -frame -window "$1" +repage "$2"; }
dialog() {
  local link_x=$1 name=$2 out=$3 id
  xdotool mousemove $((x + link_x)) $((y + 295))
  sleep 0.3
  xdotool click 1
  poll 20 eval '[ -n "$(xdotool search --onlyvisible --name "$name" 2>/dev/null)" ]' || fail "no dialog named like $name"
  id=$(xdotool search --onlyvisible --name "$name" | head -n 1)
  sleep 1
  shoot_framed "$id" "$out"
  xdotool key Return
  poll 10 eval '[ -z "$(xdotool search --onlyvisible --name "$name" 2>/dev/null)" ]' || fail "the dialog $name stayed"
  sleep 0.6
}
dialog 230 "S úsměvem jde" docs/windows-jokes.png
read -r x y w h <<<"$(geometry "$win")"
dialog 400 "O tomto programu" docs/windows-dedication.png
xdotool mousemove $((x + 312)) $((y + 227)) click 1
wait "$pid"
echo "docs/windows-main.png, docs/windows-jokes.png, docs/windows-dedication.png"
