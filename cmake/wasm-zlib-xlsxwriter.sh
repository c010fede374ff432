#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# wasm-zlib-xlsxwriter.sh: prints the prefix of zlib and libxlsxwriter built for WebAssembly (wasm32)
# with Emscripten, building them first if this machine has not built them yet: the spreadsheet
# key in labkey.js and in the teacher's page.
#
# As wasm-gmp-mpfr.sh does for GMP and MPFR: the distribution's own source packages of the versions
# installed natively, built once into
#   ${XDG_CACHE_HOME:-$HOME/.cache}/physlabs/wasm-deps/zlib-V_xlsxwriter-V_emcc-V/
# (the cache of wasm-cached-build.sh). Progress goes to stderr; stdout is the prefix.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/wasm-cached-build.sh"

zlib_version=$(source_version zlib1g-dev)
xlsx_version=$(source_version libxlsxwriter-dev)
emcc_version=$(emcc -dumpversion)
[ -n "$zlib_version" ] && [ -n "$xlsx_version" ] ||
  { echo "wasm-zlib-xlsxwriter: zlib1g-dev and libxlsxwriter-dev must be installed" >&2; exit 1; }

cached_build_begin wasm-xlsx-deps "zlib-${zlib_version#*:}_xlsxwriter-${xlsx_version#*:}_emcc-$emcc_version" \
  lib/libxlsxwriter.a .lock-xlsx
echo "wasm-zlib-xlsxwriter: building zlib $zlib_version and libxlsxwriter $xlsx_version with Emscripten $emcc_version (once; log: $log)" >&2
# libxlsxwriter is in Ubuntu's universe.
fetch_sources "main universe" "zlib=$zlib_version" "libxlsxwriter=$xlsx_version"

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

cached_build_finish
