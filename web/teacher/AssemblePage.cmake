# SPDX-License-Identifier: GPL-3.0-or-later
# The teacher's page as one file: TEMPLATE with the style sheet STYLE, the core's module CORE
# and the page's script SCRIPT written in where it names them, into OUTPUT.
cmake_minimum_required(VERSION 3.25)
file(READ ${TEMPLATE} page)
file(READ ${STYLE} style)
file(READ ${CORE} core)
file(READ ${SCRIPT} script)
# Inside <script>, no text may close the element.
foreach(part core script)
  string(REPLACE "</script" "<\\/script" ${part} "${${part}}")
endforeach()
string(REPLACE "/*@STYLE@*/" "${style}" page "${page}")
string(REPLACE "/*@CORE@*/" "${core}" page "${page}")
string(REPLACE "/*@SCRIPT@*/" "${script}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
