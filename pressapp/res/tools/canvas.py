"""A small raster canvas for drawing the toolbar glyphs, cursors and icons.

Coordinates are pixels, (0, 0) at the top left; every shape includes its end points.
"""

# Colour letters used by the ASCII pictures ('.' and ' ' leave the pixel unchanged).
COLOURS = {
    'K': (0x00, 0x00, 0x00), 'W': (0xFF, 0xFF, 0xFF), 'D': (0x80, 0x80, 0x80), 'L': (0xC0, 0xC0, 0xC0),
    'R': (0xFF, 0x00, 0x00), 'r': (0x80, 0x00, 0x00), 'G': (0x00, 0xFF, 0x00), 'g': (0x00, 0x80, 0x00),
    'B': (0x00, 0x00, 0xFF), 'b': (0x00, 0x00, 0x80), 'Y': (0xFF, 0xFF, 0x00), 'y': (0x80, 0x80, 0x00),
    'C': (0x00, 0xFF, 0xFF), 'c': (0x00, 0x80, 0x80), 'M': (0xFF, 0x00, 0xFF), 'm': (0x80, 0x00, 0x80),
}
K, W, D, L = COLOURS['K'], COLOURS['W'], COLOURS['D'], COLOURS['L']
R, r_, G, g_ = COLOURS['R'], COLOURS['r'], COLOURS['G'], COLOURS['g']
B, b_, Y, y_ = COLOURS['B'], COLOURS['b'], COLOURS['Y'], COLOURS['y']
C, c_, M, m_ = COLOURS['C'], COLOURS['c'], COLOURS['M'], COLOURS['m']


class Canvas:
    def __init__(self, width, height, background):
        self.width = width
        self.height = height
        self.px = [[background] * width for _ in range(height)]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y][x] = colour

    def get(self, x, y):
        return self.px[y][x]

    def line(self, x0, y0, x1, y1, colour):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, colour)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def polyline(self, points, colour):
        for (a, b) in zip(points, points[1:]):
            self.line(a[0], a[1], b[0], b[1], colour)

    def rect(self, x0, y0, x1, y1, colour):
        self.line(x0, y0, x1, y0, colour)
        self.line(x0, y1, x1, y1, colour)
        self.line(x0, y0, x0, y1, colour)
        self.line(x1, y0, x1, y1, colour)

    def fill(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, colour)

    def box(self, x0, y0, x1, y1, outline, inside):
        self.fill(x0, y0, x1, y1, inside)
        self.rect(x0, y0, x1, y1, outline)

    def ellipse(self, x0, y0, x1, y1, outline, inside=None):
        """Ellipse inscribed in the box, drawn by testing each pixel against the curve."""
        cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
        rx, ry = (x1 - x0) / 2.0 + 0.5, (y1 - y0) / 2.0 + 0.5
        inner = set()
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                if ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0:
                    inner.add((x, y))
        for (x, y) in inner:
            edge = any((x + dx, y + dy) not in inner for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            if edge:
                self.set(x, y, outline)
            elif inside is not None:
                self.set(x, y, inside)

    def art(self, x, y, rows):
        """Stamps an ASCII picture whose letters are keys of COLOURS."""
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch in COLOURS:
                    self.set(x + i, y + j, COLOURS[ch])

    def paste(self, other, x, y, transparent=None):
        for j in range(other.height):
            for i in range(other.width):
                p = other.px[j][i]
                if p != transparent:
                    self.set(x + i, y + j, p)

    def outlined(self, shape, outline):
        """Gives every pixel next to the shape (and not part of it) the outline colour; shape pixels
        are those that differ from None."""
        around = []
        for y in range(self.height):
            for x in range(self.width):
                if self.px[y][x] is not None:
                    continue
                for dy in (-1, 0, 1):
                    for dx in (-1, 0, 1):
                        xx, yy = x + dx, y + dy
                        if 0 <= xx < self.width and 0 <= yy < self.height and self.px[yy][xx] == shape:
                            around.append((x, y))
        for (x, y) in around:
            self.px[y][x] = outline

    def rows(self):
        return self.px


def strip(canvases):
    """Puts pictures of equal height side by side, in order."""
    height = canvases[0].height
    rows = []
    for y in range(height):
        row = []
        for c in canvases:
            row.extend(c.px[y])
        rows.append(row)
    return rows
