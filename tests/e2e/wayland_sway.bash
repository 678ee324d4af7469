# Shared helpers of the end-to-end tests under a headless sway: the compositor and the program run as an
# unprivileged user when the test runs as root (sway refuses root), a virtual mouse and keyboard give input
# as a user would, windows are found in sway's tree and pictures are taken with grim.
# Sourced after lib.bash, whose helpers it uses (skip, poll, wait_until, holds_for, wait_exit) and whose
# X11 window helpers (wait_window, has_window, click_at) it replaces with sway's. The tests get the virtual
# mouse's path in SMIRALUM_WLPOINTER.

# Skips the test, saying why, where a tool it needs is missing.
need_wayland_tools() {
  local tool
  for tool in sway:sway swaymsg:sway grim:grim wtype:wtype wl-paste:wl-clipboard; do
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
  # A window that asks to be activated (by a token from the user's last click) gets the focus: sway's
  # default only marks it urgent.
  cat >"$WORK/sway.config" <<EOF
xwayland disable
output HEADLESS-1 resolution 1024x768 position 0 0 scale $scale
focus_follows_mouse no
focus_on_window_activation focus
EOF
  unset DISPLAY WAYLAND_DISPLAY SWAYSOCK
  WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_HEADLESS_OUTPUTS=1 WLR_LIBINPUT_NO_DEVICES=1 \
    "${AS_USER[@]}" sway --config "$WORK/sway.config" >"$WORK/sway.log" 2>&1 &
  SWAY_PID=$!
  poll 20 sway_sockets || fail "sway made no sockets: $(tail -n 5 "$WORK/sway.log")"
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
  for pid in "${POINTER_PID:-}" "${KEYBOARD_PID:-}" "${PROGRAM_PIDS[@]}" "${SWAY_PID:-}"; do
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  if [ -n "${KEEP_WORK:-}" ]; then echo "kept: $WORK"; else rm -rf "$WORK"; fi
}

# start_program PROGRAM [NAME]: the program on sway as the session's user, from a copy that user may run;
# its error output, with the client's side of the protocol, goes to $WORK/NAME.err. Sets STARTED_PID to its
# process; the first copy's, named "program" unless told, is PROGRAM_PID, the one the helpers below watch.
PROGRAM_PIDS=()
start_program() {
  local name=${2:-program}
  mkdir -p "$WORK/bin"
  [ -x "$WORK/bin/Smiralum" ] || cp "$1" "$WORK/bin/Smiralum"
  chmod 0755 "$WORK/bin" "$WORK/bin/Smiralum"
  QT_QPA_PLATFORM=wayland QT_LOGGING_RULES='*.debug=false' WAYLAND_DEBUG=client \
    "${AS_USER[@]}" "$WORK/bin/Smiralum" >"$WORK/$name.out" 2>"$WORK/$name.err" &
  STARTED_PID=$!
  PROGRAM_PIDS+=("$STARTED_PID")
  [ "$name" = program ] && PROGRAM_PID=$STARTED_PID
  true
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
  # The layout's size: how far right and down the outputs reach, in layout pixels.
  size=$(swaymsg -t get_outputs -r | awk '
    function number(s) { gsub(/[^0-9-]/, "", s); return s + 0 }
    /^ *"[a-z_]+": \{/ { block = $1; next }
    /^ *\}/ { if (block == "\"rect\":" && x + w > right) right = x + w; if (block == "\"rect\":" && y + h > bottom) bottom = y + h; block = "" }
    block == "\"rect\":" && $1 == "\"x\":" { x = number($2) }
    block == "\"rect\":" && $1 == "\"y\":" { y = number($2) }
    block == "\"rect\":" && $1 == "\"width\":" { w = number($2) }
    block == "\"rect\":" && $1 == "\"height\":" { h = number($2) }
    END { print right, bottom }')
  [[ $size =~ ^[1-9][0-9]*\ [1-9][0-9]*$ ]] || fail "sway tells no size of its outputs: \"$size\""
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

# Prints "X Y W H FOCUSED PID TITLE" of each window: its content in layout pixels, 1 if it has the keyboard
# focus (else 0), and its client's process. Read with awk from sway's tree as swaymsg prints it, one member
# a line: a JSON reader starting up for each look costs seconds on a busy machine. Of the tree's nodes only
# windows have a "pid", after their "rect", "window_rect" and "name" and with no nodes between.
windows() {
  swaymsg -t get_tree -r | awk '
    function number(s) { gsub(/[^0-9-]/, "", s); return s + 0 }
    /^ *"focused": / { focused = ($2 == "true,") ? 1 : 0 }
    /^ *"[a-z_]+": \{/ { block = $1; next }
    /^ *\}/ { block = "" }
    block == "\"rect\":" && $1 == "\"x\":" { rx = number($2) }
    block == "\"rect\":" && $1 == "\"y\":" { ry = number($2) }
    block == "\"window_rect\":" && $1 == "\"x\":" { wx = number($2) }
    block == "\"window_rect\":" && $1 == "\"y\":" { wy = number($2) }
    block == "\"window_rect\":" && $1 == "\"width\":" { ww = number($2) }
    block == "\"window_rect\":" && $1 == "\"height\":" { wh = number($2) }
    /^ *"name": / {
      name = $0
      sub(/^ *"name": "?/, "", name); sub(/"?,$/, "", name)
      gsub(/\\\//, "/", name); gsub(/\\"/, "\"", name)
      if (name == "null") name = ""
    }
    /^ *"pid": / { print rx + wx, ry + wy, ww, wh, focused, number($2), name }'
}
# Prints "X Y W H" of the first window whose title holds this text, or nothing.
window_rect() { windows | awk -v t="$1" '{ r = $1 " " $2 " " $3 " " $4; $1 = $2 = $3 = $4 = $5 = $6 = "" } index($0, t) { print r; exit }'; }
has_window() { [ -n "$(window_rect "$1")" ]; }
has_no_window() { [ -z "$(window_rect "$1")" ]; }
# Prints the title of the window that has the keyboard focus.
focused_title() { windows | awk '$5 == 1 { $1 = $2 = $3 = $4 = $5 = $6 = ""; sub(/^ +/, ""); print; exit }'; }
# Prints the process of the window that has the keyboard focus.
focused_pid() { windows | awk '$5 == 1 { print $6; exit }'; }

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
