#!/usr/bin/env bash
# The program as a screen reader sees it: on a private session bus with the accessibility bus switched
# on the way a reader switches it on, its tree read and its controls worked over AT-SPI.
source "$(dirname "$0")/lib.bash"
program=$1
client="/usr/bin/python3 $(dirname "$0")/atspi_client.py"
command -v dbus-daemon >/dev/null || fail "dbus-daemon is missing (Debian package dbus)"
[ -x /usr/libexec/at-spi-bus-launcher ] || fail "the accessibility bus is missing (Debian package at-spi2-core)"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "pyatspi is missing (Debian package python3-pyatspi)"
start_display
start_window_manager

# A session bus of the test's own; the accessibility bus launcher and the registry it starts are
# its children. Each is stopped by its own process id when the test ends.
busdir=$(mktemp -d)
# The buses' sockets go to a runtime folder of the test's own, not to the home folder.
export XDG_RUNTIME_DIR=$busdir/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
dbus-daemon --session --fork --nopidfile --print-address=3 --print-pid=4 3>"$busdir/address" 4>"$busdir/pid"
BUS_PID=$(cat "$busdir/pid")
export DBUS_SESSION_BUS_ADDRESS=$(cat "$busdir/address")
helpers=()
stop_buses() {
  local p
  for p in "${helpers[@]}" "$BUS_PID"; do kill "$p" 2>/dev/null || true; done
  for p in "${helpers[@]}" "$BUS_PID"; do poll 5 has_ended "$p" || kill -9 "$p" 2>/dev/null || true; done
  rm -rf "$busdir"
}
trap '[ "$BASHPID" = "$$" ] && { stop_buses; kill $(jobs -p) 2>/dev/null; kill $XVFB_PID 2>/dev/null; wait 2>/dev/null; } || true' EXIT

# The process behind a name on a bus.
bus_pid() {
  dbus-send --bus="$1" --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetConnectionUnixProcessID "string:$2" | awk '{print $2}'
}

# What a screen reader does when it starts: IsEnabled on the session bus's org.a11y.Bus, which
# starts the accessibility bus.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
  string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null || fail "IsEnabled could not be set"
helpers+=("$(bus_pid "$DBUS_SESSION_BUS_ADDRESS" org.a11y.Bus)")
a11y=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress | tr -d ' ')
[ -n "$a11y" ] || fail "the accessibility bus has no address"
a11y_bus_up() { dbus-send --bus="$a11y" --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.GetId >/dev/null 2>&1; }
wait_until "the accessibility bus does not answer" 10 a11y_bus_up
# The accessibility bus's own daemon, a child of the launcher.
helpers+=($(pgrep -P "${helpers[0]}" || true))

start_x11_program
pid=$PROGRAM_PID
# The registry is started on the accessibility bus when the first client asks for it.
$client dump >/dev/null
registry=$(bus_pid "$a11y" org.a11y.atspi.Registry 2>/dev/null || true)
[ -n "$registry" ] && helpers+=("$registry")

echo "The tree as a screen reader reads it:"
$client dump
$client check-main

# The portrait, clicked where AT-SPI says it is, starts a new aphorism: its name changes, told once
# while the aphorism grows, so that a reader reads it out once.
before=$($client quote)
read -r x y <<<"$($client centre image)"
events=$busdir/events
$client watch-names 4 >"$events" &
watcher=$!
wait_until "the name watcher did not start" 20 grep -q listening "$events"
xdotool mousemove "$x" "$y" click 1
$client quote-changed "$before"
wait_until "the name watcher did not end" 20 has_ended $watcher
wait $watcher || fail "the name watcher failed"
echo "Name changes told after the click: $(grep -v listening "$events" | tr '\n' ';')"
[ "$(grep '^label' "$events")" = "label 1" ] || fail "the aphorism's name changes were told as: $(tr '\n' ';' <"$events")"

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
