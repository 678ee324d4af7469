#!/usr/bin/env bash
# Takes docs/calm-face.png: the calm face as the running program shows it once the first laugh has run
# back (16 s after start), cut from the window at 1x, with the same cut enlarged to 3x beside it.
# Usage: docs/calm_face.sh [path to Smiralum] (default: build/app/app/smiralum, from scripts/run.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/app/app/smiralum}
[ -x "$program" ] || { echo "Build the program first (scripts/run.sh, or cmake --workflow --preset app)" >&2; exit 1; }
convert=/usr/bin/convert
source tests/e2e/lib.bash
start_display
start_x11_program
win=$PROGRAM_WINDOW
# The face laughs on start, holds the laugh until the 16-second timer and then runs back in six 40 ms
# steps; a little more than that and it is calm.
sleep 17.5
read -r x y w h <<<"$(geometry "$win")"
# The head in window coordinates: the portrait sits one pixel in from the window's corner.
head="96x124+$((x + 41))+$((y + 36))"
work=$(mktemp -d)
import -window root -crop "$head" +repage "$work/1x.png"
$convert "$work/1x.png" -filter point -resize 300% "$work/3x.png"
# The 1x cut at the top left of its column, both on the window's silver with a margin.
$convert "$work/1x.png" -background '#c0c0c0' -gravity north -extent 112x372 "$work/1x-column.png"
$convert "$work/1x-column.png" "$work/3x.png" -background '#c0c0c0' -gravity north +append \
  -bordercolor '#c0c0c0' -border 8 -strip -define png:exclude-chunks=date,time docs/calm-face.png
rm -rf "$work"
echo "docs/calm-face.png: the head at ${w}x${h} window position $x,$y"
