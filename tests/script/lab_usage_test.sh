#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The ./lab script's usage: --help prints it and exits 0; a missing, unknown or extra argument,
# or a port that is not a number from 1 to 65535, prints it on standard error and exits 2,
# before anything is installed or built; an unknown lab is named first.
#   lab_usage_test.sh SOURCE_DIR
set -euo pipefail
lab=$1/lab
failures=0

check() {  # check EXPECTED_CODE STREAM [FIRST_LINE] ARGUMENT...: STREAM (stdout or stderr) holds
  # the usage, after FIRST_LINE if it is given (an argument of the form "=TEXT")
  local expected=$1 stream=$2 first= out err code=0
  shift 2
  case "${1:-}" in =*) first=${1#=}; shift ;; esac
  out=$(mktemp) err=$(mktemp)
  "$lab" "$@" >"$out" 2>"$err" || code=$?
  local shown=$out silent=$err
  [ "$stream" = stderr ] && shown=$err silent=$out
  if [ -n "$first" ]; then
    [ "$(head -1 "$shown")" = "$first" ] || code=first-line
    sed -i 1d "$shown"
  fi
  if [ "$code" != "$expected" ] || ! head -1 "$shown" | grep -q '^usage: ./lab run cylinder|' ||
     [ -s "$silent" ]; then
    echo "FAIL: ./lab $* gave $code (expected $expected); stdout: $(cat "$out"); stderr: $(cat "$err")"
    failures=$((failures + 1))
  fi
  rm -f "$out" "$err"
}

check 0 stdout --help
check 0 stdout -h
check 2 stderr
check 2 stderr bogus
check 2 stderr --help extra
check 2 stderr run
check 2 stderr "=unknown lab: nosuchlab" run nosuchlab
check 2 stderr run cylinder extra
check 2 stderr test extra
check 2 stderr web extra
check 2 stderr web 8000 extra
check 2 stderr web 0
check 2 stderr web 65536
check 2 stderr web 99999999999999999999
check 2 stderr web 80a
check 2 stderr web -1
[ "$failures" -eq 0 ] && echo "usage: all cases as expected"
exit $((failures > 0))
