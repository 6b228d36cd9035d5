"""A private desktop session with the accessibility bus, for reading the
program with pyatspi as a screen reader would: an Xvfb of its own, a
session bus of its own, the real at-spi-bus-launcher and registry, the
desktop's switch turned on, and the program started on them. Nothing
touches the user's display or buses."""

import os
import shutil
import signal
import subprocess
import tempfile
import time


class Deadline:
    def __init__(self, seconds):
        self.end = time.monotonic() + seconds

    def wait(self, condition, what, step=0.05):
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > self.end:
                raise TimeoutError("timed out waiting for " + what)
            time.sleep(step)


class Session:
    def __init__(self, tavro, switch_on=True, time_of_day="2026-12-22T10:08:30", args=(), launcher=True,
                 program_env=None):
        self.tmp = tempfile.mkdtemp(prefix="tavro-a11y-")
        self.children = []
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("DISPLAY", "WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS")}
        self.env["XDG_RUNTIME_DIR"] = self.tmp
        self.env["HOME"] = self.tmp
        self.env["USER_INI"] = os.path.join(self.tmp, "user.ini")
        self.env["NO_AT_BRIDGE"] = "1"  # the reader's own toolkit stays off the bus
        self.env["GSETTINGS_BACKEND"] = "memory"
        self.env.setdefault("LANG", "C.UTF-8")
        self.display = self._start_x()
        self.env["DISPLAY"] = self.display
        self.bus = self._start_session_bus()
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.bus
        if launcher:
            self._spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
            Deadline(20).wait(self._a11y_address, "the accessibility bus")
        if launcher and switch_on:
            self.set_switch(True)
        env = dict(self.env)
        if time_of_day:
            env["TAVRO_TIME"] = time_of_day
        env["TAVRO_DEVICE"] = "x11"
        env.update(program_env or {})
        self.program = self._spawn([tavro] + list(args), env=env)
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.bus
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        os.environ["DISPLAY"] = self.display

    def _spawn(self, argv, env=None, **kw):
        p = subprocess.Popen(argv, env=env or self.env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=kw.pop("stderr", subprocess.DEVNULL),
                             start_new_session=True, **kw)
        self.children.append(p)
        return p

    def _start_x(self):
        r, w = os.pipe()
        self._spawn(["Xvfb", "-displayfd", str(w), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                    pass_fds=(w,))
        os.close(w)
        with os.fdopen(r) as f:
            number = f.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        return ":" + number

    def _start_session_bus(self):
        p = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1", "--nopidfile"],
                             env=self.env, stdout=subprocess.PIPE, stdin=subprocess.DEVNULL,
                             start_new_session=True, text=True)
        self.children.append(p)
        address = p.stdout.readline().strip()
        if not address:
            raise RuntimeError("dbus-daemon did not start")
        return address

    def busctl(self, *args):
        return subprocess.run(["busctl", "--user"] + list(args), env=self.env, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True, timeout=10)

    def _a11y_address(self):
        r = self.busctl("call", "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress")
        return r.returncode == 0 and r.stdout.startswith("s ")

    def set_switch(self, on):
        self.busctl("set-property", "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Status", "IsEnabled", "b",
                    "true" if on else "false")

    def close(self):
        for p in reversed(self.children):
            if p.poll() is None:
                try:
                    os.killpg(p.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for p in reversed(self.children):
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(p.pid, signal.SIGKILL)
                p.wait()
            if p.stdout:
                p.stdout.close()
        shutil.rmtree(self.tmp, ignore_errors=True)
