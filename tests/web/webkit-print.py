#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# WebKitGTK's own print to a PDF file, which its WebDriver does not offer: the page at URL
# loaded in a web view of the same WebKitGTK as MiniBrowser's and printed by its print
# operation on A4 with the print dialog's default margins, as a WebKitGTK browser prints it.
#   webkit-print.py URL FILE.pdf   (on the display of $DISPLAY)
import os
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402

url, out = sys.argv[1], os.path.abspath(sys.argv[2])
failure = []


def finish(message=None):
    if message:
        failure.append(message)
    Gtk.main_quit()


def print_page(view):
    settings = Gtk.PrintSettings()
    settings.set_printer("Print to File")
    settings.set(Gtk.PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf")
    settings.set(Gtk.PRINT_SETTINGS_OUTPUT_URI, GLib.filename_to_uri(out))
    setup = Gtk.PageSetup()
    setup.set_paper_size(Gtk.PaperSize.new(Gtk.PAPER_NAME_A4))
    operation = WebKit2.PrintOperation.new(view)
    operation.set_print_settings(settings)
    operation.set_page_setup(setup)
    operation.connect("failed", lambda _, error: finish(f"print failed: {error.message}"))
    operation.connect("finished", lambda _: finish())
    operation.print_()


def loaded(view, event):
    if event == WebKit2.LoadEvent.FINISHED:
        try:
            print_page(view)
        except GLib.Error as error:
            finish(f"print failed: {error.message}")


view = WebKit2.WebView()
view.connect("load-changed", loaded)
view.connect("load-failed", lambda _v, _e, uri, error: finish(f"{uri}: {error.message}") or True)
window = Gtk.OffscreenWindow()
window.set_default_size(1000, 1400)
window.add(view)
window.show_all()
view.load_uri(url)
GLib.timeout_add_seconds(60, lambda: finish("no print within 60 s"))
Gtk.main()
if failure:
    sys.exit(f"webkit-print.py: {failure[0]}")
