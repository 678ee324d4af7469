#!/usr/bin/env bash
# In a locale that is not UTF-8 a dialog's legacy title (WM_NAME, read by older window managers and
# tools) still says what its modern one (_NET_WM_NAME) says.
source "$(dirname "$0")/lib.bash"
program=$1
command -v wmctrl >/dev/null || fail "wmctrl is missing (Debian package wmctrl)"
start_display
start_window_manager
jokes=" S úsměvem jde skutečně všechno mnohem líp..."
# title ID PROPERTY: the property's text as a UTF-8 reader of it sees it.
title() { LC_ALL=C.UTF-8 xprop -id "$1" "$2" | sed -n 's/^[^=]*= "\(.*\)"$/\1/p'; }

start_x11_program LC_ALL=C
pid=$PROGRAM_PID win=$PROGRAM_WINDOW
click_at "$win" 230 295
# Found by the process, not by the name under test.
other_window() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$win" | head -n 1 || true; }
has_other_window() { [ -n "$(other_window)" ]; }
wait_until "the jokes dialog did not open" 10 has_other_window
dlg=$(other_window)
[ "$(title "$dlg" _NET_WM_NAME)" = "$jokes" ] || fail "_NET_WM_NAME reads \"$(title "$dlg" _NET_WM_NAME)\""
[ "$(title "$dlg" WM_NAME)" = "$jokes" ] || fail "WM_NAME reads \"$(title "$dlg" WM_NAME)\", not \"$jokes\""
[ "$(title "$win" WM_NAME)" = "Smiralum" ] || fail "the main window's WM_NAME reads \"$(title "$win" WM_NAME)\""
wmctrl -i -c "$dlg"
no_other_window() { ! has_other_window; }
wait_until "the jokes dialog did not close" 10 no_other_window
xdotool windowactivate --sync "$win" key Return
wait_exit $pid
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
echo "legacy title: WM_NAME reads right in the C locale"
