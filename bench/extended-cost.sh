#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The cost of one table (a lab's whole GenerateTable after start-up, bench/tables_bench.cpp)
# with the native extended type (long double on the x87 unit) and with the portable one (MPFR),
# side by side. Builds the "bench" and "bench-portable" presets.
set -euo pipefail
cd "$(dirname "$0")/.."

. bench/build-presets.sh
build_presets tables_bench bench bench-portable

# name and CPU time per iteration in nanoseconds, from the CSV form.
figures() {
  "$1" --benchmark_format=csv --benchmark_min_time=0.5 2> /dev/null |
    awk -F, '/^"BM_/ { gsub(/"/, "", $1); sub(/^BM_/, "", $1); print $1, $4, $5 }'
}

join <(figures build-bench/bin/tables_bench | sort) <(figures build-bench-portable/bin/tables_bench | sort) |
  awk 'BEGIN { printf "%-12s %14s %14s %8s\n", "table", "native", "portable", "ratio" }
       { printf "%-12s %11.2f %s %11.2f %s %7.1fx\n", $1, $2, $3, $4, $5, $4 / $2 }'
