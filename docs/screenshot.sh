#!/usr/bin/env bash
# Takes docs/screenshot.png: the running program on a virtual display, laughing (1.5 s after start).
# Usage: docs/screenshot.sh [path to Smiralum] (default: build/app/app/smiralum, from scripts/run.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/app/app/smiralum}
[ -x "$program" ] || { echo "Build the program first (scripts/run.sh, or cmake --workflow --preset app)" >&2; exit 1; }
source tests/e2e/lib.bash
start_display
start_x11_program
win=$PROGRAM_WINDOW
sleep 1.5
read -r x y w h <<<"$(geometry "$win")"
import -window root -crop "${w}x${h}+${x}+${y}" +repage docs/screenshot.png
echo "docs/screenshot.png: ${w}x${h}"
