#!/usr/bin/env bash
# Runs a Qt test program on a private Xvfb with a private session bus whose accessibility bus is switched
# on, as a screen reader switches it on: Qt's AT-SPI bridge is then active and tells what it is told.
source "$(dirname "$0")/../e2e/lib.bash"
source "$(dirname "$0")/../e2e/a11y_buses.bash"
start_display 24
trap '[ "$BASHPID" = "$$" ] && { stop_accessibility_buses; kill $(jobs -p) 2>/dev/null; kill $XVFB_PID 2>/dev/null; wait 2>/dev/null; } || true' EXIT
start_accessibility_buses
QT_QPA_PLATFORM=xcb "$@"
