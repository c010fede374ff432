#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What ./lab installs and asks for, on a machine of stand-ins: a copy of the script with the
# project's labs, debian/control and the web tests' lock file, and on the PATH stand-ins for
# the package database (packages listed in $PACKAGES_INSTALLED, or every one with "all"), for
# id (a user, not root), locale -a, cmake, ctest, npm and the lab program, beside the real
# tools it uses. No sudo: the script must say what is missing and the command to run as root,
# which then works as printed (in a mount namespace of its own, where apt-get, dpkg and
# locale-gen are stand-ins and /etc/locale.gen a copy); with sudo it says what it does.
#   lab_setup_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
server=
trap '[ -z "$server" ] || kill "$server" 2>/dev/null; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
[ -z "${KEEP:-}" ] || echo "kept: $work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

tree=$work/tree
mkdir -p "$tree/labs" "$tree/debian" "$tree/build-run/bin" "$tree/build-web/site" "$tree/tests/web"
cp "$source_dir/lab" "$tree/"
cp "$source_dir/labs/labs.cmake" "$tree/labs/"
cp "$source_dir/debian/control" "$tree/debian/"
cp "$source_dir/tests/web/package-lock.json" "$tree/tests/web/"
touch "$tree/build-run/build.ninja"
echo "the labs' index" >"$tree/build-web/site/index.html"
printf '#!/bin/sh\necho "cylinder started"\n' >"$tree/build-run/bin/cylinder"
chmod +x "$tree/build-run/bin/cylinder"

bin=$work/bin
mkdir "$bin"
for tool in bash sh env sed grep tr cat head tail dirname mktemp rm awk sort python3 sleep nproc sha256sum cut mkdir tee; do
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
# cmake and ctest note their arguments and bounds; a tree made with another generator
# ($GENERATOR_CHANGED) is refused as CMake refuses it, until configured afresh.
stub cmake 'echo "cmake $* (jobs ${CMAKE_BUILD_PARALLEL_LEVEL:-none})" >>"$HOME/tools.log"
if [ -n "${GENERATOR_CHANGED:-}" ] && [ "$1" = --preset ] && [ "$#" -eq 2 ]; then
  printf "CMake Error: Error: generator : Unix Makefiles\nDoes not match the generator used previously: Ninja\n" >&2
  exit 1
fi'
stub ctest 'echo "ctest $* (jobs ${CTEST_PARALLEL_LEVEL:-none})" >>"$HOME/tools.log"'
stub npm 'echo "npm $*" >>"$HOME/tools.log"; mkdir -p tests/web/node_modules'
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

# The command for root in a line of ./lab's, as the user would type it.
root_command() { sed -n 's/^\.\/lab: .* missing; as root, run: \(.*\) (or install sudo), then \.\/lab again$/\1/p' <<<"$1"; }

# Nothing installed, no sudo: one line naming the packages and the command for root, exit 1,
# and no word of installing. The program's run needs the build dependencies and the compiler,
# and nothing of the tests.
run_lab PACKAGES_INSTALLED= -- run cylinder
line=$err
[ "$code" -eq 1 ] || fail "./lab run cylinder without sudo: exit $code"
[ "$(wc -l <<<"$line")" -eq 1 ] && [ -z "$out" ] || fail "./lab run cylinder without sudo said: $out $err"
grep -q "su - -c 'apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends .*'" <<<"$line" ||
  fail "./lab run cylinder without sudo gives no command for root: $line"
packages_command=$(root_command "$line")
for package in $build_depends build-essential ninja-build fonts-liberation qt6-translations-l10n locales; do
  grep -qw -- "$package" <<<"$line" || fail "./lab run cylinder does not install $package"
done
for package in debhelper libgtest-dev lintian xvfb emscripten; do
  ! grep -qw -- "$package" <<<"$line" || fail "./lab run cylinder installs $package, which only the tests or the web need"
done
grep -q 'apt-get ran' <<<"$err" && fail "./lab ran apt-get as a user"

# The tests need the package build's debhelper and the test tools besides (on Debian, the
# arm64 architecture too).
run_lab PACKAGES_INSTALLED= -- test
[ "$code" -eq 1 ] || fail "./lab test without sudo: exit $code"
for package in $build_depends build-essential debhelper libgtest-dev lintian xvfb emscripten; do
  grep -qw -- "$package" <<<"$err" || fail "./lab test does not install $package"
done
test_packages_command=$(root_command "$err")

# With sudo: it says what it installs, then installs it through sudo.
mkdir "$work/sudo-bin"
printf '#!/bin/bash\necho "sudo $*" >>"$HOME/tools.log"\n' >"$work/sudo-bin/sudo"
chmod +x "$work/sudo-bin/sudo"
rm -f "$work/tools.log"
run_lab PACKAGES_INSTALLED= PATH="$bin:$work/sudo-bin" -- run cylinder
[ "$code" -eq 0 ] && grep -q '^Installing: .*build-essential' <<<"$out" &&
  grep -q '^sudo bash -c apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends .*build-essential' "$work/tools.log" ||
  fail "./lab run cylinder with sudo: exit $code, $out $err, ran: $(cat "$work/tools.log" 2>/dev/null)"

# Everything installed: the locale that decides numbers, generated when missing (here: said
# how, without sudo), LC_ALL before LC_NUMERIC before LANG.
for case in "LC_ALL=ru_RU.UTF-8:ru_RU.UTF-8" "LC_NUMERIC=de_DE.UTF-8 LANG=C.UTF-8:de_DE.UTF-8" \
            "LANG=ru_RU.UTF-8:ru_RU.UTF-8" "LC_ALL=C.UTF-8 LC_NUMERIC=ru_RU.UTF-8:" \
            "LANG=ru_RU.UTF-8 LOCALES_LISTED=ru_RU.utf8:"; do
  read -r -a environment <<<"${case%:*}"
  missing=${case##*:}
  run_lab PACKAGES_INSTALLED=all "${environment[@]}" -- run cylinder
  if [ -n "$missing" ]; then
    [ "$code" -eq 1 ] && [ -z "$out" ] && grep -q "the locale $missing missing; as root, run: su - -c '.*/usr/sbin/locale-gen" <<<"$err" ||
      fail "${case%:*} ./lab run cylinder: exit $code, $out $err (expected the command that makes $missing)"
  else
    [ "$code" -eq 0 ] && [ "$out" = "cylinder started" ] ||
      fail "${case%:*} ./lab run cylinder: exit $code, $out $err (expected the program's start)"
  fi
done

# ./lab test with everything installed: npm ci only when the web tests' lock file has changed
# since the last install; each preset configured, built and tested with a bounded number of
# jobs (the user's own bound stands); a build tree of another generator configured afresh.
test_run() {  # test_run ENVIRONMENT...: ./lab test, its tools' calls in $tools
  rm -f "$work/tools.log"
  run_lab PACKAGES_INSTALLED=all LOCALES_LISTED='ru_RU.utf8\n' "$@" -- test
  tools=$(cat "$work/tools.log" 2>/dev/null || true)
  [ "$code" -eq 0 ] || fail "./lab test, all installed ($*): exit $code, $err"
}
test_run
[ "$(grep -c '^npm ci --prefix tests/web ' <<<"$tools")" -eq 1 ] || fail "./lab test's first run did not run npm ci once: $tools"
jobs=$(sed -n 's/^cmake --build --preset default (jobs \(.*\))$/\1/p' <<<"$tools")
[[ $jobs =~ ^[0-9]+$ ]] && [ "$jobs" -ge 1 ] && [ "$jobs" -le "$(nproc)" ] ||
  fail "./lab test builds with jobs: ${jobs:-none} (expected 1 to $(nproc))"
grep -q "^ctest --preset default (jobs $jobs)$" <<<"$tools" || fail "./lab test's tests unbounded: $tools"
for preset in default sanitize fuzz portable wasm; do
  grep -q "^cmake --preset $preset (" <<<"$tools" && grep -q "^cmake --build --preset $preset (" <<<"$tools" &&
    grep -q "^ctest --preset $preset (" <<<"$tools" || fail "./lab test did not configure, build and test $preset: $tools"
done
test_run CMAKE_BUILD_PARALLEL_LEVEL=3 CTEST_PARALLEL_LEVEL=5
grep -q '^npm' <<<"$tools" && fail "./lab test ran npm again with the same lock file: $tools"
grep -q '^cmake --build --preset default (jobs 3)$' <<<"$tools" && grep -q '^ctest --preset default (jobs 5)$' <<<"$tools" ||
  fail "./lab test overrode the user's bounds: $tools"
echo '{}' >>"$tree/tests/web/package-lock.json"
test_run GENERATOR_CHANGED=1
grep -q '^npm ci' <<<"$tools" || fail "./lab test did not run npm ci after the lock file changed: $tools"
grep -q '^cmake --preset default --fresh (' <<<"$tools" && grep -q 'configuring it afresh' <<<"$out" ||
  fail "./lab test left a tree of another generator failing: $out $err $tools"

# The commands printed for root work as typed, with root's password: each run by bash as the
# user types it, in a mount namespace of its own (as root, or as root of a user namespace of
# the user's own) where apt-get, dpkg and locale-gen are stand-ins that note their calls and
# /etc/locale.gen a copy without the students' locale. su there is the system's as root, which
# asks root for no password; else a stand-in that, as su - does, starts root's login shell.
run_lab PACKAGES_INSTALLED=all LC_ALL=ru_RU.UTF-8 -- run cylinder
locale_command=$(root_command "$err")
[ -n "$locale_command" ] || fail "LC_ALL=ru_RU.UTF-8 ./lab run cylinder gave no command for root: $err"
namespace=
for prefix in "unshare --mount --propagation private" "unshare --user --map-root-user --mount --propagation private"; do
  if $prefix true 2>/dev/null; then namespace=$prefix; break; fi
done
if [ -z "$namespace" ]; then
  echo "no mount namespace here: the printed commands are not run"
else
  printf '%s\n' "$packages_command" >"$work/packages.command"
  printf '%s\n' "$test_packages_command" >"$work/test-packages.command"
  printf '%s\n' "$locale_command" >"$work/locale.command"
  printf '#!/bin/bash\n{ printf "%%s" "$(basename "$0") $* (DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-})"; [ "$(basename "$0")" != locale-gen ] || printf " %%s" "$(grep -c "^ru_RU.UTF-8 UTF-8$" /etc/locale.gen 2>/dev/null)"; echo; } >>%s/root.log\n' "$work" >"$work/stand-in"
  chmod +x "$work/stand-in"
  mkdir -p "$work/su-bin"
  printf '#!/bin/bash\n[ "$#" -eq 3 ] && [ "$1" = - ] && [ "$2" = -c ] || { echo "su: not as su - -c COMMAND: $*" >&2; exit 2; }\nexec env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin bash -l -c "$3"\n' >"$work/su-bin/su"
  chmod +x "$work/su-bin/su"
  cat >"$work/as-typed.sh" <<'AS_TYPED'
set -u
work=$1 bin=$2 tree=$3
for tool in /usr/bin/apt-get /usr/bin/dpkg /usr/sbin/locale-gen; do
  [ ! -e "$tool" ] || mount --bind "$work/stand-in" "$tool"
done
if [ -f /etc/locale.gen ]; then
  grep -v '^ru_RU.UTF-8 UTF-8$' /etc/locale.gen >"$work/locale.gen"
  mount --bind "$work/locale.gen" /etc/locale.gen
fi
path=/usr/bin:/bin
su - -c true >/dev/null 2>&1 </dev/null || path=$work/su-bin:$path
for command in packages test-packages locale locale; do
  echo "$command: $(PATH=$path bash -c "$(cat "$work/$command.command")" </dev/null >/dev/null 2>&1; echo $?)" >>"$work/root.log"
done
# Where the locales package has no /etc/locale.gen (Ubuntu's): ./lab's command for that, with
# the file hidden.
if [ -f /etc/locale.gen ] && [ -e /usr/sbin/locale-gen ]; then
  mount --bind /dev/null /etc/locale.gen
  env -i PATH="$bin" HOME="$work" PACKAGES_INSTALLED=all LC_ALL=ru_RU.UTF-8 "$tree/lab" run cylinder >/dev/null 2>"$work/ubuntu.err"
  sed -n 's/^\.\/lab: .* missing; as root, run: \(.*\) (or install sudo), then \.\/lab again$/\1/p' "$work/ubuntu.err" >"$work/ubuntu-locale.command"
  echo "ubuntu-locale: $(PATH=$path bash -c "$(cat "$work/ubuntu-locale.command")" </dev/null >/dev/null 2>&1; echo $?)" >>"$work/root.log"
fi
AS_TYPED
  $namespace bash "$work/as-typed.sh" "$work" "$bin" "$tree"
  log=$(cat "$work/root.log" 2>/dev/null || true)
  for command in packages test-packages locale; do
    grep -qx "$command: 0" <<<"$log" || fail "the printed command for root failed as typed: $(cat "$work/$command.command"); ran: $log"
  done
  grep -q '^apt-get update -q (DEBIAN_FRONTEND=)$' <<<"$log" &&
    grep -q '^apt-get install -y -q --no-install-recommends .*build-essential.* (DEBIAN_FRONTEND=noninteractive)$' <<<"$log" ||
    fail "the printed command did not install through apt-get: $log"
  if on_debian_here=$(. /etc/os-release 2>/dev/null && echo "${ID:-}") && [ "$on_debian_here" = debian ]; then
    [ "$(grep -cx 'dpkg --add-architecture arm64 (DEBIAN_FRONTEND=)' <<<"$log")" -eq 1 ] ||
      fail "the printed command did not add arm64 once: $log"
  fi
  if [ -e /usr/sbin/locale-gen ]; then
    expected_count=
    [ ! -f /etc/locale.gen ] || expected_count=' 1'
    [ "$(grep -c "^locale-gen .*(DEBIAN_FRONTEND=)$expected_count$" <<<"$log")" -eq 2 ] ||
      fail "the printed command did not make the locale once, twice typed: $(cat "$work/locale.command"); ran: $log"
  fi
  if [ -f "$work/ubuntu-locale.command" ]; then
    grep -qx 'ubuntu-locale: 0' <<<"$log" && grep -qx 'locale-gen ru_RU.UTF-8 (DEBIAN_FRONTEND=) 0' <<<"$log" ||
      fail "without /etc/locale.gen, the printed command did not make the locale: $(cat "$work/ubuntu-locale.command"); ran: $log"
  fi
fi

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
