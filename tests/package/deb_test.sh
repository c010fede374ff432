#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the .deb from the build, unpacks its contents into a temporary root and runs the
# answer key from there, as an installed copy would run.
#   deb_test.sh BUILD_DIR VERSION
# VERSION is the project's; every lab of the build's labs.txt must be in the package.
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/package/physlabs_"$version"_*.deb)
dpkg-deb -x "$deb" "$work/root"

fail() { echo "FAIL: $*"; exit 1; }
mapfile -t labs < "$build/labs.txt"
[ ${#labs[@]} -gt 0 ] || fail "no labs in $build/labs.txt"
for lab in "${labs[@]}"; do
  [ -x "$work/root/usr/bin/$lab" ] || fail "no /usr/bin/$lab"
  grep -q "^Exec=$lab$" "$work/root/usr/share/applications/physlabs-$lab.desktop" ||
    fail "no desktop entry for $lab"
  grep -qx "StartupWMClass=$lab" "$work/root/usr/share/applications/physlabs-$lab.desktop" ||
    fail "the desktop entry of $lab names no window class"
  grep -q "^Name\[ru\]=Лабораторная работа № " "$work/root/usr/share/applications/physlabs-$lab.desktop" ||
    fail "the desktop entry of $lab has no Russian name"
  [ -f "$work/root/usr/share/icons/hicolor/256x256/apps/physlabs-$lab.png" ] || fail "no icon for $lab"
done
dpkg-deb -f "$deb" Version | grep -qxF "$version" || fail "package version"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "no Qt dependency: $(dpkg-deb -f "$deb" Depends)"
dpkg-deb -f "$deb" Depends | grep -q 'qt6-translations-l10n' ||
  fail "no dependency on Qt's translations: $(dpkg-deb -f "$deb" Depends)"

out=$(LC_ALL=C "$work/root/usr/bin/labkey" --format tsv --decimal-separator , plate 37 | tail -1)
expected=$'37\t37,04\t37,07\t37,04\t37,01\t37\t3,72\t3,7\t3,74\t3,76\t3,78\t28,41\t26,87\t28,27\t28,43\t26,76\t\t'
[ "$out" = "$expected" ] || fail "installed labkey printed: $out"
echo "installed package: $(basename "$deb") runs"
