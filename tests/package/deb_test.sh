#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian packages as a distribution builds them: dpkg-buildpackage on a copy of the tree
# (it writes its packages next to the tree), the source package and the binary ones, lintian
# on all of them, then each binary package unpacked into a root of its own and run from there:
# the answer key alone, without the programs' libraries, and a program through its command on
# the PATH, whose error box must keep the program's own name as its title.
#   deb_test.sh SOURCE_DIR [PYTHON3]   (exit code 77: not Debian, the test is skipped)
set -euo pipefail
source_dir=$(cd "$1" && pwd)
python=${2:-}

if ! (. /etc/os-release 2>/dev/null && [ "${ID:-}" = debian ]); then
  echo "not Debian: the package test is left out"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The tree as a clone has it, with the changes not yet committed; nothing that .gitignore
# leaves out (no build folder, no npm packages).
bash "$source_dir/tests/package/copy_tree.sh" "$source_dir" "$work/physlabs"

(cd "$work/physlabs" &&
   DEB_BUILD_OPTIONS="parallel=4 ${DEB_BUILD_OPTIONS:-}" dpkg-buildpackage -us -uc) \
  >"$work/build.log" 2>&1 || { tail -50 "$work/build.log"; fail "dpkg-buildpackage"; }
version=$(cd "$work/physlabs" && dpkg-parsechangelog -SVersion)
arch=$(dpkg --print-architecture)
changes="$work/physlabs_${version}_${arch}.changes"
grep -q "physlabs_$version.dsc" "$changes" || fail "no source package in $changes"
for package in physlabs physlabs-labkey physlabs-dbgsym physlabs-labkey-dbgsym; do
  [ -f "$work/${package}_${version}_${arch}.deb" ] || fail "no package $package"
done

# No error and no warning; info and pedantic tags are shown, and each is either fixed or
# overridden in debian/*.lintian-overrides with its reason.
lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$changes" ||
  fail "lintian"

deb() { echo "$work/${1}_${version}_${arch}.deb"; }
tree=$work/physlabs
build_dir=$(echo "$tree"/obj-*)

# The build's own check passes for a package version with a binNMU's, an NMU's, a stable
# update's or a backport's suffix: each a changelog entry on top of the built tree.
cp "$tree/debian/changelog" "$work/changelog"
for suffix in +b1 +nmu1 +deb12u1 '~bpo12+1'; do
  { printf 'physlabs (%s) unstable; urgency=medium\n\n  * Rebuild.\n\n' "$version$suffix"
    printf ' -- %s  %s\n\n' "$(dpkg-parsechangelog -l "$work/changelog" -SMaintainer)" \
      "$(dpkg-parsechangelog -l "$work/changelog" -SDate)"
    cat "$work/changelog"; } >"$tree/debian/changelog"
  (cd "$tree" && debian/rules override_dh_auto_test) >"$work/suffix.log" 2>&1 ||
    { cat "$work/suffix.log"; fail "the build's check of version $version$suffix"; }
done
cp "$work/changelog" "$tree/debian/changelog"

# The build builds what the packages ship, no more: each program it made is in a package.
shipped=$(for package in physlabs physlabs-labkey; do dpkg-deb -c "$(deb $package)"; done)
for program in "$build_dir"/bin/*; do
  grep -q "/$(basename "$program")\$" <<<"$shipped" ||
    fail "the package build made $(basename "$program"), which no package ships"
done

# Build-Depends names the packages of what the build's own CMake code finds (each
# find_library, find_path and find_package of the tree that this build ran: the file found, a
# package's CMake configuration or library), each by itself or by a package without files that
# brings it (libjpeg-dev), and nothing else besides the tools (debhelper, cmake).
mapfile -t build_depends < <(sed -n '/^Build-Depends:/,/^[^ ]/{s/^Build-Depends://;/^[^ ]/!p}' "$tree/debian/control" |
  tr ',' '\n' | sed 's/|.*//; s/[[(<].*//; s/^ *//; s/ *$//' | grep . | grep -vx 'debhelper-compat\|cmake')
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build_dir/CMakeCache.txt" | grep -v -- '-NOTFOUND$' || true; }
found=()
while read -r kind variable name; do
  path=
  case "$kind" in
    library) path=$(cached "$variable") ;;
    path) path=$(cached "$variable"); [ -z "$path" ] || path=$path/$name ;;
    package)
      directory=$(cached "${variable}_DIR")
      if [ -n "$directory" ]; then
        path=$(ls "$directory/${variable}Config.cmake" "$directory/$(tr 'A-Z' 'a-z' <<<"$variable")-config.cmake" 2>/dev/null | head -1 || true)
      else
        path=$(cached "${variable}_LIBRARY_RELEASE"); [ -n "$path" ] || path=$(cached "${variable}_LIBRARY")
      fi ;;
  esac
  [ -n "$path" ] || continue   # not run by this build (tests, WebAssembly, benchmarks)
  owner=$(dpkg -S "$path" 2>/dev/null | sed 's/:.*//; s/, /\n/g' | head -1) || fail "no package holds $path"
  found+=("$owner")
done < <(find "$tree" -path "$build_dir" -prune -o \( -name CMakeLists.txt -o -name '*.cmake' \) -print0 |
           xargs -0 grep -hoE 'find_(library|path|package)\([A-Za-z0-9_]+( [^ )]+)?' |
           sed 's/^find_\([a-z]*\)(\([A-Za-z0-9_]*\) *\([^ ]*\)/\1 \2 \3/' | sort -u)
[ ${#found[@]} -ge 4 ] || fail "the build found only: ${found[*]}"
declared_by() {  # declared_by PACKAGE: the Build-Depends that stands for it
  local declared instance
  for declared in "${build_depends[@]}"; do
    [ "$declared" = "$1" ] && { echo "$declared"; return; }
    instance=$declared:$arch
    dpkg-query -W "$instance" >/dev/null 2>&1 || instance=$declared
    if [ -z "$(dpkg -L "$instance" | grep -v '^/usr/share/doc\|^/\.$\|^/usr$\|^/usr/share$')" ] &&
       dpkg-query -W -f='${Depends}' "$instance" | tr ',' '\n' | sed 's/(.*//; s/ //g; s/:any//' | grep -qx "$1"; then
      echo "$declared"; return
    fi
  done
}
used=()
for owner in "${found[@]}"; do
  declared=$(declared_by "$owner")
  [ -n "$declared" ] || fail "the build uses $owner, which Build-Depends does not name"
  used+=("$declared")
done
for declared in "${build_depends[@]}"; do
  [[ " ${used[*]} " == *" $declared "* ]] || fail "Build-Depends names $declared, which the build does not use itself"
done

# Installed, the programs and the key find their libraries where the system keeps them: no
# RUNPATH or RPATH (a folder next to the program is searched at every start, for nothing).
for package in physlabs physlabs-labkey; do
  dpkg-deb -x "$(deb $package)" "$work/elf-$package"
done
while IFS= read -r -d '' file; do
  if head -c 4 "$file" | grep -q 'ELF' && readelf -d "$file" | grep -q 'R\(UN\)\?PATH'; then
    fail "${file#"$work"/elf-*/} has $(readelf -d "$file" | grep 'R\(UN\)\?PATH')"
  fi
done < <(find "$work"/elf-physlabs* -type f -print0)

# The key moved out of physlabs 1.0.0.0 into physlabs-labkey: Breaks and Replaces that
# release, and physlabs depends on the key for the upgrade (below).
for field in Breaks Replaces; do
  [ "$(dpkg-deb -f "$(deb physlabs-labkey)" $field)" = "physlabs (<< 1.1.0)" ] ||
    fail "physlabs-labkey's $field: $(dpkg-deb -f "$(deb physlabs-labkey)" $field)"
done

# The answer key alone: no toolkit, no fonts, nothing but labkey, its manual page, its
# copyright and its lintian overrides.
labkey_root="$work/labkey-root"
dpkg-deb -x "$(deb physlabs-labkey)" "$labkey_root"
depends=$(dpkg-deb -f "$(deb physlabs-labkey)" Depends)
if grep -qiE 'qt|font|jpeg' <<<"$depends"; then fail "physlabs-labkey depends on $depends"; fi
files=$(cd "$labkey_root" && find . -type f | sort | tr '\n' ' ')
[ "$files" = "./usr/bin/labkey ./usr/share/doc/physlabs-labkey/changelog.gz ./usr/share/doc/physlabs-labkey/copyright ./usr/share/lintian/overrides/physlabs-labkey ./usr/share/man/man1/labkey.1.gz " ] ||
  fail "physlabs-labkey holds $files"
[ "$("$labkey_root/usr/bin/labkey" --version)" = "labkey (physlabs) ${version%%[+~]*}" ] || fail "labkey --version"
out=$(LC_ALL=C "$labkey_root/usr/bin/labkey" --format tsv --decimal-separator , plate 37 | tail -1)
expected=$'37\t37,04\t37,07\t37,04\t37,01\t37\t3,72\t3,7\t3,74\t3,76\t3,78\t28,41\t26,87\t28,27\t28,43\t26,76\t\t'
[ "$out" = "$expected" ] || fail "the installed labkey printed: $out"
man_page=$(MANWIDTH=80 man -l "$labkey_root/usr/share/man/man1/labkey.1.gz" 2>&1)
# Every option of the usage, documented.
options=$("$labkey_root/usr/bin/labkey" --help | sed -n 's/^  \(--[a-z-]*\).*/\1/p')
[ -n "$options" ] || fail "no options in labkey --help"
for option in $options; do
  grep -q -- "^ *$option" <<<"$man_page" || fail "man labkey does not document $option"
done
for section in "EXIT STATUS" "EXAMPLES" "FORMATS"; do
  grep -q "^$section" <<<"$man_page" || fail "man labkey has no $section"
done

# The programs: the executables keep their names in /usr/libexec/physlabs, the commands on the
# PATH start them; each desktop entry and the metainfo are valid.
root="$work/root"
dpkg-deb -x "$(deb physlabs)" "$root"
depends=$(dpkg-deb -f "$(deb physlabs)" Depends)
for dependency in libqt6widgets6 fonts-liberation physlabs-labkey; do
  grep -q "$dependency" <<<"$depends" || fail "physlabs does not depend on $dependency: $depends"
done
# Without Qt's translations the programs work, with Qt's own texts in English; without Qt's
# Wayland plugin they open through Xwayland.
recommends=$(dpkg-deb -f "$(deb physlabs)" Recommends)
for dependency in qt6-translations-l10n qt6-wayland; do
  grep -q "$dependency" <<<"$recommends" || fail "physlabs does not recommend $dependency: $recommends"
  ! grep -q "$dependency" <<<"$depends" || fail "physlabs depends on $dependency: $depends"
done
[ -z "$(find "$root" -name '*.ttf' -o -name '*.otf')" ] || fail "physlabs ships fonts"
# The labs, from the one list of labs/labs.cmake.
read -r -a labs <<<"$(sed -n 's/^set(PHYSLABS_LABS \(.*\))$/\1/p' "$work/physlabs/labs/labs.cmake")"
[ ${#labs[@]} -gt 0 ] || fail "no labs in labs/labs.cmake"
# The programs' own version, which stays as the suite's releases go on.
program_version=$(sed -n 's/^set(PHYSLABS_PROGRAM_VERSION \(.*\))$/\1/p' "$tree/CMakeLists.txt")
[ -n "$program_version" ] || fail "no PHYSLABS_PROGRAM_VERSION in CMakeLists.txt"
for lab in "${labs[@]}"; do
  [ -x "$root/usr/libexec/physlabs/$lab" ] || fail "no /usr/libexec/physlabs/$lab"
  [ "$("$root/usr/bin/physlabs-$lab" --version)" = "$lab $program_version" ] ||
    fail "physlabs-$lab does not start /usr/libexec/physlabs/$lab"
  # The icon at the sizes that desktops take, each a PNG of its size, beside the scalable one.
  [ -f "$root/usr/share/icons/hicolor/scalable/apps/physlabs-$lab.svg" ] || fail "no scalable icon of $lab"
  for size in 48 64 128 256; do
    icon=$root/usr/share/icons/hicolor/${size}x$size/apps/physlabs-$lab.png
    [ -f "$icon" ] || fail "no $size px icon of $lab"
    [ "$(od -An -tx1 -j16 -N8 "$icon" | tr -d ' \n')" = "$(printf '%08x%08x' "$size" "$size")" ] ||
      fail "the $size px icon of $lab is not $size x $size"
  done
  [ -f "$root/usr/share/man/man1/physlabs-$lab.1.gz" ] || fail "no manual page of physlabs-$lab"
  entry="$root/usr/share/applications/physlabs-$lab.desktop"
  hints=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $hints"
  [ -z "$hints" ] || fail "desktop-file-validate: $hints"
  grep -qx "Exec=physlabs-$lab" "$entry" || fail "the desktop entry of $lab does not start physlabs-$lab"
  grep -q '^Keywords=' "$entry" && grep -q '^Keywords\[ru\]=' "$entry" || fail "$lab: no keywords"
  grep -qx "StartupWMClass=$lab" "$entry" || fail "the desktop entry of $lab names no window class"
done
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml || fail "appstreamcli validate"

# A program started by its command on the PATH, on a real desktop: its error box is titled
# with the program's own name, and its window belongs to the installed desktop entry.
if [ -x "$python" ] && command -v Xvfb >/dev/null; then
  PYTHONDONTWRITEBYTECODE=1 "$python" "$source_dir/tests/e2e/lab_e2e_test.py" --lab plate \
    --bin "$labkey_root/usr/bin" --command "$root/usr/bin/physlabs-plate" \
    --desktop-entry "$root/usr/share/applications/physlabs-plate.desktop" \
    --screenshots "$work/screenshots" LabOnTheDesktop.test_a_rejected_text_then_the_corrected_one \
    LabOnTheDesktop.test_the_window_belongs_to_the_desktop_entry ||
    fail "the installed physlabs-plate on the desktop"
fi
# The packages' autopkgtest (debian/tests/control), its commands run here on the unpacked
# packages: autopkgtest itself would install them into this machine or need a chroot of its own.
# Each runs in the source tree, as autopkgtest runs it, with a session bus of its own that
# ends with it: without one, a program on xvfb-run's display would autolaunch a bus there
# (dbus-x11), which outlives it and writes into ~/.dbus.
tests_control=$tree/debian/tests/control
own_bus=()
command -v dbus-run-session >/dev/null && own_bus=(env -u DBUS_SESSION_BUS_ADDRESS dbus-run-session --)
for test in $(sed -n 's/^Tests: //p' "$tests_control"); do
  command -v xvfb-run >/dev/null || [ "$test" != programs ] || { echo "no xvfb-run: autopkgtest $test left out"; continue; }
  (cd "$tree" && PATH="$labkey_root/usr/bin:$root/usr/bin:$PATH" "${own_bus[@]}" "debian/tests/$test") >"$work/autopkgtest-$test.log" 2>&1 ||
    { cat "$work/autopkgtest-$test.log"; fail "autopkgtest $test"; }
done

# The upgrade from physlabs 1.0.0.0, the one package that CPack made, with labkey in it: its
# files as its install rules placed them (their contents today's), installed into a root
# whose package database holds this machine's installed packages; then apt upgrades it from an
# archive of the new packages, by install and by full-upgrade, with Recommends on and off. No
# file clash, and labkey is still on the PATH, from physlabs-labkey.
if [ "$(id -u)" -eq 0 ]; then
  old=$work/old-physlabs
  mkdir -p "$old/DEBIAN" "$old/usr/bin" "$old/usr/libexec/physlabs" "$old/usr/share/man/man1" \
    "$old/usr/share/applications" "$old/usr/share/metainfo" \
    "$old/usr/share/icons/hicolor/256x256/apps" "$old/usr/share/icons/hicolor/scalable/apps"
  cp "$labkey_root/usr/bin/labkey" "$old/usr/bin/"
  gzip -dc "$labkey_root/usr/share/man/man1/labkey.1.gz" >"$old/usr/share/man/man1/labkey.1"
  for lab in "${labs[@]}"; do
    cp "$root/usr/libexec/physlabs/$lab" "$old/usr/libexec/physlabs/"
    cp "$root/usr/bin/physlabs-$lab" "$old/usr/bin/"
    gzip -dc "$root/usr/share/man/man1/physlabs-$lab.1.gz" >"$old/usr/share/man/man1/physlabs-$lab.1"
    cp "$root/usr/share/applications/physlabs-$lab.desktop" "$old/usr/share/applications/"
    for size in 256x256 scalable; do
      cp "$root"/usr/share/icons/hicolor/$size/apps/physlabs-$lab.* "$old/usr/share/icons/hicolor/$size/apps/"
    done
  done
  cp "$root"/usr/share/metainfo/*.metainfo.xml "$old/usr/share/metainfo/"
  cat >"$old/DEBIAN/control" <<CONTROL
Package: physlabs
Version: 1.0.0.0
Architecture: $arch
Maintainer: physlabs developers <physlabs@localhost>
Section: education
Priority: optional
Depends: qt6-translations-l10n, $(sed 's/, *physlabs-labkey[^,]*//; s/^physlabs-labkey[^,]*, *//' <<<"$depends")
Description: Virtual laboratory works of the physics course
 Four lab programs (cylinder, viscosity, plate, photocell) that give each student his
 table of simulated measurements, and labkey, the teacher's answer key.
CONTROL
  dpkg-deb --root-owner-group -b "$old" "$work/physlabs_1.0.0.0_$arch.deb" >/dev/null

  # The new packages as an archive of their own, which apt reads as it reads a mirror.
  mkdir -p "$work/archive"
  cp "$(deb physlabs)" "$(deb physlabs-labkey)" "$work/archive/"
  (cd "$work/archive" && dpkg-scanpackages --multiversion . >Packages 2>/dev/null) ||
    fail "dpkg-scanpackages"
  # upgrade_from_1_0_0_0 NAME APT-ARGUMENT...: physlabs 1.0.0.0 installed into a fresh root, then
  # apt run there with the arguments, the archive above its one source.
  upgrade_from_1_0_0_0() {
    local name=$1 upgrade=$work/upgrade-$1 log=$work/upgrade-$1.log package
    shift
    mkdir -p "$upgrade"/var/lib/dpkg/{info,updates,triggers} "$upgrade"/var/lib/apt/lists/partial \
      "$upgrade"/var/cache/apt/archives/partial "$upgrade"/var/log/apt "$upgrade/etc/apt/empty"
    echo "deb [trusted=yes] file:$work/archive ./" >"$upgrade/etc/apt/sources.list"
    # This machine's installed packages as the root's database (no triggers: no package in the
    # root is interested in any), so that the packages' dependencies are met.
    awk -v RS= -v ORS='\n\n' '/\nStatus: install ok installed\n/' /var/lib/dpkg/status |
      grep -v '^Triggers-' >"$upgrade/var/lib/dpkg/status"
    touch "$upgrade/var/lib/dpkg/available"
    dpkg-query --admindir="$upgrade/var/lib/dpkg" -W -f='${Package}:${Architecture}\n' 2>/dev/null |
      while read -r package; do touch "$upgrade/var/lib/dpkg/info/$package.list" "$upgrade/var/lib/dpkg/info/${package%:*}.list"; done
    dpkg --root="$upgrade" -i "$work/physlabs_1.0.0.0_$arch.deb" >"$log" 2>&1 ||
      { cat "$log"; fail "installing physlabs 1.0.0.0"; }
    local apt_root=(-o "Dir::State::status=$upgrade/var/lib/dpkg/status" -o "Dir::State=$upgrade/var/lib/apt"
              -o "Dir::Cache=$upgrade/var/cache/apt" -o "Dir::Log=$upgrade/var/log/apt"
              -o "Dir::Etc::SourceList=$upgrade/etc/apt/sources.list" -o "Dir::Etc::SourceParts=$upgrade/etc/apt/empty"
              -o "Dir::Etc::Parts=$upgrade/etc/apt/empty" -o "DPkg::Options::=--root=$upgrade"
              -o Debug::NoLocking=1 -o APT::Sandbox::User=root)
    { apt-get "${apt_root[@]}" -q update &&
        DEBIAN_FRONTEND=noninteractive apt-get "${apt_root[@]}" -q -y "$@"; } >>"$log" 2>&1 ||
      { tail -20 "$log"; fail "the upgrade from physlabs 1.0.0.0 by apt-get $*"; }
    [ "$(dpkg-query --admindir="$upgrade/var/lib/dpkg" -W -f='${Version}' physlabs)" = "$version" ] ||
      fail "apt-get $* left physlabs at $(dpkg-query --admindir="$upgrade/var/lib/dpkg" -W -f='${Version}' physlabs)"
    [ "$(dpkg --root="$upgrade" -S /usr/bin/labkey 2>/dev/null)" = "physlabs-labkey: /usr/bin/labkey" ] ||
      fail "after apt-get $*, /usr/bin/labkey is not physlabs-labkey's"
    [ "$("$upgrade/usr/bin/labkey" --version)" = "labkey (physlabs) ${version%%[+~]*}" ] ||
      fail "after apt-get $*, labkey does not run"
    [ -x "$upgrade/usr/libexec/physlabs/plate" ] || fail "after apt-get $*, no plate"
  }
  # Each way a student's or a teacher's machine upgrades, with Recommends on and off.
  upgrade_from_1_0_0_0 install -o APT::Install-Recommends=true install physlabs
  upgrade_from_1_0_0_0 install-without-recommends --no-install-recommends install physlabs
  upgrade_from_1_0_0_0 full-upgrade-without-recommends -o APT::Install-Recommends=false full-upgrade
else
  echo "not root: the upgrade from physlabs 1.0.0.0 is left out"
fi
echo "packages of physlabs $version: built, lintian clean, installed, upgraded and run"
