#!/usr/bin/env bash
# The portrait window on scaled X11 screens, as desktops set to 150 % or 200 % run it: after a click on the
# portrait (the face laughs, a new aphorism grows), the window is the size of the unscaled one times the
# scale and shows the same content, drawn finer: reduced to the unscaled size it is close to the unscaled
# picture, but it holds more detail than that picture enlarged (the portrait, the letters of the button
# and the links, the aphorism's are not blocks of enlarged pixels).
source "$(dirname "$0")/lib.bash"
program=$1
command -v python3 >/dev/null || fail "python3 is missing (Debian package python3)"
start_display
work=$(mktemp -d)
trap '[ "$BASHPID" = "$$" ] && { kill $(jobs -p) 2>/dev/null; kill $XVFB_PID 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; } || true' EXIT

# Captures window id into file $2 (binary PPM, 8 bits a channel).
capture() { import -window "$1" -depth 8 "ppm:$2" 2>/dev/null; }
# The window's picture as a checksum.
picture_sum() { capture "$1" "$work/now.ppm" && md5sum <"$work/now.ppm"; }

# shoot NAME ENV...: starts the program with ENV, captures the window before ($work/NAME-before.ppm) and
# after a click on the portrait, once the window has settled ($work/NAME.ppm), and ends the program.
shoot() {
  local name=$1 scale id x y
  shift
  start_x11_program "$@"
  local pid=$PROGRAM_PID
  id=$PROGRAM_WINDOW
  settle "$name: the window did not settle after it opened" picture_sum "$id" >/dev/null
  capture "$id" "$work/$name-before.ppm"
  eval "$(xdotool getwindowgeometry --shell "$id")"
  # The portrait's face, at logical (80, 100), wherever the scale puts it.
  scale=$(python3 -c "import sys; print(int(sys.argv[1]) / 434)" "$WIDTH")
  x=$(python3 -c "print(round($X + 80 * $scale))")
  y=$(python3 -c "print(round($Y + 100 * $scale))")
  xdotool mousemove "$x" "$y" click 1
  # Until the laugh and the growing aphorism are over.
  settle "$name: the window did not settle after the click" picture_sum "$id" >/dev/null
  capture "$id" "$work/$name.ppm"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

shoot scale1
shoot scale2 QT_SCALE_FACTOR=2
shoot scale1.5 QT_SCREEN_SCALE_FACTORS=1.5

python3 "$(dirname "$0")/same_content_finer.py" "$work" scale2=2 scale1.5=1.5 || exit 1
echo "scaled screens: at 2 and 1.5 the unscaled picture's content drawn finer, after a laugh and a new aphorism"
