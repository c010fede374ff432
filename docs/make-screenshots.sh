#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Remakes the screenshots in docs/ from those that the desktop tests take of every program's
# windows (BUILD/screenshots/). Runs those tests first, in the build directory BUILD
# (default: build; ./lab test makes it and installs what the tests need).
#   docs/make-screenshots.sh [BUILD]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
ctest --test-dir "$build" -L e2e --output-on-failure
mapfile -t labs < "$build/labs.txt"
# Every lab's lab window, and the error boxes of the labs whose texts can fail.
for shot in "${labs[@]}" plate-error photocell-error; do
  cp "$build/screenshots/$shot.png" "docs/$shot.png"
  echo "made docs/$shot.png"
done
