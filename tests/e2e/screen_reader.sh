#!/usr/bin/env bash
# The program as a screen reader sees it: on a private session bus with the accessibility bus switched
# on the way a reader switches it on, its tree read and its controls worked over AT-SPI.
source "$(dirname "$0")/lib.bash"
program=$1
client="/usr/bin/python3 $(dirname "$0")/atspi_client.py"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "pyatspi is missing (Debian package python3-pyatspi)"
source "$(dirname "$0")/a11y_buses.bash"
start_display
start_window_manager
trap '[ "$BASHPID" = "$$" ] && { stop_accessibility_buses; kill $(jobs -p) 2>/dev/null; kill $XVFB_PID 2>/dev/null; wait 2>/dev/null; } || true' EXIT
start_accessibility_buses

start_x11_program
pid=$PROGRAM_PID
$client dump >/dev/null
note_registry

echo "The tree as a screen reader reads it:"
$client dump
$client check-main

# The portrait, clicked where AT-SPI says it is, starts a new aphorism: its name changes, told once
# while the aphorism grows, so that a reader reads it out once.
before=$($client quote)
read -r x y <<<"$($client centre image)"
events=$BUSDIR/events
$client watch-names 4 >"$events" &
watcher=$!
wait_until "the name watcher did not start" 20 grep -q listening "$events"
xdotool mousemove "$x" "$y" click 1
$client quote-changed "$before"
wait_until "the name watcher did not end" 20 has_ended $watcher
wait $watcher || fail "the name watcher failed"
echo "Name changes told after the click: $(grep -v listening "$events" | tr '\n' ';')"
[ "$(grep '^notification' "$events")" = "notification 1" ] || fail "the aphorism's name changes were told as: $(tr '\n' ';' <"$events")"

$client open-jokes
is_running $pid || fail "the program ended with the jokes dialog"
$client open-dedication
is_running $pid || fail "the program ended with the dedication dialog"

$client press
wait_exit $pid
[ "$EXIT_CODE" = 0 ] || fail "the program ended with exit code $EXIT_CODE"

# At twice the scale a reader is told the places in the screen's own pixels, where the X server has
# the window: the portrait one logical pixel in, at twice its size; the button likewise.
start_x11_program QT_SCALE_FACTOR=2
pid=$PROGRAM_PID win=$PROGRAM_WINDOW
places_right() {
  local wx wy ww wh got
  read -r wx wy ww wh <<<"$(geometry "$win")"
  got=$($client extents)
  grep -qx "frame $wx $wy $ww $wh" <<<"$got" &&
    grep -qx "image $((wx + 2)) $((wy + 2)) 394 610" <<<"$got" &&
    grep -qx "push button $((wx + 456)) $((wy + 424)) 354 82" <<<"$got"
}
poll 10 places_right || fail "at scale 2 the places are $($client extents | tr '\n' ';'), the window $(geometry "$win")"
$client press
wait_exit $pid
[ "$EXIT_CODE" = 0 ] || fail "the program at scale 2 ended with exit code $EXIT_CODE"
echo "ok"
