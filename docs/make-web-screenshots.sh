#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Remakes the web edition's pictures in docs/ (docs/web-*.png): runs the page tests of a
# WebAssembly build, which leave a screenshot of every lab page at 1600 x 1000 and at a phone's
# 390 x 844, and copies them here.
#   docs/make-web-screenshots.sh [BUILD]   (build-wasm by default)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-wasm}
ctest --test-dir "$build" -R '^web_pages$' --output-on-failure
cp "$build"/web-tests/screenshots/web-*.png docs/
ls docs/web-*.png
