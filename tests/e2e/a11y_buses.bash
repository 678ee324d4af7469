# A private session bus with the accessibility bus switched on, as a screen reader switches it on, for
# the screen reader tests. Source it after lib.bash and call start_accessibility_buses; its helpers are
# stopped, each by its own process id, by stop_accessibility_buses (the caller's EXIT trap).

# The process behind a name on a bus.
bus_pid() {
  dbus-send --bus="$1" --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetConnectionUnixProcessID "string:$2" | awk '{print $2}'
}

# Sets BUSDIR (a scratch folder that goes with the buses), DBUS_SESSION_BUS_ADDRESS, XDG_RUNTIME_DIR and
# A11Y_BUS (the accessibility bus's address).
start_accessibility_buses() {
  command -v dbus-daemon >/dev/null || fail "dbus-daemon is missing (Debian package dbus)"
  [ -x /usr/libexec/at-spi-bus-launcher ] || fail "the accessibility bus is missing (Debian package at-spi2-core)"
  BUSDIR=$(mktemp -d)
  A11Y_HELPERS=()
  # The buses' sockets go to a runtime folder of the test's own, not to the home folder.
  export XDG_RUNTIME_DIR=$BUSDIR/run
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  dbus-daemon --session --fork --nopidfile --print-address=3 --print-pid=4 3>"$BUSDIR/address" 4>"$BUSDIR/pid"
  SESSION_BUS_PID=$(cat "$BUSDIR/pid")
  export DBUS_SESSION_BUS_ADDRESS
  DBUS_SESSION_BUS_ADDRESS=$(cat "$BUSDIR/address")
  # What a screen reader does when it starts: IsEnabled on the session bus's org.a11y.Bus, which
  # starts the accessibility bus.
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null || fail "IsEnabled could not be set"
  A11Y_HELPERS+=("$(bus_pid "$DBUS_SESSION_BUS_ADDRESS" org.a11y.Bus)")
  A11Y_BUS=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress | tr -d ' ')
  [ -n "$A11Y_BUS" ] || fail "the accessibility bus has no address"
  wait_until "the accessibility bus does not answer" 10 a11y_bus_up
  # The accessibility bus's own daemon, a child of the launcher.
  A11Y_HELPERS+=($(pgrep -P "${A11Y_HELPERS[0]}" || true))
}
a11y_bus_up() { dbus-send --bus="$A11Y_BUS" --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.GetId >/dev/null 2>&1; }

# The registry is started on the accessibility bus when the first client asks for it; once it runs,
# it is stopped with the buses.
note_registry() {
  local registry
  registry=$(bus_pid "$A11Y_BUS" org.a11y.atspi.Registry 2>/dev/null || true)
  [ -n "$registry" ] && A11Y_HELPERS+=("$registry")
  return 0
}

stop_accessibility_buses() {
  local p
  [ -n "${BUSDIR:-}" ] || return 0
  for p in "${A11Y_HELPERS[@]}" "$SESSION_BUS_PID"; do kill "$p" 2>/dev/null || true; done
  for p in "${A11Y_HELPERS[@]}" "$SESSION_BUS_PID"; do poll 5 has_ended "$p" || kill -9 "$p" 2>/dev/null || true; done
  rm -rf "$BUSDIR"
}
