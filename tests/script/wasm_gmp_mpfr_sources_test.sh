#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# cmake/wasm-gmp-mpfr.sh takes GMP's and MPFR's source packages from the machine's own mirror: its
# deb-src entries come from the machine's deb entries of its release (one-line and deb822
# files), with their suites, components and keys; other archives and releases, commented and
# disabled entries are left out.
#   wasm_gmp_mpfr_sources_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$codename" ] || { echo "no VERSION_CODENAME in /etc/os-release: left out"; exit 77; }

apt=$work/apt
mkdir -p "$apt/sources.list.d"
cat >"$apt/sources.list" <<LIST
# deb http://commented.example/debian $codename main
deb [arch=amd64 signed-by=/etc/apt/keyrings/mirror.gpg] http://mirror.example/debian $codename main contrib
deb http://mirror.example/debian $codename-updates main contrib  # the updates
deb http://mirror.example/debian oldrelease main
deb https://thirdparty.example/repo nodistro main
LIST
cat >"$apt/sources.list.d/local.sources" <<SOURCES
Types: deb
# a comment inside the entry
URIs: http://security-mirror.example/debian-security
Suites: $codename-security $codename-backports
Components: main non-free-firmware
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb deb-src
URIs: http://disabled.example/debian
Suites: $codename
Components: main
Enabled: no
SOURCES
echo "deb http://other.example/debian $codename main" >"$apt/sources.list.d/other.list.disabled"

expected="deb-src [arch=amd64 signed-by=/etc/apt/keyrings/mirror.gpg] http://mirror.example/debian $codename main contrib
deb-src http://mirror.example/debian $codename-updates main contrib
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://security-mirror.example/debian-security $codename-security main non-free-firmware
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://security-mirror.example/debian-security $codename-backports main non-free-firmware"
got=$(bash "$source_dir/cmake/wasm-gmp-mpfr.sh" --source-entries "$apt")
if [ "$got" != "$expected" ]; then
  echo "FAIL: the source entries are"
  echo "$got"
  echo "expected"
  echo "$expected"
  exit 1
fi
echo "the source entries follow the machine's own package sources"
