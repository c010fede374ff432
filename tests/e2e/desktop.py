# SPDX-License-Identifier: GPL-3.0-or-later
"""A student's desktop for the end-to-end tests: a virtual X server with a window manager and
the us,ru keyboard, a session D-Bus with the accessibility bus, keys pressed with xdotool, and
a small AT-SPI client. Every process started here is ended by its id when the desktop closes,
together with whatever those processes started themselves."""

import argparse
import contextlib
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import dbus

TIMEOUT = 30.0  # seconds; every wait is bounded by it, generous for a loaded 2-core machine


class TimedOut(AssertionError):
    pass


def wait_until(what, condition, timeout=TIMEOUT, interval=0.05):
    """Returns the first true value of condition(); fails after `timeout` seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimedOut(f"timed out waiting for {what}")
        time.sleep(interval)


def _parents():
    parents = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            parents[int(entry)] = int(fields[1])
        except (OSError, IndexError, ValueError):
            pass
    return parents


def _alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def _with_descendants(pids):
    parents = _parents()
    found = set(pids)
    grew = True
    while grew:
        grew = False
        for pid, parent in parents.items():
            if parent in found and pid not in found:
                found.add(pid)
                grew = True
    return found


def session_processes(runtime):
    """Every process whose environment names `runtime` as its XDG_RUNTIME_DIR: what a test's
    session started, with what its buses started in turn (a portal, the accessibility
    registry), whose parent the buses leave to be init."""
    found = []
    mark = f"XDG_RUNTIME_DIR={runtime}".encode()
    for entry in os.listdir("/proc"):
        if entry.isdigit() and int(entry) != os.getpid():
            try:
                with open(f"/proc/{entry}/environ", "rb") as environ:
                    if mark in environ.read().split(b"\0"):
                        found.append(int(entry))
            except OSError:
                pass
    return found


def remove_runtime(runtime):
    """Ends what is left of a session in `runtime`, then removes the folder with what is in
    it, once a portal's documents (a FUSE mount there) have left with the portal."""
    _terminate(_with_descendants(session_processes(runtime)), 3.0)

    def mounts():
        with open("/proc/self/mountinfo") as mountinfo:
            return [line.split()[4] for line in mountinfo if line.split()[4].startswith(runtime + "/")]
    deadline = time.monotonic() + 5.0
    while mounts() and time.monotonic() < deadline:
        time.sleep(0.05)
    for mount in mounts():
        subprocess.run(["fusermount3", "-u", "-z", mount], stdin=subprocess.DEVNULL, capture_output=True)
    shutil.rmtree(runtime, ignore_errors=True)


class Started:
    """A context manager over `_start()` and `close()`: a start that fails closes what it
    had started."""

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()


class Desktop(Started):
    """Use as a context manager: `with Desktop() as desktop: ...`."""

    def __init__(self, width=1600, height=1000):
        self.width, self.height = width, height
        self._children = []  # Popen objects, in the order of starting
        self._daemons = []  # pids of processes that detached themselves
        self._runtime = None  # the session's XDG_RUNTIME_DIR
        self.env = None

    # --- processes -------------------------------------------------------------------------

    def spawn(self, argv, env=None, **kwargs):
        process = subprocess.Popen(argv, env=env or self.env, stdin=subprocess.DEVNULL,
                                   stdout=kwargs.pop("stdout", subprocess.DEVNULL),
                                   stderr=kwargs.pop("stderr", subprocess.DEVNULL), **kwargs)
        self._children.append(process)
        return process

    def end(self, process, timeout=3.0):
        """Ends one process that this desktop started, and what it started, by their ids."""
        _terminate(_with_descendants([process.pid]), timeout)
        try:
            process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait(timeout=timeout)

    def run(self, argv, timeout=TIMEOUT, check=True):
        return subprocess.run(argv, env=self.env, stdin=subprocess.DEVNULL, capture_output=True,
                              text=True, timeout=timeout, check=check).stdout

    # --- start and end ---------------------------------------------------------------------

    def _start(self):
        env = dict(os.environ)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS",
                     "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"):
            env.pop(name, None)
        # A runtime folder of the session's own, not the machine's desktop's: the buses and
        # what they start (the accessibility bus, a portal) write there, and the session bus
        # reads its services from there. Removed with what is in it, after every process that
        # names it.
        self._runtime = tempfile.mkdtemp()
        env["XDG_RUNTIME_DIR"] = self._runtime
        # Xvfb picks a free display itself and writes its number to the pipe.
        read_end, write_end = os.pipe()
        self.spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                    f"{self.width}x{self.height}x24", "-nolisten", "tcp", "-noreset"],
                   env=env, pass_fds=(write_end,))
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + TIMEOUT
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n") and time.monotonic() < deadline:
                chunk = os.read(pipe.fileno(), 16)
                if not chunk:
                    break
                number += chunk
        if not number.strip():
            raise TimedOut("Xvfb did not report its display")
        env["DISPLAY"] = ":" + number.decode().strip()
        self.env = env

        output = self.run(["dbus-daemon", "--session", "--fork", "--nopidfile",
                           "--print-address=1", "--print-pid=1"])
        address, pid = output.split()[:2]
        self._daemons.append(int(pid))
        env["DBUS_SESSION_BUS_ADDRESS"] = address

        self.spawn(["openbox", "--sm-disable"])
        self.run(["setxkbmap", "-layout", "us,ru"])  # else typed Cyrillic letters are lost
        # The first key that xdotool presses switches the server's keyboard to its test device,
        # and the window manager reloads its key bindings on that change, letting the key itself
        # through ungrabbed now and then (a lost Alt+F4). Press a harmless key before any program
        # starts, then wait for an answer that the window manager gives after it: one desktop,
        # asked for until the started window manager grants it.
        self.key("shift")

        def one_desktop():
            self.run(["xdotool", "set_num_desktops", "1"], check=False)
            return self.run(["xdotool", "get_num_desktops"], check=False).strip() == "1"
        wait_until("the window manager", one_desktop)

        self.spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        self._session = dbus.bus.BusConnection(address)
        self.a11y = accessibility_bus(self._session)

        def registry():  # started on the first call; the programs register with it
            try:
                return Accessible(self.a11y, "org.a11y.atspi.Registry",
                                  "/org/a11y/atspi/accessible/root").role
            except dbus.DBusException:
                return None
        wait_until("the accessibility registry", registry)

    def close(self):
        pids = [p.pid for p in self._children if p.poll() is None] + self._daemons
        _terminate(_with_descendants(pids), 3.0)
        for process in self._children:
            try:
                process.wait(timeout=3.0)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait(timeout=3.0)
        self._children.clear()
        self._daemons.clear()
        if self._runtime:
            remove_runtime(self._runtime)
            self._runtime = None

    @contextlib.contextmanager
    def backtrace_on_timeout(self, pid):
        """A wait on process `pid` that times out first writes what each of its threads is
        doing to the standard error, for the report of the failure."""
        try:
            yield
        except (TimedOut, subprocess.TimeoutExpired):
            try:
                sys.stderr.write(subprocess.run(
                    ["gdb", "-p", str(pid), "-batch", "-nx", "-ex", "thread apply all bt"],
                    stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=60).stdout)
            except (OSError, subprocess.TimeoutExpired) as error:
                sys.stderr.write(f"no backtrace of {pid}: {error}\n")
            raise

    # --- the keyboard and the windows ------------------------------------------------------

    def key(self, *keys, delay=30):
        """Presses the keys one after another, `delay` milliseconds apart."""
        self.run(["xdotool", "key", "--delay", str(delay), *keys])

    def type(self, text):
        self.run(["xdotool", "type", "--delay", "30", text], timeout=30)

    def windows(self, pid):
        """The ids of the mapped top-level windows of process `pid`."""
        out = self.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid),
                        "--name", ""], check=False)
        return [int(line) for line in out.split()]

    def active_window(self):
        out = self.run(["xdotool", "getactivewindow"], check=False).strip()
        return int(out) if out else None

    def title(self, window):
        return self.run(["xdotool", "getwindowname", str(window)], check=False).strip()

    def net_wm_state(self, window):
        return self.run(["xprop", "-id", str(window), "_NET_WM_STATE"], check=False)

    def client_rect(self, window):
        """(x, y, width, height) of the window without its frame, in the screen's pixels."""
        # xwininfo's absolute corner of the client; xdotool's adds the frame's offset once more
        info = dict(line.strip().split(": ", 1) for line in self.run(
            ["xwininfo", "-id", str(window)]).splitlines() if ": " in line)
        return (int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]),
                int(info["Width"]), int(info["Height"]))

    def outer_rect(self, window):
        """(x, y, width, height) of the window with its frame, on the screen."""
        x, y, w, h = self.client_rect(window)
        extents = self.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"], check=False)
        left = right = top = bottom = 0
        if "=" in extents:
            left, right, top, bottom = (int(v) for v in extents.split("=", 1)[1].split(","))
        return x - left, y - top, w + left + right, h + top + bottom

    def screenshot(self, path):
        importer = next((p for p in ("import-im6.q16", "import")
                         if subprocess.run(["sh", "-c", f"command -v {p}"],
                                           capture_output=True).returncode == 0), "import")
        self.run([importer, "-window", "root", path], timeout=30)

    # --- AT-SPI ----------------------------------------------------------------------------

    def application(self, pid):
        """The accessible application of process `pid`, once it has registered."""
        return accessible_application(self.a11y, pid)


def run_tests(rest, on_desktop, width=1600, height=1000):
    """Runs the calling module's tests (those named in `rest`, or all) on one desktop, which
    `on_desktop` is given first; exits with the run's verdict."""
    with Desktop(width, height) as desktop:
        on_desktop(desktop)
        result = unittest.main(module="__main__", argv=[sys.argv[0], "-v", *rest], exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)


def lab_arguments():
    """The command line of a test of one lab: --lab and --bin, the rest left to unittest."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--lab", required=True)
    parser.add_argument("--bin", required=True, help="the directory of the program and labkey")
    return parser.parse_known_args()


def _terminate(pids, timeout):
    pids = [pid for pid in pids if pid != os.getpid()]
    for pid in pids:
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
    deadline = time.monotonic() + timeout
    while any(_alive(pid) for pid in pids) and time.monotonic() < deadline:
        time.sleep(0.05)
    for pid in pids:
        if _alive(pid):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass


ATSPI = "org.a11y.atspi."
STATE_ACTIVE, STATE_FOCUSED, STATE_SHOWING = 1, 12, 25


def accessibility_bus(session):
    """A connection to the accessibility bus that at-spi-bus-launcher keeps for the session bus
    `session`, once the launcher answers there."""
    def address():
        try:
            bus = session.get_object("org.a11y.Bus", "/org/a11y/bus", introspect=False)
            return str(bus.GetAddress(dbus_interface="org.a11y.Bus"))
        except dbus.DBusException:
            return None
    return dbus.bus.BusConnection(wait_until("the accessibility bus", address))


def accessible_application(a11y, pid):
    """The accessible application of process `pid` on the accessibility bus `a11y`, once it has
    registered."""
    def find():
        try:
            root = Accessible(a11y, "org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")
            for app in root.children():
                owner = a11y.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus", introspect=False)
                if int(owner.GetConnectionUnixProcessID(
                        app.bus_name, dbus_interface="org.freedesktop.DBus")) == pid:
                    return app
        except dbus.DBusException:
            pass
        return None
    return wait_until(f"the accessible application of {pid}", find)


class Accessible:
    """One object on the accessibility bus."""

    def __init__(self, bus, bus_name, path):
        self.bus, self.bus_name, self.path = bus, str(bus_name), str(path)
        self._object = bus.get_object(self.bus_name, self.path, introspect=False)

    def _call(self, interface, method, *args):
        return getattr(self._object, method)(*args, dbus_interface=ATSPI + interface)

    def _property(self, interface, name):
        return self._object.Get(ATSPI + interface, name,
                                dbus_interface="org.freedesktop.DBus.Properties")

    def insert_text(self, position, text):
        """Inserts text as an assistive tool would; True when the object took it."""
        return bool(self._call("EditableText", "InsertText", position, text, len(text)))

    def _ref(self, ref):
        return None if str(ref[1]) == "/org/a11y/atspi/null" else Accessible(self.bus, ref[0], ref[1])

    @property
    def name(self):
        return str(self._property("Accessible", "Name"))

    @property
    def role(self):
        return str(self._call("Accessible", "GetRoleName"))

    def states(self):
        words = self._call("Accessible", "GetState")
        return {bit + 32 * i for i, word in enumerate(words) for bit in range(32) if word >> bit & 1}

    def extents(self):
        """(x, y, width, height) on the screen, as a magnifier takes them: the screen's pixels."""
        return tuple(int(v) for v in self._call("Component", "GetExtents", 0))

    def character_extents(self, offset):
        return tuple(int(v) for v in self._call("Text", "GetCharacterExtents", offset, 0))

    def children(self):
        return [self._ref(ref) for ref in self._call("Accessible", "GetChildren")]

    def find(self, predicate):
        """The first object of this subtree, depth first, that fits; tables' cells are skipped."""
        if predicate(self):
            return self
        if self.role == "table":
            return None
        for child in self.children():
            if child is not None:
                found = child.find(predicate)
                if found is not None:
                    return found
        return None

    def focused(self):
        return self.find(lambda a: STATE_FOCUSED in a.states())

    # the Table interface
    def table_size(self):
        return int(self._property("Table", "NRows")), int(self._property("Table", "NColumns"))

    def cell(self, row, column):
        return self._ref(self._call("Table", "GetAccessibleAt", row, column))

    def column_header(self, column):
        return self._ref(self._call("Table", "GetColumnHeader", column))

    def row_header(self, row):
        return self._ref(self._call("Table", "GetRowHeader", row))
