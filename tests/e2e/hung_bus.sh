#!/usr/bin/env bash
# A session bus whose daemon is stopped answers nothing and never will: the program must not wait on it.
# It runs without screen-reader support, says so once, and takes clicks and keys as ever. A bus that
# stops answering after the program started must not freeze the window either.
source "$(dirname "$0")/lib.bash"
program=$1
command -v dbus-daemon >/dev/null || fail "dbus-daemon is missing (Debian package dbus)"
command -v wmctrl >/dev/null || fail "wmctrl is missing (Debian package wmctrl)"
start_display
start_window_manager
busdir=$(mktemp -d)
errors=$(mktemp)
BUS_PID=
# A stopped daemon ignores every signal but SIGKILL and SIGCONT: it is woken before the display goes.
previous=$(trap -p EXIT | sed "s/^trap -- '//; s/' EXIT\$//")
trap "[ -n \"\$BUS_PID\" ] && kill -CONT \$BUS_PID 2>/dev/null; rm -rf \"$busdir\" \"$errors\"; $previous" EXIT

start_bus() {
  dbus-daemon --session --nofork --address="unix:path=$busdir/bus" >/dev/null 2>&1 &
  BUS_PID=$!
  wait_until "the session bus did not start" 10 test -S "$busdir/bus"
}

# start_on_bus: starts the program on the test's bus with only its own standard error kept in $errors (the
# notice about the bus is read from there), so that a window that never appears fails in the test's output,
# with what the program said.
start_on_bus() {
  launch_x11_program DBUS_SESSION_BUS_ADDRESS="unix:path=$busdir/bus" 2>"$errors"
  poll 10 has_window Smiralum || fail "no visible window named Smiralum; the program's standard error: $(cat "$errors")"
  PROGRAM_WINDOW=$(window_named Smiralum)
}

# opens_and_closes_the_jokes_dialog WINDOW: the link opens the dialog, which shows and closes.
opens_and_closes_the_jokes_dialog() {
  click_at "$1" 230 295
  dlg=$(wait_named "S úsměvem jde" 15)
  wmctrl -i -c "$dlg"
  wait_gone "S úsměvem jde"
}

# Stopped before the program starts.
start_bus
kill -STOP $BUS_PID
start_on_bus
pid=$PROGRAM_PID win=$PROGRAM_WINDOW
opens_and_closes_the_jokes_dialog "$win"
xdotool windowactivate --sync "$win" key Return
wait_exit $pid
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE with the bus stopped"
told=$(grep -c "does not answer: running without screen-reader support" "$errors" || true)
[ "$told" = 1 ] || fail "said $told times that the bus does not answer; standard error: $(cat "$errors")"
kill -KILL $BUS_PID
wait $BUS_PID 2>/dev/null || true
rm -f "$busdir/bus"

# Stopped while the program runs.
start_bus
start_on_bus
pid=$PROGRAM_PID win=$PROGRAM_WINDOW
kill -STOP $BUS_PID
opens_and_closes_the_jokes_dialog "$win"
xdotool windowactivate --sync "$win" key Return
wait_exit $pid
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE with the bus stopped later"
! grep -q "does not answer" "$errors" || fail "a bus that answered at the start was said not to: $(cat "$errors")"
echo "hung session bus: the program runs without it, says so once, and a bus stopped later freezes nothing"
