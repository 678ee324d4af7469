#!/bin/sh
# Makes docs/frames.png (the six smile frames side by side at 2x, numbered) and docs/portrait.png (2x).
# Usage: contact_sheet.sh [asset folder] [docs folder]; defaults are the repository's assets/ and docs/.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
assets=${1:-$root/assets}
docs=${2:-$root/docs}
convert=/usr/bin/convert
# PNG time stamps would make every run a change in git.
strip="-strip -define png:exclude-chunks=date,time"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$docs"
for i in 1 2 3 4 5 6; do
  $convert "$assets/smile$i.bmp" -scale 200% -background '#2a2a26' -gravity south -splice 0x18 \
    -fill '#d8d0b8' -pointsize 14 -annotate +0+1 "$i" -bordercolor '#2a2a26' -border 4 "$work/f$i.png"
done
$convert "$work"/f1.png "$work"/f2.png "$work"/f3.png "$work"/f4.png "$work"/f5.png "$work"/f6.png \
  +append $strip "$docs/frames.png"
$convert "$assets/portrait.bmp" -scale 200% $strip "$docs/portrait.png"
