# SPDX-License-Identifier: GPL-3.0-or-later
"""A lab program on a Wayland compositor (weston, headless, drawing with pixman), driven
through AT-SPI, as Qt's native Wayland plugin runs it: after an error box the identification
window stays above the maximized lab window. Weston's screenshots land in the screenshots
directory of the build.

    python3 wayland_test.py --lab plate --bin BUILD/bin --screenshots BUILD/screenshots
"""

import argparse
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import dbus

from desktop import _terminate, _with_descendants, accessibility_bus, accessible_application, remove_runtime, wait_until

ARGS = None
WIDTH, HEIGHT = 1280, 800
PANEL = 40  # rows of weston's panel at the top, with its clock


class Weston:
    """weston with a session D-Bus and the accessibility bus; ends what it started by id."""

    def __enter__(self):
        self.children, self.daemons = [], []
        self.runtime = tempfile.mkdtemp()  # 0700, as XDG_RUNTIME_DIR must be
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                            "AT_SPI_BUS_ADDRESS", "QT_QPA_PLATFORM")}
        env["XDG_RUNTIME_DIR"] = self.runtime
        env["WAYLAND_DISPLAY"] = "physlabs-test"
        self.env = env
        try:
            self.spawn(["weston", "--backend=headless-backend.so", "--use-pixman", "--debug",
                        f"--width={WIDTH}", f"--height={HEIGHT}", "--idle-time=0",
                        "--socket=physlabs-test", "--no-config"])
            wait_until("weston's socket", lambda: os.path.exists(os.path.join(self.runtime, "physlabs-test")))
            out = subprocess.run(["dbus-daemon", "--session", "--fork", "--nopidfile",
                                  "--print-address=1", "--print-pid=1"], env=env,
                                 capture_output=True, text=True, check=True).stdout
            address, pid = out.split()[:2]
            self.daemons.append(int(pid))
            env["DBUS_SESSION_BUS_ADDRESS"] = address
            self.spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
            self.a11y = accessibility_bus(dbus.bus.BusConnection(address))
            self.shot("desktop")  # the panel drawn
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        pids = [p.pid for p in self.children if p.poll() is None] + self.daemons
        _terminate(_with_descendants(pids), 3.0)
        for process in self.children:
            process.wait(timeout=5)
        remove_runtime(self.runtime)

    def spawn(self, argv, env=None):
        process = subprocess.Popen(argv, env=env or self.env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.children.append(process)
        return process

    def shot(self, name):
        """The screen as weston draws it: (its PNG's path, its rows of RGB bytes)."""
        directory = tempfile.mkdtemp()
        try:
            subprocess.run(["weston-screenshooter"], env=self.env, cwd=directory, timeout=30, check=True)
            (png,) = glob.glob(os.path.join(directory, "*.png"))
            path = os.path.join(ARGS.screenshots, f"{ARGS.lab}-wayland-{name}.png")
            shutil.move(png, path)
        finally:
            shutil.rmtree(directory, ignore_errors=True)
        raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True,
                             timeout=30, check=True).stdout
        return path, [raw[y * WIDTH * 3:(y + 1) * WIDTH * 3] for y in range(HEIGHT)]

    def application(self, pid):
        return accessible_application(self.a11y, pid)


def changed_box(before, after):
    """The bounding box (left, top, right, bottom) of the pixels that differ, below the panel."""
    rows = [y for y in range(PANEL, HEIGHT) if before[y] != after[y]]
    if not rows:
        return None
    columns = [x for y in rows for x in range(WIDTH) if before[y][3 * x:3 * x + 3] != after[y][3 * x:3 * x + 3]]
    return min(columns), rows[0], max(columns), rows[-1]


def is_red(pixel):
    return pixel[0] > 200 and pixel[1] < 80 and pixel[2] < 80


def find_band(rows, band):
    """Where the band of pixel rows stands whole in the screen's rows: (x, y), or None."""
    for y in range(HEIGHT - len(band) + 1):
        start = rows[y].find(band[0])
        while start >= 0:
            if start % 3 == 0 and all(rows[y + i][start:start + len(line)] == line for i, line in enumerate(band)):
                return start // 3, y
            start = rows[y].find(band[0], start + 1)
    return None


def found(what, search):
    """The first result of search() that is not None, asked again while the program's
    accessible objects are being made or replaced under it."""
    def attempt():
        try:
            return search()
        except dbus.DBusException:
            return None
    return wait_until(what, attempt)


def press(accessible):
    """The accessible's first action, as a screen reader's user presses it; the program answers
    only after the modal box it opens has closed, so no answer is awaited."""
    accessible._object.DoAction(0, dbus_interface="org.a11y.atspi.Action", ignore_reply=True)


class LabOnWayland(unittest.TestCase):

    def test_after_the_error_box_the_identification_window_is_above_the_lab_window(self):
        with Weston() as weston:
            _, empty = weston.shot("empty")
            env = dict(weston.env, QT_QPA_PLATFORM="wayland", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                       LC_ALL="C.UTF-8")
            program = weston.spawn([os.path.join(ARGS.bin, ARGS.lab)], env=env)
            app = weston.application(program.pid)
            field = found("the field", lambda: app.find(lambda a: a.role == "text"))
            time.sleep(1.0)  # drawn
            _, form1_alone = weston.shot("form1")
            box = changed_box(empty, form1_alone)
            self.assertIsNotNone(box, "Form1 is not drawn")
            left, top, right, bottom = box
            # Form1's red prompt, the rows of its first line: below the title bar, which is
            # drawn otherwise when the window is active, above the field, clear of the shadow.
            red = [(x, y) for y in range(top, bottom + 1) for x in range(left, right + 1)
                   if is_red(form1_alone[y][3 * x:3 * x + 3])]
            self.assertTrue(red, "no prompt in Form1")
            per_row = {}
            for _, y in red:
                per_row[y] = per_row.get(y, 0) + 1
            first = min(y for y, count in per_row.items() if count >= 20)  # text, not the icon
            xs = [x for x, y in red if first <= y < first + 12]
            band = [form1_alone[y][3 * min(xs):3 * (max(xs) + 1)] for y in range(first, first + 12)]

            text = field._object
            text.DeleteText(0, 1000, dbus_interface="org.a11y.atspi.EditableText")
            text.InsertText(0, "abc", 3, dbus_interface="org.a11y.atspi.EditableText")
            button = found("the button", lambda: app.find(lambda a: a.role == "push button" and a.name == "ВВОД"))
            press(button)
            alert = found("the error box", lambda: app.find(lambda a: a.role in ("alert message", "alert", "dialog")))
            ok = found("its OK", lambda: alert.find(lambda a: a.role == "push button"))
            time.sleep(1.0)
            weston.shot("error")
            press(ok)
            found("the error box gone",
                  lambda: app.find(lambda a: a.role in ("alert message", "alert", "dialog")) is None or None)
            time.sleep(1.0)
            path, after = weston.shot("after-ok")
            # The lab window covers the desktop, and Form1 stands whole above it.
            self.assertNotEqual(after[HEIGHT - 10], empty[HEIGHT - 10], f"no lab window in {path}")
            self.assertIsNotNone(find_band(after, band), f"Form1 is not above the lab window in {path}")
            self.assertIsNone(program.poll())


    def test_at_200_percent_the_places_are_the_screens_pixels(self):
        """Under QT_SCALE_FACTOR=2 Form1, its button and its field are twice their size at 100 %
        over AT-SPI, and the controls stand at twice their places in the window."""
        def places(scale):
            with Weston() as weston:
                env = dict(weston.env, QT_QPA_PLATFORM="wayland", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                           LC_ALL="C.UTF-8", QT_SCALE_FACTOR=str(scale))
                program = weston.spawn([os.path.join(ARGS.bin, ARGS.lab)], env=env)
                app = weston.application(program.pid)
                field = found("the field", lambda: app.find(lambda a: a.role == "text"))
                button = found("the button", lambda: app.find(lambda a: a.role == "push button"))
                window = found("Form1", lambda: app.children()[0])
                time.sleep(1.0)  # shown and laid out
                wx, wy, width, height = found("Form1's place", window.extents)
                return [(width, height)] + [(x - wx, y - wy, w, h) for x, y, w, h in
                                            (found("a place", c.extents) for c in (button, field))]
        at_100, at_200 = places(1), places(2)
        for one, two in zip(at_100, at_200):
            self.assertTrue(all(abs(b - 2 * a) <= 1 for a, b in zip(one, two)), f"{two} at 200 %, {one} at 100 %")


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--lab", required=True)
    parser.add_argument("--bin", required=True)
    parser.add_argument("--screenshots", required=True)
    ARGS, rest = parser.parse_known_args()
    os.makedirs(ARGS.screenshots, exist_ok=True)
    result = unittest.main(argv=[sys.argv[0], "-v", *rest], exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
