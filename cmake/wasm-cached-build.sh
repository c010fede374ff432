# SPDX-License-Identifier: GPL-3.0-or-later
# wasm-cached-build.sh: sourced by wasm-gmp-mpfr.sh and wasm-zlib-xlsxwriter.sh, which build libraries for
# WebAssembly (wasm32) with Emscripten once per machine from the distribution's own source
# packages of the versions installed natively. Each build is kept outside the source tree, in
#   ${XDG_CACHE_HOME:-$HOME/.cache}/physlabs/wasm-deps/KEY/
# a directory that appears complete or not at all (built aside, renamed at the end).
# Progress goes to stderr; stdout is the prefix alone. The script that sources this file:
#   cached_build_begin NAME KEY LIBRARY LOCK     prints the prefix and exits when KEY is built
#   fetch_sources COMPONENTS PACKAGE=VERSION...  the source packages, unpacked in $work/src
#   (its own build into $build_prefix, logged to $log; fail STEP on an error)
#   cached_build_finish                          moves the build into the cache, prints it

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # emcc's optimiser needs Debian's acorn
jobs=${PHYSLABS_WASM_DEPS_JOBS:-4}

arch=$(dpkg --print-architecture)
source_version() {  # source_version BINARY-PACKAGE: the version of its source package
  dpkg-query -W -f='${source:Version}' "$1:$arch"
}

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

# cached_build_begin NAME KEY LIBRARY LOCK: the build of KEY, whose LIBRARY (a path below the
# prefix) is written last, under the lock file LOCK of the cache; NAME heads the messages.
cached_build_begin() {
  name=$1 key=$2
  local library=$3 lock=$4
  cache=${XDG_CACHE_HOME:-$HOME/.cache}/physlabs/wasm-deps
  prefix=$cache/$key
  if [ -f "$prefix/$library" ]; then
    echo "$prefix"
    exit 0
  fi

  mkdir -p "$cache"
  exec 9>"$cache/$lock"
  flock 9  # another build of the same machine may be making them right now
  if [ -f "$prefix/$library" ]; then
    echo "$prefix"
    exit 0
  fi

  work=$(mktemp -d "$cache/.build-$key.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  log=$work/build.log
  build_prefix=$work/prefix
  started=$(date +%s)
}

fail() {  # fail STEP: the end of the log and what failed
  tail -40 "$log" >&2
  echo "$name: $1 failed" >&2
  exit 1
}

# The source packages through apt with a private list of deb-src entries, so that the
# machine's own apt configuration stays as it is; from the machine's own package sources, or
# where they name no archive of its release, from the distribution's main hosts with the
# archive's COMPONENTS that hold the packages on Ubuntu.
fetch_sources() {  # fetch_sources COMPONENTS PACKAGE=VERSION...
  local components=$1 entries package
  shift
  . /etc/os-release
  entries=$(source_entries /etc/apt "$VERSION_CODENAME")
  [ -n "$entries" ] || case "$ID" in
    debian) entries="deb-src http://deb.debian.org/debian $VERSION_CODENAME main
deb-src http://deb.debian.org/debian $VERSION_CODENAME-updates main
deb-src http://deb.debian.org/debian-security $VERSION_CODENAME-security main" ;;
    ubuntu) entries="deb-src http://archive.ubuntu.com/ubuntu $VERSION_CODENAME $components
deb-src http://archive.ubuntu.com/ubuntu $VERSION_CODENAME-updates $components
deb-src http://security.ubuntu.com/ubuntu $VERSION_CODENAME-security $components" ;;
    *) echo "$name: no source archive known for $ID" >&2; exit 1 ;;
  esac
  local apt=$work/apt
  mkdir -p "$apt/lists/partial" "$apt/parts" "$apt/cache" "$work/src"
  echo "$entries" > "$apt/sources.list"
  local apt_private=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/parts"
                     -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "Debug::NoLocking=1")
  apt-get "${apt_private[@]}" -q update >>"$log" 2>&1 || fail "apt-get update (deb-src)"
  # A security update's source may be gone from the mirror; the release's own source of the
  # same upstream version compresses alike.
  for package in "$@"; do
    local source=${package%%=*} version=${package#*=}
    (cd "$work/src" && apt-get "${apt_private[@]}" -q source "$source=$version" >>"$log" 2>&1) ||
      (cd "$work/src" && rm -rf "$source"[-_]* &&
         apt-get "${apt_private[@]}" -q source "$source=${version%%+deb*}" >>"$log" 2>&1) ||
      fail "apt-get source $source"
  done
}

cached_build_finish() {
  cp "$log" "$build_prefix/build.log"
  mv "$build_prefix" "$prefix"
  echo "$name: built in $(( $(date +%s) - started )) s into $prefix" >&2
  echo "$prefix"
}
