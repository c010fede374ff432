# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the labkey benchmarks with their BUILD_DIR argument: `labkey`, the command to run
# (labkey.js under Node.js, in one thread, in a WebAssembly build), a scratch folder `work`
# removed at the end, and in it `names`: 100,000 surnames and names of Cyrillic letters, the
# same every run.
build=${1:-$(dirname "$0")/../build}
labkey=("$build/bin/labkey")
[ -f "$build/bin/labkey.js" ] && labkey=(node "$build/bin/labkey.js")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk 'BEGIN {
  srand(1);
  split("а б в г д е ж з и й к л м н о п р с т у ф х ц ч ш щ ы э ю я", lower, " ");
  split("А Б В Г Д Е Ж З И К Л М Н О П Р С Т У Ф Х Ц Ч Ш Э Ю Я", upper, " ");
  for (i = 0; i < 100000; i++) {
    name = upper[int(rand() * 28) + 1];
    for (j = int(rand() * 8) + 4; j > 0; j--) name = name lower[int(rand() * 30) + 1];
    name = name " " upper[int(rand() * 28) + 1];
    for (j = int(rand() * 6) + 3; j > 0; j--) name = name lower[int(rand() * 30) + 1];
    print name;
  }
}' >"$work/names"
