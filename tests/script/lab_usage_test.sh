#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The ./lab script's usage: --help prints it and exits 0; a missing, unknown or extra argument
# prints it on standard error and exits 2, before anything is installed or built.
#   lab_usage_test.sh SOURCE_DIR
set -euo pipefail
lab=$1/lab
failures=0

check() {  # check EXPECTED_CODE STREAM ARGUMENT...: STREAM (stdout or stderr) holds the usage
  local expected=$1 stream=$2 out err code=0
  shift 2
  out=$(mktemp) err=$(mktemp)
  "$lab" "$@" >"$out" 2>"$err" || code=$?
  local shown=$out silent=$err
  [ "$stream" = stderr ] && shown=$err silent=$out
  if [ "$code" -ne "$expected" ] || ! head -1 "$shown" | grep -q '^usage: ./lab run cylinder|' ||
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
check 2 stderr run nosuchlab
check 2 stderr run cylinder extra
check 2 stderr test extra
check 2 stderr web extra
[ "$failures" -eq 0 ] && echo "usage: all cases as expected"
exit $((failures > 0))
