"""The program read by pyatspi on a private accessibility bus: its tree
(roles, names, states, extents matching the X geometry), actions that open
the dialogs and press their buttons, focus events on Tab, the face's name
following the time (and its text the second), and no bus touched while the desktop's switch is off.

usage: a11y_test.py TAVRO CLASS [OUT_DIR]   (OUT_DIR: where the trees are written)"""

import os
import socket
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_session import Deadline, Session  # noqa: E402

TAVRO = None
OUT_DIR = None

# 10:08:57 on a Tuesday: the minute turns three seconds in.
START = "2026-12-22T10:08:57"
os.environ["LANG"] = "en_GB.UTF-8"
os.environ.pop("LC_ALL", None)
os.environ.pop("LC_TIME", None)


def save(name, lines):
    if OUT_DIR:
        os.makedirs(OUT_DIR, exist_ok=True)
        with open(os.path.join(OUT_DIR, name + ".txt"), "w") as f:
            f.write("\n".join(lines) + "\n")


def x_geometry(display, title):
    """Root position and size of the top-level X window with this title."""
    out = subprocess.run(["xwininfo", "-display", display, "-name", title], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True, timeout=10).stdout
    values = {}
    for row in out.splitlines():
        key, _, value = row.strip().partition(":")
        values[key] = value.strip()
    return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]), int(values["Width"]),
            int(values["Height"]))


class ReaderTest(unittest.TestCase):
    """One program on one session: what a reader sees and does, in order."""

    @classmethod
    def setUpClass(cls):
        cls.session = Session(TAVRO, time_of_day=START)
        global reader
        import atspi_reader as reader  # noqa: F401  (connects to the session's bus)
        cls.app = reader.find_app()
        cls.frame = Deadline(10).wait(lambda: reader.find(cls.app, "frame", "Tavro"), "the frame")

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    def test_1_main_window(self):
        app, frame = self.app, self.frame
        self.assertEqual(app.getRoleName(), "application")
        self.assertEqual(app.get_toolkit_name(), "Tavro PM")
        self.assertEqual(frame.parent.name, "tavro")
        self.assertIn("active", reader.states(frame))
        roles = [c.getRoleName() for c in frame]
        self.assertEqual(roles, ["title bar", "menu bar", "label"])
        bar = reader.find(frame, "menu bar")
        self.assertEqual([m.name for m in bar], ["Settings", "View"])
        view = reader.find(bar, "menu", "View")
        items = {i.name: reader.states(i) for i in view}
        self.assertIn("checked", items["Analog"])
        self.assertNotIn("checked", items["Digital"])
        self.assertNotIn("enabled", items["Time"])  # the analog face always shows the time
        colors = reader.find(bar, "menu item", "Colors...")
        self.assertEqual(colors.getIndexInParent(), 1)
        self.assertEqual(reader.actions(colors), [("activate", "<Alt>c")])
        toggle = reader.find(bar, "menu item", "Toggle Frame Controls")
        self.assertEqual(reader.actions(toggle)[0][1], "<Alt>o;Alt+F")
        # Extents are the X window's, in root coordinates.
        self.assertEqual(reader.extents(frame), x_geometry(self.session.display, "Tavro"))
        fx, fy, fw, fh = reader.extents(frame)
        for child in frame:
            x, y, w, h = reader.extents(child)
            self.assertTrue(fx <= x and fy <= y and x + w <= fx + fw and y + h <= fy + fh, child.getRoleName())
        title_y = reader.extents(frame[0])[1]
        self.assertLess(title_y, reader.extents(frame[1])[1])  # the title bar above the menu bar
        save("main_window", reader.tree(app))

    def test_2_face_says_the_time(self):
        face = reader.find(self.frame, "label")
        events = reader.Events("object:property-change:accessible-name")
        try:
            self.assertIn(face.name, ("10:08, Tuesday 22 December 2026", "10:09, Tuesday 22 December 2026"))
            events.wait_for("the face's name at 10:09",
                            lambda e: e[2] == "label" and e[4] == "10:09, Tuesday 22 December 2026")
            self.assertEqual(face.name, "10:09, Tuesday 22 December 2026")
            # Once a minute, not every second: three seconds more bring nothing.
            count = len(events.seen)
            events.pump(3)
            self.assertEqual(len(events.seen), count)
            # The second is there on request: the face's text and description
            # say it and follow the clock, while the name keeps the minute's.
            text = face.queryText()
            said = text.getText(0, -1)
            self.assertRegex(said, r"^10:09:\d\d, Tuesday 22 December 2026$")
            self.assertEqual(text.characterCount, len(said))
            self.assertRegex(face.description, r"^10:09:\d\d, Tuesday 22 December 2026$")

            def next_second():
                events.pump()
                now = text.getText(0, -1)
                return now if now != said else None
            later = Deadline(10).wait(next_second, "the next second")
            events.pump()
            self.assertRegex(later, r"^10:09:\d\d, Tuesday 22 December 2026$")
            self.assertGreater(later, said)
            self.assertEqual(face.name, "10:09, Tuesday 22 December 2026")
            self.assertEqual(len(events.seen), count)
        finally:
            events.close()

    def run_dialog(self, item, close, name):
        """Opens a dialog from its menu item, saves its tree, presses a button."""
        events = reader.Events("object:children-changed", "window:activate")
        try:
            menu_item = reader.find(self.frame, "menu item", item)
            menu_item.queryAction().doAction(0)
            event = events.wait_for(item + "'s dialog opening",
                                    lambda e: e[0].startswith("object:children-changed:add") and e[2] == "application")
            dialog = Deadline(10).wait(lambda: reader.find(self.app, "dialog"), "the dialog")
            self.assertIn("modal", reader.states(dialog))
            save(name, reader.tree(dialog))
            lines = reader.tree(dialog)
            button = reader.find(dialog, "push button", close)
            self.assertIsNotNone(button, "\n".join(lines))
            self.assertEqual(reader.actions(button)[0][0], "press")
            button.queryAction().doAction(0)
            events.wait_for(item + "'s dialog closing",
                            lambda e: e[0].startswith("object:children-changed:remove") and e[2] == "application")
            Deadline(10).wait(lambda: reader.find(self.app, "dialog") is None, "the dialog gone")
            self.assertIsNotNone(event)
            return lines
        finally:
            events.close()

    def test_3_dialogs(self):
        colors = self.run_dialog("Colors...", "Cancel", "colors_dialog")
        self.assertTrue(any("[radio button] 'Background'" in l and "checked" in l for l in colors), colors)
        self.assertTrue(any("[panel] 'Parts of the Tavro'" in l for l in colors), colors)
        ticks = self.run_dialog("Tick Marks...", "Cancel", "tick_marks_dialog")
        self.assertTrue(any("[radio button] 'Except When Iconic'" in l for l in ticks), ticks)
        datetime = self.run_dialog("Date/Time...", "Cancel", "date_time_dialog")
        self.assertTrue(any("[push button] 'Set'" in l and "key=<Alt>s" in l for l in datetime), datetime)
        self.assertTrue(any("[scroll bar]" in l and "value=" in l for l in datetime), datetime)
        about = self.run_dialog("About Tavro...", "Ok", "about_dialog")
        self.assertTrue(any("[label] 'Version " in l for l in about), about)

    def test_4_focus_follows_tab(self):
        events = reader.Events("object:state-changed:focused")
        try:
            reader.find(self.frame, "menu item", "Tick Marks...").queryAction().doAction(0)
            dialog = Deadline(10).wait(lambda: reader.find(self.app, "dialog"), "the dialog")
            first = events.wait_for("the dialog's first focus", lambda e: e[1] == 1 and e[2] == "push button")
            self.assertEqual(first[3], "OK")
            before = len(events.seen)
            subprocess.run(["xdotool", "key", "Tab"], env=self.session.env, check=True, timeout=10)
            moved = events.wait_for("the focus on Tab", lambda e: e in events.seen[before:] and e[1] == 1)
            self.assertEqual(moved[2], "radio button")
            focused = [c for c in reader.tree(dialog) if "focused" in c]
            self.assertEqual(len(focused), 1, focused)
            reader.find(dialog, "push button", "Cancel").queryAction().doAction(0)
            Deadline(10).wait(lambda: reader.find(self.app, "dialog") is None, "the dialog gone")
        finally:
            events.close()

    def test_5_menu_checks_and_the_digital_face(self):
        events = reader.Events("object:state-changed:checked")
        try:
            face = reader.find(self.frame, "label")
            reader.find(self.frame, "menu item", "Digital").queryAction().doAction(0)
            events.wait_for("Digital checked", lambda e: e[1] == 1 and e[3] == "Digital")
            events.wait_for("Analog unchecked", lambda e: e[1] == 0 and e[3] == "Analog")
            # The digital readout shows the time alone unless the date is on.
            Deadline(10).wait(lambda: face.name in ("10:09", "10:10"), "the digital face's name")
            reader.find(self.frame, "menu item", "Analog").queryAction().doAction(0)
            events.wait_for("Analog checked again", lambda e: e[1] == 1 and e[3] == "Analog")
            Deadline(10).wait(lambda: face.name.endswith("Tuesday 22 December 2026"), "the analog face's name")
        finally:
            events.close()

    def test_6_menus_open_highlight_and_close(self):
        events = reader.Events("object:state-changed:expanded", "object:state-changed:focused")
        try:
            view = reader.find(self.frame, "menu", "View")
            view.queryAction().doAction(0)
            events.wait_for("View opened", lambda e: e[0].endswith("expanded") and e[1] == 1 and e[3] == "View")
            self.assertIn("expanded", reader.states(view))
            shown = [i.name for i in view if "showing" in reader.states(i)]
            self.assertIn("Digital", shown)
            for item in view:
                if "showing" in reader.states(item):
                    x, y, w, h = reader.extents(item)
                    self.assertGreater(w * h, 0, item.name)
            before = len(events.seen)
            subprocess.run(["xdotool", "key", "Down"], env=self.session.env, check=True, timeout=10)
            events.wait_for("an item highlighted",
                            lambda e: e in events.seen[before:] and e[0].endswith("focused") and e[1] == 1
                            and e[2] in ("menu item", "check menu item"))
            subprocess.run(["xdotool", "key", "Escape", "Escape"], env=self.session.env, check=True, timeout=10)
            events.wait_for("View closed", lambda e: e[0].endswith("expanded") and e[1] == 0 and e[3] == "View")
        finally:
            events.close()


def connections(session, address=None):
    """The processes connected to a bus, by name."""
    args = ["busctl", "--address=" + address] if address else ["busctl", "--user"]
    out = subprocess.run(args + ["list", "--no-legend", "--unique"], env=session.env, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True, timeout=10).stdout
    return [row.split()[2] for row in out.splitlines() if len(row.split()) > 2]


class SwitchTest(unittest.TestCase):
    """With the desktop's switch off the program is on no accessibility bus,
    joins when it is turned on and leaves when it is turned off; without an
    accessibility bus on the session it stays off every bus."""

    def test_switch_followed(self):
        session = Session(TAVRO, switch_on=False, time_of_day=START)
        try:
            address = subprocess.run(["busctl", "--user", "call", "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                      "GetAddress"], env=session.env, stdout=subprocess.PIPE, text=True,
                                     timeout=10).stdout.split('"')[1]
            Deadline(10).wait(lambda: "tavro" in connections(session), "the program on the session bus")
            subprocess.run(["xdotool", "sleep", "1"], env=session.env, timeout=10)  # a second of its life
            self.assertNotIn("tavro", connections(session, address))
            session.set_switch(True)
            Deadline(15).wait(lambda: "tavro" in connections(session, address), "the program joining")
            registered = subprocess.run(["busctl", "--address=" + address, "call", "org.a11y.atspi.Registry",
                                         "/org/a11y/atspi/accessible/root", "org.a11y.atspi.Accessible",
                                         "GetChildren"], env=session.env, stdout=subprocess.PIPE, text=True,
                                        timeout=10).stdout
            self.assertIn("/org/a11y/atspi/accessible/root", registered)
            session.set_switch(False)
            Deadline(15).wait(lambda: "tavro" not in connections(session, address), "the program leaving")
            self.assertIsNone(session.program.poll())
        finally:
            session.close()

    def test_a_bus_that_never_answers_leaves_the_clock_ticking(self):
        silent = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        path = os.path.join(os.environ.get("TMPDIR", "/tmp"), "tavro-silent-bus-%d" % os.getpid())
        if os.path.exists(path):
            os.unlink(path)
        silent.bind(path)
        silent.listen(1)  # takes the connection, never says a word
        session = Session(TAVRO, launcher=False, time_of_day=START,
                          program_env={"AT_SPI_BUS_ADDRESS": "unix:path=" + path})
        try:
            shot = os.path.join(session.tmp, "shot.png")
            xshot = os.path.join(os.path.dirname(TAVRO), "tools", "xshot")

            def picture():
                subprocess.run([xshot, shot], env=session.env, check=True, timeout=10)
                with open(shot, "rb") as f:
                    return f.read()

            Deadline(10).wait(lambda: subprocess.run(["xwininfo", "-name", "Tavro"], env=session.env,
                                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                                     timeout=10).returncode == 0, "the clock's window")
            first = picture()
            # The second hand moves on while the bus keeps silent.
            Deadline(10).wait(lambda: picture() != first, "the face's next second")
            self.assertIsNone(session.program.poll())
        finally:
            session.close()
            silent.close()
            os.unlink(path)

    def test_no_accessibility_bus(self):
        session = Session(TAVRO, launcher=False, time_of_day=START)
        try:
            # Asked once whether the session has one (without starting it),
            # then the session bus is left too.
            Deadline(10).wait(lambda: subprocess.run(["xwininfo", "-name", "Tavro"], env=session.env,
                                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                                     timeout=10).returncode == 0, "the clock's window")
            Deadline(10).wait(lambda: "tavro" not in connections(session), "the program off the session bus")
            self.assertIsNone(session.program.poll())
        finally:
            session.close()


if __name__ == "__main__":
    # a11y_test.py TAVRO CLASS [OUT_DIR]: one class a process, since pyatspi
    # stays with the first bus it met.
    TAVRO = os.path.abspath(sys.argv[1])
    OUT_DIR = sys.argv[3] if len(sys.argv) > 3 else None
    unittest.main(argv=[sys.argv[0], "-v", sys.argv[2]])
