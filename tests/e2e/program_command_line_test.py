# SPDX-License-Identifier: GPL-3.0-or-later
"""The lab programs before any window: --version and --help, and a start without a display.

    python3 program_command_line_test.py --bin BUILD/bin --version 1.0.0.0 --labs cylinder plate
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from desktop import remove_runtime

ARGS = None


def run(lab, *arguments, **variables):
    """The program run with no display at all, and `variables` added to its environment."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env.update(variables, LC_ALL="C.UTF-8")
    return subprocess.run([os.path.join(ARGS.bin, lab), *arguments], env=env,
                          stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=30)


class CommandLine(unittest.TestCase):

    def runtime_folder(self):
        """A fresh XDG_RUNTIME_DIR, removed last with whatever the program or a bus wrote into
        it (dbus-1/services, a portal's documents), after every process that names it."""
        runtime = tempfile.mkdtemp()
        self.addCleanup(remove_runtime, runtime)
        return runtime

    def test_version_and_help_need_no_display(self):
        for lab in ARGS.labs:
            with self.subTest(lab=lab):
                version = run(lab, "--version")
                self.assertEqual((version.returncode, version.stdout, version.stderr),
                                 (0, f"{lab} {ARGS.version}\n", ""))
                help = run(lab, "--help")
                self.assertEqual((help.returncode, help.stderr), (0, ""))
                self.assertTrue(help.stdout.startswith(f"{lab} {ARGS.version} — "), help.stdout)
                self.assertIn("--version", help.stdout)

    def test_without_a_display_it_says_so_and_exits_with_1(self):
        cases = [  # added variables, the unset variables that the message names
            ({}, "переменные окружения DISPLAY и WAYLAND_DISPLAY не заданы"),
            ({"QT_QPA_PLATFORM": "xcb"}, "переменная окружения DISPLAY не задана"),
        ]
        for lab in ARGS.labs:
            for variables, unset in cases:
                with self.subTest(lab=lab, variables=variables):
                    result = run(lab, **variables)
                    self.assertEqual((result.returncode, result.stdout), (1, ""))
                    self.assertEqual(result.stderr.splitlines()[0],
                                     f"{lab}: нужен графический рабочий стол, а {unset}.")

    def test_a_display_that_cannot_be_reached_is_named_and_exits_with_1(self):
        free = next(n for n in range(158, 400) if not os.path.exists(f"/tmp/.X11-unix/X{n}"))
        runtime = self.runtime_folder()  # with no compositor's socket in it
        cases = [  # added variables, the message's Russian line after "а "
            ({"DISPLAY": f":{free}"}, f"X11-дисплей «:{free}» недоступен."),
            ({"DISPLAY": "nohost.invalid:0"}, "X11-дисплей «nohost.invalid:0» недоступен."),
            ({"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": "wayland-none", "XDG_RUNTIME_DIR": runtime},
             "Wayland-дисплей «wayland-none» недоступен."),
        ]
        lab = ARGS.labs[0]
        for variables, unreachable in cases:
            with self.subTest(variables=variables):
                result = run(lab, **variables)
                self.assertEqual((result.returncode, result.stdout), (1, ""))
                self.assertEqual(result.stderr.splitlines()[0],
                                 f"{lab}: нужен графический рабочий стол, а {unreachable}")
                self.assertTrue(result.stderr.splitlines()[1].startswith(f"{lab}: needs a graphical desktop"))
                self.assertEqual(len(result.stderr.splitlines()), 2, result.stderr)

    @unittest.skipIf(shutil.which("Xvfb") is None, "no Xvfb (./lab test installs it)")
    def test_a_chosen_wayland_that_cannot_be_used_falls_back_to_x11(self):
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp"],
                                pass_fds=(write_end,), stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        runtime = self.runtime_folder()
        self.addCleanup(xvfb.wait)
        self.addCleanup(xvfb.terminate)
        with os.fdopen(read_end) as pipe:
            display = ":" + pipe.readline().strip()
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS")}
        env.update(QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY="wayland-none", XDG_RUNTIME_DIR=runtime,
                   DISPLAY=display)
        # A session bus of the test's own, ended with what it started (a portal, the
        # accessibility bus) as the runtime folder goes: without one the program would
        # autolaunch a bus on the X display (dbus-x11), which outlives it.
        env["DBUS_SESSION_BUS_ADDRESS"] = subprocess.run(
            ["dbus-daemon", "--session", "--fork", "--nopidfile", "--print-address=1"], env=env,
            stdin=subprocess.DEVNULL, capture_output=True, text=True, check=True, timeout=30).stdout.strip()
        process = subprocess.Popen([os.path.join(ARGS.bin, ARGS.labs[0])], env=env,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        try:
            with self.assertRaises(subprocess.TimeoutExpired):  # open on X11, waiting for the student
                process.wait(timeout=3)
        finally:
            process.kill()
            process.wait()

    def test_the_offscreen_platform_still_starts(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        process = subprocess.Popen([os.path.join(ARGS.bin, ARGS.labs[0])],
                                   env=dict(env, QT_QPA_PLATFORM="offscreen"),
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        try:
            with self.assertRaises(subprocess.TimeoutExpired):  # the window waits for the student
                process.wait(timeout=2)
        finally:
            process.kill()
            process.wait()


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--labs", required=True, nargs="+")
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], "-v", *rest])


if __name__ == "__main__":
    main()
