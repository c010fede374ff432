#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# ./lab web's build makes the teacher's page where ./lab web says it is: the "web" presets
# configured in a fresh tree of their own and its build preset's targets built there, then the
# page found at the path that ./lab prints, beside the site and not in it.
#   teacher-page-build.sh SOURCE_DIR LABWEBDATA [COMPILER_LAUNCHER]
set -euo pipefail
source_dir=$1 labpages=$2 launcher=${3:-}
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT

# The path that ./lab web prints, below the web preset's build folder.
printed=$(sed -n "s|.*The teacher's key: \(build-web/[^ ]*\) .*|\1|p" "$source_dir/lab")
[ -n "$printed" ] || { echo "FAIL: ./lab web names no teacher's page"; exit 1; }
# The web build preset's targets, as "cmake --build --preset web" builds them.
targets=$(python3 -c '
import json, sys
presets = json.load(open(sys.argv[1]))["buildPresets"]
print(" ".join(next(p for p in presets if p["name"] == "web").get("targets", ["all"])))' "$source_dir/CMakePresets.json")

cd "$source_dir"
cmake --preset web -B "$work/build-web" -DPHYSLABS_LAB_PAGES_TOOL="$labpages" \
  ${launcher:+-DCMAKE_CXX_COMPILER_LAUNCHER="$launcher"} >"$work/configure.log" ||
  { cat "$work/configure.log"; exit 1; }
# shellcheck disable=SC2086  # the targets are words
cmake --build "$work/build-web" -j2 --target $targets >"$work/build.log" || { tail -40 "$work/build.log"; exit 1; }

page=$work/$printed
[ -s "$page" ] || { echo "FAIL: the web build ($targets) leaves no $printed"; exit 1; }
grep -q '<title>Ключ преподавателя</title>' "$page" || { echo "FAIL: $printed is not the teacher's page"; exit 1; }
[ -s "$work/build-web/site/index.html" ] || { echo "FAIL: the web build leaves no site"; exit 1; }
if grep -rlq 'Ключ преподавателя' "$work/build-web/site"; then
  echo "FAIL: the teacher's page is in the site"
  exit 1
fi
echo "ok: $printed built by the targets $targets"
