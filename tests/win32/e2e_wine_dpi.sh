#!/usr/bin/env bash
# Smiralum.exe under Wine on a screen of 192 dots per inch, as a desktop set to 200 % runs it, beside the same
# at 96: at 192 the window is twice the size and centred, a click on the portrait makes the face laugh and a
# new aphorism grow, the link opens the dedication and the button ends the program, each at the same logical
# place as at 96; after the click the window shows the 96 picture's content drawn finer (the portrait, the
# letters, the aphorism are not 2 × 2 blocks), compared as on scaled X11 screens (tests/e2e/same_content_finer.py).
# The 192 run has a Wine prefix of its own (tests/win32/dpi_prefix.bash), so that the build's shared prefix stays
# at 96.
# Usage: e2e_wine_dpi.sh Smiralum.exe PREFIX_192 RUNNER... (the runner is the build's Wine launcher, cmake/wine-run.sh,
# and its arguments)
source "$(dirname "$0")/../e2e/lib.bash"
[ $# -ge 3 ] || fail "usage: $0 Smiralum.exe PREFIX_192 RUNNER..."
program=$1
prefix192=$2
shift 2
runner=("$@")
launcher=$1
command -v python3 >/dev/null || fail "python3 is missing (Debian package python3)"

source "$(dirname "$0")/dpi_prefix.bash"
dpi_prefix "$launcher" "$prefix192" 192 || fail "no Wine prefix at 192 DPI"

start_display
start_window_manager
work=$(mktemp -d)
# After lib.bash's own clean-up, which start_display set; the private prefix's Wine server goes too.
trap '[ "$BASHPID" = "$$" ] && { kill $(jobs -p) 2>/dev/null; dpi_prefix_server "$prefix192" -k 2>/dev/null; kill $XVFB_PID 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; } || true' EXIT

# Captures window id's client area into file $2 (binary PPM, 8 bits a channel).
capture() { import -window "$1" -depth 8 "ppm:$2" 2>/dev/null; }
picture_sum() { capture "$1" "$work/now.ppm" && md5sum <"$work/now.ppm"; }
region_sum() { import -window "$1" -crop "$2" +repage ppm:- 2>/dev/null | md5sum; }

# shoot NAME SCALE RUNNER...: starts the program through the runner; its window must be the unscaled size times
# SCALE and centred. Captures it before ($work/NAME-before.ppm) and after a click on the portrait, once it has
# settled ($work/NAME.ppm); then opens the dedication by its link and closes it with Enter, and ends the
# program with its button. Every click is given in logical pixels, times SCALE.
shoot() {
  local name=$1 scale=$2 pid win x y w h sw sh face
  shift 2
  at() { click_at "$win" $(($1 * scale)) $(($2 * scale)); }
  "$@" "$program" &
  pid=$!
  # Wine's first start in a new prefix sets the prefix up, which takes far longer than the program.
  poll 120 has_window Smiralum || fail "$name: no visible window named Smiralum"
  win=$(window_named Smiralum)
  read -r x y w h <<<"$(geometry "$win")"
  [ "$w x $h" = "$((434 * scale)) x $((306 * scale))" ] || fail "$name: the window is $w x $h, not $((434 * scale)) x $((306 * scale))"
  read -r sw sh <<<"$(xdotool getdisplaygeometry)"
  [ "$x,$y" = "$(((sw - w) / 2)),$(((sh - h) / 2))" ] || fail "$name: the window is at $x,$y, not centred on the ${sw}x$sh screen"
  settle "$name: the window did not settle after it opened" picture_sum "$win" >/dev/null
  capture "$win" "$work/$name-before.ppm"
  # The face, at logical (100, 250): it laughs, and a new aphorism grows.
  face=$(region_sum "$win" "$((100 * scale))x$((180 * scale))+$((38 * scale))+$((24 * scale))")
  at 100 250
  face_changed() { [ "$(region_sum "$win" "$((100 * scale))x$((180 * scale))+$((38 * scale))+$((24 * scale))")" != "$face" ]; }
  wait_until "$name: the face did not change at the click on the portrait" 5 face_changed
  settle "$name: the window did not settle after the click" picture_sum "$win" >/dev/null
  capture "$win" "$work/$name.ppm"
  # The link "O programu" at logical (400, 295), the button "Beru na vědomí" at (312, 227).
  at 400 295
  dlg=$(wait_named "O tomto programu")
  wait_active "$dlg" "$name: the dedication dialog"
  xdotool key Return
  wait_until "$name: Enter did not close the dedication dialog" 10 has_no_window_like "O tomto programu"
  at 312 227
  wait_until "$name: the program did not end at its button" 20 has_ended "$pid"
  EXIT_CODE=0
  wait "$pid" || EXIT_CODE=$?
  [ "$EXIT_CODE" = 0 ] || fail "$name: the program ended with exit code $EXIT_CODE"
}

shoot scale1 1 "${runner[@]}"
shoot scale2 2 "$launcher" --prefix "$prefix192"
python3 "$(dirname "$0")/../e2e/same_content_finer.py" "$work" scale2=2 || exit 1
echo "Smiralum.exe under Wine at 192 DPI: twice the size and centred, clicks at the same logical places, the 96 picture's content drawn finer"
