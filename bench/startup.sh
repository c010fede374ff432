#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints how long each lab program takes from its start until its first window is on the
# screen, and its resident memory then, beside the minimal Qt program with the same
# identification window (minimal_form1), as ratios. Figures to read, not a test.
# Runs under its own Xvfb with openbox; needs the "bench" build.
#   bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-$(dirname "$0")/../build-bench}
runs=${2:-15}
export QT_QPA_PLATFORM=xcb

display=:$((100 + $$ % 400))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
trap 'kill $wm $xvfb 2>/dev/null || true' EXIT
wm=
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
openbox >/dev/null 2>&1 &
wm=$!
sleep 1

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One start: the milliseconds until a window of the process is viewable, and VmRSS (kB) then.
# Polling xdotool without --sync, which would sleep half a second between its tries.
measure() {
  local program=$1 start end pid rss
  start=$(date +%s%N)
  "$program" >/dev/null 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do :; done
  end=$(date +%s%N)
  rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "$(((end - start) / 1000)) $rss"
}

mapfile -t labs < "$build/labs.txt"
programs=(minimal_form1 "${labs[@]}")
declare -A samples time_ms rss_mb
for program in "${programs[@]}"; do measure "$build/bin/$program" >/dev/null; done  # warm the caches
# Round by round, every program once a round, so that a slow spell of the machine falls on all.
for _ in $(seq "$runs"); do
  for program in "${programs[@]}"; do samples[$program]+="$(measure "$build/bin/$program")"$'\n'; done
done
for program in "${programs[@]}"; do
  time_ms[$program]=$(awk 'NF { print $1 / 1000 }' <<<"${samples[$program]}" | median)
  rss_mb[$program]=$(awk 'NF { print $2 / 1024 }' <<<"${samples[$program]}" | median)
done

printf '%-14s %12s %8s %10s %8s\n' program "start (ms)" ratio "RSS (MB)" ratio
for program in "${programs[@]}"; do
  awk -v p="$program" -v t="${time_ms[$program]}" -v m="${rss_mb[$program]}" \
      -v t0="${time_ms[minimal_form1]}" -v m0="${rss_mb[minimal_form1]}" \
      'BEGIN { printf "%-14s %12.1f %8.2f %10.1f %8.2f\n", p, t, t / t0, m, m / m0 }'
done
echo "(medians of $runs starts each, under Xvfb and openbox)"
