# SPDX-License-Identifier: GPL-3.0-or-later
"""One lab program on a real X server, driven only by the keyboard and read by AT-SPI as a
screen reader reads it.

    python3 lab_e2e_test.py --lab plate --bin BUILD/bin --screenshots BUILD/screenshots \
        --desktop-entry BUILD/labs/plate/physlabs-plate.desktop [--command PROGRAM] [TEST...]
"""

import argparse
import os
import re
import subprocess
import sys
import time
import unittest

import answer_key as answer_key_module
from desktop import STATE_FOCUSED, Desktop, wait_until

ARGS = None
DESKTOP = None
IDENTIFICATIONS = None  # typed for the click by Enter, and for the click by Space
CAN_FAIL = None  # whether the lab refuses a text: one that takes record-book digits
SETTLE = 0.5  # seconds given to a key that must change nothing


def locale_name():
    names = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.lower().split()
    return "ru_RU.UTF-8" if {"ru_ru.utf8", "ru_ru.utf-8"} & set(names) else "C.UTF-8"


def takes_record_book_digits():
    return answer_key_module.takes_record_book_digits(ARGS.bin, ARGS.lab)


def answer_key(text):
    """The cells, [column][row], and the error that labkey gives for `text`."""
    return answer_key_module.answer_key(ARGS.bin, ARGS.lab, text, locale_name())


class Program:
    """A lab program as the student starts it, with its accessible application."""

    def __init__(self, test, scale=None):
        self.test = test
        env = dict(DESKTOP.env, LC_ALL=locale_name(), QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        if scale is not None:
            env["QT_SCALE_FACTOR"] = str(scale)
        self.process = DESKTOP.spawn([ARGS.command or os.path.join(ARGS.bin, ARGS.lab)], env=env)
        test.addCleanup(DESKTOP.end, self.process)
        with DESKTOP.backtrace_on_timeout(self.process.pid):
            self.app = DESKTOP.application(self.process.pid)
            self.form1 = wait_until("Form1", lambda: self._single_window())

    def _single_window(self):
        windows = DESKTOP.windows(self.process.pid)
        return windows[0] if len(windows) == 1 else None

    def visible(self):
        return set(DESKTOP.windows(self.process.pid))

    def focused(self):
        return self.app.focused()

    def wait_focused(self, role, name=None):
        def fits():
            focus = self.focused()
            return focus if focus and focus.role == role and (name is None or focus.name == name) else None
        return wait_until(f"the focus on the {role} {name or ''}", fits)

    def type_into_field(self, text):
        """From the button: Tab to the field and replace its text."""
        DESKTOP.key("Tab")
        self.wait_focused("text")
        DESKTOP.key("ctrl+a", "BackSpace")
        DESKTOP.type(text)
        wait_until("the typed text", lambda: self._field_text() == text)

    def type_identification(self, text):
        """From the button: Tab to the field, replace its text, Tab back to the button."""
        self.type_into_field(text)
        DESKTOP.key("Tab")
        self.wait_focused("push button", "ВВОД")

    def _field(self):
        return self.app.find(lambda a: a.role == "text")

    def _field_text(self):
        return str(self._field()._object.GetText(0, -1, dbus_interface="org.a11y.atspi.Text"))

    def wait_form2(self):
        """Form2, once it is the only window, maximized and active."""
        def alone():
            windows = self.visible()
            if len(windows) != 1 or self.form1 in windows:
                return None
            (window,) = windows
            return window if DESKTOP.active_window() == window else None
        return wait_until("Form2 alone and active", alone)

    def grid(self):
        return wait_until("the grid", lambda: self.app.find(lambda a: a.role == "table"))

    def read_grid(self):
        """The cells that AT-SPI reports, [column][row] as labkey writes them."""
        table = self.grid()
        self.test.assertEqual(table.table_size(), (4, 6))
        return [[table.cell(row, column).name for row in range(4)] for column in range(6)]

    def wait_error_box(self):
        """The error box, once it is up with Form2 behind it."""
        def box():
            others = self.visible() - {self.form1}
            boxes = [w for w in others if "_NET_WM_STATE_MODAL" in DESKTOP.net_wm_state(w)]
            return boxes[0] if len(others) == 2 and boxes else None
        return wait_until("the error box with Form2 behind it", box)

    def error_text(self):
        """The text of the error box, as a screen reader reads it."""
        alert = self.app.find(lambda a: a.role in ("alert message", "alert", "dialog"))
        label = alert.find(lambda a: a.role == "label" and a.name) if alert else None
        return label.name if label else None

    def close_active_window_and_expect_exit(self):
        DESKTOP.key("alt+F4")
        with DESKTOP.backtrace_on_timeout(self.process.pid):
            self.test.assertEqual(self.process.wait(timeout=10), 0)


class LabOnTheDesktop(unittest.TestCase):

    def test_start_state_keys_and_the_click_by_enter(self):
        program = Program(self)
        form1 = program.form1
        # Form1: centred, on top, active, the button holding the focus
        self.assertIn("_NET_WM_STATE_ABOVE", DESKTOP.net_wm_state(form1))
        wait_until("Form1 active", lambda: DESKTOP.active_window() == form1)
        x, y, width, height = DESKTOP.outer_rect(form1)
        # The window's designed outer size is centred; the window manager's frame is a few
        # pixels smaller than the classic one of that size.
        self.assertLessEqual(abs(x + width / 2 - DESKTOP.width / 2), 6)
        self.assertLessEqual(abs(y + height / 2 - DESKTOP.height / 2), 6)
        button = program.wait_focused("push button", "ВВОД")
        self.assertIn(STATE_FOCUSED, button.states())
        # the field is named by its prompt
        labels = [a.name for a in program.app.children()[0].children() if a.role == "label"]
        field = program.app.find(lambda a: a.role == "text")
        self.assertEqual(field.name, " ".join(" ".join(labels).split()))

        # Tab order: the button, the field, the button again
        DESKTOP.key("Tab")
        program.wait_focused("text")
        DESKTOP.key("Tab")
        program.wait_focused("push button", "ВВОД")

        text = IDENTIFICATIONS[0]
        program.type_into_field(text)
        DESKTOP.key("Return")  # Enter in the field does nothing
        time.sleep(SETTLE)
        self.assertEqual(program.visible(), {form1})
        self.assertEqual(program._field_text(), text)
        self.assertEqual(program.focused().role, "text")

        DESKTOP.key("Tab")
        program.wait_focused("push button", "ВВОД")
        DESKTOP.key("Return")
        form2 = program.wait_form2()
        state = DESKTOP.net_wm_state(form2)
        self.assertIn("_NET_WM_STATE_MAXIMIZED_VERT", state)
        self.assertIn("_NET_WM_STATE_MAXIMIZED_HORZ", state)
        cells, error = answer_key(text)
        self.assertIsNone(error)
        self.assertEqual(program.read_grid(), cells)
        table = program.grid()
        for column in range(6):
            self.assertEqual(table.column_header(column).name, cells[column][0])
        for row in range(4):
            self.assertEqual(table.row_header(row).name, cells[0][row])
        self.assertEqual(table.cell(0, 2).role, "column header")
        self.assertEqual(table.cell(2, 0).role, "row header")
        self.assertEqual(table.cell(2, 2).role, "cell")
        time.sleep(SETTLE)  # the last paint
        DESKTOP.screenshot(os.path.join(ARGS.screenshots, f"{ARGS.lab}.png"))
        program.close_active_window_and_expect_exit()

    def click_and_expect_the_key(self, *keys, delay=30):
        """Types the second identification, presses `keys` on the button: the key's table."""
        program = Program(self)
        text = IDENTIFICATIONS[1]
        program.type_identification(text)
        DESKTOP.key(*keys, delay=delay)
        program.wait_form2()
        time.sleep(SETTLE)  # a second click would have rewritten the cells by now
        self.assertEqual(program.read_grid(), answer_key(text)[0])
        program.close_active_window_and_expect_exit()

    def test_the_click_by_space(self):
        self.click_and_expect_the_key("space")

    def test_typing_at_once_goes_into_the_field(self):
        """The student types right after the start, while the button has the focus."""
        program = Program(self)
        program.wait_focused("push button", "ВВОД")
        text = IDENTIFICATIONS[0]  # replaces the field's text, as after Tab
        DESKTOP.type(text)
        wait_until("the typed text", lambda: program._field_text() == text)
        self.click_from_the_field_and_expect_the_key(program, text)

    def click_from_the_field_and_expect_the_key(self, program, text):
        """Tab to the button, Enter: the key's table of `text`; then the close."""
        DESKTOP.key("Tab")
        program.wait_focused("push button", "ВВОД")
        DESKTOP.key("Return")
        program.wait_form2()
        self.assertEqual(program.read_grid(), answer_key(text)[0])
        program.close_active_window_and_expect_exit()

    def test_a_double_press_gives_the_table_of_one_click(self):
        self.click_and_expect_the_key("Return", "Return", delay=0)

    def test_a_text_that_reverses_direction_keeps_the_message_in_order(self):
        if not CAN_FAIL:
            self.skipTest("this lab takes every text")
        program = Program(self)
        text = "\u202e37"  # right-to-left override
        # The digits are typed; the override, which no keyboard layout has, goes in through
        # the field's editable text on the accessibility bus (xdotool would type it through a
        # key it remaps for a moment, which a loaded machine now and then delivers as another).
        program.type_into_field("37")
        self.assertTrue(program._field().insert_text(0, "\u202e"))
        wait_until("the whole text", lambda: program._field_text() == text)
        self.assertEqual(program._field_text(), text)
        DESKTOP.key("Tab")
        program.wait_focused("push button", "ВВОД")
        DESKTOP.key("Return")
        error_box = program.wait_error_box()
        wait_until("the error box active", lambda: DESKTOP.active_window() == error_box)
        self.assertEqual(program.error_text(), answer_key(text)[1])
        time.sleep(SETTLE)
        DESKTOP.screenshot(os.path.join(ARGS.screenshots, f"{ARGS.lab}-error-override.png"))
        DESKTOP.key("Return")  # OK
        wait_until("the error box gone", lambda: error_box not in program.visible())
        DESKTOP.key("alt+F4")
        with DESKTOP.backtrace_on_timeout(program.process.pid):
            self.assertEqual(program.process.wait(timeout=10), 0)

    def test_a_name_of_100000_characters_gives_the_keys_table(self):
        """The field holds a name of any length, far beyond a line edit's usual 32,767
        characters; it goes in through the field's editable text, as an assistive tool puts it."""
        if CAN_FAIL:
            self.skipTest("this lab takes record-book digits")
        text = ("Иванов Александр " * 6000)[:99_999] + "Й"
        self.assertNotEqual(answer_key(text)[0], answer_key(text[:32_767])[0])
        program = Program(self)
        program.type_into_field("Ж")
        DESKTOP.key("BackSpace")
        wait_until("the empty field", lambda: program._field_text() == "")
        self.assertTrue(program._field().insert_text(0, text))
        wait_until("the whole text", lambda: len(program._field_text()) == len(text))
        self.assertEqual(program._field_text(), text)
        self.click_from_the_field_and_expect_the_key(program, text)

    def test_the_fields_context_menu_speaks_russian(self):
        if locale_name() != "ru_RU.UTF-8":
            self.skipTest("no ru_RU.UTF-8 locale here")
        program = Program(self)
        program.type_into_field(IDENTIFICATIONS[0])
        DESKTOP.key("ctrl+a", "Menu")
        wait_until("the context menu", lambda: len(program.visible()) == 2)
        time.sleep(SETTLE)
        DESKTOP.screenshot(os.path.join(ARGS.screenshots, f"{ARGS.lab}-context-menu.png"))
        DESKTOP.type("в")  # the key of "&Вырезать" (cut); in English "Cu&t" takes t
        wait_until("the text cut", lambda: program._field_text() == "")
        program.close_active_window_and_expect_exit()

    def test_the_window_belongs_to_the_desktop_entry(self):
        """A dock finds the entry by the window's class, or by the entry's file name."""
        program = Program(self)
        with open(ARGS.desktop_entry, encoding="utf-8") as entry:
            fields = dict(line.split("=", 1) for line in entry.read().splitlines()
                          if "=" in line and not line.startswith("#"))
        wm_class = re.findall(r'"([^"]*)"', DESKTOP.run(["xprop", "-id", str(program.form1), "WM_CLASS"]))
        self.assertEqual(wm_class, [ARGS.lab, fields["StartupWMClass"]])
        self.assertEqual(os.path.basename(ARGS.desktop_entry), f"physlabs-{ARGS.lab}.desktop")
        # the lab's icon, set once the window is on its way
        wait_until("the window's icon", lambda: "= " in DESKTOP.run(
            ["xprop", "-id", str(program.form1), "_NET_WM_ICON"], check=False)[:200])
        program.close_active_window_and_expect_exit()

    def test_closing_form1_before_the_click_ends_the_program(self):
        program = Program(self)
        wait_until("Form1 active", lambda: DESKTOP.active_window() == program.form1)
        DESKTOP.screenshot(os.path.join(ARGS.screenshots, f"{ARGS.lab}-form1.png"))
        program.close_active_window_and_expect_exit()

    def test_a_rejected_text_then_the_corrected_one(self):
        if not CAN_FAIL:
            self.skipTest("this lab takes every text")
        program = Program(self)
        program.type_identification("abc")
        DESKTOP.key("Return")
        partial, error = answer_key("abc")
        self.assertIsNotNone(error)

        error_box = program.wait_error_box()
        self.assertEqual(DESKTOP.title(error_box), ARGS.lab)  # the title: the file name
        self.assertIn("_NET_WM_STATE_ABOVE", DESKTOP.net_wm_state(error_box))
        wait_until("the error box active", lambda: DESKTOP.active_window() == error_box)
        alert = program.app.find(lambda a: a.role in ("alert message", "alert", "dialog"))
        self.assertIsNotNone(alert)
        self.assertIsNotNone(alert.find(lambda a: a.role == "label" and a.name == error))
        self.assertEqual(program.read_grid(), partial)  # the cells written before the failure
        time.sleep(SETTLE)
        DESKTOP.screenshot(os.path.join(ARGS.screenshots, f"{ARGS.lab}-error.png"))

        DESKTOP.key("Return")  # OK
        wait_until("the error box gone", lambda: error_box not in program.visible())
        self.assertIn(program.form1, program.visible())
        wait_until("Form1 active again", lambda: DESKTOP.active_window() == program.form1)
        program.wait_focused("push button", "ВВОД")

        text = IDENTIFICATIONS[0]
        program.type_identification(text)
        DESKTOP.key("Return")
        program.wait_form2()
        self.assertEqual(program.read_grid(), answer_key(text)[0])  # as after a fresh start
        program.close_active_window_and_expect_exit()

    def assertWithin(self, inner, outer, what):
        x, y, width, height = inner
        ox, oy, owidth, oheight = outer
        self.assertTrue(width > 0 and height > 0 and ox <= x and oy <= y
                        and x + width <= ox + owidth and y + height <= oy + oheight,
                        f"{what} at {inner}, outside {outer}")

    def assertAbout(self, actual, expected, what):
        """Equal to within the one pixel that Qt's rounding of a scaled corner may take."""
        self.assertTrue(all(abs(a - e) <= 1 for a, e in zip(actual, expected)),
                        f"{what} at {actual}, on the screen {expected}")

    def assertOpensWithItsFocusInView(self, program):
        """The lab window as it opens: the control with the focus, the table or the
        instruction, in view whole, on the screen."""
        window = program.app.find(lambda a: a.role == "frame" and a.find(lambda b: b.role == "table"))

        def focus():
            focused = window.focused()
            return focused if focused is not None and focused.role in ("table", "text") else None
        control = wait_until("the lab window's focus", focus)
        time.sleep(SETTLE)  # the window manager's last resize, which the opening scroll follows
        self.assertWithin(control.extents(), window.extents(), f"the focused {control.role}")
        self.assertWithin(control.extents(), (0, 0, DESKTOP.width, DESKTOP.height), f"the focused {control.role}")

    def test_at_200_percent_assistive_tools_get_the_screens_pixels(self):
        """A magnifier that follows the focus takes AT-SPI's places as the screen's pixels: at
        QT_SCALE_FACTOR=2 each window is where X has it, and Form1's button and field lie in
        it at twice their places at 100 %."""
        def form1_places(program):
            window = program.app.children()[0]
            self.assertAbout(window.extents(), DESKTOP.client_rect(program.form1), "Form1")
            wx, wy = window.extents()[:2]
            controls = (program.app.find(lambda a: a.role == "push button"), program._field())
            return [(x - wx, y - wy, width, height)
                    for x, y, width, height in (control.extents() for control in controls)]

        program = Program(self)
        wait_until("Form1 active", lambda: DESKTOP.active_window() == program.form1)
        at_100 = form1_places(program)
        program.close_active_window_and_expect_exit()

        program = Program(self, scale=2)
        wait_until("Form1 active", lambda: DESKTOP.active_window() == program.form1)
        at_200 = form1_places(program)
        for one, two, what in zip(at_100, at_200, ("the button", "the field")):
            self.assertAbout(two, tuple(2 * v for v in one), what)
        program.wait_focused("push button", "ВВОД")
        program.type_into_field(IDENTIFICATIONS[0])
        field = program._field()
        self.assertWithin(field.character_extents(0), field.extents(), "the field's first character")
        DESKTOP.key("Tab")
        program.wait_focused("push button", "ВВОД")

        if CAN_FAIL:
            program.type_identification("abc")
            DESKTOP.key("Return")
            error_box = program.wait_error_box()
            wait_until("the error box active", lambda: DESKTOP.active_window() == error_box)
            alert = program.app.find(lambda a: a.role in ("alert message", "alert", "dialog"))
            self.assertAbout(alert.extents(), DESKTOP.client_rect(error_box), "the error box")
            for role in ("label", "push button"):
                control = alert.find(lambda a, role=role: a.role == role)
                self.assertWithin(control.extents(), alert.extents(), f"the box's {role}")
            time.sleep(SETTLE)
            DESKTOP.screenshot(os.path.join(ARGS.screenshots, f"{ARGS.lab}-error-200.png"))
            DESKTOP.key("Return")  # OK
            wait_until("the error box gone", lambda: error_box not in program.visible())
            wait_until("Form1 active again", lambda: DESKTOP.active_window() == program.form1)
            program.wait_focused("push button", "ВВОД")
            program.type_identification(IDENTIFICATIONS[0])

        DESKTOP.key("Return")
        form2 = program.wait_form2()
        window = program.app.find(lambda a: a.role == "frame" and a.find(lambda b: b.role == "table"))
        self.assertAbout(window.extents(), DESKTOP.client_rect(form2), "Form2")
        self.assertOpensWithItsFocusInView(program)
        DESKTOP.screenshot(os.path.join(ARGS.screenshots, f"{ARGS.lab}-200-open.png"))
        # The table is wider than half the screen: Tab (once or twice) brings it into view.
        table = program.grid()

        def in_view():
            x, y, width, height = table.extents()
            wx, wy, wwidth, wheight = window.extents()
            return wx <= x and x + width <= wx + wwidth and wy <= y and y + height <= wy + wheight
        for _ in range(2):
            if STATE_FOCUSED in table.states() and in_view():
                break
            DESKTOP.key("Tab")
            time.sleep(SETTLE)
        wait_until("the table in view", in_view)
        self.assertWithin(table.cell(2, 3).extents(), table.extents(), "a cell")
        time.sleep(SETTLE)
        DESKTOP.screenshot(os.path.join(ARGS.screenshots, f"{ARGS.lab}-200.png"))
        program.close_active_window_and_expect_exit()

    def open_the_lab_window_on_the_small_screen(self):
        if (DESKTOP.width, DESKTOP.height) != (1024, 600):
            self.skipTest("for the 1024 x 600 screen (--screen 1024x600)")
        program = Program(self)
        program.type_identification(IDENTIFICATIONS[0])
        DESKTOP.key("Return")
        program.wait_form2()
        return program

    def test_on_a_small_screen_the_lab_window_opens_with_its_focus_in_view(self):
        program = self.open_the_lab_window_on_the_small_screen()
        self.assertOpensWithItsFocusInView(program)
        DESKTOP.screenshot(os.path.join(ARGS.screenshots, f"{ARGS.lab}-1024x600-open.png"))
        program.close_active_window_and_expect_exit()

    def test_on_a_small_screen_tab_brings_the_whole_table_into_view(self):
        program = self.open_the_lab_window_on_the_small_screen()
        table = program.grid()

        def on_screen():
            x, y, width, height = (int(v) for v in table._call("Component", "GetExtents", 0))
            return x >= 0 and y >= 0 and x + width <= DESKTOP.width and y + height <= DESKTOP.height

        # Tab from the instruction (plate, photocell) or from the table itself (cylinder,
        # viscosity), once or twice, until the table has the focus and is in view whole.
        for _ in range(2):
            if STATE_FOCUSED in table.states() and on_screen():
                break
            DESKTOP.key("Tab")
            time.sleep(SETTLE)
        program.wait_focused("table")
        wait_until("the whole table on the screen", on_screen)
        time.sleep(SETTLE)
        DESKTOP.screenshot(os.path.join(ARGS.screenshots, f"{ARGS.lab}-1024x600.png"))
        program.close_active_window_and_expect_exit()


def main():
    global ARGS, DESKTOP, IDENTIFICATIONS, CAN_FAIL
    parser = argparse.ArgumentParser()
    parser.add_argument("--lab", required=True)
    parser.add_argument("--bin", required=True, help="the directory of labkey and, unless --command, the program")
    parser.add_argument("--command", help="the command that starts the program, e.g. an installed physlabs-plate")
    parser.add_argument("--screenshots", required=True)
    parser.add_argument("--desktop-entry", required=True)
    parser.add_argument("--screen", default="1600x1000", help="the virtual screen's WIDTHxHEIGHT")
    ARGS, rest = parser.parse_known_args()
    CAN_FAIL = takes_record_book_digits()
    IDENTIFICATIONS = ("37", "05") if CAN_FAIL else ("Иванов Александр", "Щукин Ёж")
    os.makedirs(ARGS.screenshots, exist_ok=True)
    width, height = (int(v) for v in ARGS.screen.split("x"))
    with Desktop(width, height) as desktop:
        DESKTOP = desktop
        result = unittest.main(argv=[sys.argv[0], "-v", *rest], exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
