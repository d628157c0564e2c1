"""The 16x15 button pictures of the toolbars, one drawing function per command name.

The background is the button face grey (0xC0C0C0), which the framework replaces by the system's
button colour; glyphs therefore never use that grey for their own parts.
"""
from canvas import Canvas, K, W, D, L, R, r_, G, g_, B, b_, Y, y_, C, c_, M, m_

GLYPHS = {}


def glyph(*names):
    def register(fn):
        for n in names:
            GLYPHS[n] = fn
        return fn
    return register


def page(c, x0=3, y0=1, x1=12, y1=14, fold=3):
    """A white sheet with a folded top right corner."""
    c.fill(x0, y0, x1, y1, W)
    c.line(x0, y0, x1 - fold, y0, K)
    c.line(x0, y0, x0, y1, K)
    c.line(x0, y1, x1, y1, K)
    c.line(x1, y0 + fold, x1, y1, K)
    c.line(x1 - fold, y0, x1, y0 + fold, K)
    c.line(x1 - fold, y0, x1 - fold, y0 + fold, K)
    c.line(x1 - fold, y0 + fold, x1, y0 + fold, K)
    for y in range(y0, y0 + fold):
        for x in range(x1 - fold + 1 + (y - y0), x1 + 1):
            c.set(x, y, L)


def text_lines(c, x0, x1, ys, colour=D):
    for y in ys:
        c.line(x0, y, x1, y, colour)


def arrow_left(c, x, y, colour, size=3):
    """Filled triangle pointing left with its tip at (x, y)."""
    for i in range(size + 1):
        c.line(x + i, y - i, x + i, y + i, colour)


def arrow_right(c, x, y, colour, size=3):
    for i in range(size + 1):
        c.line(x - i, y - i, x - i, y + i, colour)


def arrow_up(c, x, y, colour, size=3):
    for i in range(size + 1):
        c.line(x - i, y + i, x + i, y + i, colour)


def arrow_down(c, x, y, colour, size=3):
    for i in range(size + 1):
        c.line(x - i, y - i, x + i, y - i, colour)


def magnifier(c, x, y, sign=None):
    """Lens of diameter 9 at (x, y) with a handle to the bottom right; optional + or - inside."""
    c.ellipse(x, y, x + 8, y + 8, K, W)
    c.line(x + 7, y + 8, x + 11, y + 12, K)
    c.line(x + 8, y + 8, x + 12, y + 12, K)
    c.line(x + 8, y + 7, x + 12, y + 11, D)
    if sign:
        c.line(x + 2, y + 4, x + 6, y + 4, K)
        if sign == '+':
            c.line(x + 4, y + 2, x + 4, y + 6, K)


def plus(c, x, y, colour):
    c.fill(x - 2, y - 1, x + 2, y + 1, colour)
    c.fill(x - 1, y - 2, x + 1, y + 2, colour)
    c.line(x - 3, y, x + 3, y, colour)
    c.line(x, y - 3, x, y + 3, colour)


def cross(c, x, y, colour):
    for d in range(-3, 4):
        c.set(x + d, y + d, colour)
        c.set(x + d + 1, y + d, colour)
        c.set(x + d, y - d, colour)
        c.set(x + d + 1, y - d, colour)


def crosshair(c, x, y, colour):
    c.line(x - 3, y, x + 3, y, colour)
    c.line(x, y - 3, x, y + 3, colour)
    c.set(x, y, W)


def letters(c, x, y, text, colour):
    """Draws text in a 3x5 pixel font (capitals and a few lower-case letters)."""
    font = {
        'A': [" K ", "K K", "KKK", "K K", "K K"], 'B': ["KK ", "K K", "KK ", "K K", "KK "],
        'C': [" KK", "K  ", "K  ", "K  ", " KK"], 'a': ["   ", "KK ", " KK", "K K", "KKK"],
        'b': ["K  ", "K  ", "KK ", "K K", "KK "], 'c': ["   ", " KK", "K  ", "K  ", " KK"],
    }
    for ch in text:
        rows = [row.replace('K', 'X') for row in font[ch]]
        for j, row in enumerate(rows):
            for i, p in enumerate(row):
                if p == 'X':
                    c.set(x + i, y + j, colour)
        x += 4


# --- main toolbar -------------------------------------------------------------------------------

@glyph('ID_FILE_NEW')
def g_new(c):
    page(c)


@glyph('ID_FILE_OPEN')
def g_open(c):
    c.art(0, 1, [
        "................",
        "..........KKK...",
        ".........K...K.K",
        "..............KK",
        ".KKK.........KKK",
        "KWYWKKKKKKK.....",
        "KYWYWYWYWYK.....",
        "KWYWYWYKKKKKKKKK",
        "KYWYWYKyyyyyyyyK",
        "KWYWYKyyyyyyyyK.",
        "KYWYKyyyyyyyyK..",
        "KWYKyyyyyyyyK...",
        "KYKyyyyyyyyK....",
        "KKKKKKKKKKK.....",
    ])


@glyph('ID_FILE_SAVE')
def g_save(c):
    c.art(1, 1, [
        "KKKKKKKKKKKKKK",
        "KyKWWWWWWWWKyK",
        "KyKWWWWWWWWKKK",
        "KyKWWWWWWWWKyK",
        "KyKWWWWWWWWKyK",
        "KyKWWWWWWWWKyK",
        "KyyKKKKKKKKyyK",
        "KyyyyyyyyyyyyK",
        "KyyKKKKKKKKyyK",
        "KyyKKKKKKWWKyK",
        "KyyKKKKKKWWKyK",
        "KyyKKKKKKWWKyK",
        ".KKKKKKKKKKKKK",
    ])


@glyph('ID_FILE_PRINT')
def g_print(c):
    c.art(0, 1, [
        "....KKKKKKKKK...",
        "...KWWWWWWWWK...",
        "...KWKKKKKWK....",
        "..KWWWWWWWWK....",
        "..KWKKKKKKWK....",
        ".KKKKKKKKKKKKK..",
        "KLLLLLLLLLLLKLK.",
        "KKKKKKKKKKKKKLLK",
        "KLLLLLLLLLLLLKLK",
        "KLLLLLLLLLYYLKKK",
        "KLLLLLLLLLLLLKLK",
        "KKKKKKKKKKKKKKK.",
        ".KLLLLLLLLLLLK..",
        "..KKKKKKKKKKKK..",
    ])
    for y in range(7, 13):
        for x in range(1, 13):
            if c.get(x, y) == L:
                c.set(x, y, D if y > 10 else W)


@glyph('ID_FILE_PRINT_PREVIEW')
def g_preview(c):
    page(c, 1, 0, 10, 13)
    text_lines(c, 3, 7, (4, 6, 8))
    magnifier(c, 4, 4)


@glyph('ID_EDIT_CUT')
def g_cut(c):
    c.art(2, 0, [
        "...K.....K...",
        "...K.....K...",
        "...K.....K...",
        "...KK...KK...",
        "....K...K....",
        "....KK.KK....",
        ".....KKK.....",
        "......K......",
        ".....bKb.....",
        "...bbb.bbb...",
        "..b..b.b..b..",
        ".b...b.b...b.",
        ".b...b.b...b.",
        ".b..b...b..b.",
        "..bb.....bb..",
    ])


@glyph('ID_EDIT_COPY')
def g_copy(c):
    page(c, 1, 0, 9, 10, 2)
    text_lines(c, 3, 6, (3, 5, 7))
    page(c, 6, 4, 14, 14, 2)
    text_lines(c, 8, 11, (7, 9, 11))


@glyph('ID_EDIT_PASTE')
def g_paste(c):
    c.box(1, 2, 11, 14, K, y_)
    c.box(4, 1, 8, 3, K, D)
    page(c, 6, 5, 14, 14, 2)
    text_lines(c, 8, 11, (8, 10, 12), b_)


@glyph('ID_EDIT_UNDO')
def g_undo(c):
    c.art(1, 3, [
        "....B.........",
        "...BB.........",
        "..BBBBBBBB....",
        ".BBBBBBBBBB...",
        "..BBB.....BB..",
        "...BB......BB.",
        "....B......BB.",
        "...........BB.",
        "..........BB..",
        ".........BB...",
        "......BBBB....",
    ])


@glyph('ID_EDIT_REDO')
def g_redo(c):
    g_undo(c)
    for row in c.px:
        row.reverse()


@glyph('IDC_COMBO_SCALE', 'ID_COMBO_FONT_CHARSET', 'ID_COMBO_FONT_NAME', 'ID_COMBO_FONT_SIZE',
       'ID_EDIT_PITCH', 'ID_SPIN_PITCH', 'ID_COMBO_TEXT_COLOR', 'ID_COMBO_TS_LINE_WIDTH',
       'ID_COMBO_LINE_COLOR', 'ID_COMBO_LINE_WIDTH', 'ID_COMBO_ERASE_SIZE', 'ID_DB_RECORD_NUMBER',
       'ID_BUTTON_STYLE_HIDDEN')
def g_place(c):
    """Places that the bars turn into controls (or hide) show no picture."""


@glyph('ID_ZOOM_IN')
def g_zoom(c):
    magnifier(c, 1, 1, '+')


@glyph('ID_TOOLBAR_FIT_TO_WINDOW')
def g_fit(c):
    c.rect(0, 0, 15, 14, K)
    page(c, 5, 4, 10, 10, 1)
    for (x, y, dx, dy) in ((2, 2, 1, 1), (13, 2, -1, 1), (2, 12, 1, -1), (13, 12, -1, -1)):
        c.line(x, y, x + 2 * dx, y + 2 * dy, B)
        c.set(x + dx, y, B)
        c.set(x, y + dy, B)


@glyph('ID_TOOLBAR_FORMVIEW')
def g_formview(c):
    page(c, 2, 0, 13, 14)
    for y in (3, 7, 11):
        c.line(4, y + 1, 6, y + 1, D)
        c.rect(7, y - 1, 11, y + 1, B)


def base_point(c, right):
    c.box(1, 3, 14, 14, D, W)
    text_lines(c, 4, 11, (7, 9, 11))
    x = 12 if right else 3
    c.line(x - 3, 3, x + 3, 3, R)
    c.line(x, 0, x, 6, R)
    c.set(x, 3, K)


@glyph('ID_TOOLBAR_BASE_POINT')
def g_basepoint(c):
    base_point(c, False)


@glyph('ID_TOOLBAR_RIGHT_BASE_POINT')
def g_rightbasepoint(c):
    base_point(c, True)


@glyph('ID_TOOLBAR_REFPOINTS')
def g_refpoints(c):
    c.box(1, 1, 14, 13, D, W)
    c.line(2, 10, 13, 5, K)
    for (x, y) in ((4, 9), (11, 6)):
        c.fill(x - 1, y - 1, x + 1, y + 1, R)


@glyph('ID_TOOLBAR_CROP')
def g_crop(c):
    c.art(0, 0, [
        "...KK...........",
        "...KK...........",
        "...KK...........",
        "KKKKKKKKKKKKK...",
        "KKKKKKKKKKKKK...",
        "...KK......KK...",
        "...KK......KK...",
        "...KK......KK...",
        "...KK......KK...",
        "...KK......KK...",
        "...KKKKKKKKKKKKK",
        "...KKKKKKKKKKKKK",
        "...........KK...",
        "...........KK...",
        "...........KK...",
    ])


def colour_area(c, letter):
    c.fill(0, 0, 4, 14, R)
    c.fill(5, 0, 9, 14, G)
    c.fill(10, 0, 15, 14, B)
    c.box(3, 3, 12, 11, K, W)
    letters(c, 6, 5, letter, K)


@glyph('ID_TOOLBAR_COL_CORRECTION_A')
def g_colour_a(c):
    colour_area(c, 'A')


@glyph('ID_TOOLBAR_COL_CORRECTION_B')
def g_colour_b(c):
    colour_area(c, 'B')


def tick(c, x, y, colour):
    """A check mark whose lowest point is (x, y), 11 pixels wide."""
    for i in range(4):
        c.line(x - 3 + i, y - 3 + i, x - 3 + i, y - 1 + i, colour)
    for i in range(7):
        c.line(x + 1 + i, y - 1 - i, x + 1 + i, y + 1 - i, colour)


@glyph('ID_TOOLBAR_DO_IMAGE_TRANSFORMATION')
def g_apply(c):
    tick(c, 6, 11, g_)


@glyph('ID_TOOLBAR_SPELLING')
def g_spelling(c):
    letters(c, 1, 1, 'ABC', b_)
    c.line(1, 8, 11, 8, R)
    tick(c, 8, 13, g_)


# --- text-style bar -----------------------------------------------------------------------------

@glyph('ID_STYLEBAR_TEXTMODE')
def g_textbox(c):
    c.art(1, 1, [
        "....KK......",
        "....KK......",
        "...KKKK.....",
        "...KKKK.....",
        "..KK..KK....",
        "..KK..KK....",
        "..KKKKKK....",
        ".KKKKKKKK...",
        ".KK....KK...",
        "KK......KK..",
        "KK......KK..",
    ])
    c.line(13, 1, 13, 13, K)
    c.line(12, 1, 14, 1, K)
    c.line(12, 13, 14, 13, K)


@glyph('ID_STYLEBAR_TEXT_FIELDS_MODE')
def g_textfield(c):
    c.box(0, 3, 15, 11, K, W)
    letters(c, 2, 5, 'ab', K)
    c.line(11, 4, 11, 10, B)


@glyph('ID_DRAWINGTOOLS_CHECKMARK')
def g_checkmark(c):
    c.box(1, 1, 13, 13, K, W)
    tick(c, 5, 10, K)


@glyph('ID_GROUPBAR_SELECT')
def g_select(c):
    c.art(4, 0, [
        "K.........",
        "KK........",
        "KWK.......",
        "KWWK......",
        "KWWWK.....",
        "KWWWWK....",
        "KWWWWWK...",
        "KWWWWWWK..",
        "KWWWWKKKK.",
        "KWKWWK....",
        "KK.KWWK...",
        "K..KWWK...",
        "....KWWK..",
        "....KWWK..",
        ".....KK...",
    ])


@glyph('ID_BUTTON_BOLD')
def g_bold(c):
    c.art(3, 2, [
        "KKKKKKK...",
        ".KKK..KKK.",
        ".KKK..KKK.",
        ".KKK..KKK.",
        ".KKKKKKK..",
        ".KKK..KKK.",
        ".KKK..KKK.",
        ".KKK..KKK.",
        ".KKK..KKK.",
        "KKKKKKKK..",
    ])


@glyph('ID_BUTTON_ITALIC')
def g_italic(c):
    c.art(3, 2, [
        "....KKKKK.",
        "......KK..",
        "......KK..",
        ".....KK...",
        ".....KK...",
        "....KK....",
        "....KK....",
        "...KK.....",
        "...KK.....",
        ".KKKKK....",
    ])


@glyph('ID_BUTTON_UNDERLINE')
def g_underline(c):
    c.art(3, 1, [
        "KKKK..KKKK",
        ".KK....KK.",
        ".KK....KK.",
        ".KK....KK.",
        ".KK....KK.",
        ".KK....KK.",
        ".KK....KK.",
        "..KK..KK..",
        "...KKKK...",
        "..........",
        "..........",
        "KKKKKKKKKK",
    ])


@glyph('ID_BUTTON_PITCH')
def g_pitch(c):
    c.line(0, 12, 15, 12, K)
    for x in (0, 5, 10, 15):
        c.line(x, 9, x, 12, K)
    letters(c, 1, 5, 'A', b_)
    letters(c, 6, 5, 'B', b_)
    letters(c, 11, 5, 'C', b_)


def align_lines(c, mode):
    widths = (12, 8, 12, 6, 10)
    for i, w in enumerate(widths):
        y = 2 + 2 * i
        if mode == 0:
            x0 = 2
        elif mode == 1:
            x0 = 2 + (12 - w) // 2
        else:
            x0 = 14 - w
        c.line(x0, y, x0 + w - 1, y, K)


@glyph('ID_STYLEBAR_ALIGN_LEFT')
def g_align_text_left(c):
    align_lines(c, 0)


@glyph('ID_STYLEBAR_ALIGN_CENTER')
def g_align_text_center(c):
    align_lines(c, 1)


@glyph('ID_STYLEBAR_ALIGN_RIGHT')
def g_align_text_right(c):
    align_lines(c, 2)


BIG_A = [
    "...KK...",
    "..KKKK..",
    "..K..K..",
    ".KK..KK.",
    ".KKKKKK.",
    ".KKKKKK.",
    "KK....KK",
    "KK....KK",
    "KK....KK",
]


def rotated(rows, turns):
    """Rotates an ASCII picture a quarter turn counter-clockwise, turns times."""
    for _ in range(turns % 4):
        rows = [''.join(row[len(rows[0]) - 1 - i] for row in rows) for i in range(len(rows[0]))]
    return rows


@glyph('ID_STYLEBAR_ORIENT_HORZ')
def g_orient_horz(c):
    c.art(3, 0, BIG_A)
    c.line(1, 12, 12, 12, B)
    arrow_right(c, 14, 12, B, 2)


@glyph('ID_STYLEBAR_ORIENT_UP')
def g_orient_up(c):
    c.art(0, 4, rotated(BIG_A, 1))
    c.line(12, 3, 12, 14, B)
    arrow_up(c, 12, 1, B, 2)


@glyph('ID_STYLEBAR_ORIENT_DOWN')
def g_orient_down(c):
    c.art(7, 3, rotated(BIG_A, 3))
    c.line(3, 0, 3, 11, B)
    arrow_down(c, 3, 13, B, 2)


# --- drawing-tools bar --------------------------------------------------------------------------

@glyph('ID_DRAWINGTOOLS_RECTANGLE')
def g_rectangle(c):
    c.rect(1, 2, 14, 12, K)
    c.rect(2, 3, 13, 11, K)


@glyph('ID_DRAWINGTOOLS_CIRCLE')
def g_circle(c):
    c.ellipse(1, 0, 14, 14, K)
    c.ellipse(2, 1, 13, 13, K)


@glyph('ID_DRAWINGTOOLS_ELLIPSE')
def g_ellipse(c):
    c.ellipse(0, 2, 15, 12, K)
    c.ellipse(1, 3, 14, 11, K)


@glyph('ID_DRAWINGTOOLS_POLYGON')
def g_polygon(c):
    pts = [(1, 13), (4, 3), (9, 9), (14, 1)]
    c.polyline(pts, K)
    c.polyline([(x + 1, y) for (x, y) in pts], K)
    for (x, y) in pts:
        c.fill(x - 1, y - 1, x + 1, y + 1, B)


@glyph('ID_DRAWINGTOOLS_LINE')
def g_line(c):
    c.line(1, 13, 14, 1, K)
    c.line(2, 13, 14, 2, K)


@glyph('ID_DRAWINGTOOLS_FREEHAND')
def g_freehand(c):
    pts = [(1, 10), (2, 7), (4, 5), (6, 6), (7, 9), (9, 11), (11, 10), (12, 7), (13, 4), (14, 3)]
    c.polyline(pts, K)
    c.polyline([(x, y + 1) for (x, y) in pts], K)


def eraser(c):
    c.art(0, 2, [
        "........KKKKKK..",
        ".......KMMMMMKK.",
        "......KMMMMMKWK.",
        ".....KMMMMMKWWK.",
        "....KWWWWWKWWK..",
        "...KWWWWWKWWK...",
        "..KWWWWWKWWK....",
        ".KWWWWWKWWK.....",
        ".KKKKKKKWK......",
        ".KWWWWWKK.......",
        ".KKKKKKK........",
    ])


@glyph('ID_DRAWINGTOOLS_ERASER')
def g_eraser(c):
    eraser(c)


@glyph('ID_DRAWINGTOOLS_UNERASER')
def g_uneraser(c):
    eraser(c)
    c.fill(0, 0, 6, 6, L)
    c.line(1, 3, 5, 3, g_)
    c.line(3, 1, 3, 5, g_)
    c.line(1, 2, 5, 2, g_)
    c.line(2, 1, 2, 5, g_)


# --- alignment (group) bar ----------------------------------------------------------------------

# Each alignment picture: the edge line, then the two boxes that are aligned at it.
ALIGN_EDGES = {
    'ID_GROUPBAR_ALIGN_LEFT': ((1, 0, 1, 14), (2, 2, 13, 5), (2, 9, 9, 12)),
    'ID_GROUPBAR_ALIGN_RIGHT': ((14, 0, 14, 14), (2, 2, 13, 5), (6, 9, 13, 12)),
    'ID_GROUPBAR_ALIGN_TOP': ((0, 1, 15, 1), (2, 2, 5, 13), (9, 2, 12, 9)),
    'ID_GROUPBAR_ALIGN_BOTTOM': ((0, 13, 15, 13), (2, 1, 5, 12), (9, 5, 12, 12)),
}


def aligned_boxes(edge, first, second):
    def draw_it(c):
        c.line(*edge, K)
        c.box(*first, K, B)
        c.box(*second, K, B)
    return draw_it


for _name, _parts in ALIGN_EDGES.items():
    GLYPHS[_name] = aligned_boxes(*_parts)


@glyph('ID_GROUPBAR_SPACE_HORZ')
def g_space_horz(c):
    for x in (0, 6, 12):
        c.box(x, 4, x + 3, 10, K, B)
    c.line(0, 13, 15, 13, D)


@glyph('ID_GROUPBAR_SPACE_VERT')
def g_space_vert(c):
    for y in (0, 5, 10):
        c.box(4, y, 11, y + 3, K, B)
    c.line(14, 0, 14, 14, D)


@glyph('ID_GROUPBAR_SNAP_TO_GRID')
def g_snap(c):
    for y in range(1, 15, 3):
        for x in range(1, 16, 3):
            c.set(x, y, K)
    c.box(4, 4, 10, 10, b_, C)


# --- page bar -----------------------------------------------------------------------------------

@glyph('ID_MULTIPAGE_TOOLS_ADD')
def g_page_add(c):
    page(c, 1, 0, 10, 13)
    text_lines(c, 3, 7, (5, 7, 9))
    plus(c, 11, 10, g_)


@glyph('ID_MULTIPAGE_TOOLS_DEL')
def g_page_del(c):
    page(c, 1, 0, 10, 13)
    text_lines(c, 3, 7, (5, 7, 9))
    cross(c, 11, 10, R)


def page_moving(c, page_x0, page_x1, shaft_x0, shaft_x1, arrow, tip_x):
    """A page with a thick arrow beside it, pointing the way the page moves."""
    page(c, page_x0, 1, page_x1, 13, 2)
    for y in (7, 8):
        c.line(shaft_x0, y, shaft_x1, y, b_)
        arrow(c, tip_x, y, b_)


@glyph('ID_MULTIPAGE_TOOLS_MOVELEFT')
def g_page_left(c):
    page_moving(c, 6, 14, 3, 10, arrow_left, 0)


@glyph('ID_MULTIPAGE_TOOLS_MOVERIGHT')
def g_page_right(c):
    page_moving(c, 1, 9, 5, 12, arrow_right, 15)


@glyph('ID_MULTIPAGE_TOOLS_PREVIOUS')
def g_page_prev(c):
    arrow_left(c, 4, 7, K, 5)
    c.fill(10, 2, 11, 12, K)


@glyph('ID_MULTIPAGE_TOOLS_NEXT')
def g_page_next(c):
    arrow_right(c, 11, 7, K, 5)
    c.fill(4, 2, 5, 12, K)


@glyph('ID_MULTIPAGE_TOOLS_CONVERT_PAGE_TO_DOC')
def g_page_to_doc(c):
    page(c, 0, 0, 7, 9, 2)
    page(c, 8, 5, 15, 14, 2)
    c.line(4, 11, 6, 11, g_)
    c.line(4, 12, 6, 12, g_)
    c.line(4, 9, 4, 12, g_)
    arrow_right(c, 7, 11, g_, 2)


# --- records bar --------------------------------------------------------------------------------

@glyph('ID_DB_MOVE_FIRST')
def g_db_first(c):
    c.fill(2, 3, 3, 11, K)
    arrow_left(c, 5, 7, K, 4)
    arrow_left(c, 10, 7, K, 4)


@glyph('ID_DB_MOVE_PREV')
def g_db_prev(c):
    arrow_left(c, 5, 7, K, 4)


@glyph('ID_DB_MOVE_NEXT')
def g_db_next(c):
    arrow_right(c, 10, 7, K, 4)


@glyph('ID_DB_MOVE_LAST')
def g_db_last(c):
    arrow_right(c, 5, 7, K, 4)
    arrow_right(c, 10, 7, K, 4)
    c.fill(12, 3, 13, 11, K)


def record_rows(c, y0, rows):
    for i in range(rows):
        y = y0 + 4 * i
        c.box(0, y, 11, y + 3, K, W)
        c.line(4, y, 4, y + 3, K)


@glyph('ID_DB_INSERT_RECORD')
def g_db_insert(c):
    record_rows(c, 1, 2)
    c.box(0, 9, 11, 12, K, Y)
    plus(c, 12, 11, g_)


@glyph('ID_DB_INSERT_RECORD_DUPLICATE')
def g_db_duplicate(c):
    c.box(0, 1, 11, 4, K, Y)
    c.line(4, 1, 4, 4, K)
    c.box(0, 9, 11, 12, K, Y)
    c.line(4, 9, 4, 12, K)
    c.line(6, 5, 6, 8, g_)
    arrow_down(c, 6, 8, g_, 1)


@glyph('ID_DB_DELETE_RECORD')
def g_db_delete(c):
    record_rows(c, 1, 3)
    c.box(0, 5, 11, 8, K, Y)
    cross(c, 12, 10, R)


@glyph('ID_DB_DELETE_ALL_RECORDS')
def g_db_delete_all(c):
    record_rows(c, 1, 3)
    cross(c, 6, 7, R)


def cylinder(c, x0, y0, x1, y1):
    c.fill(x0, y0 + 1, x1, y1 - 1, Y)
    c.line(x0, y0 + 1, x0, y1 - 1, K)
    c.line(x1, y0 + 1, x1, y1 - 1, K)
    c.line(x0 + 1, y0, x1 - 1, y0, K)
    c.line(x0 + 1, y0 + 2, x1 - 1, y0 + 2, K)
    c.line(x0 + 1, y1, x1 - 1, y1, K)


@glyph('ID_DB_IMPORT_DATA')
def g_db_import(c):
    cylinder(c, 0, 1, 6, 13)
    page(c, 9, 2, 15, 14, 2)
    c.line(5, 7, 11, 7, g_)
    arrow_right(c, 12, 7, g_, 2)


@glyph('ID_DB_EXPORT_DATA')
def g_db_export(c):
    page(c, 0, 2, 6, 14, 2)
    cylinder(c, 9, 1, 15, 13)
    c.line(4, 7, 10, 7, R)
    arrow_right(c, 11, 7, R, 2)


def draw(name):
    if name not in GLYPHS:
        raise KeyError('no picture for ' + name)
    c = Canvas(16, 15, L)
    GLYPHS[name](c)
    return c
