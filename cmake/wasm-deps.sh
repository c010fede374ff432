#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# wasm-deps.sh: prints the prefix of GMP and MPFR built for WebAssembly (wasm32) with
# Emscripten, building them first if this machine has not built them yet.
#
# The sources are the distribution's own source packages of the GMP and MPFR versions that are
# installed natively, so that the WebAssembly build computes with the same library versions as
# the native one. They are built once and kept outside the source tree, in
#   ${XDG_CACHE_HOME:-$HOME/.cache}/physlabs/wasm-deps/gmp-V_mpfr-V_emcc-V/
# a directory that appears complete or not at all (built aside, renamed at the end).
# Progress goes to stderr; stdout is the prefix alone.
#   wasm-deps.sh --source-entries [APT_DIR]   prints the deb-src entries it would use, from the
#                                             deb entries of APT_DIR (/etc/apt), and exits
set -euo pipefail

# The source entries of the machine's own distribution archive: each deb entry of its package
# sources (sources.list and sources.list.d, one-line and deb822 files) for its release and
# that release's updates, security and backports suites, as deb-src on the same mirror with
# the same components and key. Most machines list no deb-src of their own.
source_entries() {  # source_entries APT_DIR CODENAME
  local apt_dir=$1 codename=$2 file
  {
    for file in "$apt_dir/sources.list" "$apt_dir"/sources.list.d/*.list; do
      [ -f "$file" ] || continue
      sed 's/#.*//' "$file" | awk '$1 == "deb" {
        options = ""
        if ($2 ~ /^\[/) { while ($2 !~ /\]$/) { options = options $2 " "; $2 = ""; $0 = $0 }
                          options = options $2; $2 = ""; $0 = $0; options = options " " }
        uri = $2; suite = $3; components = ""
        for (i = 4; i <= NF; i++) components = components " " $i
        print options "\t" uri "\t" suite "\t" substr(components, 2)
      }'
    done
    for file in "$apt_dir"/sources.list.d/*.sources; do
      [ -f "$file" ] || continue
      grep -v '^#' "$file" | awk -v RS= '{
        delete field; n = split($0, lines, "\n")
        for (i = 1; i <= n; i++) if (lines[i] ~ /^[A-Za-z-]+:/) {
          name = tolower(substr(lines[i], 1, index(lines[i], ":") - 1))
          value = substr(lines[i], index(lines[i], ":") + 1); gsub(/^ +| +$/, "", value); field[name] = value
        }
        if (field["enabled"] == "no" || (" " field["types"] " ") !~ / deb /) next
        options = field["signed-by"] ~ /^\// ? "[signed-by=" field["signed-by"] "] " : ""
        nu = split(field["uris"], uris, " "); ns = split(field["suites"], suites, " ")
        for (u = 1; u <= nu; u++) for (s = 1; s <= ns; s++)
          print options "\t" uris[u] "\t" suites[s] "\t" field["components"]
      }'
    done
  } | awk -F '\t' -v codename="$codename" '
      ($3 == codename || index($3, codename "-") == 1) && !seen[$0]++ {
        options = $1; sub(/ +$/, "", options)
        print "deb-src " (options == "" ? "" : options " ") $2 " " $3 " " $4
      }'
}
if [ "${1:-}" = --source-entries ]; then
  source_entries "${2:-/etc/apt}" "$(. /etc/os-release && echo "$VERSION_CODENAME")"
  exit
fi

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # emcc's optimiser needs Debian's acorn
jobs=${PHYSLABS_WASM_DEPS_JOBS:-4}

arch=$(dpkg --print-architecture)
source_version() {  # source_version BINARY-PACKAGE: the version of its source package
  dpkg-query -W -f='${source:Version}' "$1:$arch"
}
gmp_version=$(source_version libgmp-dev)
mpfr_version=$(source_version libmpfr-dev)
emcc_version=$(emcc -dumpversion)
[ -n "$gmp_version" ] && [ -n "$mpfr_version" ] ||
  { echo "wasm-deps: libgmp-dev and libmpfr-dev must be installed" >&2; exit 1; }

cache=${XDG_CACHE_HOME:-$HOME/.cache}/physlabs/wasm-deps
key="gmp-${gmp_version#*:}_mpfr-${mpfr_version#*:}_emcc-$emcc_version"
prefix=$cache/$key
if [ -f "$prefix/lib/libmpfr.a" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9  # another build of the same machine may be making them right now
if [ -f "$prefix/lib/libmpfr.a" ]; then
  echo "$prefix"
  exit 0
fi

work=$(mktemp -d "$cache/.build-$key.XXXXXX")
trap 'rm -rf "$work"' EXIT
log=$work/build.log
echo "wasm-deps: building GMP $gmp_version and MPFR $mpfr_version with Emscripten $emcc_version (once; log: $log)" >&2
started=$(date +%s)
fail() {
  tail -40 "$log" >&2
  echo "wasm-deps: $1 failed" >&2
  exit 1
}

# The source packages through apt with a private list of deb-src entries, so that the
# machine's own apt configuration stays as it is; from the machine's own package sources, or
# where they name no archive of its release, from the distribution's main hosts.
. /etc/os-release
entries=$(source_entries /etc/apt "$VERSION_CODENAME")
[ -n "$entries" ] || case "$ID" in
  debian) entries="deb-src http://deb.debian.org/debian $VERSION_CODENAME main
deb-src http://deb.debian.org/debian $VERSION_CODENAME-updates main
deb-src http://deb.debian.org/debian-security $VERSION_CODENAME-security main" ;;
  ubuntu) entries="deb-src http://archive.ubuntu.com/ubuntu $VERSION_CODENAME main
deb-src http://archive.ubuntu.com/ubuntu $VERSION_CODENAME-updates main
deb-src http://security.ubuntu.com/ubuntu $VERSION_CODENAME-security main" ;;
  *) echo "wasm-deps: no source archive known for $ID" >&2; exit 1 ;;
esac
apt=$work/apt
mkdir -p "$apt/lists/partial" "$apt/parts" "$apt/cache" "$work/src"
echo "$entries" > "$apt/sources.list"
apt_private=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/parts"
             -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "Debug::NoLocking=1")
apt-get "${apt_private[@]}" -q update >>"$log" 2>&1 || fail "apt-get update (deb-src)"
(cd "$work/src" && apt-get "${apt_private[@]}" -q source "gmp=$gmp_version" "mpfr4=$mpfr_version") \
  >>"$log" 2>&1 || fail "apt-get source"

build_prefix=$work/prefix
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

cp "$log" "$build_prefix/build.log"
mv "$build_prefix" "$prefix"
echo "wasm-deps: built in $(( $(date +%s) - started )) s into $prefix" >&2
echo "$prefix"
