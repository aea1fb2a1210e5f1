"""What the menu bar's end-to-end script reads from screenshots: the bars' grippers,
and the ink of a stretch of text.

  python3 menubar.py grippers PNG X Y W H       one line per gripper inside the area:
                                                "v X TOP BOTTOM" (a vertical stripe, a
                                                bar docked along the top or bottom) or
                                                "h Y LEFT RIGHT" (a bar at a side)
  python3 menubar.py ink PNG [X Y W H]          "LEFT TOP RIGHT BOTTOM COUNT" of the dark
                                                pixels in the area (the whole picture
                                                without one), or "none"
  python3 menubar.py titles PNG X Y W H [LIM]   the same for each title in the area: runs
                                                of dark columns at least five apart (dark:
                                                no channel above LIM, 96 unless given, so
                                                gray text counts with 170)
  python3 menubar.py covers PNG L T R B REF     the share of REF's dark pixels that are
                                                dark in the box L T R B of PNG, the two
                                                laid over each other by their ink's
                                                top-left corners, a pixel either way
"""
import subprocess
import sys

WHITE = (255, 255, 255)
SHADOW = (128, 128, 128)
FACE = (192, 192, 192)


class Picture:
    def __init__(self, path):
        ppm = subprocess.run(["convert", path, "ppm:-"], capture_output=True, check=True).stdout
        parts = ppm.split(maxsplit=4)
        self.w, self.h, self.data = int(parts[1]), int(parts[2]), parts[4]

    def px(self, x, y):
        i = 3 * (y * self.w + x)
        return tuple(self.data[i:i + 3])


def grippers(pic, x0, y0, w, h):
    """A gripper is a raised stripe three pixels thick: light, face, dark, at least eight
    pixels long (its ends, light above and dark below, are not counted)."""
    found = []

    def runs(kind, lines, length, stripe_at):
        for line in lines:
            run = 0
            for i in range(length + 1):
                if i < length and stripe_at(line, i) == (WHITE, FACE, SHADOW):
                    run += 1
                    continue
                if run >= 8:
                    found.append((kind, line, i - run, i))
                run = 0

    runs("v", range(x0, x0 + w - 2), h,
         lambda x, i: (pic.px(x, y0 + i), pic.px(x + 1, y0 + i), pic.px(x + 2, y0 + i)))
    runs("h", range(y0, y0 + h - 2), w,
         lambda y, i: (pic.px(x0 + i, y), pic.px(x0 + i, y + 1), pic.px(x0 + i, y + 2)))
    # Along-the-line positions back in screen coordinates.
    return [(k, line, a + (y0 if k == "v" else x0), b + (y0 if k == "v" else x0)) for k, line, a, b in found]


def ink(pic, x0, y0, w, h, limit=96):
    dark = [(x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w) if max(pic.px(x, y)) < limit]
    if not dark:
        return None
    xs = [x for x, _ in dark]
    ys = [y for _, y in dark]
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1, len(dark)


def titles(pic, x0, y0, w, h, limit=96):
    cols = [x for x in range(x0, x0 + w) if any(max(pic.px(x, y)) < limit for y in range(y0, y0 + h))]
    found, start = [], None
    for i, x in enumerate(cols):
        if start is None:
            start = x
        if i + 1 == len(cols) or cols[i + 1] - x >= 5:
            found.append(ink(pic, start, y0, x + 1 - start, h, limit))
            start = None
    return found


def covers(pic, box, ref):
    def dark(p, x0, y0, x1, y1):
        return {(x - x0, y - y0) for y in range(y0, y1) for x in range(x0, x1) if max(p.px(x, y)) < 96}

    r = ink(ref, 0, 0, ref.w, ref.h)
    if r is None:
        return 0.0
    shown = dark(pic, *box)
    wanted = dark(ref, *r[:4])
    return max(len(shown & {(x + dx, y + dy) for x, y in wanted}) / len(wanted)
               for dx in (-1, 0, 1) for dy in (-1, 0, 1))


def main():
    what, path = sys.argv[1], sys.argv[2]
    pic = Picture(path)
    args = [int(a) for a in sys.argv[3:7 if what == "covers" else None]]
    if what == "grippers":
        for g in grippers(pic, *args):
            print(*g)
    elif what == "ink":
        r = ink(pic, *(args or [0, 0, pic.w, pic.h]))
        print(*r) if r else print("none")
    elif what == "covers":
        print("%.2f" % covers(pic, args[:4], Picture(sys.argv[7])))
    elif what == "titles":
        for t in titles(pic, *args):
            print(*t)
    else:
        sys.exit("unknown question " + what)


if __name__ == "__main__":
    main()
