#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints how long each lab program takes from its start until its first window is on the
# screen, its resident memory then and half a second later (once it has built what it builds
# while the student types), beside the minimal Qt program with the same identification window
# (minimal_form1), as ratios. Figures to read, not a test.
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

quartiles() { sort -g | awk '{ v[NR] = $1 }
  function at(q,  i, f) { i = 1 + (NR - 1) * q; f = int(i); return v[f] + (i - f) * (v[f + 1] - v[f]) }
  END { v[NR + 1] = v[NR]; printf "%s %s %s\n", at(0.25), at(0.5), at(0.75) }'; }

load() { cut -d' ' -f1-3 /proc/loadavg; }

# One start: microseconds until a window of the process is viewable, VmRSS (kB) then and
# 0.5 s later.
measure() { "$build/bin/first_window" "$build/bin/$1" 500; }

mapfile -t labs < "$build/labs.txt"
programs=(minimal_form1 "${labs[@]}")
declare -A samples ratios
for program in "${programs[@]}"; do measure "$program" >/dev/null; done  # warm the caches
load_before=$(load)
# Round by round, every program once a round in a shuffled order, so that a slow spell of the
# machine falls on all; each program's figures are divided by minimal_form1's of the same round.
for _ in $(seq "$runs"); do
  declare -A round=()
  for program in $(printf '%s\n' "${programs[@]}" | shuf); do round[$program]=$(measure "$program"); done
  read -r t0 m0 s0 <<<"${round[minimal_form1]}"
  for program in "${programs[@]}"; do
    read -r t m s <<<"${round[$program]}"
    samples[$program]+="$t $m $s"$'\n'
    ratios[$program]+="$(awk -v t="$t" -v m="$m" -v s="$s" -v t0="$t0" -v m0="$m0" -v s0="$s0" \
                         'BEGIN { print t / t0, m / m0, s / s0 }')"$'\n'
  done
done
load_after=$(load)

column() { awk -v c="$2" -v d="$3" 'NF { print $c / d }' <<<"$1" | quartiles; }
printf '%-14s %10s %17s %10s %6s %10s %6s\n' program "start (ms)" "ratio (q1-q3)" "RSS (MB)" ratio "later" ratio
for program in "${programs[@]}"; do
  read -r _ t _ < <(column "${samples[$program]}" 1 1000)
  read -r tq1 tr tq3 < <(column "${ratios[$program]}" 1 1)
  read -r _ m _ < <(column "${samples[$program]}" 2 1024)
  read -r _ mr _ < <(column "${ratios[$program]}" 2 1)
  read -r _ s _ < <(column "${samples[$program]}" 3 1024)
  read -r _ sr _ < <(column "${ratios[$program]}" 3 1)
  awk -v p="$program" -v t="$t" -v tr="$tr" -v tq1="$tq1" -v tq3="$tq3" -v m="$m" -v mr="$mr" -v s="$s" -v sr="$sr" \
      'BEGIN { printf "%-14s %10.1f %5.2f (%.2f-%.2f) %10.1f %6.2f %10.1f %6.2f\n", p, t, tr, tq1, tq3, m, mr, s, sr }'
done
echo "(medians of $runs starts each under Xvfb and openbox; ratios: medians of each round's ratio"
echo " to minimal_form1, q1-q3 their quartiles; \"later\": the memory 0.5 s after the window showed;"
echo " load average $load_before before, $load_after after, on $(nproc) cores)"
