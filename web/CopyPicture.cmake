# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DINPUT=picture.svg -DOUTPUT=copy.svg -P CopyPicture.cmake
# The page's copy of a lab picture: drawn to fill its control as the desktop's stretched
# picture does (no letterboxing of the drawing), and without the source's comments, which are
# notes for editing it; the licence line stays. A picture shown as an image cannot use the
# page's web fonts, so its letters fall back to the metric-compatible fonts a computer has.
file(READ ${INPUT} svg)
string(REGEX REPLACE "<svg " "<svg preserveAspectRatio=\"none\" " svg "${svg}")
string(REGEX REPLACE "<!--[^-]([^-]|-[^-])*-->[ \n]*" "" svg "${svg}")
string(PREPEND svg "<!-- SPDX-License-Identifier: GPL-3.0-or-later -->\n")
string(REGEX REPLACE "^(<!--[^\n]*-->\n)(<\\?xml[^\n]*\\?>\n)" "\\2\\1" svg "${svg}")
string(REPLACE "font-family=\"Liberation Sans\"" "font-family=\"Liberation Sans, Arial, Helvetica, sans-serif\"" svg "${svg}")
string(REPLACE "font-family=\"Liberation Serif\"" "font-family=\"Liberation Serif, Times New Roman, Times, serif\"" svg "${svg}")
file(WRITE ${OUTPUT} "${svg}")
