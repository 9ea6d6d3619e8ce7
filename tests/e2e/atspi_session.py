"""A private desktop for reading a program through AT-SPI.

Its own Xvfb, its own D-Bus session bus and, on it, at-spi2-core's bus
launcher with the accessibility bus and the registry that it starts: the same
stack a screen reader talks to, shared with nothing else on the machine.
Everything is started in a process group of its own and ended with it.
"""

import ctypes
import os
import resource
import shutil
import signal
import subprocess
import tempfile
import threading
import time

_LAUNCHER_PLACES = (
    "/usr/libexec/at-spi-bus-launcher",
    "/usr/lib/at-spi2-core/at-spi-bus-launcher",
)


def bus_launcher():
    for place in _LAUNCHER_PLACES:
        if os.access(place, os.X_OK):
            return place
    return None


def _no_core():
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


def _launcher_takes_a11y(launcher):
    # at-spi2-core 2.62 dropped --a11y (its usage line still names it) and
    # aborts on it; one that takes it gets as far as looking for a session
    # bus, here one that does not exist, and says so.
    nowhere = dict(os.environ, DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent", DISPLAY="")
    probe = subprocess.run([launcher, "--a11y=1"], env=nowhere, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                           text=True, timeout=10, preexec_fn=_no_core)
    return probe.returncode >= 0 and "usage:" not in probe.stderr


_PR_SET_PDEATHSIG = 1


def _end_with_parent():
    # If the test dies without cleaning up (a fatal error in the AT-SPI
    # library aborts it), what it started ends too.
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(_PR_SET_PDEATHSIG, signal.SIGTERM)


class Session:
    def __init__(self, width=1024, height=768):
        self._processes = []
        self._dir = tempfile.mkdtemp(prefix="tarvol-atspi-")
        try:
            self.display = self._start_xvfb(width, height)
            self.bus = self._start_session_bus()
            self.env = dict(os.environ, DISPLAY=self.display, DBUS_SESSION_BUS_ADDRESS=self.bus,
                            XDG_RUNTIME_DIR=self._dir)
            # Whatever the desktop outside had must not leak in.
            self.env.pop("AT_SPI_BUS_ADDRESS", None)
            self._start_accessibility_bus()
            # This process reads the tree through the same buses.
            os.environ.update(DISPLAY=self.display, DBUS_SESSION_BUS_ADDRESS=self.bus)
            os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        except BaseException:
            self.close()
            raise

    def spawn(self, argv, env=None, **kwargs):
        process = subprocess.Popen(argv, env=env if env is not None else self.env, start_new_session=True,
                                   preexec_fn=_end_with_parent, **kwargs)
        self._processes.append(process)
        return process

    def close(self):
        for process in reversed(self._processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for process in reversed(self._processes):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
            # What a process of ours left behind in its group (the
            # accessibility bus, the registry it activated) goes with it.
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        self._processes.clear()
        shutil.rmtree(self._dir, ignore_errors=True)

    def _start_xvfb(self, width, height):
        # Xvfb picks a free display itself and names it on the pipe: no race
        # with other servers started at the same time. Without -noreset the
        # server resets whenever its last client leaves: the accessibility
        # bus launcher connects only to leave its address on the root window
        # and goes, and a program connecting during that reset was refused
        # and aborted by Qt ("could not connect to display", about once in
        # thirty starts), its address lost with the reset too.
        read_end, write_end = os.pipe()
        try:
            self.spawn(["Xvfb", "-displayfd", str(write_end), "-noreset", "-screen", "0", f"{width}x{height}x24",
                        "-nolisten", "tcp"], env=os.environ, pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
            os.close(write_end)
            write_end = -1
            with os.fdopen(read_end, "r") as pipe:
                read_end = -1
                number = pipe.readline().strip()
        finally:
            for fd in (read_end, write_end):
                if fd >= 0:
                    os.close(fd)
        if not number:
            raise RuntimeError("Xvfb did not start")
        return ":" + number

    def _start_session_bus(self):
        process = self.spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                              f"--address=unix:dir={self._dir}", "--print-address=1"], env=os.environ,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        address = process.stdout.readline().strip()
        if not address:
            raise RuntimeError("dbus-daemon did not start")
        return address

    def _start_accessibility_bus(self):
        launcher = bus_launcher()
        if launcher is None:
            raise RuntimeError("at-spi-bus-launcher is not installed (package at-spi2-core)")
        # The bus marked enabled where the launcher still takes it; a newer
        # one reads the desktop's setting, and the program under test is
        # made accessible whatever the bus says.
        argv = [launcher, "--launch-immediately"] + (["--a11y=1"] if _launcher_takes_a11y(launcher) else [])
        self.spawn(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            self.accessibility_bus = self._accessibility_bus_address()
            if self.accessibility_bus:
                return
            time.sleep(0.05)
        raise RuntimeError("the accessibility bus did not come up")

    def _accessibility_bus_address(self):
        # Asked only once the launcher owns its name: asking earlier would
        # have the session bus start another launcher of its own.
        owned = subprocess.run(["dbus-send", "--session", "--print-reply=literal", "--dest=org.freedesktop.DBus",
                                "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"],
                               env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, timeout=10)
        if "true" not in owned.stdout:
            return ""
        reply = subprocess.run(["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
                                "/org/a11y/bus", "org.a11y.Bus.GetAddress"], env=self.env,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, timeout=10)
        return reply.stdout.strip() if reply.returncode == 0 else ""


class KeyAnswers:
    """Whether every key the program has passed on to the screen reader has
    been answered, watched on the accessibility bus as a monitor.

    Qt's bridge holds each key press and release back, asks the registry
    whether a screen reader keeps it (NotifyListenersSync) and waits 100 ms
    for the answer, a bound of Qt's own. When it runs out it hands the
    program every key it holds, and an answer that still comes later is
    taken for whichever key it holds next: a key the screen reader kept
    for itself (its own commands) then swallows that one. On a loaded
    machine a screen reader often takes longer than 100 ms, so the next key
    is typed only once every question so far has had its answer, late or
    not."""

    _CALL = ("type='method_call',interface='org.a11y.atspi.DeviceEventController',"
             "member='NotifyListenersSync'")

    def __init__(self, address):
        from gi.repository import Gio, GLib
        self._changed = threading.Condition()
        self._asked = 0
        self._open = set()
        flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
        self._connection = Gio.DBusConnection.new_for_address_sync(address, flags, None, None)
        self._connection.add_filter(self._seen)
        self._connection.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.Monitoring",
                                   "BecomeMonitor",
                                   GLib.Variant("(asu)", ([self._CALL, "type='method_return'", "type='error'"], 0)),
                                   None, Gio.DBusCallFlags.NONE, 10000, None)

    def _seen(self, connection, message, incoming):
        from gi.repository import Gio
        if not incoming:
            return message
        kind = message.get_message_type()
        with self._changed:
            if kind == Gio.DBusMessageType.METHOD_CALL:
                if message.get_member() == "NotifyListenersSync":
                    self._asked += 1
                    self._open.add((message.get_sender(), message.get_serial()))
                    self._changed.notify_all()
            elif (message.get_destination(), message.get_reply_serial()) in self._open:
                self._open.discard((message.get_destination(), message.get_reply_serial()))
                self._changed.notify_all()
        # A monitor only listens: nothing it overhears is handled further,
        # but what is meant for it (the answer to BecomeMonitor) is.
        return message if message.get_destination() == connection.get_unique_name() else None

    def asked(self):
        """How many keys the program has asked about so far."""
        with self._changed:
            return self._asked

    def wait(self, count, timeout):
        """Until `count` keys have been asked about and all of them
        answered; False if that is not so within `timeout` seconds."""
        deadline = time.monotonic() + timeout
        with self._changed:
            while self._asked < count or self._open:
                left = deadline - time.monotonic()
                if left <= 0:
                    return False
                self._changed.wait(left)
            return True

    def describe(self):
        with self._changed:
            return f"{self._asked} keys asked about, {len(self._open)} of them unanswered"

    def close(self):
        self._connection.close_sync(None)


SKIPPED = 77


def test_main(doc, missing, run, failure):
    """A test's command line: PROGRAM as its one argument; `missing()` names
    what it needs and is not installed (None when all is there), which
    skips it (77) outside CI and fails it in CI; `run(program)` plays, and
    raises `failure` with what went wrong."""
    import sys
    import traceback
    if len(sys.argv) != 2:
        print(doc, file=sys.stderr)
        return 2
    lack = missing()
    if lack:
        if os.environ.get("CI") == "true":
            print(f"FAILED: {lack}", file=sys.stderr)
            return 1
        print(f"SKIPPED: {lack}")
        return SKIPPED
    started = time.monotonic()
    try:
        run(sys.argv[1])
    except failure as error:
        print(f"FAILED after {time.monotonic() - started:.1f} s: {error}", file=sys.stderr)
        return 1
    except Exception:
        traceback.print_exc()
        return 1
    print(f"PASSED in {time.monotonic() - started:.1f} s")
    return 0
