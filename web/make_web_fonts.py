#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""make_web_fonts.py FONT_DIR OUTPUT_DIR

Makes the pages' web fonts (WOFF2) from Debian's fonts-liberation: the faces the labs use,
cut to the letters a page can show (Latin, Cyrillic, punctuation), without hinting, and
writes fonts.css with their @font-face rules. A changed font must not carry the original's
trademarked name (the fonts' licence), so the faces are renamed "Lab Sans" and "Lab Sans
Narrow", in their files and in their name tables.
"""
import sys
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTFont

# (file made, source file, family, weight, style)
FACES = [
    ("sans-regular", "LiberationSans-Regular.ttf", "Lab Sans", 400, "normal"),
    ("sans-bold", "LiberationSans-Bold.ttf", "Lab Sans", 700, "normal"),
    ("sans-bolditalic", "LiberationSans-BoldItalic.ttf", "Lab Sans", 700, "italic"),
    ("sans-narrow-bolditalic", "LiberationSansNarrow-BoldItalic.ttf", "Lab Sans Narrow", 700, "italic"),
]

# Basic Latin, Latin-1, Cyrillic, general punctuation, the numero sign; other letters come
# from the browser's own fonts.
UNICODE_RANGES = [(0x20, 0x7E), (0xA0, 0xFF), (0x400, 0x4FF), (0x2010, 0x2044), (0x2116, 0x2116)]


def unicode_range_text():
    return ", ".join(f"U+{a:04X}" if a == b else f"U+{a:04X}-{b:04X}" for a, b in UNICODE_RANGES)


def make_face(source, output, family, style_name):
    options = subset.Options()
    options.flavor = "woff2"
    options.hinting = False
    options.desubroutinize = True
    options.layout_features = ["kern", "liga"]
    options.drop_tables += ["FFTM"]  # a font editor's timestamps
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14, 16, 17]
    font = TTFont(source)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[c for a, b in UNICODE_RANGES for c in range(a, b + 1)])
    subsetter.subset(font)
    full = family if style_name == "Regular" else f"{family} {style_name}"
    postscript = full.replace(" ", "")
    names = font["name"]
    for record in list(names.names):
        if record.nameID in (1, 16):
            names.setName(family, record.nameID, record.platformID, record.platEncID, record.langID)
        elif record.nameID in (4, 18):
            names.setName(full, record.nameID, record.platformID, record.platEncID, record.langID)
        elif record.nameID == 6:
            names.setName(postscript, record.nameID, record.platformID, record.platEncID, record.langID)
        elif record.nameID == 3:
            names.setName(f"{postscript} web subset", record.nameID, record.platformID,
                          record.platEncID, record.langID)
    subset.save_font(font, output, options)


def main():
    font_dir, output_dir = Path(sys.argv[1]), Path(sys.argv[2])
    output_dir.mkdir(parents=True, exist_ok=True)
    rules = ["/* SPDX-License-Identifier: GPL-3.0-or-later */",
             "/* Made by make_web_fonts.py from Debian's fonts-liberation; their licence is in LICENSE.txt. */"]
    for name, source, family, weight, style in FACES:
        style_name = {(400, "normal"): "Regular", (700, "normal"): "Bold",
                      (700, "italic"): "Bold Italic"}[(weight, style)]
        make_face(font_dir / source, output_dir / f"{name}.woff2", family, style_name)
        rules.append(
            f'@font-face {{ font-family: "{family}"; src: url("{name}.woff2") format("woff2"); '
            f"font-weight: {weight}; font-style: {style}; font-display: swap; "
            f"unicode-range: {unicode_range_text()}; }}")
    (output_dir / "fonts.css").write_text("\n".join(rules) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
