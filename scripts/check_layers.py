#!/usr/bin/env python3
"""Lists every include that points up the layers, or across the backend seam.

The layers, top first: the program and the samples (programs over the library that
never include each other), the library, then the platform's folders.
A file may include its own folder and anything below it; the seam between the
window system and the backends is crossed only through backend/Backend.h, and the
backends themselves see nothing of the window system but base/ and seam/.
Exits 1 when anything breaks the rules, printing one line per include.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INCLUDE_DIRS = ["platform", "lib", "app", "samples"]

# Lower rank = lower layer. Folders of one rank may include each other.
RANK = {
    "platform/base": 0,
    "platform/seam": 1,
    "platform/backend": 2,
    # The window system: drawing and windows share the constants of winuser.h.
    "platform/gdi": 3,
    "platform/user": 3,
    "platform/controls": 4,
    "platform/shell": 4,
    "platform": 4,          # win32.h gathers everything up to the controls
    "platform/framework": 5,
    "platform/ole": 6,
    "lib": 7,
    "app": 8,
    "samples": 8,
}
# Programs side by side: neither sees the other's files.
PROGRAMS = {"app", "samples"}
# The dialog manager's header brings the standard controls' declarations with it, as
# a Win32 program finds them all in one header of the window system.
ALLOWED = {
    ("platform/user/dialogapi.h", "platform/controls/Caret.h"),
    ("platform/user/dialogapi.h", "platform/controls/buttonapi.h"),
    ("platform/user/dialogapi.h", "platform/controls/editapi.h"),
    ("platform/user/dialogapi.h", "platform/controls/staticapi.h"),
}
SEAM_HEADER = "platform/backend/Backend.h"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer(path):
    parts = path.split("/")
    if parts[0] == "platform":
        return "platform/" + parts[1] if len(parts) > 2 else "platform"
    return parts[0]


def resolve(src, name):
    # The compiler looks beside the file, then in its own target's folder first.
    top = src.split("/")[0]
    order = [top] + [d for d in INCLUDE_DIRS if d != top]
    for base in [os.path.dirname(src)] + order:
        cand = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(os.path.join(ROOT, cand)):
            return cand
    return None


def violations():
    for top in INCLUDE_DIRS:
        for dirpath, _, files in os.walk(os.path.join(ROOT, top)):
            for f in sorted(files):
                if not f.endswith((".h", ".cpp")):
                    continue
                src = os.path.relpath(os.path.join(dirpath, f), ROOT)
                with open(os.path.join(ROOT, src), encoding="utf-8") as fh:
                    for n, line in enumerate(fh, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        dst = resolve(src, m.group(1))
                        if dst is None:
                            continue  # generated or system header
                        yield from check(src, n, dst)


def check(src, n, dst):
    a, b = layer(src), layer(dst)
    if a == b or (src, dst) in ALLOWED:
        return
    where = f"{src}:{n}: includes {dst}"
    if b == "platform/backend" and dst != SEAM_HEADER and a != "platform/backend":
        yield f"{where} (only {SEAM_HEADER} is the seam)"
    elif a == "platform/backend" and b not in ("platform/base", "platform/seam"):
        yield f"{where} (a backend sees only base/ and seam/)"
    elif a in PROGRAMS and b in PROGRAMS:
        yield f"{where} (one program's file in another's)"
    elif RANK.get(a, 99) < RANK.get(b, 99) and b != "platform/backend":
        yield f"{where} (points up: {a} is below {b})"


def main():
    found = list(violations())
    for v in found:
        print(v)
    if found:
        print(f"{len(found)} include(s) break the layers")
        return 1
    print("layers: every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
