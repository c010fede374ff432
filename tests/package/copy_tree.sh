#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copies the tree as a clone has it, with the changes not yet committed: what git tracks and
# what it does not ignore. Without git (a machine without it, a tree unpacked from a tarball)
# the top .gitignore's patterns leave out the same files: build folders, the npm packages of
# the web tests, what a package build leaves in the tree.
#   copy_tree.sh SOURCE_DIR DEST_DIR
set -euo pipefail
source_dir=$1
dest=$2
mkdir -p "$dest"
if command -v git >/dev/null && git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1; then
  git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
    (cd "$source_dir" && tar -c --null --no-recursion -T -) | tar -x -C "$dest"
  exit
fi

# Each pattern of .gitignore as find's test: with a slash it is a path from the top, without
# one a name at any depth; a trailing slash means folders only. The tree keeps no negations.
ignored=(-path ./.git)
if [ -f "$source_dir/.gitignore" ]; then
  while IFS= read -r pattern; do
    case "$pattern" in '' | '#'*) continue ;; '!'*) echo "copy_tree: negation $pattern not followed" >&2; exit 1 ;; esac
    test=()
    case "$pattern" in */) pattern=${pattern%/}; test=(-type d) ;; esac
    case "$pattern" in
      */*) test=(-path "./${pattern#/}" "${test[@]}") ;;
      *) test=(-name "$pattern" "${test[@]}") ;;
    esac
    ignored+=(-o '(' "${test[@]}" ')')
  done <"$source_dir/.gitignore"
fi
(cd "$source_dir" && find . '(' "${ignored[@]}" ')' -prune -o '(' -type f -o -type l ')' -print0 |
   tar -c --null --no-recursion -T -) | tar -x -C "$dest"
