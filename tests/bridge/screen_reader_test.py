#!/usr/bin/python3
"""What a screen reader hears of the program, read from outside its process.

The built program runs on the X server, session bus and accessibility bus
that run.sh starts for this test alone; this script reads the program's
accessibility tree and events through AT-SPI as a screen reader does
(Debian's pyatspi), and presses keys and clicks through the same bus.

Arguments: the taverin executable and the host peer (a second process that
reads what the program stored).
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
import pyatspi  # noqa: E402
from gi.repository import GLib  # noqa: E402

TAVERIN, PEER = sys.argv[1], sys.argv[2]
WAIT = 60  # seconds a window may take to appear under a busy machine

# Roles of what a user acts on: windows, buttons, fields, lists and their
# entries, menus and their items, tabs, documents.
ACTED_ON = {
    "frame", "dialog", "window", "alert", "file chooser", "popup menu", "menu", "menu item",
    "check menu item", "radio menu item", "push button", "toggle button", "check box",
    "radio button", "combo box", "text", "password text", "entry", "spin button", "list",
    "list box", "list item", "page tab", "page tab list", "document frame", "document text",
    "document web", "slider", "tree", "tree table", "table",
}

failures = []
events = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED: " + what, flush=True)
    return condition


def pump(seconds):
    """Lets AT-SPI's events in for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def wait_for(find, what):
    """find() once it gives something, within WAIT seconds."""
    end = time.monotonic() + WAIT
    while time.monotonic() < end:
        try:
            found = find()
        except Exception:  # a node that went away while being read
            found = None
        if found:
            return found
        pump(0.1)
    check(False, "timed out waiting for " + what)
    return None


def on_event(event):
    try:
        events.append((event.type, event.detail1, event.source.getRoleName(), event.source.name))
    except Exception:
        pass


def key(sym, modifiers=0):
    """A key press and release, with modifiers (an X modifier mask) held."""
    if modifiers:
        pyatspi.Registry.generateKeyboardEvent(modifiers, None, pyatspi.KEY_LOCKMODIFIERS)
    pyatspi.Registry.generateKeyboardEvent(sym, None, pyatspi.KEY_SYM)
    if modifiers:
        pyatspi.Registry.generateKeyboardEvent(modifiers, None, pyatspi.KEY_UNLOCKMODIFIERS)
    pump(0.3)


SHIFT, CONTROL, ALT = 1, 4, 8
K_RETURN, K_ESCAPE, K_TAB, K_DELETE = 0xFF0D, 0xFF1B, 0xFF09, 0xFFFF
K_PAGE_DOWN, K_MENU, K_F1, K_F10 = 0xFF56, 0xFF67, 0xFFBE, 0xFFC7
K_N, K_W = 0x6E, 0x77
K_HOME, K_F_LETTER = 0xFF50, 0x66

# The controls of the pages that users look for most, by the name a screen
# reader says for them, in each language.
NEW_CONTROLS = {
    "Date": [("combo box", "First day of the week:"), ("combo box", "First week of the year:"),
             ("text", "Long date picture:")],
    "Monetary": [("text", "Currency code:")],
    "Advanced": [("text", "Find:")],
    "Datum": [("combo box", "Erster Tag der Woche:"), ("combo box", "Erste Kalenderwoche:"),
              ("text", "Langes Datumsmuster:")],
    "Währung": [("text", "Währungscode:")],
    "Erweitert": [("text", "Suchen:")],
}


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def children(node):
    out = []
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            out.append(child)
    return out


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        if app.name == "taverin":
            return app
    return None


def window(role, name_start):
    app = application()
    if app is None:
        return None
    for w in children(app):
        if w.getRoleName() == role and (w.name or "").startswith(name_start) and showing(w):
            return w
    return None


def gone(role, name_start):
    return window(role, name_start) is None


def tally(node, label):
    """Every control a user acts on, in sight, with a role and a name."""
    total, named, unnamed = 0, 0, []

    def walk(n, path, depth):
        nonlocal total, named
        if depth > 40 or not showing(n):
            return
        role = n.getRoleName()
        name = (n.name or "").strip()
        here = "%s/%s[%s]" % (path, role, name)
        if depth == 0 or role in ACTED_ON:
            total += 1
            if name and role != "unknown":
                named += 1
            else:
                unnamed.append(here)
        for child in children(n):
            walk(child, here, depth + 1)

    walk(node, "", 0)
    print("named/total, %s: %d/%d" % (label, named, total), flush=True)
    check(total > 0, label + ": nothing in the tree")
    check(named == total, label + ": unnamed: " + ", ".join(unnamed))
    return named, total


def extents(node):
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def inside(inner, outer):
    x, y, w, h = inner
    ox, oy, ow, oh = outer
    return w > 0 and h > 0 and x >= ox and y >= oy and x + w <= ox + ow and y + h <= oy + oh


def find(node, role, name=None, depth=0):
    if depth > 40:
        return None
    if node.getRoleName() == role and (name is None or node.name == name):
        return node
    for child in children(node):
        hit = find(child, role, name, depth + 1)
        if hit is not None:
            return hit
    return None


def popup_menu():
    """The pop-up menu open as a window of the application, if any."""
    return window("popup menu", "")


def check_popup(how):
    menu = wait_for(popup_menu, "the pop-up menu (%s)" % how)
    if menu is None:
        return
    items = [c for c in children(menu) if c.getRoleName() != "separator"]
    check(len(items) >= 6, "%s: the pop-up has %d items" % (how, len(items)))
    for item in items:
        check(item.getRoleName() == "menu item", "%s: %s is a %s" % (how, item.name, item.getRoleName()))
        check(bool(item.name), "%s: an item without a name" % how)
        action = item.queryAction()
        check(action.nActions == 1 and bool(action.getKeyBinding(0)),
              "%s: %s has no accelerator" % (how, item.name))
    first = items[0] if items else None
    check(first is not None and first.getState().contains(pyatspi.STATE_FOCUSED),
          "%s: the focus is not on the first item" % how)
    return menu


def tabs_of(frame):
    tab_list = find(frame, "page tab list")
    if not check(tab_list is not None, "the notebook has no page tab list"):
        return None, []
    return tab_list, children(tab_list)


def check_tabs(frame, expected_selected, label):
    tab_list, tabs = tabs_of(frame)
    check(len(tabs) == 8, "%s: %d tabs" % (label, len(tabs)))
    selected = [t.name for t in tabs if t.getState().contains(pyatspi.STATE_SELECTED)]
    check(selected == [expected_selected], "%s: selected tabs %s" % (label, selected))
    box = extents(frame)
    for index, tab in enumerate(tabs):
        check(tab.getRoleName() == "page tab", "%s: %s is a %s" % (label, tab.name, tab.getRoleName()))
        check(showing(tab), "%s: tab %s is not showing" % (label, tab.name))
        check(inside(extents(tab), box), "%s: tab %s lies outside the frame" % (label, tab.name))
        check(tab.getIndexInParent() == index, "%s: tab %s is not %d of 8" % (label, tab.name, index + 1))
    return tabs


def labels_of(node):
    """The names of what labels the node, as a reader announces it beside its value."""
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            for i in range(relation.getNTargets()):
                names.append(relation.getTarget(i).name)
    return names


def find_labelled(node, role, name, depth=0):
    """A control of that role named name, or labelled so (a combination box's
    name is its value on this platform, its label a relation)."""
    if depth > 40 or node is None:
        return None
    if node.getRoleName() == role and (node.name == name or name in labels_of(node)):
        return node
    for child in children(node):
        hit = find_labelled(child, role, name, depth + 1)
        if hit is not None:
            return hit
    return None


def check_new_controls(frame, page):
    """The page's new controls are in sight with their names."""
    panel = find(frame, "panel", page)
    for role, name in NEW_CONTROLS.get(page, []):
        control = find_labelled(panel, role, name)
        check(control is not None and showing(control),
              "%s page: no %s named %r in sight" % (page, role, name))


def turn_to(frame, name):
    """A click on the tab of that name, until the page shows."""
    tab = find(frame, "page tab", name)
    if not check(tab is not None, "no %s tab" % name):
        return None
    x, y, w, h = extents(tab)
    pyatspi.Registry.generateMouseEvent(x + w // 2, y + h // 2, "b1c")
    wait_for(lambda: tab.getState().contains(pyatspi.STATE_SELECTED), "the %s page" % name)
    return find(frame, "panel", name)


def shown_items(lst):
    return [c.name for c in children(lst) if c.getRoleName() == "list item" and showing(c)]


def start(root, linux_locale):
    env = dict(os.environ)
    env.update({
        "TAVERIN_HOST": root,
        "LANG": linux_locale,
        "LC_ALL": linux_locale,
        "QT_QPA_PLATFORM": "xcb",
        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
    })
    env.pop("LC_MESSAGES", None)
    return subprocess.Popen([TAVERIN], env=env)


def stop(program):
    if program.poll() is None:
        program.terminate()
        try:
            program.wait(timeout=20)
        except subprocess.TimeoutExpired:
            program.kill()
            program.wait()


def peer_item(root, locale, item):
    env = dict(os.environ, TAVERIN_HOST=root)
    out = subprocess.run([PEER, "item", locale, str(item)], env=env, capture_output=True, text=True)
    return out.stdout.strip()


def english_run(root):
    program = start(root, "en_US.UTF-8")
    try:
        main = wait_for(lambda: window("frame", "Locale Editor"), "the main window")
        if main is None:
            return
        tally(main, "main window")
        icon = wait_for(lambda: find(main, "list item", "en_US"), "the en_US icon")

        # The pop-up menu: Menu key, Shift+F10, a right click on the icon.
        key(K_MENU)
        menu = check_popup("Menu key")
        if menu is not None:
            tally(menu, "pop-up menu")
        key(K_ESCAPE)
        wait_for(lambda: popup_menu() is None, "the pop-up menu to close")
        key(K_F10, SHIFT)
        check_popup("Shift+F10")
        key(K_ESCAPE)
        wait_for(lambda: popup_menu() is None, "the pop-up menu to close")
        if icon is not None:
            x, y, w, h = extents(icon)
            pyatspi.Registry.generateMouseEvent(x + w // 2, y + h // 2, "b3c")
            pump(0.3)
            check_popup("right click")
            key(K_ESCAPE)
            wait_for(lambda: popup_menu() is None, "the pop-up menu to close")

        # The new-locale dialog.
        key(K_N, CONTROL)
        dialog = wait_for(lambda: window("dialog", "New Locale"), "the new-locale dialog")
        if dialog is not None:
            tally(dialog, "new-locale dialog")
        key(K_ESCAPE)
        wait_for(lambda: gone("dialog", "New Locale"), "the new-locale dialog to close")

        # The help window.
        key(K_F1)
        help_window = wait_for(lambda: window("frame", "Locale Editor Help"), "the help window")
        if help_window is not None:
            tally(help_window, "help window")
        key(K_ESCAPE)
        wait_for(lambda: gone("frame", "Locale Editor Help"), "the help window to close")

        # The notebook, page by page.
        key(K_RETURN)
        frame = wait_for(lambda: window("dialog", "Locale    en_US"), "the notebook")
        if frame is None:
            return
        names = [t.name for t in tabs_of(frame)[1]]
        check(names == ["Country", "Collation", "Numeric", "Monetary", "Date", "Time",
                        "Messages", "Advanced"], "the tabs are %s" % names)
        pyatspi.Registry.registerEventListener(
            on_event, "object:state-changed:selected", "object:state-changed:focused")
        for page in range(8):
            name = names[page] if page < len(names) else "?"
            wait_for(lambda: find(frame, "panel", name) and showing(find(frame, "panel", name)),
                     "the %s page" % name)
            check_tabs(frame, name, name + " page")
            tally(frame, name + " page")
            check_new_controls(frame, name)
            del events[:]
            key(K_PAGE_DOWN, CONTROL)
            following = names[(page + 1) % len(names)]
            heard = wait_for(
                lambda: [e for e in events if e[0] == "object:state-changed:focused" and e[1] == 1
                         and e[2] == "page tab" and e[3] == following],
                "the focus on the %s tab" % following)
            check(bool(heard), "Ctrl+Page Down: no focus on the %s tab" % following)
            check(("object:state-changed:selected", 1, "page tab", following) in events,
                  "Ctrl+Page Down: %s not announced selected: %s" % (following, events))
            check(("object:state-changed:selected", 0, "page tab", name) in events,
                  "Ctrl+Page Down: %s not announced unselected: %s" % (name, events))
        check_tabs(frame, "Country", "after eight turns")

        # A click where the tree places the Advanced tab turns to it.
        advanced = find(frame, "page tab", "Advanced")
        if advanced is not None:
            x, y, w, h = extents(advanced)
            pyatspi.Registry.generateMouseEvent(x + w // 2, y + h // 2, "b1c")
            wait_for(lambda: advanced.getState().contains(pyatspi.STATE_SELECTED),
                     "the click to turn to Advanced")
            check_tabs(frame, "Advanced", "after the click")

        # The page keys from a button of the frame.
        undo = find(frame, "push button", "Undo")
        if undo is not None:
            undo.queryComponent().grabFocus()
            wait_for(lambda: undo.getState().contains(pyatspi.STATE_FOCUSED), "the focus on Undo")
            key(K_PAGE_DOWN, CONTROL)
            wait_for(lambda: find(frame, "page tab", "Country").getState().contains(
                pyatspi.STATE_SELECTED), "Ctrl+Page Down from Undo")
            check_tabs(frame, "Country", "Ctrl+Page Down from Undo")

        # The first day of the week chosen by the keys on the Date page.
        date = turn_to(frame, "Date")
        days = find_labelled(date, "combo box", "First day of the week:")
        if check(days is not None, "no first day list"):
            # Alt+F, the label's mnemonic, takes the focus there.
            key(K_F_LETTER, ALT)
            wait_for(lambda: days.getState().contains(pyatspi.STATE_FOCUSED),
                     "the focus on the first day list")
            key(K_HOME)
            wait_for(lambda: days.name == "Monday", "Monday chosen: %r" % days.name)

        # The Advanced page's find field narrows the list the reader reads.
        advanced = turn_to(frame, "Advanced")
        find_field = find(advanced, "text", "Find:") if advanced is not None else None
        items = find(advanced, "list", "Item:") if advanced is not None else None
        if check(find_field is not None and items is not None, "no find field or item list"):
            everything = len(shown_items(items))
            check(everything > 1, "the item list shows %d entries" % everything)
            find_field.queryEditableText().setTextContents("FirstDay")
            wait_for(lambda: shown_items(items) == ["FirstDayOfWeek"],
                     "the find to leave FirstDayOfWeek: %s" % shown_items(items))
            value = find(advanced, "text", "Value:")
            if check(value is not None, "no value field"):
                text = value.queryText()
                shown = text.getText(0, text.characterCount)
                check(shown == "0", "FirstDayOfWeek shows %r, not Monday's 0" % shown)
            described = "First day of the week: 0 Monday, 1 Tuesday \u2026 6 Sunday"
            check(find(advanced, "label", described) is not None,
                  "no description of FirstDayOfWeek")
            find_field.queryEditableText().setTextContents("")
            wait_for(lambda: len(shown_items(items)) == everything, "every entry again")

        # Escape is ignored; Ctrl+W closes the notebook and stores the edit.
        field = find(frame, "text", "List separator:")
        if check(field is not None, "no list separator field"):
            field.queryEditableText().setTextContents("|")
            pump(0.5)
        key(K_ESCAPE)
        check(window("dialog", "Locale    en_US") is not None, "Escape closed the notebook")
        key(K_W, CONTROL)
        wait_for(lambda: gone("dialog", "Locale    en_US"), "Ctrl+W to close the notebook")
        check(peer_item(root, "en_US", 65) == "|",
              "the list separator after Ctrl+W: %r" % peer_item(root, "en_US", 65))
        check(peer_item(root, "en_US", 81) == "0",
              "the first day of the week after Ctrl+W: %r" % peer_item(root, "en_US", 81))

        # A message box: the notice that the last locale was deleted.
        main_list = find(main, "list")
        if main_list is not None:
            main_list.queryComponent().grabFocus()
            pump(0.3)
        key(K_DELETE)
        box = wait_for(lambda: window("dialog", "Locale Editor") or window("alert", ""),
                       "the message box")
        if box is not None:
            tally(box, "message box")
        key(K_RETURN)
        wait_for(lambda: gone("dialog", "Locale Editor") and gone("alert", ""),
                 "the message box to close")
    finally:
        stop(program)


def german_run(root):
    program = start(root, "de_DE.UTF-8")
    try:
        main = wait_for(lambda: window("frame", "Gebietsschema-Editor"), "the German main window")
        if main is None:
            return
        key(K_RETURN)
        frame = wait_for(lambda: window("dialog", "Gebietsschema    "), "the German notebook")
        if frame is None:
            return
        names = [t.name for t in tabs_of(frame)[1]]
        check(names == ["Land", "Sortierung", "Zahlen", "Währung", "Datum", "Uhrzeit",
                        "Sprache", "Erweitert"], "the German tabs are %s" % names)
        check_tabs(frame, "Land", "German notebook")
        tally(frame, "German notebook, Land page")
        for page in ("Datum", "Währung", "Erweitert"):
            if turn_to(frame, page) is not None:
                tally(frame, "German notebook, %s page" % page)
                check_new_controls(frame, page)
    finally:
        stop(program)


def main():
    # Asking for the desktop brings the session's accessibility bus up (the
    # session bus starts at-spi-bus-launcher), before the program looks for it.
    if not check(pyatspi.Registry.getDesktop(0) is not None, "no accessibility bus"):
        return 1
    roots = []
    try:
        for run in (english_run, german_run):
            root = tempfile.mkdtemp(prefix="taverin-bridge-")
            roots.append(root)
            run(root)
    finally:
        for root in roots:
            shutil.rmtree(root, ignore_errors=True)
    print("screen reader test: %s" % ("%d failures" % len(failures) if failures else "all checks held"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
