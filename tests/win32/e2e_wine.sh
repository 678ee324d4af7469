#!/usr/bin/env bash
# Smiralum.exe under Wine on a virtual display with a window manager: the window comes up 434 × 306 and
# centred, a click on the portrait changes the face and the aphorism, each dialog opens from its link
# and closes with Enter, and the button ends the program with exit code 0; a start-up failure (a tick log
# that cannot be written, a picture damaged in the executable) is shown in a message box and ends the
# program with exit code 1. Prints the start-up time.
# Usage: e2e_wine.sh Smiralum.exe ASSET_DIR RUNNER... (the runner is the build's Wine launcher and its arguments)
source "$(dirname "$0")/../e2e/lib.bash"
[ $# -ge 3 ] || fail "usage: $0 Smiralum.exe ASSET_DIR RUNNER..."
program=$1
assets=$2
shift 2
command -v python3 >/dev/null || fail "python3 is missing (Debian package python3)"
start_display
start_window_manager
work=$(mktemp -d)
# After lib.bash's own clean-up, which start_display set.
trap '[ "$BASHPID" = "$$" ] && { kill $(jobs -p) 2>/dev/null; kill $XVFB_PID 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; } || true' EXIT

# failed_start WHAT EXPECTED PROGRAM RUNNER...: starts PROGRAM through the runner, with the environment given
# before the call, and it must fail to start: the box titled as the program says comes up, Enter closes it,
# the program ends with exit code 1 and its standard error holds EXPECTED.
failed_start() {
  local what=$1 expected=$2 exe=$3 pid
  shift 3
  "$@" "$exe" 2>"$work/stderr" &
  pid=$!
  box=$(wait_named "Smiralum cannot start" 60)
  xdotool windowactivate --sync "$box" 2>/dev/null || true
  xdotool key Return
  wait_until "the program did not end after $what" 20 has_ended $pid
  EXIT_CODE=0
  wait $pid || EXIT_CODE=$?
  [ "$EXIT_CODE" = 1 ] || fail "$what ended the program with exit code $EXIT_CODE, not 1"
  grep -qF "Smiralum cannot start: $expected" "$work/stderr" ||
    fail "$what: standard error does not say \"$expected\": $(cat "$work/stderr")"
}

# Prints a hash of the part "WxH+X+Y" of window id's client area.
region_hash() {
  import -window "$1" -crop "$2" +repage ppm:- 2>/dev/null | /usr/bin/convert ppm:- -format '%#' info:
}
# Two pictures of a region 0.3 s apart agree: whatever moved there has come to rest.
settled() {
  local a b
  a=$(region_hash "$1" "$2")
  sleep 0.3
  b=$(region_hash "$1" "$2")
  [ "$a" = "$b" ]
}

started=$(now_ms)
"$@" "$program" &
pid=$!
# Wine's first start in a new prefix sets the prefix up, which takes far longer than the program.
poll 120 has_window Smiralum || fail "no visible window named Smiralum"
win=$(window_named Smiralum)
echo "start-up: window shown $(($(now_ms) - started)) ms after launch"

read -r x y w h <<<"$(geometry "$win")"
[ "$w x $h" = "434 x 306" ] || fail "the window is $w x $h, not 434 x 306"
read -r sw sh <<<"$(xdotool getdisplaygeometry)"
[ "$x,$y" = "$(((sw - w) / 2)),$(((sh - h) / 2))" ] || fail "the window is at $x,$y, not centred on the ${sw}x$sh screen"

# The face and the aphorism after the start's trigger, once both rest; then a click on the portrait.
portrait="195x306+0+0"
panel="215x131+207+47"
wait_until "the portrait never came to rest" 10 settled "$win" "$portrait"
wait_until "the quote panel never came to rest" 10 settled "$win" "$panel"
face=$(region_hash "$win" "$portrait")
quote=$(region_hash "$win" "$panel")
click_at "$win" 100 250
face_changed() { [ "$(region_hash "$win" "$portrait")" != "$face" ]; }
quote_changed() { [ "$(region_hash "$win" "$panel")" != "$quote" ]; }
wait_until "the face did not change at the trigger" 5 face_changed
wait_until "the aphorism did not change at the trigger" 5 quote_changed

# The jokes dialog by its link "O smíchu", closed with Enter (the focus is in its memo, which hands
# Enter to the dialog); then the dedication dialog by "O programu", closed with Enter on its button.
click_at "$win" 230 295
dlg=$(wait_named "S úsměvem jde")
wait_active "$dlg" "the jokes dialog"
xdotool key Return
wait_until "Enter did not close the jokes dialog" 10 has_no_window_like "S úsměvem jde"
is_running $pid || fail "the program ended with the jokes dialog"
click_at "$win" 400 295
dlg=$(wait_named "O tomto programu")
wait_active "$dlg" "the dedication dialog"
xdotool key Return
wait_until "Enter did not close the dedication dialog" 10 has_no_window_like "O tomto programu"
is_running $pid || fail "the program ended with the dedication dialog"

# The button "Beru na vědomí" ends the program.
click_at "$win" 312 227
wait_until "the program did not end at its button" 20 has_ended $pid
EXIT_CODE=0
wait $pid || EXIT_CODE=$?
[ "$EXIT_CODE" = 0 ] || fail "the program ended with exit code $EXIT_CODE"

# A start-up failure (here the tick log it is asked for cannot be written) comes up in a message box
# titled as the program says; Enter closes it and the program ends with exit code 1.
SMIRALUM_TICK_LOG='Z:\nonexistent-folder\ticks.log' failed_start "a tick log that cannot be written" "" "$program" "$@"

# The same box for a picture damaged in the executable. The resource compiler stores a bitmap as its file
# without the 14-byte file header: in a copy of the program, the portrait's stored header is found by its
# bytes and its size field set to 5, a header no bitmap has.
damaged="$work/Smiralum.exe"
python3 - "$program" "$assets/portrait.bmp" "$damaged" <<'PY' || fail "the portrait's stored header was not found in $program"
import sys
exe = bytearray(open(sys.argv[1], 'rb').read())
stored = open(sys.argv[2], 'rb').read()[14:14 + 256]
at = exe.find(stored)
if at < 0 or exe.find(stored, at + 1) >= 0:
    sys.exit(1)
exe[at:at + 4] = (5).to_bytes(4, 'little')
open(sys.argv[3], 'wb').write(exe)
PY
failed_start "a damaged picture" "BITMAP resource PORTRAIT is damaged in the executable" "$damaged" "$@"
echo "Smiralum.exe under Wine: placed, triggered, both dialogs opened and closed with Enter, ended with 0; a failed start and a damaged picture shown in a box, ended with 1"
