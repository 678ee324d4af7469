#!/usr/bin/env bash
# What Orca itself says while a blind user works the program with keys and clicks: Debian's own screen
# reader on a private session and accessibility bus, with no speech server, every utterance written to
# its debug file as SPEECH OUTPUT and checked once Orca has stopped.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/a11y_buses.bash"
program=$1
client="/usr/bin/python3 $(dirname "$0")/atspi_client.py"
command -v orca >/dev/null || fail "orca is missing (Debian package orca)"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "pyatspi is missing (Debian package python3-pyatspi)"
start_display
start_window_manager
ORCA_PID=
stop_orca() {
  [ -n "$ORCA_PID" ] || return 0
  # One signal: Orca shuts down in order and writes out its debug file; a second would kill it outright.
  # The terminal it writes to ends with it.
  kill "$ORCA_PID" 2>/dev/null || true
  poll 60 has_ended "$script_pid" || { ps -o pid,stat,wchan:20,cmd -p "$ORCA_PID" >&2 || true; kill -9 "$ORCA_PID" 2>/dev/null || true; }
  ORCA_PID=
  wait "$script_pid" 2>/dev/null || true
}
trap '[ "$BASHPID" = "$$" ] && { stop_orca; stop_accessibility_buses; kill $(jobs -p) 2>/dev/null; kill $XVFB_PID 2>/dev/null; wait 2>/dev/null; } || true' EXIT
command -v script >/dev/null || fail "script is missing (Debian package bsdutils)"
start_accessibility_buses

# Orca keeps its settings in the home folder: a scratch one, so it starts with its defaults and leaves
# nothing behind. No speech server: the address names a socket that is not there, so none is started.
export HOME=$BUSDIR/home
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
mkdir -p "$HOME"
export SPEECHD_ADDRESS=unix_socket:$BUSDIR/no-speech-server
# The debug file is Orca's standard output, a terminal, where Python writes each line as it comes (to a
# plain file only in blocks, complete once Orca has stopped): the test can wait for what Orca says.
log=$BUSDIR/orca-debug.log
script -qfec "exec orca --debug-file=/dev/stdout" "$log" >/dev/null 2>&1 </dev/null &
script_pid=$!
orca_started() { pgrep -P "$script_pid" -x orca >/dev/null; }
wait_until "Orca did not start" 30 orca_started
ORCA_PID=$(pgrep -P "$script_pid" -x orca)

# What Orca has said, one utterance a line, and from which line of that a step began.
said() { [ -f "$log" ] || return 0; tr -d '\r' <"$log" | sed -n "s/^.*SPEECH OUTPUT: '\(.*\)' \?{'established.*$/\1/p"; }
steps=()
step() { steps+=("$(said | wc -l) $1"); }
# says TEXT: waits until Orca has said TEXT (a fixed string) since the step began.
says() {
  local from=${steps[-1]%% *}
  poll 60 said_since "$from" "$1" || fail "Orca did not say: $1 (it said: $(said | tail -n +$((from + 1)) | tr '\n' '|'))"
}
said_since() { said | tail -n +$(($1 + 1)) | grep -qF -- "$2"; }

step before
says "Screen reader on"
# Orca started the registry on the accessibility bus; it goes with the buses.
note_registry
step start
start_x11_program
pid=$PROGRAM_PID
win=$PROGRAM_WINDOW
says "Beru na vědomí push button"

# The portrait window's only stop: the focus stays on the button.
step tab
xdotool key Tab
says "tab"

step aphorism
before=$($client quote)
click_at "$win" 100 150
$client quote-changed "$before"
aphorism=$($client quote)
says "$aphorism"

# The links are opened as a reader opens them, by their action: Orca 43 handles a mouse press late,
# takes the dialog the click opened for the window it was in, and leaves out the dialog's title.
step jokes
$client activate "O smíchu"
says "Už dost ! push button"

step memo
xdotool key Tab
says "Vtipy"
second_line=$($client memo-line 1)

step down
xdotool key Down
says "$second_line"

step back-to-button
xdotool key Tab
says "Už dost ! push button"

step jokes-closed
xdotool key Return
says "Beru na vědomí push button"

step dedication
$client activate "O programu"
says "Tož to ja push button"

step dedication-closed
xdotool key Return
says "Beru na vědomí push button"

step end
xdotool key Return
wait_exit "$pid"
[ "$EXIT_CODE" = 0 ] || fail "the program ended with exit code $EXIT_CODE"
says "return"
stop_orca
step stopped

# What Orca said in the whole session, one utterance a line with the step it came in.
said_by_step=$BUSDIR/said
said | awk -v steps="$(printf '%s\n' "${steps[@]}")" '
  BEGIN { n = split(steps, lines, "\n"); for (i = 1; i <= n; i++) { split(lines[i], f, " "); from[i] = f[1]; name[i] = f[2] } }
  { s = name[1]; for (i = 1; i <= n; i++) if (from[i] < NR) s = name[i]; print s "\t" $0 }' >"$said_by_step"
echo "What Orca said:"
sed 's/^/  /' "$said_by_step"

# said_in STEP TEXT: Orca said TEXT (a fixed string) in an utterance of that step.
said_in() { awk -F'\t' -v s="$1" '$1 == s { print $2 }' "$said_by_step" | grep -qF -- "$2" || fail "at '$1' Orca did not say: $2"; }
# said_in_order STEP FIRST SECOND: both said in that step, FIRST before SECOND.
said_in_order() {
  local lines first second
  lines=$(awk -F'\t' -v s="$1" '$1 == s { print $2 }' "$said_by_step")
  first=$(grep -nF -- "$2" <<<"$lines" | head -n 1 | cut -d: -f1)
  second=$(grep -nF -- "$3" <<<"$lines" | tail -n 1 | cut -d: -f1)
  [ -n "$first" ] || fail "at '$1' Orca did not say: $2"
  [ -n "$second" ] || fail "at '$1' Orca did not say: $3"
  ((first <= second)) || fail "at '$1' Orca said '$3' before '$2'"
}

said_in_order start "Smiralum frame" "Beru na vědomí push button"
[ "$(cut -f2 "$said_by_step" | grep -cF -- "$aphorism")" = 1 ] || fail "the new aphorism was not said once: $aphorism"
said_in aphorism "$aphorism"
said_in_order jokes "S úsměvem jde skutečně všechno mnohem líp... dialog" "Už dost ! push button"
said_in memo "Vtipy"
said_in down "$second_line"
said_in back-to-button "Už dost ! push button"
said_in jokes-closed "Beru na vědomí push button"
said_in_order dedication "O tomto programu ... dialog" "Tož to ja push button"
said_in dedication "věnován Jarunce"
said_in dedication-closed "Beru na vědomí push button"
echo "ok"
