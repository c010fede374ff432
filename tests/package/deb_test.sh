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

# The answer key alone: no toolkit, no fonts, nothing but labkey, its manual page and its
# copyright.
labkey_root="$work/labkey-root"
dpkg-deb -x "$(deb physlabs-labkey)" "$labkey_root"
depends=$(dpkg-deb -f "$(deb physlabs-labkey)" Depends)
if grep -qiE 'qt|font|jpeg' <<<"$depends"; then fail "physlabs-labkey depends on $depends"; fi
files=$(cd "$labkey_root" && find . -type f | sort | tr '\n' ' ')
[ "$files" = "./usr/bin/labkey ./usr/share/doc/physlabs-labkey/changelog.gz ./usr/share/doc/physlabs-labkey/copyright ./usr/share/man/man1/labkey.1.gz " ] ||
  fail "physlabs-labkey holds $files"
[ "$("$labkey_root/usr/bin/labkey" --version)" = "labkey (physlabs) $version" ] || fail "labkey --version"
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
for dependency in libqt6widgets6 fonts-liberation qt6-translations-l10n; do
  grep -q "$dependency" <<<"$depends" || fail "physlabs does not depend on $dependency: $depends"
done
[ -z "$(find "$root" -name '*.ttf' -o -name '*.otf')" ] || fail "physlabs ships fonts"
# The labs, from the one list of labs/labs.cmake.
read -r -a labs <<<"$(sed -n 's/^set(PHYSLABS_LABS \(.*\))$/\1/p' "$work/physlabs/labs/labs.cmake")"
[ ${#labs[@]} -gt 0 ] || fail "no labs in labs/labs.cmake"
for lab in "${labs[@]}"; do
  [ -x "$root/usr/libexec/physlabs/$lab" ] || fail "no /usr/libexec/physlabs/$lab"
  [ "$("$root/usr/bin/physlabs-$lab" --version)" = "$lab $version" ] ||
    fail "physlabs-$lab does not start /usr/libexec/physlabs/$lab"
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
echo "packages of physlabs $version: built, lintian clean, installed and run"
