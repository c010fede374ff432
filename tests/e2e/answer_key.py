# SPDX-License-Identifier: GPL-3.0-or-later
"""What the teacher's key `labkey` says of a lab, for the tests to compare the windows with."""

import json
import os
import subprocess
import sys


def takes_record_book_digits(bin_dir, lab):
    """Whether the key's table of labs has the lab take record-book digits: only such a lab
    has the key's endings 00 to 99 (--all)."""
    run = subprocess.run([os.path.join(bin_dir, "labkey"), "--format", "json", lab, "--all"],
                         env=dict(os.environ, LC_ALL="C.UTF-8"), capture_output=True, text=True, timeout=30)
    if run.returncode != 0 and "--all is for" not in run.stderr:
        sys.exit(f"labkey knows no lab {lab}: {run.stderr.strip()}")
    return run.returncode == 0


def answer_key(bin_dir, lab, text, locale):
    """The cells, [column][row], and the error that labkey gives for `text` under `locale`; a
    text too long for an argument of a command line goes in as labkey's one line of input."""
    long = len(text.encode()) >= 100_000
    out = subprocess.run([os.path.join(bin_dir, "labkey"), "--format", "json", lab]
                         + ([] if long else ["--", text]), input=text + "\n" if long else None,
                         env=dict(os.environ, LC_ALL=locale), capture_output=True,
                         text=True, timeout=30, check=True).stdout
    record = json.loads(out)[0]
    return record["cells"], record["error"]
