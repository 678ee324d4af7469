#!/usr/bin/env bash
# Takes docs/hidpi.png: the calm portrait window's face and aphorism as a screen of twice the pixels shows
# them, above the 1x picture enlarged (how the program drew there before), below drawn at the screen's own
# pixels. Both halves come from the golden pictures (tests/golden/portrait_calm*.ppm),
# which the widget tests make from the running framework with the real glyphs and the same aphorism.
# Usage: docs/hidpi.sh [PICTURE_1X PICTURE_2X OUT]: other pictures of the window at 1x and 2x (absolute paths, or
# from the top of the repository) into OUT, as docs/windows_hidpi.sh does.
set -euo pipefail
cd "$(dirname "$0")/.."
convert=/usr/bin/convert
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The head (110 x 128 from (33, 30)) and the aphorism's panel (214 x 128 from (207, 47)), logical pixels.
row() {  # row PICTURE SCALE OUT: both parts side by side, brought to twice the logical size
  local k=$2
  $convert "$1" -crop "$((110 * k))x$((128 * k))+$((33 * k))+$((30 * k))" +repage "$work/head.png"
  $convert "$1" -crop "$((214 * k))x$((128 * k))+$((207 * k))+$((47 * k))" +repage "$work/panel.png"
  $convert "$work/head.png" "$work/panel.png" -background '#c0c0c0' -splice "$((8 * k))x0" +append -filter point \
    -resize "$((200 / k))%" "$3"
}
row "${1:-tests/golden/portrait_calm.ppm}" 1 "$work/enlarged.png"
row "${2:-tests/golden/portrait_calm_2x.ppm}" 2 "$work/drawn.png"
$convert "$work/enlarged.png" "$work/drawn.png" -background '#c0c0c0' -splice 0x8 -append -bordercolor '#c0c0c0' \
  -border 8 -strip -define png:exclude-chunks=date,time "${3:-docs/hidpi.png}"
echo "${3:-docs/hidpi.png}: the 1x picture enlarged (above) and drawn at 2x (below)"
