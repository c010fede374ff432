# SPDX-License-Identifier: GPL-3.0-or-later
"""What Orca says to a blind student who does one lab on the desktop with the keyboard alone:
the program started with Orca already running, under the students' locale, on a real X server.

    python3 orca_desktop_test.py --lab plate --bin BUILD/bin [TEST...]

Orca's words are its own Russian ones: a control's name, then its role ("нажимаемая кнопка",
"текст", "рамка"); a table cell's text after the headers that changed since the last cell."""

import argparse
import json
import os
import subprocess
import sys
import unittest

from desktop import Desktop, wait_until
from orca import LOCALE, Orca, has_locale

ARGS = None
DESKTOP = None
IDENTIFICATION = None  # what the student types
CAN_FAIL = None  # whether the lab refuses a text: one that takes record-book digits


def takes_record_book_digits():
    run = subprocess.run([os.path.join(ARGS.bin, "labkey"), "--format", "json", ARGS.lab, "--all"],
                         env=dict(os.environ, LC_ALL="C.UTF-8"), capture_output=True, text=True, timeout=30)
    return run.returncode == 0


def answer_key(text):
    """The cells, [column][row], and the error that labkey gives for `text`."""
    out = subprocess.run([os.path.join(ARGS.bin, "labkey"), "--format", "json", ARGS.lab, "--", text],
                         env=dict(os.environ, LC_ALL=LOCALE), capture_output=True,
                         text=True, timeout=30, check=True).stdout
    record = json.loads(out)[0]
    return record["cells"], record["error"]


class OrcaReadsTheLab(unittest.TestCase):

    def setUp(self):
        if not has_locale():
            self.skipTest(f"no {LOCALE} locale here: Orca would not speak the students' language")
        self.orca = Orca(DESKTOP).__enter__()
        self.addCleanup(self.orca.close)
        self.since = self.orca.mark()
        self.process = DESKTOP.spawn([os.path.join(ARGS.bin, ARGS.lab)], env=self.orca.env)
        self.addCleanup(DESKTOP.end, self.process)
        self.app = DESKTOP.application(self.process.pid)

    def field(self):
        return wait_until("the field", lambda: self.app.find(lambda a: a.role == "text"))

    def caption(self):
        return wait_until("Form1", lambda: self.app.children() and self.app.children()[0].name)

    def test_at_the_windows_opening_orca_says_the_window_and_the_focused_button(self):
        # The identification window by its caption and role, then its focused button.
        self.orca.wait_for(f"{self.caption()} рамка", "ВВОД нажимаемая кнопка", since=self.since)

    def test_typing_the_identification_then_tab_names_the_field_and_the_button(self):
        self.orca.wait_for("ВВОД нажимаемая кнопка", since=self.since)
        self.orca.wait_quiet()  # the student listens to the end before he types
        since = self.orca.mark()
        # Typed on the button: the keys go into the field, which Orca names by its prompt.
        DESKTOP.type(IDENTIFICATION)
        self.orca.wait_for(f"{self.field().name} текст", since=since)
        since = self.orca.mark()
        DESKTOP.key("Tab")
        self.orca.wait_for("ВВОД нажимаемая кнопка", since=since)


def main():
    global ARGS, DESKTOP, IDENTIFICATION, CAN_FAIL
    parser = argparse.ArgumentParser()
    parser.add_argument("--lab", required=True)
    parser.add_argument("--bin", required=True, help="the directory of the program and labkey")
    ARGS, rest = parser.parse_known_args()
    CAN_FAIL = takes_record_book_digits()
    IDENTIFICATION = "37" if CAN_FAIL else "Иванов Александр"
    with Desktop() as desktop:
        DESKTOP = desktop
        result = unittest.main(argv=[sys.argv[0], "-v", *rest], exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
