"""Reading the program through pyatspi, as a screen reader does: finding
it on the desktop, printing a tree, listening for events. Import after the
session's bus is in the environment (pyatspi connects when imported)."""

import time

from gi.repository import GLib
import pyatspi

from atspi_session import Deadline


def find_app(name="tavro", seconds=20):
    desktop = pyatspi.Registry.getDesktop(0)

    def lookup():
        for app in desktop:
            if app is not None and app.name == name:
                return app
        return None

    return Deadline(seconds).wait(lookup, name + " on the accessibility bus", 0.1)


def states(acc):
    names = [str(s.value_nick) for s in acc.getState().getStates()]
    return sorted(names)


def extents(acc):
    try:
        e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return (e.x, e.y, e.width, e.height)
    except NotImplementedError:
        return None


def actions(acc):
    try:
        a = acc.queryAction()
    except NotImplementedError:
        return []
    return [(a.getName(i), a.getKeyBinding(i)) for i in range(a.nActions)]


def line(acc):
    parts = ["[%s] %r" % (acc.getRoleName(), acc.name)]
    s = states(acc)
    if s:
        parts.append("states=" + ",".join(s))
    e = extents(acc)
    if e:
        parts.append("extents=%d,%d %dx%d" % e)
    for name, key in actions(acc):
        parts.append("action=%s%s" % (name, " key=" + key if key else ""))
    try:
        v = acc.queryValue()
        parts.append("value=%g [%g..%g]" % (v.currentValue, v.minimumValue, v.maximumValue))
    except NotImplementedError:
        pass
    return " ".join(parts)


def tree(acc, depth=0):
    out = ["  " * depth + line(acc)]
    for child in acc:
        if child is not None:
            out.extend(tree(child, depth + 1))
    return out


def find(acc, role, name=None):
    """The first object below acc (depth first) with the role and name."""
    for child in acc:
        if child is None:
            continue
        if child.getRoleName() == role and (name is None or child.name == name):
            return child
        hit = find(child, role, name)
        if hit is not None:
            return hit
    return None


class Events:
    """The events of the given types, as they come."""

    def __init__(self, *types):
        self.seen = []
        self.types = types
        for t in types:
            pyatspi.Registry.registerEventListener(self._on, t)

    def _on(self, event):
        try:
            name = event.source.name
            role = event.source.getRoleName()
        except Exception:  # the object may be gone already
            name, role = None, None
        self.seen.append((event.type, event.detail1, role, name, event.any_data))

    def pump(self, seconds=0.0):
        end = time.monotonic() + seconds
        context = GLib.MainContext.default()
        while True:
            while context.iteration(False):
                pass
            if time.monotonic() >= end:
                return
            time.sleep(0.02)

    def wait_for(self, what, match, seconds=15):
        def found():
            self.pump()
            for e in self.seen:
                if match(e):
                    return e
            return None
        return Deadline(seconds).wait(found, what, 0.02)

    def close(self):
        for t in self.types:
            pyatspi.Registry.deregisterEventListener(self._on, t)
