#!/usr/bin/env bash
# Runs a command on a private virtual display with a window manager: with_display.sh COMMAND... (windows
# under Wine need an X server, and without a window manager each activation waits for an answer in vain).
source "$(dirname "$0")/../e2e/lib.bash"
start_display
start_window_manager
status=0
"$@" || status=$?
exit $status
