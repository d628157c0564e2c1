"""Cursors, icons and the small bitmaps of the bars (everything that is not a toolbar button)."""
from canvas import Canvas, K, W, D, L, R, r_, G, g_, B, b_, Y, y_, C, c_, M, m_
from glyphs import tick, letters

# --- cursors: 32x32, black shapes with a white rim -----------------------------------------------


def _cursor_canvas():
    return Canvas(32, 32, None)


def _cross(c, x, y, arm=7):
    c.line(x - arm, y, x - 2, y, K)
    c.line(x + 2, y, x + arm, y, K)
    c.line(x, y - arm, x, y - 2, K)
    c.line(x, y + 2, x, y + arm, K)
    c.set(x, y, K)


def _finish(c):
    c.outlined(K, W)
    return c.rows()


def cursor_tool(decorate):
    """Cross hair at (8, 8) with a small picture of the tool at its lower right."""
    c = _cursor_canvas()
    _cross(c, 8, 8)
    decorate(c)
    return _finish(c), (8, 8)


def cursor_magnifier(sign):
    c = _cursor_canvas()
    c.ellipse(1, 1, 14, 14, K)
    c.ellipse(2, 2, 13, 13, K)
    for i in range(7):
        c.line(12 + i, 13 + i, 14 + i, 13 + i, K)
        c.line(13 + i, 12 + i, 13 + i, 14 + i, K)
    c.line(5, 7, 10, 7, K)
    c.line(5, 8, 10, 8, K)
    if sign == '+':
        c.line(7, 5, 7, 10, K)
        c.line(8, 5, 8, 10, K)
    rows = _finish(c)
    for y in range(3, 13):
        for x in range(3, 13):
            if rows[y][x] is None and (x - 7.5) ** 2 + (y - 7.5) ** 2 < 25:
                rows[y][x] = W
    return rows, (7, 7)


def cursor_move():
    c = _cursor_canvas()
    cx, cy = 11, 11
    c.line(cx - 9, cy, cx + 9, cy, K)
    c.line(cx, cy - 9, cx, cy + 9, K)
    for i in range(4):
        c.line(cx - 9 + i, cy - i, cx - 9 + i, cy + i, K)
        c.line(cx + 9 - i, cy - i, cx + 9 - i, cy + i, K)
        c.line(cx - i, cy - 9 + i, cx + i, cy - 9 + i, K)
        c.line(cx - i, cy + 9 - i, cx + i, cy + 9 - i, K)
    return _finish(c), (cx, cy)


def cursor_pencil():
    c = _cursor_canvas()
    # A pencil from its tip at (1, 20) up to the right.
    for i in range(3, 17):
        c.line(1 + i, 20 - i - 2, 1 + i + 2, 20 - i, K)
    c.line(1, 20, 4, 15, K)
    c.line(1, 20, 6, 17, K)
    c.line(2, 18, 3, 19, K)
    rows = _finish(c)
    return rows, (1, 20)


def cursor_ibeam(decorate):
    c = _cursor_canvas()
    c.line(5, 2, 7, 2, K)
    c.line(9, 2, 11, 2, K)
    c.line(8, 3, 8, 17, K)
    c.line(5, 18, 7, 18, K)
    c.line(9, 18, 11, 18, K)
    decorate(c)
    return _finish(c), (8, 10)


def cursor_eraser(unerase):
    c = _cursor_canvas()
    c.rect(3, 3, 13, 13, K)
    c.set(8, 8, K)
    if unerase:
        c.line(17, 20, 23, 20, K)
        c.line(20, 17, 20, 23, K)
    return _finish(c), (8, 8)


def _small_rect(c):
    c.rect(14, 14, 24, 21, K)


def _small_circle(c):
    c.ellipse(14, 14, 23, 23, K)


def _small_ellipse(c):
    c.ellipse(13, 15, 26, 22, K)


def _small_line(c):
    c.line(14, 23, 24, 13, K)


def _small_check(c):
    c.rect(13, 13, 25, 25, K)
    tick(c, 17, 22, K)


def _small_points(c):
    c.line(13, 22, 25, 16, K)
    c.fill(15, 20, 16, 21, K)
    c.fill(22, 17, 23, 18, K)


def _small_crop(c):
    c.line(14, 12, 14, 22, K)
    c.line(12, 14, 22, 14, K)
    c.line(22, 14, 22, 24, K)
    c.line(14, 22, 24, 22, K)


def _small_base(c):
    c.rect(14, 14, 24, 24, K)
    c.fill(14, 14, 17, 17, K)


def _small_field(c):
    c.rect(13, 15, 26, 21, K)
    c.line(16, 17, 16, 19, K)


BIG_LETTERS = {
    'A': ["..KK..", ".KKKK.", ".K..K.", "KK..KK", "KKKKKK", "KK..KK", "KK..KK"],
    'B': ["KKKKK.", "KK..KK", "KK..KK", "KKKKK.", "KK..KK", "KK..KK", "KKKKK."],
}


def _letter(letter, x=15, y=15):
    def decorate(c):
        c.art(x, y, BIG_LETTERS[letter])
    return decorate


CURSORS = {
    'IDC_CURSOR_ZOOM_IN': lambda: cursor_magnifier('+'),
    'IDC_CURSOR_ZOOM_OUT': lambda: cursor_magnifier('-'),
    'IDC_CURSOR_TEXT_FIELD': lambda: cursor_tool(_small_field),
    'IDC_CURSOR_MOVE': cursor_move,
    'IDC_CURSOR_CHECKMARK': lambda: cursor_tool(_small_check),
    'IDC_CURSOR_REFPOINTS': lambda: cursor_tool(_small_points),
    'IDC_CURSOR_CROP': lambda: cursor_tool(_small_crop),
    'IDC_CURSOR_BASE_POINT': lambda: cursor_tool(_small_base),
    'IDC_CURSOR_ELLIPSE': lambda: cursor_tool(_small_ellipse),
    'IDC_CURSOR_RECTANGLE': lambda: cursor_tool(_small_rect),
    'IDC_CURSOR_LINE': lambda: cursor_tool(_small_line),
    'IDC_CURSOR_PENCIL': cursor_pencil,
    'IDC_CURSOR_CIRCLE': lambda: cursor_tool(_small_circle),
    'IDC_CURSOR_ERASER': lambda: cursor_eraser(False),
    'IDC_CURSOR_UNERASER': lambda: cursor_eraser(True),
    'IDC_CURSOR_TEXT_BOX': lambda: cursor_ibeam(_letter('A', 13, 13)),
    'IDC_CURSOR_COLOR_B': lambda: cursor_tool(_letter('B')),
    'IDC_CURSOR_COLOR_A': lambda: cursor_tool(_letter('A')),
}

# --- bitmaps of the shelf, the font list and the collapse button ----------------------------------


def shelf_items():
    """Nine 16x16 pictures on white (the transparent colour), indexed by SHELF_PICTURE_*."""
    pics = []
    for kind in range(9):
        c = Canvas(16, 16, W)
        if kind == 0:
            c.rect(1, 3, 14, 12, b_)
            c.rect(2, 4, 13, 11, b_)
        elif kind == 1:
            c.ellipse(0, 3, 15, 12, b_)
            c.ellipse(1, 4, 14, 11, b_)
        elif kind == 2:
            letters(c, 5, 5, 'A', K)
        elif kind == 3:
            c.line(1, 14, 14, 1, b_)
            c.line(2, 14, 14, 2, b_)
        elif kind == 4:
            pts = [(1, 10), (3, 6), (5, 5), (7, 8), (9, 11), (11, 10), (13, 6), (14, 4)]
            c.polyline(pts, b_)
            c.polyline([(x, y + 1) for (x, y) in pts], b_)
        elif kind == 5:
            c.rect(0, 4, 15, 11, K)
            letters(c, 3, 5, 'ab', K)
        elif kind == 6:
            c.rect(1, 1, 14, 14, K)
            tick(c, 6, 11, g_)
        elif kind == 7:
            c.box(0, 2, 15, 13, K, C)
            c.fill(1, 9, 14, 12, g_)
            c.ellipse(10, 4, 13, 7, Y, Y)
            c.line(2, 9, 5, 6, g_)
            c.line(5, 6, 8, 9, g_)
        elif kind == 8:
            c.ellipse(1, 1, 14, 14, b_)
            c.ellipse(2, 2, 13, 13, b_)
        pics.append(c)
    return pics


def font_types():
    """Two 15x15 pictures on magenta (transparent): 0 printer font, 1 TrueType font."""
    printer = Canvas(15, 15, M)
    printer.box(3, 2, 11, 6, K, W)
    printer.box(0, 6, 14, 11, K, D)
    printer.box(3, 10, 11, 13, K, W)
    printer.set(12, 8, G)
    truetype = Canvas(15, 15, M)
    truetype.art(0, 2, [
        "KKKKKKK........",
        "K..K..K........",
        "...K...........",
        "...K.DDDDDDD...",
        "...K.D..D..D...",
        "...K....D......",
        "..KKK...D......",
        "........D......",
        "........D......",
        ".......DDD.....",
    ])
    return [printer, truetype]


def collapse_button(pointing_right):
    """The arrow of the shelf's collapse button; its top left pixel is the transparent colour."""
    c = Canvas(8, 9, L)
    for i in range(4):
        x = 2 + i if pointing_right else 5 - i
        c.line(x, 1 + i, x, 7 - i, K)
    return c


# --- icons --------------------------------------------------------------------------------------


def _shade_page(c, x0, y0, x1, y1):
    """Fills the inside of a page with a soft white to blue-grey gradient (256-colour icons)."""
    for y in range(y0 + 1, y1):
        for x in range(x0 + 1, x1):
            t = (x - x0 + y - y0) / float(x1 - x0 + y1 - y0)
            v = int(round(0xFF - t * 0x33))
            c.set(x, y, (v, v, 0xFF))


def app_icon(size, rich=False):
    """The program's picture: a printed page with lines of text and a blue pen writing on it."""
    c = Canvas(size, size, None)
    s = size / 32.0

    def p(v):
        return int(round(v * s))

    c.fill(p(6) + 1, p(4) + 1, p(24) + 1, p(30) + 1, D)
    c.box(p(6), p(3), p(24), p(29), K, W)
    if rich:
        _shade_page(c, p(6), p(3), p(24), p(29))
    for y in (8, 12, 16, 20):
        c.line(p(9), p(y), p(20), p(y), b_)
    c.line(p(9), p(24), p(15), p(24), b_)
    c.box(p(17), p(22), p(21), p(26), R, W)
    # the pen, from its nib at the lower right of the text up to the top right corner
    for i in range(p(14)):
        x = p(17) + i
        y = p(21) - i
        c.line(x, y - 1, x + 1, y - 1, B)
        c.set(x, y, b_)
        c.set(x + 1, y - 2, C)
    c.set(p(17) - 1, p(21) + 1, K)
    return c.rows()


def document_icon(size, rich=False):
    """The document's picture: a page with two form fields and a check mark."""
    c = Canvas(size, size, None)
    s = size / 32.0

    def p(v):
        return int(round(v * s))

    c.box(p(6), p(2), p(26), p(30), K, W)
    if rich:
        _shade_page(c, p(6), p(2), p(26), p(30))
    c.line(p(9), p(7), p(22), p(7), D)
    c.rect(p(9), p(11), p(23), p(15), B)
    c.rect(p(9), p(18), p(23), p(22), B)
    c.rect(p(9), p(25), p(12), p(28), K)
    c.line(p(10), p(26), p(11), p(27), g_)
    return c.rows()
