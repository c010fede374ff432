#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""module_pictures.py none|all MODULE FILE...

Whether the compiled module MODULE (a .wasm) holds the bytes of each FILE (the labs' pictures
and icons), told by three 64-byte pieces of the file: "none" requires that no piece of any file
is in it, "all" that every file is (what shows that the look-up finds a compiled-in file).
"""
import sys


def pieces(data: bytes) -> list[bytes]:
    return [data[at:at + 64] for at in (len(data) // 4, len(data) // 2, 3 * len(data) // 4)]


def main() -> int:
    want, module_path, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    if want not in ("none", "all") or not files:
        print(__doc__, file=sys.stderr)
        return 2
    with open(module_path, "rb") as f:
        module = f.read()
    wrong = []
    for path in files:
        with open(path, "rb") as f:
            found = [piece in module for piece in pieces(f.read())]
        if (want == "none" and any(found)) or (want == "all" and not all(found)):
            wrong.append(path)
    for path in wrong:
        print(f"{module_path} {'holds' if want == 'none' else 'lacks'} {path}", file=sys.stderr)
    print(f"{module_path}: {len(module)} bytes, {'holds ' + want if not wrong else 'WRONG'}")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
