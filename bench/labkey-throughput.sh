#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints how long the answer key takes for a whole faculty: 100,000 surnames and names through
# standard input, in each output form. A figure to read, not a test.
#   bench/labkey-throughput.sh [BUILD_DIR]
# In a WebAssembly build (build-wasm) it runs labkey.js under Node.js, in one thread.
set -euo pipefail
. "$(dirname "$0")/labkey-bench-setup.sh" "$@"

# Seconds that labkey takes for the names, with the extra options given.
seconds() {
  local start end
  start=$(date +%s.%N)
  "${labkey[@]}" --decimal-separator , "$@" cylinder <"$work/names" >/dev/null
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}

# Each form plain and with the worked results beside it, and their ratio; the printable html
# key always holds the results.
for format in text tsv csv json; do
  plain=$(seconds --format "$format")
  worked=$(seconds --format "$format" --results)
  awk -v f="$format" -v p="$plain" -v w="$worked" 'BEGIN {
    printf "labkey cylinder, 100000 names, %-4s: %.3f s, with --results %.3f s (%.2f times)\n", f, p, w, w / p }'
done
printf 'labkey cylinder, 100000 names, html: %s s\n' "$(seconds --format html)"
# The spreadsheet file, where the build has libxlsxwriter (not yet the WebAssembly one).
if "${labkey[@]}" --format xlsx cylinder x >/dev/null 2>&1; then
  printf 'labkey cylinder, 100000 names, xlsx: %s s, with --results %s s\n' "$(seconds --format xlsx)" \
    "$(seconds --format xlsx --results)"
fi
