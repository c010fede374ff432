#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The xlsx key read back by a real reader (openpyxl), every cell against the json key: texts
# as texts, numbers as numbers whose number format shows the very digits of the key's text,
# the header frozen and filtered, the columns as wide as their texts, the same bytes for the
# same input.
#   tests/labkey/xlsx_key_test.py LABKEY
import csv
import io
import json
import os
import re
import subprocess
import sys
import time
import unittest

import openpyxl
from openpyxl.utils import get_column_letter

LABKEY = sys.argv.pop(1) if len(sys.argv) > 1 else "build/bin/labkey"

# A student's text of every kind: a formula, markup, controls, an escape of the format itself,
# blanks at either end, and texts that the programs reject.
NAMES = ["Иванов Александр", "=1+1", "-5", "@SUM(A1)", "O'Brien & <b>Sons</b>", "\x1b[31mred\x07",
         "_x0041_ Петров", "  Сидоров  ", "Ёлкин\tФёдор", "x" * 40000]
ENDINGS = ["00", "07", "37", "9", "-5", "abc", "1e10", "1e308", "-1e308", "1e-320", "200000"]


def labkey(*arguments, stdin=b"", env=None, check=True):
    run = subprocess.run([LABKEY, *arguments], input=stdin, capture_output=True,
                         env={**os.environ, "LC_ALL": "C", **(env or {})})
    if run.returncode != 0 and (check or run.returncode != 1):
        raise AssertionError(f"labkey {arguments}: exit {run.returncode}: {run.stderr.decode()}")
    return run.stdout


def shown(value, number_format, separators):
    """The text that a spreadsheet shows for a number cell, as the format's codes say."""
    decimal, thousands = separators
    match = re.fullmatch(r"(#,##)?0(?:\.(0+))?(E-0)?", number_format)
    assert match, f"a number format the key does not write: {number_format}"
    decimals = len(match[2] or "")
    if match[3]:
        mantissa, exponent = f"{value:.{decimals}E}".split("E")
        text = mantissa + "E" + str(int(exponent))
    else:
        text = f"{value:{',' if match[1] else ''}.{decimals}f}"
    return text.replace(",", "\0").replace(".", decimal).replace("\0", thousands)


def unescaped(text):
    """A string cell as a spreadsheet shows it: the format's _xHHHH_ escapes undone."""
    return re.sub(r"_x([0-9A-Fa-f]{4})_", lambda m: chr(int(m[1], 16)), text)


def cell_text(cell):
    return "" if cell.value is None else cell.value


def plain_number(text, separators):
    decimal, thousands = separators
    grouping = f"(?:{re.escape(thousands)}\\d{{3}})*" if thousands else ""
    return re.fullmatch(rf"-?\d{{1,3}}{grouping}(?:{re.escape(decimal)}\d+)?(?:E-?\d+)?|-?\d+(?:{re.escape(decimal)}\d+)?(?:E-?\d+)?",
                        text) is not None


class XlsxKey(unittest.TestCase):
    def check_against_json(self, lab, texts, separators, results):
        options = ["--decimal-separator", separators[0]]
        if separators[1]:
            options += ["--thousands-separator", separators[1]]
        if results:
            options.append("--results")
        stdin = "".join(t + "\n" for t in texts).encode()
        book = openpyxl.load_workbook(io.BytesIO(labkey("--format", "xlsx", *options, lab, stdin=stdin)))
        separators_only = [o for o in options if o != "--results"]
        key = json.loads(labkey("--format", "json", "--results", *separators_only, lab, stdin=stdin))
        records = key["records"]
        csv_lines = list(csv.reader(io.StringIO(labkey("--format", "csv", *options, lab, "x").decode(), newline="")))
        csv_header = csv_lines[1 if results else 0]

        self.assertEqual(book.sheetnames, [lab, "conventions"] if results else [lab])
        sheet = book[lab]
        rows = list(sheet.iter_rows())
        self.assertEqual(len(rows), 1 + len(records))
        self.assertEqual([cell_text(c) for c in rows[0]], csv_header)
        self.assertEqual(sheet.freeze_panes, "B2")
        self.assertEqual(sheet.auto_filter.ref, f"A1:{get_column_letter(len(rows[0]))}{len(rows)}")

        checked = ["m"] if lab == "cylinder" else ["eta"] if lab == "viscosity" else ["n"] if lab == "plate" \
            else ["gamma", "k"]
        for row, record in zip(rows[1:], records):
            expected = [record["input"][:32766] + "…" if len(record["input"]) > 32767 else record["input"]]
            for r in range(1, 4):
                expected += [record["cells"][c][r].lstrip(" ") for c in range(1, 6)]
            expected += [record["error"] or "", "; ".join(record["notices"])]
            if results:
                quantities = record["results"]["quantities"]
                for name in checked:
                    rounded = quantities[name]["rounded"] if name in quantities else {}
                    expected += [rounded.get("value", ""), rounded.get("error", ""), rounded.get("relative_percent", "")]
                expected.append(record["results"]["problem"] or "")
            self.assertEqual(len(row), len(expected))
            for column, (cell, text) in enumerate(zip(row, expected)):
                where = f"{lab} {record['input'][:30]!r} column {column + 1}"
                # The identification, the cylinder's density, the error box, the notices, the
                # results' problem.
                always_text = column in (0, 16, 17) or (lab == "cylinder" and 11 <= column <= 15) or \
                    (results and column == len(expected) - 1)
                if cell.data_type == "n" and cell.value is not None:
                    self.assertFalse(always_text, where)
                    self.assertEqual(shown(cell.value, cell.number_format, separators), text, where)
                else:
                    self.assertEqual(unescaped(cell_text(cell)), text, where)
                    # A plain number that a spreadsheet can hold is never left as text.
                    digits = len(re.sub(r"\D", "", text.split("E")[0]).lstrip("0"))
                    fits = text and plain_number(text, separators) and digits <= 15 and \
                        2.2250738585072014e-308 <= abs(float(text.replace(separators[1] or "\0", "")
                                                              .replace(separators[0], "."))) < 1e308
                    self.assertFalse(fits and not always_text, f"{where}: {text!r} kept as text")

        # Each column as wide as its texts, up to a limit.
        for column, cells in enumerate(zip(*rows)):
            longest = max(len(cell_text(c)) if isinstance(c.value, str) else len(str(c.value or "")) for c in cells)
            width = sheet.column_dimensions[get_column_letter(column + 1)].width
            self.assertGreaterEqual(width, min(longest, 58), f"{lab} column {column + 1}")

        if results:
            settings = {row[0].value: row[1].value for row in book["conventions"].iter_rows(min_row=2)}
            self.assertEqual(settings.keys(), key["conventions"].keys())
            for name, value in key["conventions"].items():
                self.assertEqual(float(settings[name]) if isinstance(value, (int, float)) else settings[name], value, name)

    def test_every_cell_as_the_json_key(self):
        for separators in [(",", "\u00a0"), (".", "")]:
            for results in (False, True):
                with self.subTest(separators=separators, results=results):
                    self.check_against_json("cylinder", NAMES, separators, results)
                    self.check_against_json("viscosity", NAMES[:3] + ["Щ"], separators, results)
                    self.check_against_json("plate", ENDINGS, separators, results)
                    self.check_against_json("photocell", ENDINGS, separators, results)

    def test_the_gradebook_as_the_csv_gradebook(self):
        reported = ("identification;m;m error\r\nИванов Александр;420;4\r\nИванов Александр;420,136;3,569\r\n"
                    "=1+1;57,4;0,9\r\nIvanov Aleksandr;27140;60\r\nIvanov Aleksandr;27500;60\r\n;;\r\n"
                    "Петров;abc;1\r\nИв\x00ан\x1bов\x7f\u0085 А\u200d\u00ad;420;4\r\n").encode()
        for separator in (",", "."):
            with self.subTest(separator=separator):
                arguments = ["check", "cylinder", "--decimal-separator", separator]
                book = openpyxl.load_workbook(io.BytesIO(labkey(*arguments, "--format", "xlsx", stdin=reported,
                                                                check=False)))
                gradebook = list(csv.reader(io.StringIO(labkey(*arguments, stdin=reported, check=False).decode(),
                                                        newline="")))
                self.assertEqual(book.sheetnames, ["check cylinder", "conventions"])
                # Controls shown in both forms, a name's joiner and soft hyphen kept.
                self.assertEqual(gradebook[-1][1], "Ив<U+0000>ан<U+001B>ов<U+007F><U+0085> А\u200d\u00ad")
                sheet = book["check cylinder"]
                rows = [[c for c in row] for row in sheet.iter_rows()]
                self.assertEqual(len(rows), len(gradebook))
                self.assertEqual([cell_text(c) for c in rows[0]], gradebook[0])
                self.assertEqual(sheet.freeze_panes, "B2")
                numbers = {0, 3, 5, 6, 7}  # line, points, the key's value and error, the deviation
                for row, fields in zip(rows[1:], gradebook[1:]):
                    fields[1] = fields[1][1:] if fields[1].startswith("'=") else fields[1]
                    for column, (cell, text) in enumerate(zip(row, fields)):
                        where = f"{fields} column {column + 1}"
                        if column in numbers and text:
                            self.assertEqual(cell.data_type, "n", where)
                            self.assertEqual(shown(cell.value, cell.number_format, (separator, "")), text, where)
                        else:
                            self.assertEqual(cell_text(cell), text, where)
                settings = {row[0].value for row in book["conventions"].iter_rows(min_row=2)}
                self.assertIn("check.slip", settings)

    def test_the_cylinders_density_stays_its_text(self):
        book = openpyxl.load_workbook(io.BytesIO(labkey("--format", "xlsx", "--decimal-separator", ",", "cylinder",
                                                        "Иванов Александр")))
        row = [c for c in book["cylinder"][2]]
        self.assertEqual([c.value for c in row[11:16]], ["8,9"] * 5)
        self.assertEqual((row[1].value, row[1].number_format), (39.4, "0.0"))
        self.assertEqual((row[8].value, row[8].number_format), (39, "0"))

    def test_the_same_file_for_the_same_input(self):
        arguments = ["--format", "xlsx", "--results", "photocell", "37", "9"]
        first = labkey(*arguments, env={"TZ": "UTC"})
        time.sleep(1.1)
        self.assertEqual(labkey(*arguments, env={"TZ": "Asia/Vladivostok"}), first)

    def test_no_binary_on_a_terminal(self):
        run = subprocess.run(["script", "-qec", f"{LABKEY} --format xlsx plate 37", "/dev/null"],
                             capture_output=True, stdin=subprocess.DEVNULL)
        self.assertTrue(b"send it to a file" in run.stdout and b"PK\x03\x04" not in run.stdout, run.stdout[:200])


if __name__ == "__main__":
    unittest.main(verbosity=2)
