# Shared helpers of the end-to-end tests under a headless sway: the compositor and the program run as an
# unprivileged user when the test runs as root (sway refuses root), a virtual mouse and keyboard give input
# as a user would, windows are found in sway's tree and pictures are taken with grim.
# Sourced after lib.bash. The tests get the virtual mouse's path in SMIRALUM_WLPOINTER.

skip() { echo "SKIP: $*"; exit 77; }

# Skips the test, saying why, where a tool it needs is missing.
need_wayland_tools() {
  local tool
  for tool in sway:sway swaymsg:sway grim:grim wtype:wtype wl-paste:wl-clipboard python3:python3; do
    command -v "${tool%%:*}" >/dev/null || skip "${tool%%:*} is missing (Debian package ${tool#*:})"
  done
  compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null ||
    skip "Qt's Wayland plugin is missing (Debian package qt6-wayland)"
  [ -x "${SMIRALUM_WLPOINTER:-}" ] ||
    skip "the virtual mouse wlpointer was not built (it needs libwayland-dev); SMIRALUM_WLPOINTER='${SMIRALUM_WLPOINTER:-}'"
  if [ "$(id -u)" = 0 ]; then
    command -v setpriv >/dev/null || skip "setpriv is missing (Debian package util-linux)"
  fi
}

# The prefix that runs a command as the session's user: nobody when the test runs as root, else the test's
# own user. setpriv replaces itself with the command, so "$!" of a command started with it is the command's.
AS_USER=()
if [ "$(id -u)" = 0 ]; then AS_USER=(setpriv --reuid=nobody --regid=nogroup --clear-groups --); fi

# start_sway [SCALE]: a headless sway with one 1024x768 output at SCALE (1 unless given), in a temporary
# folder WORK that it creates; exports the session's variables. Everything it starts ends with the script.
start_sway() {
  local scale=${1:-1} user=nobody group=nogroup
  [ "$(id -u)" = 0 ] || { user=$(id -un); group=$(id -gn); }
  WORK=$(mktemp -d)
  chmod 0755 "$WORK"
  trap stop_wayland_session EXIT
  # The runtime folder belongs to the session's user alone, 0700 as Wayland asks; so does its home.
  export XDG_RUNTIME_DIR=$WORK/runtime HOME=$WORK/home
  mkdir -m 0700 "$XDG_RUNTIME_DIR" "$HOME"
  chown "$user:$group" "$XDG_RUNTIME_DIR" "$HOME"
  mkdir "$WORK/shots"
  cat >"$WORK/sway.config" <<EOF
xwayland disable
output HEADLESS-1 resolution 1024x768 position 0 0 scale $scale
focus_follows_mouse no
EOF
  unset DISPLAY WAYLAND_DISPLAY SWAYSOCK
  WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_HEADLESS_OUTPUTS=1 WLR_LIBINPUT_NO_DEVICES=1 \
    "${AS_USER[@]}" sway --config "$WORK/sway.config" >"$WORK/sway.log" 2>&1 &
  SWAY_PID=$!
  wait_until "sway made no sockets: $(tail -n 5 "$WORK/sway.log")" 20 sway_sockets
  export WAYLAND_DISPLAY SWAYSOCK
  wait_until "sway does not answer on $SWAYSOCK" 10 sway_answers
}
sway_answers() { swaymsg -t get_version >/dev/null 2>&1; }
sway_sockets() {
  kill -0 "$SWAY_PID" 2>/dev/null || fail "sway ended at start: $(tail -n 5 "$WORK/sway.log")"
  local socket
  for socket in "$XDG_RUNTIME_DIR"/wayland-*; do
    [ -S "$socket" ] && WAYLAND_DISPLAY=${socket##*/}
  done
  SWAYSOCK=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" | head -n 1 || true)
  [ -n "${WAYLAND_DISPLAY:-}" ] && [ -S "${SWAYSOCK:-/}" ]
}

# Ends the virtual devices, the program if it still runs, and sway; removes the temporary folder, unless
# KEEP_WORK is set (its pictures and logs are then there to look at).
stop_wayland_session() {
  [ "$BASHPID" = "$$" ] || return 0
  local pid
  for pid in "${POINTER_PID:-}" "${KEYBOARD_PID:-}" "${PROGRAM_PID:-}" "${SWAY_PID:-}"; do
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  if [ -n "${KEEP_WORK:-}" ]; then echo "kept: $WORK"; else rm -rf "$WORK"; fi
}

# start_program PROGRAM: the program on sway as the session's user, from a copy that user may run; its error
# output, with the client's side of the protocol, goes to $WORK/program.err. Sets PROGRAM_PID.
start_program() {
  mkdir -p "$WORK/bin"
  cp "$1" "$WORK/bin/Smiralum"
  chmod 0755 "$WORK/bin" "$WORK/bin/Smiralum"
  QT_QPA_PLATFORM=wayland QT_LOGGING_RULES='*.debug=false' WAYLAND_DEBUG=client \
    "${AS_USER[@]}" "$WORK/bin/Smiralum" >"$WORK/program.out" 2>"$WORK/program.err" &
  PROGRAM_PID=$!
}

# What the program said on its error output, without the protocol log (its lines start with a bracketed time).
program_lines() { grep -vE '^\[ *[0-9]+\.[0-9]+\] ' "$WORK/program.err" || true; }
# How many requests of this kind ("xdg_toplevel@[0-9]+\.move\(" for example) the program has sent.
requests() { grep -cE "^\[ *[0-9]+\.[0-9]+\] *-> $1" "$WORK/program.err" || true; }

# Fails, with what the program said, unless it still runs.
alive() { kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended early: $(program_lines)"; }

# start_devices: the virtual mouse and keyboard, for the whole test. The seat has a keyboard only while a
# keyboard device exists, and a client learns of it only a moment later: one held open from the start
# lets each key typed later reach the program at once.
start_devices() {
  local size
  size=$(swaymsg -t get_outputs -r | python3 -c '
import json, sys
r = [o["rect"] for o in json.load(sys.stdin) if o["active"]]
print(max(o["x"] + o["width"] for o in r), max(o["y"] + o["height"] for o in r))')
  # shellcheck disable=SC2086
  coproc POINTER { exec "$SMIRALUM_WLPOINTER" $size 2>&1; }
  pointer move 1 1
  wtype -s 3600000 &
  KEYBOARD_PID=$!
  wait_until "the virtual devices did not join the seat" 10 devices_on_seat
}
devices_on_seat() {
  local inputs
  inputs=$(swaymsg -t get_inputs -r)
  [[ $inputs == *'"type": "pointer"'* && $inputs == *'"type": "keyboard"'* ]]
}

# pointer COMMAND...: a command of the virtual mouse (move X Y, by DX DY, down, up, click), done when the
# compositor has handled it.
pointer() {
  local answer
  echo "$*" >&"${POINTER[1]}"
  read -r -t 10 answer <&"${POINTER[0]}" || fail "the virtual mouse did not answer \"$*\""
  [ "$answer" = ok ] || fail "the virtual mouse, told \"$*\", answered: $answer"
}

# key ARGS...: keys through a virtual keyboard, as wtype takes them (-k Return, -M ctrl -k c -m ctrl).
key() { wtype "$@" || fail "wtype $* failed"; }

# Prints "X Y W H TITLE" of each window on screen: its content, in layout pixels.
windows() {
  swaymsg -t get_tree -r | python3 -c '
import json, sys
def walk(n):
    if n.get("pid") and n.get("visible", True):
        r, w = n["rect"], n["window_rect"]
        print(r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"], n.get("name") or "")
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c)
walk(json.load(sys.stdin))'
}
# Prints "X Y W H" of the first window whose title holds this text, or nothing.
window_rect() { windows | awk -v t="$1" '{ r = $1 " " $2 " " $3 " " $4; $1 = $2 = $3 = $4 = "" } index($0, t) { print r; exit }'; }
has_window() { [ -n "$(window_rect "$1")" ]; }
has_no_window() { [ -z "$(window_rect "$1")" ]; }
count_windows() { windows | wc -l; }
# Prints the title of the window that has the keyboard focus.
focused_title() {
  swaymsg -t get_tree -r | python3 -c '
import json, sys
def walk(n):
    if n.get("focused") and n.get("pid"):
        print(n.get("name") or "")
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c)
walk(json.load(sys.stdin))'
}

# wait_window TITLE: waits up to 20 s for the window and prints "X Y W H".
wait_window() {
  wait_until "no window titled like \"$1\"" 20 has_window "$1"
  window_rect "$1"
}

# click_at TITLE X Y [BUTTON]: moves the mouse to window point X Y, lets it rest there a moment as a user's
# would (a click soon after the last one at the same place would be a double click), and clicks.
click_at() {
  local x y
  read -r x y _ _ <<<"$(window_rect "$1")"
  [ -n "$x" ] || fail "no window titled \"$1\" to click"
  pointer move $((x + $2)) $((y + $3))
  sleep 0.5
  pointer click "${4:-left}"
}

# shot FILE [X Y W H]: a picture of the layout, or of this part of it, at the output's own scale.
shot() {
  if [ $# -gt 1 ]; then grim -g "$2,$3 $4x$5" "$1"; else grim "$1"; fi || fail "grim could not take a picture"
}
# shot_window FILE TITLE: a picture of the window's content.
shot_window() {
  local rect
  rect=$(window_rect "$2")
  [ -n "$rect" ] || fail "no window titled \"$2\" to take a picture of"
  # shellcheck disable=SC2086
  shot "$1" $rect
}
# The pixel hash of part WxH+X+Y of a picture.
part_hash() { /usr/bin/convert "$1" -crop "$2" +repage -format '%#' info:; }
