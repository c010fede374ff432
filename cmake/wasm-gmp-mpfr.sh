#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# wasm-gmp-mpfr.sh: prints the prefix of GMP and MPFR built for WebAssembly (wasm32) with
# Emscripten, building them first if this machine has not built them yet.
#
# The sources are the distribution's own source packages of the GMP and MPFR versions that are
# installed natively, so that the WebAssembly build computes with the same library versions as
# the native one. They are built once and kept outside the source tree, in
#   ${XDG_CACHE_HOME:-$HOME/.cache}/physlabs/wasm-deps/gmp-V_mpfr-V_emcc-V/
# (the cache of wasm-cached-build.sh). Progress goes to stderr; stdout is the prefix alone.
#   wasm-gmp-mpfr.sh --source-entries [APT_DIR]   prints the deb-src entries it would use, from the
#                                             deb entries of APT_DIR (/etc/apt), and exits
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/wasm-cached-build.sh"

if [ "${1:-}" = --source-entries ]; then
  source_entries "${2:-/etc/apt}" "$(. /etc/os-release && echo "$VERSION_CODENAME")"
  exit
fi

gmp_version=$(source_version libgmp-dev)
mpfr_version=$(source_version libmpfr-dev)
emcc_version=$(emcc -dumpversion)
[ -n "$gmp_version" ] && [ -n "$mpfr_version" ] ||
  { echo "wasm-gmp-mpfr: libgmp-dev and libmpfr-dev must be installed" >&2; exit 1; }

cached_build_begin wasm-deps "gmp-${gmp_version#*:}_mpfr-${mpfr_version#*:}_emcc-$emcc_version" \
  lib/libmpfr.a .lock
echo "wasm-gmp-mpfr: building GMP $gmp_version and MPFR $mpfr_version with Emscripten $emcc_version (once; log: $log)" >&2
fetch_sources main "gmp=$gmp_version" "mpfr4=$mpfr_version"

build() {  # build SOURCE-DIRECTORY CONFIGURE-ARGUMENT...
  local dir=$1
  shift
  (cd "$dir" &&
     emconfigure ./configure --host=none --enable-static --disable-shared \
       --prefix="$build_prefix" CFLAGS=-O2 "$@" &&
     emmake make -j"$jobs" &&
     emmake make install) >>"$log" 2>&1
}

gmp_dir=$(echo "$work"/src/gmp-*/)
# The Debian source of GMP leaves out the manual; configure still wants its makefile.
if [ ! -f "$gmp_dir/doc/Makefile.in" ]; then
  mkdir -p "$gmp_dir/doc"
  printf 'all install install-strip uninstall clean distclean mostlyclean maintainer-clean check installcheck dvi html info pdf ps:\n' \
    > "$gmp_dir/doc/Makefile.in"
fi
build "$gmp_dir" --disable-assembly || fail "GMP"
build "$(echo "$work"/src/mpfr4-*/)" --with-gmp="$build_prefix" || fail "MPFR"

cached_build_finish
