#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints how long the answer key takes for a whole faculty: 100,000 surnames and names through
# standard input, in each output form. A figure to read, not a test.
#   bench/labkey-throughput.sh [BUILD_DIR]
# In a WebAssembly build (build-wasm) it runs labkey.js under Node.js, in one thread.
set -euo pipefail
build=${1:-$(dirname "$0")/../build}
labkey=("$build/bin/labkey")
[ -f "$build/bin/labkey.js" ] && labkey=(node "$build/bin/labkey.js")
names=$(mktemp)
trap 'rm -f "$names"' EXIT

# 100,000 names of Cyrillic letters, the same every run.
awk 'BEGIN {
  srand(1);
  split("а б в г д е ж з и й к л м н о п р с т у ф х ц ч ш щ ы э ю я", lower, " ");
  split("А Б В Г Д Е Ж З И К Л М Н О П Р С Т У Ф Х Ц Ч Ш Э Ю Я", upper, " ");
  for (i = 0; i < 100000; i++) {
    name = upper[int(rand() * 28) + 1];
    for (j = int(rand() * 8) + 4; j > 0; j--) name = name lower[int(rand() * 30) + 1];
    name = name " " upper[int(rand() * 28) + 1];
    for (j = int(rand() * 6) + 3; j > 0; j--) name = name lower[int(rand() * 30) + 1];
    print name;
  }
}' >"$names"

# Seconds that labkey takes for the names, with the extra options given.
seconds() {
  local start end
  start=$(date +%s.%N)
  "${labkey[@]}" --decimal-separator , "$@" cylinder <"$names" >/dev/null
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
