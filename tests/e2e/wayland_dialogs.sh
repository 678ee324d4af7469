#!/usr/bin/env bash
# The two dialogs on Wayland (a headless sway) with a virtual mouse and keyboard: each link opens its modal
# dialog, and the portrait window takes no input while it is up; Enter, the button and the compositor's close
# command close them; the dog runs; text selected in the memo and copied with Ctrl+C arrives on the Wayland
# clipboard intact, and Enter stays with the memo; at the end Escape does nothing on the portrait window and
# Enter ends the program with 0.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/wayland_sway.bash"
program=$1
jokes_file="$(dirname "$0")/../../assets/jokes.txt"
need_wayland_tools
start_sway
start_devices
start_program "$program"
wait_window Smiralum >/dev/null
# The compositor centres each window, and a dialog would cover the portrait window: it goes to the
# bottom right corner, where its button, links and background stay in view beside either dialog.
swaymsg '[title="^Smiralum$"] move position 590 462' >/dev/null
in_corner() { [ "$(window_rect Smiralum)" = "590 462 434 306" ]; }
wait_until "the portrait window did not go to the corner" 10 in_corner

jokes="S úsměvem jde" dedication="O tomto programu"
jokes_link="230 295" dedication_link="400 295"
moves='xdg_toplevel@[0-9]+\.move\('

# open_dialog LINK TITLE: clicks the link on the portrait window and waits for its dialog.
open_dialog() {
  # shellcheck disable=SC2086
  click_at Smiralum $1
  wait_window "$2" >/dev/null
}
# close_dialog TITLE HOW: waits for the dialog to go, with the program still running.
close_dialog() {
  wait_until "$2 did not close the dialog \"$1\"" 10 has_no_window "$1"
  alive
}

# While a dialog is up, the portrait window takes no input: a click on its button does not end the
# program, the other link opens no second dialog, a drag of its background asks for no move. The compositor
# gives the keyboard to the window clicked; the program hands it back to the dialog at once, so that keys
# go there and not to the blocked window.
portrait_takes_no_input() {
  local other_link=$1 other_title=$2 dialog=$3
  dialog_focused() { [[ "$(focused_title)" == *"$dialog"* ]]; }
  click_at Smiralum $((228 + 88)) $((212 + 20))
  wait_until "a click on the portrait window left it the keyboard, not the dialog \"$dialog\"" 10 dialog_focused
  # shellcheck disable=SC2086
  click_at Smiralum $other_link
  pointer move $((590 + 300)) $((462 + 30))
  pointer down
  pointer by 10 10
  pointer by 10 10
  pointer up
  ignored() { alive && has_no_window "$other_title" && [ "$(requests "$moves")" = 0 ]; }
  holds_for "the portrait window took input while a dialog was up" 1 ignored
  has_window "$dialog" || fail "the dialog \"$dialog\" closed at input to the portrait window"
  wait_until "the dialog \"$dialog\" did not get the keyboard back" 10 dialog_focused
}

# The jokes dialog: the dog runs across the band above the memo.
open_dialog "$jokes_link" "$jokes"
shot_window "$WORK/shots/dog1.png" "$jokes"
band="502x57+0+24"
dog_ran() {
  shot_window "$WORK/shots/dog2.png" "$jokes"
  [ "$(part_hash "$WORK/shots/dog1.png" $band)" != "$(part_hash "$WORK/shots/dog2.png" $band)" ]
}
wait_until "the dog did not run" 5 dog_ran
# The dialog names the portrait window as its parent, for compositors that keep a dialog above its parent.
portrait=$(grep -m 1 -oE -- '-> xdg_surface@[0-9]+\.get_toplevel\(new id xdg_toplevel@[0-9]+' "$WORK/program.err" |
  grep -oE 'xdg_toplevel@[0-9]+$')
[ "$(requests "xdg_toplevel@[0-9]+\\.set_parent\\($portrait\\)")" -gt 0 ] ||
  fail "the jokes dialog does not name the portrait window ($portrait) as its parent"
portrait_takes_no_input "$dedication_link" "$dedication" "$jokes"

# The button has the focus when the dialog opens: Enter closes it.
key -k Return
close_dialog "$jokes" "Enter"

# Text selected in the memo with the mouse and copied with Ctrl+C: the start of the first line.
open_dialog "$jokes_link" "$jokes"
read -r dx dy _ _ <<<"$(window_rect "$jokes")"
pointer move $((dx + 20)) $((dy + 96))
sleep 0.5
pointer down
pointer by 60 0
pointer by 90 0
pointer up
key -M ctrl -k c -m ctrl
first_line=$(head -n 1 "$jokes_file")
clip() { timeout 10 wl-paste --no-newline --type text 2>/dev/null; }
copied_start() { local c; c=$(clip) && [ ${#c} -ge 5 ] && [[ $first_line == "$c"* ]]; }
poll 10 copied_start || fail "the clipboard does not hold the start of the first joke's line but: $(clip || true)"

# All of it selected with Ctrl+A and copied with Ctrl+C: every joke, with its Czech letters and quotation
# marks, as stored (without the file's final line break).
key -M ctrl -k a -m ctrl
key -M ctrl -k c -m ctrl
copied_all() { diff -q <(clip; echo) "$jokes_file" >/dev/null; }
poll 10 copied_all || {
  clip >"$WORK/clipboard.txt" || true
  fail "the clipboard does not hold the jokes as stored: $(diff <(cat "$WORK/clipboard.txt"; echo) "$jokes_file" | head -n 5)"
}

# Enter belongs to the memo, which has the focus: the dialog stays up. Its button closes it.
key -k Return
holds_for "Enter in the memo closed the jokes dialog" 0.5 has_window "$jokes"
click_at "$jokes" $((380 + 58)) $((300 + 20))
close_dialog "$jokes" "the button"

# The compositor's close command (a user's close box or keyboard shortcut) closes it too: the modal
# showing ends, and the program goes on.
open_dialog "$jokes_link" "$jokes"
swaymsg "[title=\"^ S úsměvem jde\"] kill" >/dev/null
close_dialog "$jokes" "the compositor's close command"

# The dedication dialog: the portrait window takes no input; Enter closes it, and next time its button.
open_dialog "$dedication_link" "$dedication"
portrait_takes_no_input "$jokes_link" "$jokes" "$dedication"
key -k Return
close_dialog "$dedication" "Enter"
open_dialog "$dedication_link" "$dedication"
click_at "$dedication" $((148 + 66)) $((144 + 20))
close_dialog "$dedication" "the button"

# The portrait window has the keyboard again: Escape does nothing, Enter on its button ends the program
# with 0.
portrait_focused() { [[ "$(focused_title)" == *Smiralum* ]]; }
poll 10 portrait_focused || fail "the portrait window did not get the focus back: \"$(focused_title)\" has it"
key -k Escape
holds_for "Escape ended the program" 0.5 alive
key -k Return
wait_exit "$PROGRAM_PID"
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after Enter; the program said: $(program_lines)"
[ -z "$(program_lines)" ] || fail "the program wrote on its error output: $(program_lines)"
echo "wayland dialogs: modal, closed by Enter, the button and the compositor, the dog running, the memo's text on the clipboard"
