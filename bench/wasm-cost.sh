#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The cost of one table (a lab's whole GenerateTable after start-up, bench/table_time.cpp) in
# WebAssembly under Node.js beside the native build (long double on the x87 unit) and the
# native portable one (MPFR, as in the WebAssembly module), one thread each; and the size of the
# module a page loads with the tables, raw and compressed as a web server sends it. Builds the
# "bench", "bench-portable" and "bench-wasm" presets.
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

. bench/build-presets.sh
build_presets table_time bench bench-portable bench-wasm

join <(build-bench/bin/table_time | sort) <(build-bench-portable/bin/table_time | sort) |
  join - <(node build-bench-wasm/bin/table_time.js | sort) |
  awk 'BEGIN { printf "%-12s %12s %12s %12s %14s\n", "table", "native", "portable", "wasm", "wasm/native" }
       { printf "%-12s %9.1f us %9.1f us %9.1f us %13.1fx\n", $1, $2 / 1e3, $3 / 1e3, $4 / 1e3, $4 / $2 }'

module=build-bench-wasm/bin/table_time.wasm
compressed() { if command -v "$1" > /dev/null; then "$@" -c "$module" | wc -c; else echo "(no $1)"; fi; }
printf "%s (the core, the tables, GMP and MPFR): %d bytes, gzip -9 %s, brotli %s\n" "$module" \
  "$(wc -c < "$module")" "$(compressed gzip -9)" "$(compressed brotli)"
