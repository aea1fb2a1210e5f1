"""What the end-to-end scripts read from pictures of the program's status bar."""


def framed_panes(rgb, width, rows, face):
    """The information panes are sunken: their top edges are runs of a shadow colour in
    one row, in the right two thirds of the window. Answers that row and the three runs
    (start, end) for the first of `rows` that has exactly three, else None. `rgb(x, y)`
    gives a pixel's colour, `face` the bar's own."""
    def shadow_like(c):
        return max(c) < min(face) - 24 and max(c) - min(c) < 16

    for y in rows:
        runs, start = [], None
        for x in range(width // 3, width):
            if shadow_like(rgb(x, y)):
                if start is None:
                    start = x
            elif start is not None:
                if x - start > 20:
                    runs.append((start, x))
                start = None
        if start is not None and width - start > 20:
            runs.append((start, width))
        if len(runs) == 3:
            return y, runs
    return None
