#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What ./lab installs and asks for, on a machine of stand-ins: a copy of the script with the
# project's labs and debian/control, and on the PATH stand-ins for the package database
# (packages listed in $PACKAGES_INSTALLED, or every one with "all"), for id (a user, not root),
# locale -a, cmake and the lab program, beside the real tools it uses. No sudo: the script
# must say what is missing and the command to run as root.
#   lab_setup_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
server=
trap '[ -z "$server" ] || kill "$server" 2>/dev/null; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

tree=$work/tree
mkdir -p "$tree/labs" "$tree/debian" "$tree/build-run/bin" "$tree/build-web/site"
cp "$source_dir/lab" "$tree/"
cp "$source_dir/labs/labs.cmake" "$tree/labs/"
cp "$source_dir/debian/control" "$tree/debian/"
touch "$tree/build-run/build.ninja"
echo "the labs' index" >"$tree/build-web/site/index.html"
printf '#!/bin/sh\necho "cylinder started"\n' >"$tree/build-run/bin/cylinder"
chmod +x "$tree/build-run/bin/cylinder"

bin=$work/bin
mkdir "$bin"
for tool in bash sh env sed grep tr cat head tail dirname mktemp rm awk sort python3 sleep; do
  ln -s "$(PATH=/usr/bin:/bin command -v "$tool")" "$bin/$tool"   # the system's, not a version manager's
done
stub() { printf '#!/bin/bash\n%s\n' "$2" >"$bin/$1"; chmod +x "$bin/$1"; }
stub id 'echo 1000'
stub dpkg '[ "$1" = --print-architecture ] && echo amd64; exit 0'
stub dpkg-query 'shift 2
for package in "$@"; do
  if [ "$PACKAGES_INSTALLED" = all ] || grep -qx "${package%:*}" <<<"$PACKAGES_INSTALLED"; then
    case "$package" in *:*) echo "ii $package" ;; *) echo "ii $package:amd64" ;; esac
  fi
done'
stub locale '[ "$1" = -a ] && printf "C\nC.utf8\nPOSIX\n${LOCALES_LISTED:-}"'
stub cmake 'exit 0'
stub apt-get 'echo "apt-get ran" >&2; exit 1'

run_lab() {  # run_lab ENVIRONMENT... -- ARGUMENT...: sets $out, $err, $code
  local environment=()
  while [ "$1" != -- ]; do environment+=("$1"); shift; done
  shift
  code=0
  env -i PATH="$bin" HOME="$work" "${environment[@]}" "$tree/lab" "$@" >"$work/out" 2>"$work/err" || code=$?
  out=$(cat "$work/out") err=$(cat "$work/err")
}
build_depends=$(sed -n '/^Build-Depends:/,/^[^ ]/{s/^Build-Depends://;/^[^ ]/!p}' "$source_dir/debian/control" |
  tr ',' '\n' | sed 's/[[(<].*//; s/ //g' | grep . | grep -vx debhelper-compat)

# Each package is named once: in debian/control's Build-Depends or in one list of the script.
listed=$( (echo "$build_depends"
  sed 's/#.*//' "$source_dir/lab" | awk '/^[a-z0-9_]+_packages\+?=\(/ { listing = 1; sub(/^[^(]*\(/, "") }
    listing { line = $0; if (sub(/\).*/, "", line)) listing = 0; print line }' | tr ' ' '\n' | grep .
  sed -n 's/.*_packages+=(\([^)]*\)).*/\1/p' "$source_dir/lab" | tr ' ' '\n') | sort)
[ "$(wc -l <<<"$listed")" -gt 20 ] || fail "the package lists were not read: $listed"
twice=$(uniq -d <<<"$listed")
[ -z "$twice" ] || fail "named twice in the set-up: $twice"

# Nothing installed, no sudo: one line naming the packages and the command for root, exit 1.
# The program's run needs the build dependencies and the compiler, and nothing of the tests.
run_lab PACKAGES_INSTALLED= -- run cylinder
line=$(grep -v '^Installing:' <<<"$err")
[ "$code" -eq 1 ] || fail "./lab run cylinder without sudo: exit $code"
[ "$(wc -l <<<"$line")" -eq 1 ] || fail "./lab run cylinder without sudo said: $err"
grep -q 'su -c "apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends .*"' <<<"$line" ||
  fail "./lab run cylinder without sudo gives no command for root: $line"
for package in $build_depends build-essential ninja-build fonts-liberation qt6-translations-l10n locales; do
  grep -qw -- "$package" <<<"$line" || fail "./lab run cylinder does not install $package"
done
for package in debhelper libgtest-dev lintian xvfb emscripten; do
  ! grep -qw -- "$package" <<<"$line" || fail "./lab run cylinder installs $package, which only the tests or the web need"
done
grep -q 'apt-get ran' <<<"$err" && fail "./lab ran apt-get as a user"

# The tests need the package build's debhelper and the test tools besides.
run_lab PACKAGES_INSTALLED= -- test
[ "$code" -eq 1 ] || fail "./lab test without sudo: exit $code"
for package in $build_depends build-essential debhelper libgtest-dev lintian xvfb emscripten; do
  grep -qw -- "$package" <<<"$err" || fail "./lab test does not install $package"
done

# Everything installed: the locale that decides numbers, generated when missing (here: said
# how, without sudo), LC_ALL before LC_NUMERIC before LANG.
for case in "LC_ALL=ru_RU.UTF-8:ru_RU.UTF-8" "LC_NUMERIC=de_DE.UTF-8 LANG=C.UTF-8:de_DE.UTF-8" \
            "LANG=ru_RU.UTF-8:ru_RU.UTF-8" "LC_ALL=C.UTF-8 LC_NUMERIC=ru_RU.UTF-8:" \
            "LANG=ru_RU.UTF-8 LOCALES_LISTED=ru_RU.utf8:"; do
  read -r -a environment <<<"${case%:*}"
  missing=${case##*:}
  run_lab PACKAGES_INSTALLED=all "${environment[@]}" -- run cylinder
  if [ -n "$missing" ]; then
    [ "$code" -eq 1 ] && grep -q "the locale $missing missing; as root, run: su -c \".*locale-gen" <<<"$err" ||
      fail "${case%:*} ./lab run cylinder: exit $code, $err (expected the command that makes $missing)"
  else
    [ "$code" -eq 0 ] && [ "$out" = "cylinder started" ] ||
      fail "${case%:*} ./lab run cylinder: exit $code, $out $err (expected the program's start)"
  fi
done

# ./lab web PORT: a taken port in one line with how to pick another, exit 1; a free one serves
# the site.
taken=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
python3 -c 'import socket, sys, time; s = socket.socket(); s.bind(("127.0.0.1", int(sys.argv[1]))); s.listen(); time.sleep(60)' "$taken" &
server=$!
sleep 0.5
run_lab PACKAGES_INSTALLED=all -- web "$taken"
[ "$code" -eq 1 ] && [ "$err" = "./lab web: port $taken is taken (Address already in use); pick another: ./lab web PORT" ] ||
  fail "./lab web $taken on a taken port: exit $code, $err"
kill "$server" 2>/dev/null || true; server=
free=$taken
env -i PATH="$bin" HOME="$work" PACKAGES_INSTALLED=all "$tree/lab" web "$free" >"$work/web-out" 2>&1 &
server=$!
page=
for _ in $(seq 50); do
  page=$(python3 -c 'import sys, urllib.request; print(urllib.request.urlopen(sys.argv[1]).read().decode())' \
    "http://127.0.0.1:$free/index.html" 2>/dev/null) && break
  sleep 0.2
done
[ "$page" = "the labs' index" ] || fail "./lab web $free served: $page ($(cat "$work/web-out"))"
# Ending ./lab web ends its server: the port is free again.
kill "$server" 2>/dev/null || true
wait "$server" 2>/dev/null || true
server=
python3 -c 'import socket, sys; s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1); s.bind(("127.0.0.1", int(sys.argv[1])))' "$free" 2>/dev/null ||
  fail "./lab web $free ended, its server still holds the port"

[ "$failures" -eq 0 ] && echo "set-up: all cases as expected"
exit $((failures > 0))
