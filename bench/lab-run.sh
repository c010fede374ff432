#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints what "./lab run LAB" adds to the program's own start when everything is built: the
# median time of each, and the lines that ./lab printed besides the program's. Both run
# without a display, so that the program stops at once with its one message. Figures to read,
# not a test; the first run builds build-run/ when it is not there.
#   bench/lab-run.sh [LAB] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
lab=${1:-cylinder}
runs=${2:-21}
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
milliseconds() {  # milliseconds COMMAND...: the wall time of one run, its output discarded
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

./lab run "$lab" >/dev/null 2>&1 || true  # builds what is missing
lines() { { "$@" 2>&1 || true; } | wc -l; }
extra=$(( $(lines ./lab run "$lab") - $(lines "build-run/bin/$lab") ))
declare -a script program
for _ in $(seq "$runs"); do
  script+=("$(milliseconds ./lab run "$lab")")
  program+=("$(milliseconds "build-run/bin/$lab")")
done
with=$(printf '%s\n' "${script[@]}" | median)
alone=$(printf '%s\n' "${program[@]}" | median)
echo "./lab run $lab, all built: $with ms; the program alone: $alone ms; added: $((with - alone)) ms"
echo "lines printed besides the program's: $extra  (medians of $runs runs)"
