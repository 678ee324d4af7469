#!/bin/sh
# Makes docs/dog.png (both sheets frame by frame at 4x, and each frame as the dialog stretches it, at 2x)
# and docs/dog.gif (the stride played at ten frames a second, stretched as in the dialog, at 3x).
# Usage: contact_sheet.sh [asset folder] [docs folder]; defaults are the repository's assets/ and docs/.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
assets=${1:-$root/assets}
docs=${2:-$root/docs}
convert=/usr/bin/convert
# PNG time stamps would make every run a change in git.
strip="-strip -define png:exclude-chunks=date,time"
dark='#2a2a26'
# A font the set-up installs, since ImageMagick's default one may be missing.
font=/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$docs"
$convert "$assets/dog.bmp" -crop 34x34 +repage "$work/dog_%d.png"
$convert "$assets/dog_headless.bmp" -crop 34x34 +repage "$work/headless_%d.png"
frames=""
for i in 0 1 2 3 4 5; do
  # The control copies pixels without smoothing, so the stretch samples the nearest pixel.
  $convert "$work/dog_$i.png" -sample 65x57! "$work/stretched_$i.png"
  $convert "$work/dog_$i.png" "$work/headless_$i.png" -scale 400% \
    \( "$work/stretched_$i.png" -scale 200% -background silver -gravity center -extent 136x114 \) \
    -append +repage "$work/column_$i.png"
  $convert "$work/column_$i.png" -background "$dark" -gravity south -splice 0x18 -font "$font" -fill '#d8d0b8' \
    -pointsize 14 -annotate +0+1 "$((i + 1))" -bordercolor "$dark" -border 4 "$work/column_$i.png"
  frames="$frames $work/stretched_$i.png"
done
$convert "$work"/column_0.png "$work"/column_1.png "$work"/column_2.png "$work"/column_3.png \
  "$work"/column_4.png "$work"/column_5.png +append $strip "$docs/dog.png"
# shellcheck disable=SC2086
$convert -delay 10 -loop 0 $frames -scale 300% -layers Optimize "$docs/dog.gif"
