#!/usr/bin/env bash
# on_xvfb.sh DEPTH PROGRAM [ARGS...]: runs PROGRAM on Qt's X11 platform on a private Xvfb screen of
# DEPTH bits per pixel, for the widget tests that need a real X server.
source "$(dirname "$0")/../e2e/lib.bash"
depth=$1
shift
start_display "$depth"
QT_QPA_PLATFORM=xcb "$@"
