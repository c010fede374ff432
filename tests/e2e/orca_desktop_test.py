# SPDX-License-Identifier: GPL-3.0-or-later
"""What Orca says to a blind student who does one lab on the desktop with the keyboard alone:
the program started with Orca already running, under the students' locale, on a real X server.

    python3 orca_desktop_test.py --lab plate --bin BUILD/bin [TEST...]

Orca's words are its own Russian ones (Orca 43): a control's name, then its role ("рамка" a
window, "нажимаемая кнопка" a button, "текст" a field, "тревога" an alert, "уведомление" a
notification); a table by its name and "таблица с 4 строками 6 столбцов". Moving to another
row, Orca reads the row's header and then its cells in order (its "speak full row" of a GUI
table, on by default; with it off, "<row header> заголовок строки <cell>", and on entering the
table both headers before the cell); moving along a row, "<column header> заголовок столбца
<cell>". Its where-am-I says "таблица", the column's and the row's headers, "ячейка таблицы",
the cell and "столбец C из 6 строка R из 4", counting the header row and column. The cells'
leading blanks are not spoken. The tests take the names, the captions and the cells from the
program (AT-SPI) and from labkey, so that they check what Orca makes of them, not a second copy
of the texts."""

import os
import unittest

import answer_key as answer_key_module
from desktop import lab_arguments, run_tests, wait_until
from orca import LOCALE, Orca, has_locale

ARGS = None
DESKTOP = None
IDENTIFICATION = None  # what the student types
CAN_FAIL = None  # whether the lab refuses a text: one that takes record-book digits


def answer_key(text):
    """The cells, [column][row], and the error that labkey gives for `text`."""
    return answer_key_module.answer_key(ARGS.bin, ARGS.lab, text, LOCALE)


class LabWithOrca(unittest.TestCase):
    """The lab started with Orca running; Orca's preferences its defaults but for ORCA_SETTINGS."""

    ORCA_SETTINGS = {}

    def setUp(self):
        if not has_locale():
            self.skipTest(f"no {LOCALE} locale here: Orca would not speak the students' language")
        self.orca = Orca(DESKTOP, settings=self.ORCA_SETTINGS).__enter__()
        self.addCleanup(self.orca.close)
        self.since = self.orca.mark()
        self.process = DESKTOP.spawn([os.path.join(ARGS.bin, ARGS.lab)], env=self.orca.env)
        self.addCleanup(DESKTOP.end, self.process)
        self.app = DESKTOP.application(self.process.pid)

    def field(self):
        return wait_until("the field", lambda: self.app.find(lambda a: a.role == "text"))

    def caption(self):
        return wait_until("Form1", lambda: self.app.children() and self.app.children()[0].name)

    def open_the_lab_window(self):
        """Types the identification and presses ВВОД; returns the mark before the press."""
        self.orca.wait_for("ВВОД нажимаемая кнопка", since=self.since)
        self.orca.wait_quiet()
        DESKTOP.type(IDENTIFICATION)
        DESKTOP.key("Tab")
        since = self.orca.mark()
        DESKTOP.key("Return")
        return since

    def tab_to_the_table(self):
        """Opens the lab window and brings the focus to the table; returns the mark before
        the focus came there."""
        since = self.open_the_lab_window()
        # plate and photocell open on their instruction: Tab brings the table; cylinder and
        # viscosity open with the table focused.
        if CAN_FAIL:
            self.orca.wait_for("рамка", "текст", since=since)
            self.orca.wait_quiet()
            since = self.orca.mark()
            DESKTOP.key("Tab")
        return since


class OrcaReadsTheLab(LabWithOrca):

    def test_at_the_windows_opening_orca_says_the_window_and_the_focused_button(self):
        # The identification window by its caption and role, then its focused button, and
        # nothing of the lab window, which is built hidden a moment later.
        self.orca.wait_for(f"{self.caption()} рамка", "ВВОД нажимаемая кнопка", since=self.since)
        said = self.orca.wait_quiet(quiet=2.0)[self.since:]
        self.assertEqual([s for s in said if "таблица" in s or "Результаты измерений" in s], [], said)
        self.assertTrue(said[-1].startswith("ВВОД нажимаемая кнопка"), said)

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

    def enter_the_table(self, cells):
        since = self.tab_to_the_table()
        # The table by its name and size, then the current cell's row: its header and its
        # cells (Orca reads a whole row where the row changes), the current cell first.
        self.orca.wait_for("Результаты измерений", "таблица с 4 строками 6 столбцов", cells[0][1],
                           *(cells[c][1].strip() for c in range(1, 6)), since=since, whole=True)
        self.orca.wait_quiet()

    def test_copying_the_table_is_confirmed(self):
        self.enter_the_table(answer_key(IDENTIFICATION)[0])
        for _ in range(2):  # each copy, not only the first
            since = self.orca.mark()
            DESKTOP.key("ctrl+c")
            # a notification ("уведомление") with the confirmation's words, once
            self.orca.wait_for("уведомление Таблица скопирована", since=since, whole=True)
            said = self.orca.wait_quiet()[since:]
            self.assertEqual(sum("Таблица скопирована" in s for s in said), 1, said)

    def test_the_tables_cells_read_after_arrow_keys_are_the_cursors(self):
        cells, _ = answer_key(IDENTIFICATION)

        def value(row, column):
            return cells[column][row].strip()

        def header(column):
            return cells[column][0].strip()
        self.enter_the_table(cells)

        # Across a row, each cell after its column's header.
        for key, row, column in (("Right", 1, 2), ("Right", 1, 3), ("Left", 1, 2)):
            self.orca.wait_quiet()
            since = self.orca.mark()
            DESKTOP.key(key)
            self.orca.wait_for(f"{header(column)} заголовок столбца {value(row, column)}",
                               since=since, whole=True)
        # Down a column, the new row; Home goes to the row's first measurement, not its label.
        self.orca.wait_quiet()
        since = self.orca.mark()
        DESKTOP.key("Down")
        self.orca.wait_for(cells[0][2], *(value(2, c) for c in range(1, 6)), since=since, whole=True)
        self.orca.wait_quiet()
        since = self.orca.mark()
        DESKTOP.key("Home")
        self.orca.wait_for(f"{header(1)} заголовок столбца {value(2, 1)}", since=since, whole=True)
        # Left from the first measurement and Up from the first row move nothing: Orca says
        # no other cell.
        for key in ("Left", "Up", "Up"):
            self.orca.wait_quiet()
            since = self.orca.mark()
            DESKTOP.key(key)
            said = self.orca.wait_quiet(quiet=1.5)[since:]
            if key == "Up" and said:  # the first Up: row 1 read, from its first cell
                self.orca.wait_for(cells[0][1], value(1, 1), since=since, whole=True)
            else:
                self.assertEqual(said, [], f"{key} moved the cursor")
        # Where am I: the cell, its headers and its place in the table.
        self.orca.wait_quiet()
        since = self.orca.mark()
        DESKTOP.key("KP_Enter")
        self.orca.wait_for("таблица", header(1), cells[0][1], "ячейка таблицы", value(1, 1),
                           "столбец 2 из 6 строка 2 из 4", since=since, whole=True)

    def test_the_error_box_is_read_once_with_its_title_and_text(self):
        if not CAN_FAIL:
            self.skipTest("this lab takes every text")
        _, error = answer_key("abc")
        self.orca.wait_for("ВВОД нажимаемая кнопка", since=self.since)
        self.orca.wait_quiet()
        DESKTOP.type("abc")
        DESKTOP.key("Tab")
        self.orca.wait_quiet()
        since = self.orca.mark()
        DESKTOP.key("Return")
        # An alert ("тревога") by its title, the program's name; its text; its focused button.
        self.orca.wait_for(f"тревога {ARGS.lab}", error, "OK нажимаемая кнопка", since=since, whole=True)
        said = self.orca.wait_quiet(quiet=1.5)[since:]
        self.assertEqual(said.count(error), 1, said)
        since = self.orca.mark()
        DESKTOP.key("Return")  # OK: back to the identification window's button
        self.orca.wait_for(f"{self.caption()} рамка", "ВВОД нажимаемая кнопка", since=since)


class OrcaReadsOneCellAtATime(LabWithOrca):
    """A student who has turned off Orca's "speak full row in GUI tables" («Произносить строку
    в таблицах графического интерфейса полностью»): Orca then reads the table as it reads a
    spreadsheet, the cell alone with the headers that changed."""

    ORCA_SETTINGS = {"readFullRowInGUITable": False}

    def test_entering_the_table_names_the_cell_with_both_headers(self):
        cells, _ = answer_key(IDENTIFICATION)

        def value(row, column):
            return cells[column][row].strip()
        since = self.tab_to_the_table()
        # The current cell after its row's header ("заголовок строки") and its column's.
        self.orca.wait_for("Результаты измерений", "таблица с 4 строками 6 столбцов",
                           f"{cells[0][1]} заголовок строки {value(0, 1)} заголовок столбца "
                           f"{value(1, 1)}", since=since, whole=True)
        # Then only the header that changed: the row's on Down, the column's on Right.
        for key, row, column, heard in (("Down", 2, 1, f"{cells[0][2]} заголовок строки"),
                                        ("Right", 2, 2, f"{value(0, 2)} заголовок столбца")):
            self.orca.wait_quiet()
            since = self.orca.mark()
            DESKTOP.key(key)
            self.orca.wait_for(f"{heard} {value(row, column)}", since=since, whole=True)


def main():
    global ARGS, IDENTIFICATION, CAN_FAIL
    ARGS, rest = lab_arguments()
    CAN_FAIL = answer_key_module.takes_record_book_digits(ARGS.bin, ARGS.lab)
    IDENTIFICATION = "37" if CAN_FAIL else "Иванов Александр"
    run_tests(rest, lambda desktop: globals().update(DESKTOP=desktop))


if __name__ == "__main__":
    main()
