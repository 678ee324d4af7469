#!/usr/bin/env bash
# The real program on Wayland, under a headless weston: its window is mapped and drawn, it repaints
# at start-up and at the timer's first trigger, and it says nothing on its error output meanwhile.
# Input on Wayland is tested under sway (the scripts that source wayland_sway.bash); weston gives no test input, but it is another
# compositor, and here the timer alone makes the trigger.
source "$(dirname "$0")/lib.bash"
program=$1

command -v weston >/dev/null || skip "weston is missing (Debian package weston)"
command -v weston-screenshooter >/dev/null || skip "weston-screenshooter is missing (Debian package weston)"
compgen -G "/usr/lib/*/libweston-*/headless-backend.so" >/dev/null || skip "weston has no headless backend"
compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null ||
  skip "Qt's Wayland plugin is missing (Debian package qt6-wayland)"

# The compositor's socket lives in a private runtime directory, 0700 as Wayland asks.
work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"
export WAYLAND_DISPLAY=smiralum-test
unset DISPLAY
trap '[ "$BASHPID" = "$$" ] && { kill $(jobs -p) 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; } || true' EXIT

# Pixman draws the output so that screenshots show real pixels; --debug lets weston-screenshooter in.
weston --no-config --backend=headless-backend.so --use-pixman --debug --width=800 --height=600 \
  --socket="$WAYLAND_DISPLAY" --idle-time=0 >"$work/weston.log" 2>&1 &
westonPid=$!
for _ in $(seq 1 200); do
  [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break
  kill -0 $westonPid 2>/dev/null || { cat "$work/weston.log" >&2; fail "weston ended at start"; }
  sleep 0.05
done
[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || { cat "$work/weston.log" >&2; fail "weston made no socket"; }

# The client side of the protocol goes to the error output too; its lines start with a bracketed time.
# Debug categories stay off whatever the caller's own rules say; warnings and infos do not.
err=$work/program.err
QT_QPA_PLATFORM=wayland QT_LOGGING_RULES='*.debug=false' WAYLAND_DEBUG=client "$program" >"$work/program.out" 2>"$err" &
pid=$!
protocolLine='^\[ *[0-9]+\.[0-9]+\] '

# What the program itself said, without the protocol log.
own_lines() { grep -vE "$protocolLine" "$err" || true; }
alive() { kill -0 $pid 2>/dev/null || { own_lines >&2; fail "the program ended early"; }; }

# Prints the start time (ms) of each run of buffer commits, a run ending at a 2 s pause.
repaint_runs() {
  grep -E "$protocolLine *-> wl_surface@[0-9]+\.attach\(wl_buffer" "$err" |
    awk -F'[][]' '{ t = $2 + 0; if (n == 0 || t - last > 2000) { printf "%d\n", t; n++ } last = t }'
}

# Prints how many pixels of a screenshot have the panel's silver.
silver() {
  /usr/bin/convert "$1" -fill white -opaque 'rgb(192,192,192)' -fill black +opaque white \
    -format '%[fx:round(mean*w*h)]' info:
}

# Takes a screenshot and prints its file.
shot() {
  local dir
  dir=$(mktemp -d "$work/shot.XXXX")
  (cd "$dir" && timeout 20 weston-screenshooter) >/dev/null 2>&1 || fail "weston-screenshooter failed"
  ls "$dir"/*.png
}

# Mapped: a toplevel with our title, configured by the compositor, with a buffer committed.
for _ in $(seq 1 300); do
  alive
  grep -qE "$protocolLine *-> wl_surface@[0-9]+\.attach\(wl_buffer" "$err" && break
  sleep 0.05
done
grep -qE "$protocolLine *-> xdg_toplevel@[0-9]+\.set_title\(\"Smiralum\"\)" "$err" || fail "no toplevel titled Smiralum"
grep -qE "$protocolLine *-> xdg_surface@[0-9]+\.ack_configure\(" "$err" || fail "the window was never configured"
grep -qE "$protocolLine *-> wl_surface@[0-9]+\.attach\(wl_buffer" "$err" || fail "no buffer was ever committed"

attaches() { grep -cE "$protocolLine *-> wl_surface@[0-9]+\.attach\(wl_buffer" "$err" || true; }

# Waits until the log holds this many runs of repaints and no buffer has come for 2 s. The timer's
# trigger comes 16 s after the start-up's, so 40 s covers it even on a busy machine.
wait_runs() {
  local want=$1 count previous=-1 since=$SECONDS
  for _ in $(seq 1 400); do
    alive
    count=$(attaches)
    [ "$count" != "$previous" ] && { previous=$count; since=$SECONDS; }
    [ "$(repaint_runs | wc -l)" -ge "$want" ] && [ $((SECONDS - since)) -ge 2 ] && return 0
    sleep 0.1
  done
  fail "saw $(repaint_runs | wc -l) runs of repaints, waited for $want"
}

# Below weston's panel, whose clock changes on its own, the screen shows only our window.
window_hash() { /usr/bin/convert "$1" -crop 800x560+0+40 +repage -format '%#' info:; }

wait_runs 1
first=$(shot)
ink=$(silver "$first")
[ "$ink" -gt 20000 ] || fail "the screen shows only $ink pixels of the panel's silver after start-up"

wait_runs 2
last=$(shot)
ink=$(silver "$last")
[ "$ink" -gt 20000 ] || fail "the screen shows only $ink pixels of the panel's silver after the trigger"
[ "$(window_hash "$first")" != "$(window_hash "$last")" ] || fail "the trigger left the window's picture unchanged"

# Nothing but the protocol log may be on the error output: Qt's warnings carry only their category,
# so every other line counts, not just those saying "warning".
if [ -n "$(own_lines)" ]; then
  own_lines >&2
  fail "the program wrote the lines above on its error output"
fi
grep -qE "$protocolLine *wl_display@1\.error\(" "$err" && fail "the compositor reported a protocol error"

# No handler for SIGTERM: the default action ends it, anything else (an abort, a crash) is a fault.
kill -TERM $pid
wait_exit $pid
[ "$EXIT_CODE" -eq 143 ] || [ "$EXIT_CODE" -eq 0 ] || { own_lines >&2; fail "exit code $EXIT_CODE after SIGTERM"; }
echo "repaint runs start at $(repaint_runs | awk 'NR == 1 { first = $1 } { printf "+%d ms ", $1 - first }')"
echo "buffers committed: $(attaches); error output: only the protocol log"
echo "wayland: mapped, drawn, repainted at start-up and at the timer's trigger, ended by SIGTERM"
