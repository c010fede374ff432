#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints how long "labkey check" takes to grade a whole faculty beside the key with its worked
# results for the same names: 100,000 reported lines of viscosity, without and with a roster of
# as many names; once as the key writes them (each accepted by the key's own conventions), once
# with every value one unit off (a slip, so that every combination of the alternatives is
# tried); and the key's lines against a roster of the first 10,000 names, so that 90,000 lines
# are not on the list and each is given the nearest name. A figure to read, not a test.
#   bench/check-throughput.sh [BUILD_DIR]
set -euo pipefail
# labkey and the same 100,000 Cyrillic names as the key's own benchmark, in $work.
. "$(dirname "$0")/labkey-bench-setup.sh" "$@"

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
head -n 10000 "$work/names" >"$work/roster"
nearest=$(seconds "$work/right.csv" check viscosity --roster "$work/roster")
awk -v k="$key" -v r="$nearest" -v n="$(wc -l <"$work/right.csv")" 'BEGIN {
  printf "labkey check viscosity, %d lines, a roster of 10,000: %.3f s (%.2f times the key)\n", n, r, r / k }'
