#!/usr/bin/python3
"""Reads the program's tree over AT-SPI the way a screen reader does, and acts through it.

Commands (each polls against a deadline and exits non-zero with a message on failure):
  dump                      prints the program's tree
  check-main                the portrait window's objects, roles and names
  quote                     prints the aphorism's name
  quote-changed OLD         waits until the aphorism's name is no longer OLD
  centre ROLE               prints the screen centre "X Y" of the main window's child of this role
  watch-names SECONDS       prints "listening", then for SECONDS counts the name changes told of the
                            main window's children and prints "ROLE COUNT" for each role that changed
  extents                   prints "ROLE X Y W H" on the screen of the main window and its children
  open-jokes / open-dedication   does the link's action, waits for the dialog, reads it, closes it
                            by its button's action and waits for it to go
  press                     does the main button's action
  memo-line N               prints line N (from 0) of the open jokes dialog's memo
  activate LINK             does the action of the main window's link of that name, as a reader does
"""
import sys
import time

import pyatspi

APP = "Smiralum"
DEADLINE = 20.0


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def poll(what, fn, seconds=DEADLINE):
    end = time.monotonic() + seconds
    while True:
        try:
            value = fn()
        except Exception:  # the tree may change under us while a window opens or closes
            value = None
        if value:
            return value
        if time.monotonic() > end:
            fail(what)
        time.sleep(0.1)


def app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        a = desktop.getChildAtIndex(i)
        if a is not None and a.name == APP:
            return a
    return None


def windows(role):
    a = app()
    if a is None:
        return []
    found = []
    for i in range(a.childCount):
        w = a.getChildAtIndex(i)
        if w is not None and w.getRoleName() == role and w.getState().contains(pyatspi.STATE_SHOWING):
            found.append(w)
    return found


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def do_action(node, name):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == name:
            action.doAction(i)
            return
    fail("%s '%s' has no action %s" % (node.getRoleName(), node.name, name))


def text_of(node):
    try:
        text = node.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, text.characterCount)


def describe(node, depth=0):
    states = node.getState()
    line = "  " * depth + "[%s '%s']" % (node.getRoleName(), node.name)
    if node.description:
        line += " description '%s'" % node.description
    if actions(node):
        line += " actions " + ",".join(actions(node))
    marks = [n for n, s in (("focusable", pyatspi.STATE_FOCUSABLE), ("focused", pyatspi.STATE_FOCUSED),
                            ("default", pyatspi.STATE_IS_DEFAULT), ("pressed", pyatspi.STATE_PRESSED))
             if states.contains(s)]
    if marks:
        line += " (" + ", ".join(marks) + ")"
    if node.getRoleName() == "text":
        text = text_of(node) or ""
        line += " text %d characters, first line '%s'" % (len(text), text.split("\n")[0])
    lines = [line]
    for c in children(node):
        lines += describe(c, depth + 1)
    return lines


def main_window():
    return poll("no main window of the program on the bus", lambda: (windows("frame") or [None])[0])


def child(node, role, name=None):
    for c in children(node):
        if c.getRoleName() == role and (name is None or c.name == name):
            return c
    return None


def check_main():
    w = main_window()
    expected = [("image", "Portrét"), ("notification", None), ("push button", "Beru na vědomí"),
                ("link", "O smíchu"), ("link", "O programu")]
    got = [(c.getRoleName(), c.name) for c in children(w)]
    if len(got) != len(expected) or any(r != g[0] or (n is not None and n != g[1])
                                        for (r, n), g in zip(expected, got)):
        fail("the main window's children are %s" % got)
    portrait = children(w)[0]
    if portrait.description not in ("Žena na portrétu se klidně usmívá", "Žena na portrétu se směje"):
        fail("the portrait's description is '%s'" % portrait.description)
    if not children(w)[1].name or "\r" in children(w)[1].name:
        fail("the aphorism reads '%s'" % children(w)[1].name)
    if actions(children(w)[2]) != ["press"]:
        fail("the button's actions are %s" % actions(children(w)[2]))
    for link in children(w)[3:]:
        if actions(link) != ["activate"]:
            fail("the link %s has actions %s" % (link.name, actions(link)))
    button = children(w)[2]
    poll("the button does not hold the focus", lambda: button.getState().contains(pyatspi.STATE_FOCUSED))


def quote():
    return children(main_window())[1].name


def centre(role):
    c = child(main_window(), role)
    extents = c.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    print(extents.x + extents.width // 2, extents.y + extents.height // 2)


def open_dialog(link, title, check):
    w = main_window()
    do_action(child(w, "link", link), "activate")
    dialog = poll("the dialog '%s' did not appear" % title,
                  lambda: next((d for d in windows("dialog") if d.name == title), None))
    check(dialog)
    print("\n".join(describe(dialog)))
    button = child(dialog, "push button")
    if button is None:
        fail("the dialog '%s' has no button" % title)
    do_action(button, "press")
    poll("the dialog '%s' stayed open" % title, lambda: not any(d.name == title for d in windows("dialog")))


def check_jokes(dialog):
    memo = poll("the jokes dialog has no text", lambda: child(dialog, "text"))
    jokes = poll("the memo's text is empty", lambda: text_of(memo))
    if jokes.count("\n") < 100:
        fail("the memo holds only %d lines" % jokes.count("\n"))
    names = [(c.getRoleName(), c.name) for c in children(dialog)]
    if ("push button", "Už dost !") not in names or ("text", "Vtipy") not in names or len(names) != 2:
        fail("the jokes dialog's children are %s" % names)


def check_dedication(dialog):
    names = [(c.getRoleName(), c.name) for c in children(dialog)]
    if [r for r, _ in names] != ["label", "push button", "label"] or names[1][1] != "Tož to ja":
        fail("the dedication dialog's children are %s" % names)
    if "léta Páně" not in names[2][1] or not names[0][1]:
        fail("the dedication dialog's texts are %s" % names)


def watch_names(seconds):
    from gi.repository import GLib

    main_window()
    counts = {}

    def on_name(event):
        source = event.source
        parent = source.parent if source is not None else None
        if parent is not None and parent.getRoleName() == "frame" and parent.name == APP:
            role = source.getRoleName()
            counts[role] = counts.get(role, 0) + 1

    pyatspi.Registry.registerEventListener(on_name, "object:property-change:accessible-name")
    print("listening", flush=True)
    GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop() or False)
    pyatspi.Registry.start()
    for role, count in sorted(counts.items()):
        print(role, count)


def main(argv):
    command = argv[1]
    if command == "dump":
        a = poll("the program is not on the accessibility bus", app)
        print("\n".join(describe(a)))
    elif command == "check-main":
        check_main()
    elif command == "quote":
        print(quote())
    elif command == "quote-changed":
        poll("the aphorism's name did not change", lambda: quote() != argv[2])
    elif command == "centre":
        centre(argv[2])
    elif command == "watch-names":
        watch_names(float(argv[2]))
    elif command == "extents":
        w = main_window()
        for node in [w] + children(w):
            e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            print(node.getRoleName(), e.x, e.y, e.width, e.height)
    elif command == "open-jokes":
        open_dialog("O smíchu", "S úsměvem jde skutečně všechno mnohem líp...", check_jokes)
    elif command == "open-dedication":
        open_dialog("O programu", "O tomto programu ...", check_dedication)
    elif command == "activate":
        do_action(child(main_window(), "link", argv[2]), "activate")
    elif command == "memo-line":
        dialog = poll("no jokes dialog", lambda: next(iter(windows("dialog")), None))
        memo = poll("the jokes dialog has no text", lambda: child(dialog, "text"))
        print(text_of(memo).split("\n")[int(argv[2])])
    elif command == "press":
        do_action(child(main_window(), "push button"), "press")
    else:
        fail("unknown command " + command)


if __name__ == "__main__":
    main(sys.argv)
