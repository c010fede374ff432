#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Remakes the web edition's pictures in docs/ (docs/web-*.png): runs the page tests of a
# WebAssembly build, which leave a screenshot of every lab page at 1600 x 1000 and at a phone's
# 390 x 844, and copies here those that the students' guide shows (the tests leave others, of
# each engine, beside them).
#   docs/make-web-screenshots.sh [BUILD]   (build-wasm by default)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-wasm}
ctest --test-dir "$build" -L web -j 4 --output-on-failure
for picture in $(grep -o 'web-[a-z0-9-]*\.png' docs/students.md | sort -u); do
  cp "$build/web-tests/screenshots/$picture" docs/
done
ls docs/web-*.png
