"""Reads the binary PPM images (P6, 8 bits) that ImageMagick writes for the end-to-end
tests' screenshots.

As a program it reads an image on stdin and prints a count of its pixels:
  ppm.py dark X0 Y0 X1 Y1   the dark ones (text) inside the box given in percent of the
                            image's width and height
  ppm.py colour R G B       those of this colour
"""

import sys


class Image:
    def __init__(self, data):
        # Header: magic, width, height, maximum, one blank, then the pixels.
        fields, pos = [], 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        if fields[0] != b"P6" or fields[3] != b"255":
            raise ValueError("not an 8-bit binary PPM image")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[pos + 1:]

    def rgb(self, x, y):
        i = 3 * (y * self.width + x)
        return self.pixels[i], self.pixels[i + 1], self.pixels[i + 2]

    def luma(self, x, y):
        r, g, b = self.rgb(x, y)
        return (299 * r + 587 * g + 114 * b) // 1000


def read_stdin():
    return Image(sys.stdin.buffer.read())


def main(argv):
    if len(argv) == 6 and argv[1] == "dark":
        image = read_stdin()
        x0, y0, x1, y1 = (int(v) for v in argv[2:])
        print(sum(1
                  for y in range(image.height * y0 // 100, image.height * y1 // 100)
                  for x in range(image.width * x0 // 100, image.width * x1 // 100)
                  if image.luma(x, y) < 96))
    elif len(argv) == 5 and argv[1] == "colour":
        image = read_stdin()
        colour = tuple(int(v) for v in argv[2:])
        print(sum(1 for y in range(image.height) for x in range(image.width) if image.rgb(x, y) == colour))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
