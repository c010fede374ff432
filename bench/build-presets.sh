# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the cost benchmarks from the source tree's top: "build_presets TARGET PRESET..."
# configures each preset and builds TARGET in it, quietly; where one fails, its log goes to
# standard error and the benchmark stops.
build_presets() {
  local target=$1 preset log
  shift
  log=$(mktemp)
  for preset in "$@"; do
    { cmake --preset "$preset" && cmake --build --preset "$preset" --target "$target"; } > "$log" 2>&1 ||
      { cat "$log" >&2; rm -f "$log"; exit 1; }
  done
  rm -f "$log"
}
