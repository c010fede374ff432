#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The package test's copy of the tree leaves out what .gitignore leaves out, in a git
# checkout and in a tree without git: a fixture with the project's .gitignore and one file
# of each kind it names, beside files that must stay.
#   copy_tree_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
copy="bash $source_dir/tests/package/copy_tree.sh"

tree=$work/tree
kept=(.gitignore src/a.cpp debian/rules debian/tests/control buildme.txt docs/build/notes.md)
left_out=(build/bin/plate build-wasm/x.js tests/web/node_modules/axe-core/axe.js obj-x86_64-linux-gnu/Makefile
          debian/.debhelper/log debian/files debian/physlabs.substvars debian/physlabs/usr/bin/x)
for file in "${kept[@]}" "${left_out[@]}"; do mkdir -p "$tree/$(dirname "$file")" && echo x >"$tree/$file"; done
cp "$source_dir/.gitignore" "$tree/.gitignore"

failures=0
check() {  # check WHAT DEST
  local file
  for file in "${kept[@]}"; do
    [ -f "$2/$file" ] || { echo "FAIL ($1): $file left out"; failures=$((failures + 1)); }
  done
  for file in "${left_out[@]}"; do
    [ ! -e "$2/$file" ] || { echo "FAIL ($1): $file copied"; failures=$((failures + 1)); }
  done
}
$copy "$tree" "$work/without-git"
check "without git" "$work/without-git"
if command -v git >/dev/null; then
  git -C "$tree" init -q && git -C "$tree" add -A
  $copy "$tree" "$work/with-git"
  check "with git" "$work/with-git"
fi
[ "$failures" -eq 0 ] && echo "the copies hold the tree without what .gitignore leaves out"
exit $((failures > 0))
