#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The html key printed as a teacher prints it, by headless Chromium to PDF: A4, the conventions
# on the first page, then exactly one page per student, each numbered, each with its final lines.
#   tests/labkey/html_print_test.sh LABKEY
set -euo pipefail
labkey=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

check() {  # check LAB IDENTIFICATION...
  local lab=$1
  shift
  printf '%s\n' "$@" | "$labkey" --format html --decimal-separator , "$lab" >"$work/$lab.html"
  chromium --headless --no-sandbox --disable-gpu --no-pdf-header-footer --user-data-dir="$work/profile" \
    --print-to-pdf="$work/$lab.pdf" "file://$work/$lab.html" 2>/dev/null
  local info pages
  info=$(pdfinfo "$work/$lab.pdf")
  pages=$(awk '/^Pages:/ { print $2 }' <<<"$info")
  [[ $pages == $(($# + 1)) ]] || fail "$lab: $pages pages for $# students"
  grep -q '^Page size: .* pts (A4)' <<<"$info" || fail "$lab: not A4: $(grep 'Page size' <<<"$info")"
  for ((page = 2; page <= pages; page++)); do
    local text
    text=$(pdftotext -f "$page" -l "$page" -layout "$work/$lab.pdf" -)
    grep -q "стр. $page из $pages" <<<"$text" || fail "$lab: page $page has no page number"
    grep -q "P = 0,95" <<<"$text" || fail "$lab: page $page has no final line"
  done
  echo "$lab: $pages pages, one per student, numbered"
}

check cylinder "Иванов Александр" "Ivanov Aleksandr" "<b>Петров</b>"
check photocell 37 9 -5 200000
