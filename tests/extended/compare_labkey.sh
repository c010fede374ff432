#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# compare_labkey.sh LABS REFERENCE TEXTS CANDIDATE [ARGUMENT...]
# Runs the reference labkey (a native build's) and the candidate command (this build's labkey,
# under its emulator when cross-built) on the same inputs and requires byte-for-byte equal
# keys: every lab named in LABS (the build's labs.txt, one a line) in JSON on the endings 00 to
# 99 and on every line of TEXTS, with "." and with "," as the decimal separator, and the
# `--all` keys of the labs that have them (those whose reference run of --all succeeds); the
# worked results in every form; and the messages and exit status of a wrong command line.
set -euo pipefail

mapfile -t labs < "$1"
reference=$2
texts=$3
shift 3
candidate=("$@")

if [ ! -x "$reference" ]; then
  echo "no native labkey at $reference: build the default preset first" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
  for n in $(seq 0 99); do printf '%02d\n' "$n"; done
  cat "$texts"
} > "$work/input"

failed=0
runs=0
same() {  # same ARGUMENT...: one labkey run of each, output and exit status compared
  local status=0
  "$reference" "$@" < "$work/input" > "$work/expected" 2>&1 || status=$?
  echo "exit status $status" >> "$work/expected"
  status=0
  "${candidate[@]}" "$@" < "$work/input" > "$work/actual" 2>&1 || status=$?
  echo "exit status $status" >> "$work/actual"
  runs=$((runs + 1))
  if ! cmp -s "$work/expected" "$work/actual"; then
    echo "DIFFERENT: labkey $*" >&2
    diff "$work/expected" "$work/actual" | head -20 >&2 || true
    failed=1
  fi
}

same --format json nosuchlab
same --format nope "${labs[0]}"
for separator in . ,; do
  for lab in "${labs[@]}"; do
    same --format json --decimal-separator "$separator" "$lab"
    same --format json --decimal-separator "$separator" "$lab" ""  # a list skips empty lines
    # The worked results read the cells and write their numbers through a path of their own.
    for form in text tsv csv json html; do
      same --results --format "$form" --decimal-separator "$separator" "$lab"
    done
    if "$reference" --all "$lab" < /dev/null > /dev/null 2>&1; then
      same --format json --decimal-separator "$separator" --all "$lab"
    fi
  done
done

records=$(grep -c '"lab":' "$work/expected" || true)
[ "$records" -gt 0 ] || { echo "the reference wrote no records" >&2; exit 1; }
echo "$runs runs of $(wc -l < "$work/input") texts each (and --all): $([ $failed = 0 ] && echo 'identical' || echo 'DIFFERENT')"
exit $failed
