# SPDX-License-Identifier: GPL-3.0-or-later
"""The cell that every focus event of the results grid names is the cell under the cursor: one
lab program on a real X server, its events read from the accessibility bus as a screen reader
receives them, for every arrow key from every cell of the measurements, for Home and End, and
the table entered by Tab.

    python3 grid_focus_test.py --lab plate --bin BUILD/bin
"""

import os
import tempfile
import time
import unittest

import answer_key
from desktop import lab_arguments, run_tests, wait_until

ARGS = None
DESKTOP = None
ROWS, COLUMNS = 4, 6
SETTLE = 0.4  # seconds in which a key that moves nothing must bring no focus event


class FocusEvents:
    """The focus events of the accessibility bus, gathered through libatspi's own listener."""

    def __init__(self, env):
        for name in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS"):  # libatspi finds the bus by them
            os.environ[name] = env[name]
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi, GLib
        self._context = GLib.MainContext.default()
        self.events = []
        self._listener = Atspi.EventListener.new(self._heard)
        self._listener.register("object:state-changed:focused")

    def _heard(self, event):
        if event.detail1 != 1:
            return
        source = event.source
        entry = {"role": source.get_role_name(), "name": source.get_name()}
        if entry["role"] in ("table cell", "table row header", "table column header"):
            # Where the cell is as a reader finds it: its index in its table, which the table
            # turns into a row and a column.
            table = source.get_parent()
            index = source.get_index_in_parent()
            entry["cell"] = (table.get_row_at_index(index), table.get_column_at_index(index))
            entry["same object"] = table.get_accessible_at(*entry["cell"]) == source
            entry["focused"] = source.get_state_set().contains(12)  # ATSPI_STATE_FOCUSED
        self.events.append(entry)

    def pump(self, seconds=0.0):
        deadline = time.monotonic() + seconds
        while True:
            while self._context.iteration(False):
                pass
            if time.monotonic() >= deadline:
                return
            time.sleep(0.01)

    def wait(self, what, since, timeout=30.0):
        def arrived():
            self.pump()
            return self.events[since:]
        return wait_until(what, arrived, timeout=timeout)


class GridFocusEvents(unittest.TestCase):

    def test_each_focus_event_names_the_cell_under_the_cursor(self):
        digits = answer_key.takes_record_book_digits(ARGS.bin, ARGS.lab)
        text = "37" if digits else "Иванов Александр"
        cells, _ = answer_key.answer_key(ARGS.bin, ARGS.lab, text, "ru_RU.UTF-8")
        events = FocusEvents(DESKTOP.env)
        errors = tempfile.TemporaryFile("w+")
        self.addCleanup(errors.close)
        process = DESKTOP.spawn([os.path.join(ARGS.bin, ARGS.lab)],
                                env=dict(DESKTOP.env, LC_ALL="ru_RU.UTF-8",
                                         QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"), stderr=errors)
        self.addCleanup(DESKTOP.end, process)
        DESKTOP.application(process.pid)
        since = len(events.events)
        events.wait("the button focused", since)
        events.pump(1.0)  # the lab window is built, hidden, a moment after the first window
        self.assertEqual([e for e in events.events[since:] if "cell" in e], [],
                         "the hidden lab window's grid reported a focused cell")

        DESKTOP.type(text)
        DESKTOP.key("Tab")
        wait_until("the button", lambda: events.pump() or
                   any(e["name"] == "ВВОД" for e in events.events[-1:]))
        since = len(events.events)
        DESKTOP.key("Return")
        cursor = (1, 1)
        # The table, entered from the instruction by Tab or focused as the window opens, names
        # its current cell after itself.
        for _ in range(2):
            try:
                events.wait("the table", since, timeout=5.0)
                wait_until("the current cell", lambda: events.pump() or
                           any("cell" in e for e in events.events[since:]), timeout=5.0)
                break
            except AssertionError:
                since = len(events.events)
                DESKTOP.key("Tab")
        self.assertCell(events.events[since:], cursor, cells, "entering the table")

        moves = {"Right": (0, 1), "Left": (0, -1), "Down": (1, 0), "Up": (-1, 0)}
        back = {"Right": "Left", "Left": "Right", "Down": "Up", "Up": "Down"}
        # Row by row through the cells of the measurements; from each, every arrow and back.
        route = [(row, column) for row in range(1, ROWS) for column in
                 (range(1, COLUMNS) if row % 2 else range(COLUMNS - 1, 0, -1))]
        for target in route:
            cursor = self.go(events, cursor, target, moves, cells)
            for key, (dr, dc) in moves.items():
                moved = self.press(events, key, cursor, (cursor[0] + dr, cursor[1] + dc), cells)
                if moved != cursor:
                    self.press(events, back[key], moved, cursor, cells)
        # Home and End stay in the row, on the cells of the measurements; Ctrl+Home and
        # Ctrl+End go to the first and the last of them.
        cursor = self.press(events, "Home", cursor, (cursor[0], 1), cells)
        cursor = self.press(events, "End", cursor, (cursor[0], COLUMNS - 1), cells)
        cursor = self.press(events, "ctrl+Home", cursor, (1, 1), cells)
        cursor = self.press(events, "ctrl+End", cursor, (ROWS - 1, COLUMNS - 1), cells)
        self.press(events, "Page_Up", cursor, (1, COLUMNS - 1), cells)
        # Qt's complaint of an event that names no child of the table (as the view's own did)
        errors.seek(0)
        self.assertNotIn("Cannot create accessible child interface", errors.read())

    def go(self, events, cursor, target, moves, cells):
        while cursor != target:
            key = ("Down" if target[0] > cursor[0] else "Up" if target[0] < cursor[0] else
                   "Right" if target[1] > cursor[1] else "Left")
            dr, dc = moves[key]
            cursor = self.press(events, key, cursor, (cursor[0] + dr, cursor[1] + dc), cells)
        return cursor

    def press(self, events, key, cursor, wanted, cells):
        """Presses `key` with the cursor on `cursor`; the cursor goes to `wanted`, kept on the
        measurements' cells; returns where it is."""
        wanted = (min(max(wanted[0], 1), ROWS - 1), min(max(wanted[1], 1), COLUMNS - 1))
        since = len(events.events)
        DESKTOP.key(key)
        what = f"{key} from {cursor}"
        if wanted == cursor:
            events.pump(SETTLE)
            self.assertEqual(events.events[since:], [], f"{what}: the cursor moved nowhere, yet")
            return cursor
        self.assertCell(events.wait(what, since), wanted, cells, what)
        return wanted

    def assertCell(self, heard, cell, cells, what):
        row, column = cell
        cell_events = [e for e in heard if "cell" in e]
        self.assertTrue(cell_events, f"{what}: no cell focused, only {heard}")
        self.assertEqual(cell_events[-1], {"role": "table cell", "name": cells[column][row],
                                           "cell": cell, "same object": True, "focused": True},
                         what)
        self.assertEqual(len(cell_events), 1, f"{what}: {heard}")


def main():
    global ARGS
    ARGS, rest = lab_arguments()
    run_tests(rest, lambda desktop: globals().update(DESKTOP=desktop))


if __name__ == "__main__":
    main()
