#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints how long "labkey check" takes to grade a whole faculty beside the key with its worked
# results for the same names: 100,000 reported lines of viscosity, without and with a roster of
# as many names; once as the key writes them (each accepted by the key's own conventions), once
# with every value one unit off (a slip, so that every combination of the alternatives is
# tried). A figure to read, not a test.
#   bench/check-throughput.sh [BUILD_DIR]
set -euo pipefail
build=${1:-$(dirname "$0")/../build}
labkey=("$build/bin/labkey")
[ -f "$build/bin/labkey.js" ] && labkey=(node "$build/bin/labkey.js")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The same 100,000 Cyrillic names as the key's own benchmark.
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
}' >"$work/names"

# The best of three runs, in seconds: "seconds INPUT ARGUMENTS...".
seconds() {
  local input=$1 best=
  shift
  for _ in 1 2 3; do
    local start end
    start=$(date +%s.%N)
    "${labkey[@]}" --decimal-separator . "$@" <"$input" >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    best=$(awk -v a="$start" -v b="$end" -v best="$best" 'BEGIN { t = b - a; print (best == "" || t < best) ? t : best }')
  done
  printf '%.3f' "$best"
}

"${labkey[@]}" --decimal-separator . --results --format tsv viscosity <"$work/names" >"$work/key.tsv"
# The final line's value and error (the columns eta and eta error), as a student reports them.
awk -F'\t' 'NR == 2 { for (i = 1; i <= NF; i++) { if ($i == "eta") v = i; if ($i == "eta error") e = i } }
            NR > 2 && $NF == "" { print $1 "," $v "," $e }' "$work/key.tsv" >"$work/right.csv"
awk -F, '{ printf "%s,%.2f,%s\n", $1, $2 + 0.01, $3 }' "$work/right.csv" >"$work/slips.csv"

key=$(seconds "$work/names" --results --format tsv viscosity)
printf 'labkey --results viscosity, %d names: %s s\n' "$(wc -l <"$work/names")" "$key"
for lines in right slips; do
  plain=$(seconds "$work/$lines.csv" check viscosity)
  roster=$(seconds "$work/$lines.csv" check viscosity --roster "$work/names")
  awk -v l="$lines" -v k="$key" -v p="$plain" -v r="$roster" -v n="$(wc -l <"$work/$lines.csv")" 'BEGIN {
    printf "labkey check viscosity, %d lines %-6s: %.3f s (%.2f times the key), with a roster %.3f s (%.2f times)\n",
           n, l, p, p / k, r, r / k }'
done
