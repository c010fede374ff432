#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The gradebook of a group checked against a CSV roster exported from Moodle, read as Moodle's
# grade import from a CSV file reads it: a header naming every column, one row per student of
# the roster, the column mapped to the user (the e-mail) unique and non-empty in each, and the
# grade item's column (points) a number with a decimal point; the roster's other columns copied
# into the student's row, in the csv, Excel's csv and the xlsx alike.
#   tests/labkey/moodle_import_test.py LABKEY
import csv
import io
import os
import re
import subprocess
import sys
import tempfile
import unittest

import openpyxl

LABKEY = sys.argv.pop(1) if len(sys.argv) > 1 else "build/bin/labkey"

ROSTER = ("Email address;ФИО;ID number;Group\r\n"
          "ivanov@example.edu;Иванов Александр;1001;ФФ-11\r\n"
          "ivanova@example.edu;Иванова Анна;1002;ФФ-11\r\n"
          "petrova@example.edu;Петрова Мария;1003;ФФ-12\r\n"
          ";;;\r\n"
          "volkova@example.edu;Волкова Дарья;1004;ФФ-12\r\n")
STUDENTS = {"ivanov@example.edu": "Иванов Александр", "ivanova@example.edu": "Иванова Анна",
            "petrova@example.edu": "Петрова Мария", "volkova@example.edu": "Волкова Дарья"}
# A group's reports as a teacher imports them: accepted, rejected, no error given, and a
# student with none.
REPORTS = "Иванов Александр;420;4\r\nПетрова Мария;1;1\r\nВолкова Дарья;156,3;\r\n"
# Lines that no student of the roster sent, or that several did, which the teacher settles
# before the import.
UNSETTLED = "Иванов Алексндр;420;4\r\nПетрова Мария;1;1\r\nПетрова Мария;2;1\r\n"


def labkey(*arguments, stdin=b""):
    run = subprocess.run([LABKEY, *arguments], input=stdin, capture_output=True, env={**os.environ, "LC_ALL": "C"})
    if run.returncode != 0:
        raise AssertionError(f"labkey {arguments}: exit {run.returncode}: {run.stderr.decode()}")
    return run.stdout


class MoodleImport(unittest.TestCase):
    def setUp(self):
        handle, self.roster = tempfile.mkstemp(suffix=".csv")
        with os.fdopen(handle, "wb") as file:
            file.write(ROSTER.encode())

    def tearDown(self):
        os.remove(self.roster)

    def check(self, *options, reports=REPORTS):
        separator = [] if "--csv-dialect" in options else ["--decimal-separator", "."]
        return labkey("check", "cylinder", "--roster", self.roster, *separator, *options, stdin=reports.encode())

    def test_the_csv_gradebook_as_the_grade_import_reads_it(self):
        rows = list(csv.DictReader(io.StringIO(self.check().decode(), newline="")))
        self.assertEqual(len(rows), len(STUDENTS), "one row per student of the roster")
        by_mail = {}
        for row in rows:
            self.assertNotEqual(row["Email address"], "", row)
            self.assertNotIn(row["Email address"], by_mail, "the mapped column is unique")
            by_mail[row["Email address"]] = row
            self.assertRegex(row["points"], r"^\d+(\.\d+)?$")
        self.assertEqual({mail: row["identification"] for mail, row in by_mail.items()}, STUDENTS)
        self.assertEqual(by_mail["ivanov@example.edu"]["points"], "1")
        self.assertEqual(by_mail["ivanov@example.edu"]["ID number"], "1001")
        self.assertEqual(by_mail["ivanova@example.edu"]["verdict"], "no report")
        self.assertEqual(by_mail["volkova@example.edu"]["Group"], "ФФ-12")
        # Points with a decimal point under a locale of the decimal comma too.
        halves = labkey("check", "cylinder", "--roster", self.roster, "--decimal-separator", ".",
                        "--conventions", self.conventions(), stdin="Иванов Александр;421;4\r\n".encode())
        half = next(row for row in csv.DictReader(io.StringIO(halves.decode(), newline="")) if row["line"] == "1")
        self.assertRegex(half["points"], r"^0\.\d+$")

    def conventions(self):
        handle, path = tempfile.mkstemp(suffix=".conf")
        with os.fdopen(handle, "w") as file:
            file.write("check.slip_points = 0.5\n")
        self.addCleanup(os.remove, path)
        return path

    def test_lines_of_no_single_student_carry_no_roster_columns(self):
        rows = list(csv.DictReader(io.StringIO(self.check(reports=UNSETTLED).decode(), newline="")))
        stranger = next(row for row in rows if row["identification"] == "Иванов Алексндр")
        self.assertEqual((stranger["verdict"], stranger["Email address"], stranger["ID number"]), ("not on the list", "", ""))
        twice = [row for row in rows if row["identification"] == "Петрова Мария"]
        self.assertEqual([(row["verdict"], row["Email address"]) for row in twice],
                         [("duplicate", "petrova@example.edu")] * 2)

    def test_every_form_copies_the_rosters_columns(self):
        plain = list(csv.reader(io.StringIO(self.check().decode(), newline="")))
        excel = list(csv.reader(io.StringIO(self.check("--csv-dialect", "excel").decode("utf-8-sig"), newline=""),
                                delimiter=";"))
        book = openpyxl.load_workbook(io.BytesIO(self.check("--format", "xlsx")))
        sheet = [[("" if cell.value is None else str(cell.value)) for cell in row] for row in book.worksheets[0].iter_rows()]
        self.assertEqual(plain[0][:5], ["line", "identification", "Email address", "ID number", "Group"])
        for form in (excel, sheet):
            self.assertEqual(form[0], plain[0])
            self.assertEqual([row[1:5] for row in form], [row[1:5] for row in plain])


if __name__ == "__main__":
    unittest.main(verbosity=2)
