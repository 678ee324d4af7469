#!/usr/bin/env bash
# Runs a command on a private virtual display: with_display.sh COMMAND... (windows under Wine need an X server).
source "$(dirname "$0")/../e2e/lib.bash"
start_display
status=0
"$@" || status=$?
exit $status
