#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the html answer key of a small photocell group as a teacher prints it (headless
# Chromium's print to PDF, A4) and turns its first student's page into docs/answer-key-page.png.
#   docs/make-key-page.sh [BUILD]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '37\n9\n05\n' | "$build/bin/labkey" --format html --decimal-separator , photocell >"$work/key.html"
chromium --headless --no-sandbox --disable-gpu --no-pdf-header-footer --user-data-dir="$work/profile" \
  --print-to-pdf="$work/key.pdf" "file://$work/key.html" 2>/dev/null
# Page 1 holds the conventions; page 2 is the first student's.
pdftoppm -png -r 110 -f 2 -l 2 -singlefile "$work/key.pdf" docs/answer-key-page
echo "made docs/answer-key-page.png"
