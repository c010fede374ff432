# SPDX-License-Identifier: GPL-3.0-or-later
# Every lab, in the order in which the answer key lists them. A lab is its folder under labs/
# and its name here; the programs, the answer key, the tests, the fuzzers and the benchmarks
# take their labs from this list. ./lab and the package test read this one line, the other
# scripts the labs.txt that the build writes from it.
set(PHYSLABS_LABS cylinder viscosity plate photocell)
