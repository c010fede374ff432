#!/usr/bin/env bash
# Remakes the screenshots in docs/ from the built programs, on a virtual X display with a
# window manager, typing as a student types. Needs: xvfb, openbox, xdotool, x11-xkb-utils,
# imagemagick (and a build: ./lab test).
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/bin
im_import=$(command -v import-im6.q16 || command -v import)

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
sleep 1
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm $xvfb 2>/dev/null || true' EXIT
sleep 1
setxkbmap -layout us,ru   # so that Cyrillic letters can be typed

wait_for_window() {  # wait_for_window TITLE -> window id
  for _ in $(seq 50); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1) && [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.1
  done
  echo "no window '$1'" >&2
  return 1
}

# shoot LAB TEXT OUTPUT: starts LAB, types TEXT into its field, presses the button by
# keyboard and saves the screen: the lab window, or the error box over it.
shoot() {
  local lab=$1 text=$2 output=$3
  LC_ALL=ru_RU.UTF-8 "$bin/$lab" &
  local program=$!
  local form1
  form1=$(wait_for_window "РАБОТА")
  xdotool key --window "$form1" Tab ctrl+a BackSpace
  xdotool type --delay 20 "$text"
  xdotool key Tab Return
  sleep 1.5
  "$im_import" -window root "$output"
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  echo "made $output"
}

shoot cylinder "Иванов Александр" docs/cylinder.png
shoot viscosity "Иванов Александр" docs/viscosity.png
shoot plate 37 docs/plate.png
shoot plate abc docs/plate-error.png
shoot photocell 37 docs/photocell.png
shoot photocell abc docs/photocell-error.png
