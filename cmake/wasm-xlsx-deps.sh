#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# wasm-xlsx-deps.sh: prints the prefix of zlib and libxlsxwriter built for WebAssembly (wasm32)
# with Emscripten, building them first if this machine has not built them yet: the spreadsheet
# key in labkey.js and in the teacher's page.
#
# As wasm-deps.sh does for GMP and MPFR: the distribution's own source packages of the versions
# installed natively, built once into
#   ${XDG_CACHE_HOME:-$HOME/.cache}/physlabs/wasm-deps/zlib-V_xlsxwriter-V_emcc-V/
# a directory that appears complete or not at all. Progress goes to stderr; stdout is the prefix.
set -euo pipefail

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # emcc's optimiser needs Debian's acorn
jobs=${PHYSLABS_WASM_DEPS_JOBS:-4}

arch=$(dpkg --print-architecture)
source_version() {  # source_version BINARY-PACKAGE: the version of its source package
  dpkg-query -W -f='${source:Version}' "$1:$arch"
}
zlib_version=$(source_version zlib1g-dev)
xlsx_version=$(source_version libxlsxwriter-dev)
emcc_version=$(emcc -dumpversion)
[ -n "$zlib_version" ] && [ -n "$xlsx_version" ] ||
  { echo "wasm-xlsx-deps: zlib1g-dev and libxlsxwriter-dev must be installed" >&2; exit 1; }

cache=${XDG_CACHE_HOME:-$HOME/.cache}/physlabs/wasm-deps
key="zlib-${zlib_version#*:}_xlsxwriter-${xlsx_version#*:}_emcc-$emcc_version"
prefix=$cache/$key
if [ -f "$prefix/lib/libxlsxwriter.a" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache"
exec 9>"$cache/.lock-xlsx"
flock 9  # another build of the same machine may be making them right now
if [ -f "$prefix/lib/libxlsxwriter.a" ]; then
  echo "$prefix"
  exit 0
fi

work=$(mktemp -d "$cache/.build-$key.XXXXXX")
trap 'rm -rf "$work"' EXIT
log=$work/build.log
echo "wasm-xlsx-deps: building zlib $zlib_version and libxlsxwriter $xlsx_version with Emscripten $emcc_version (once; log: $log)" >&2
started=$(date +%s)
fail() {
  tail -40 "$log" >&2
  echo "wasm-xlsx-deps: $1 failed" >&2
  exit 1
}

# The source packages through apt with a private list of deb-src entries, so that the
# machine's own apt configuration stays as it is; from the machine's own package sources
# (wasm-deps.sh makes the entries, as for GMP and MPFR), or where they name no archive of its
# release, from the distribution's main hosts.
. /etc/os-release
entries=$(bash "$(dirname "$0")/wasm-deps.sh" --source-entries)
[ -n "$entries" ] || case "$ID" in
  debian) entries="deb-src http://deb.debian.org/debian $VERSION_CODENAME main
deb-src http://deb.debian.org/debian $VERSION_CODENAME-updates main
deb-src http://deb.debian.org/debian-security $VERSION_CODENAME-security main" ;;
  ubuntu) entries="deb-src http://archive.ubuntu.com/ubuntu $VERSION_CODENAME main universe
deb-src http://archive.ubuntu.com/ubuntu $VERSION_CODENAME-updates main universe
deb-src http://security.ubuntu.com/ubuntu $VERSION_CODENAME-security main universe" ;;
  *) echo "wasm-xlsx-deps: no source archive known for $ID" >&2; exit 1 ;;
esac
apt=$work/apt
mkdir -p "$apt/lists/partial" "$apt/parts" "$apt/cache" "$work/src"
echo "$entries" > "$apt/sources.list"
apt_private=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/parts"
             -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "Debug::NoLocking=1")
apt-get "${apt_private[@]}" -q update >>"$log" 2>&1 || fail "apt-get update (deb-src)"
# A security update's source may be gone from the mirror; the release's own source of the same
# upstream version compresses alike.
fetch() {  # fetch SOURCE-PACKAGE VERSION
  (cd "$work/src" && apt-get "${apt_private[@]}" -q source "$1=$2" >>"$log" 2>&1) ||
    (cd "$work/src" && rm -rf "$1"[-_]* && apt-get "${apt_private[@]}" -q source "$1=${2%%+deb*}" >>"$log" 2>&1)
}
fetch zlib "$zlib_version" || fail "apt-get source zlib"
fetch libxlsxwriter "$xlsx_version" || fail "apt-get source libxlsxwriter"

build_prefix=$work/prefix
build() {  # build SOURCE-DIRECTORY CMAKE-ARGUMENT...: a static library with the project's CMake
  local dir=$1
  shift
  (emcmake cmake -S "$dir" -B "$dir/build-wasm" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
     -DCMAKE_INSTALL_PREFIX="$build_prefix" -DCMAKE_FIND_ROOT_PATH="$build_prefix" "$@" &&
   cmake --build "$dir/build-wasm" -j"$jobs" &&
   cmake --install "$dir/build-wasm") >>"$log" 2>&1
}

# zlib by its own configure (its CMake wants the Windows resources that Debian's source leaves out).
(cd "$(echo "$work"/src/zlib-*/)" &&
   emconfigure ./configure --static --prefix="$build_prefix" &&
   emmake make -j"$jobs" libz.a &&
   emmake make install) >>"$log" 2>&1 || fail "zlib"
build "$(echo "$work"/src/libxlsxwriter-*/)" -DZLIB_ROOT="$build_prefix" -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF \
  -DUSE_SYSTEM_MINIZIP=OFF -DUSE_STANDARD_TMPFILE=ON || fail "libxlsxwriter"

cp "$log" "$build_prefix/build.log"
mv "$build_prefix" "$prefix"
echo "wasm-xlsx-deps: built in $(( $(date +%s) - started )) s into $prefix" >&2
echo "$prefix"
