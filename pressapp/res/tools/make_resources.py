#!/usr/bin/env python3
"""Draws the pictures of pressapp.eng and pressapp.exe and writes the toolbar script.

Run it after changing a toolbar's buttons or a picture; its output is committed, so a build needs
no Python:
    pressapp/res/toolbars.rc2             TOOLBAR and BITMAP resources of the six toolbars
    pressapp/res/dlginit.rc2              the fixed entries of the dialogs' combo boxes
    pressapp/res/bitmaps/*.bmp            toolbar strips (16x15 per button) and bar pictures
    pressapp/res/cursors/*.cur            cursors of the program modes
    pressapp/res/icons/document.ico       icon of the document windows
    pressapp/app/pressapp.ico             icon of the program (16x16 and 32x32, 16 and 256 colours)

A toolbar's bitmap holds one picture per button that is not a separator, in button order; that is
how the framework matches buttons to pictures, so both are written from the one list below.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import imgformats  # noqa: E402
from canvas import Canvas, strip  # noqa: E402
import glyphs  # noqa: E402
import pictures  # noqa: E402

RES = os.path.dirname(HERE)
APP = os.path.join(os.path.dirname(RES), 'app')

SEP = None

TOOLBARS = [
    ('IDR_MAINFRAME', 'mainbar', [
        'ID_FILE_NEW', 'ID_FILE_OPEN', 'ID_FILE_SAVE', SEP,
        'ID_FILE_PRINT', 'ID_FILE_PRINT_PREVIEW', SEP,
        'ID_EDIT_CUT', 'ID_EDIT_COPY', 'ID_EDIT_PASTE', SEP,
        'ID_EDIT_UNDO', 'ID_EDIT_REDO', SEP,
        'IDC_COMBO_SCALE', 'ID_ZOOM_IN', SEP,
        'ID_TOOLBAR_FIT_TO_WINDOW', 'ID_TOOLBAR_FORMVIEW', SEP,
        'ID_TOOLBAR_BASE_POINT', 'ID_TOOLBAR_RIGHT_BASE_POINT', SEP,
        'ID_TOOLBAR_REFPOINTS', 'ID_TOOLBAR_CROP', 'ID_TOOLBAR_COL_CORRECTION_A',
        'ID_TOOLBAR_COL_CORRECTION_B', 'ID_TOOLBAR_DO_IMAGE_TRANSFORMATION', SEP,
        'ID_TOOLBAR_SPELLING',
    ]),
    ('IDR_TEXTSTYLEBAR', 'textstylebar', [
        'ID_STYLEBAR_TEXTMODE', 'ID_STYLEBAR_TEXT_FIELDS_MODE', 'ID_DRAWINGTOOLS_CHECKMARK',
        'ID_GROUPBAR_SELECT', SEP,
        'ID_COMBO_FONT_CHARSET', 'ID_COMBO_FONT_NAME', 'ID_COMBO_FONT_SIZE', SEP,
        'ID_BUTTON_BOLD', 'ID_BUTTON_ITALIC', 'ID_BUTTON_UNDERLINE', 'ID_BUTTON_STYLE_HIDDEN', SEP,
        'ID_BUTTON_PITCH', 'ID_EDIT_PITCH', 'ID_SPIN_PITCH', SEP,
        'ID_STYLEBAR_ALIGN_LEFT', 'ID_STYLEBAR_ALIGN_CENTER', 'ID_STYLEBAR_ALIGN_RIGHT', SEP,
        'ID_STYLEBAR_ORIENT_HORZ', 'ID_STYLEBAR_ORIENT_UP', 'ID_STYLEBAR_ORIENT_DOWN', SEP,
        'ID_COMBO_TEXT_COLOR', 'ID_COMBO_TS_LINE_WIDTH',
    ]),
    ('IDR_DRAWINGTOOLSBAR', 'drawingtoolsbar', [
        'ID_DRAWINGTOOLS_RECTANGLE', 'ID_DRAWINGTOOLS_CIRCLE', 'ID_DRAWINGTOOLS_ELLIPSE',
        'ID_DRAWINGTOOLS_POLYGON', 'ID_DRAWINGTOOLS_LINE', 'ID_DRAWINGTOOLS_FREEHAND', SEP,
        'ID_COMBO_LINE_COLOR', 'ID_COMBO_LINE_WIDTH', SEP,
        'ID_DRAWINGTOOLS_ERASER', 'ID_DRAWINGTOOLS_UNERASER', 'ID_COMBO_ERASE_SIZE',
    ]),
    ('IDR_GROUPBAR', 'groupbar', [
        'ID_GROUPBAR_ALIGN_LEFT', 'ID_GROUPBAR_ALIGN_RIGHT', 'ID_GROUPBAR_ALIGN_TOP',
        'ID_GROUPBAR_ALIGN_BOTTOM', SEP,
        'ID_GROUPBAR_SPACE_HORZ', 'ID_GROUPBAR_SPACE_VERT', SEP,
        'ID_GROUPBAR_SNAP_TO_GRID',
    ]),
    ('IDR_MULTIPAGEBAR', 'multipagebar', [
        'ID_MULTIPAGE_TOOLS_ADD', 'ID_MULTIPAGE_TOOLS_DEL', SEP,
        'ID_MULTIPAGE_TOOLS_MOVELEFT', 'ID_MULTIPAGE_TOOLS_MOVERIGHT', SEP,
        'ID_MULTIPAGE_TOOLS_PREVIOUS', 'ID_MULTIPAGE_TOOLS_NEXT', SEP,
        'ID_MULTIPAGE_TOOLS_CONVERT_PAGE_TO_DOC',
    ]),
    ('IDR_DATABASEBAR', 'databasebar', [
        'ID_DB_MOVE_FIRST', 'ID_DB_MOVE_PREV', 'ID_DB_RECORD_NUMBER', 'ID_DB_MOVE_NEXT',
        'ID_DB_MOVE_LAST', SEP,
        'ID_DB_INSERT_RECORD', 'ID_DB_INSERT_RECORD_DUPLICATE', 'ID_DB_DELETE_RECORD',
        'ID_DB_DELETE_ALL_RECORDS', SEP,
        'ID_DB_IMPORT_DATA', 'ID_DB_EXPORT_DATA',
    ]),
]

UNITS = ['Inches', 'Millimetres', 'Points']
RESOLUTIONS = ['72', '96', '100', '150', '200', '240', '300', '400', '600', '1200']

# Fixed entries of combo boxes, by dialog and control, in list order (the index is what is stored).
DLGINIT = [
    ('IDD_OPTIONS', [('IDC_OPTIONS_UNITS', UNITS)]),
    ('IDD_OPTIONS_GENERAL', [('IDC_OPTIONS_UNITS', UNITS)]),
    ('IDD_NO_RESOLUTION', [('IDC_NORES_RESOLUTION', RESOLUTIONS)]),
    ('IDD_IMAGE_RESOLUTION', [('IDC_IMAGE_RESOLUTION', RESOLUTIONS)]),
    ('IDD_JPEG_OPTIONS', [('IDC_JPEG_QUALITY', ['10% (smallest file)', '20%', '30%', '40%', '50%', '60%',
                                                '70%', '80%', '90%', '100% (best quality)'])]),
    # The PDF page's lists, in the order of the values the PDF-writing component gives them.
    ('IDD_OPTIONS_PDF', [
        ('IDC_PDF_IMAGES', ['Uncompressed', 'Lossless (Flate)']),
        ('IDC_PDF_COMPATIBILITY', ['PDF 1.4, RC4 encryption', 'PDF 1.6, AES encryption']),
        ('IDC_PDF_PAGE_LAYOUT', ["Viewer's default", 'Single page', 'One column', 'Two columns, odd left',
                                 'Two columns, odd right']),
        ('IDC_PDF_PAGE_MODE', ["Viewer's default", 'Page thumbnails shown', 'Full screen']),
        ('IDC_PDF_FONT_EMBEDDING', ['None (fonts named only)', 'Characters used (subset)', 'Whole fonts']),
    ]),
    ('IDD_DOC_SECURITY', [('IDC_SEC_ENCRYPTION', ['40-bit key (Acrobat 3 and later)',
                                                  '128-bit key (Acrobat 5 and later)'])]),
]

CB_ADDSTRING = 0x0143

CURSOR_FILES = {name: name[len('IDC_CURSOR_'):].lower() + '.cur' for name in pictures.CURSORS}


def resource_numbers():
    numbers = {}
    with open(os.path.join(RES, 'resource.h')) as f:
        for line in f:
            m = re.match(r'#define\s+(\w+)\s+(0x[0-9A-Fa-f]+|\d+)\b', line)
            if m:
                numbers[m.group(1)] = int(m.group(2), 0)
    return numbers


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)


def write_toolbars(numbers):
    lines = [
        '// Generated by tools/make_resources.py from its toolbar lists; change the script, not this file.',
        '// Each toolbar: its bitmap strip of 16x15 pictures and an RT_TOOLBAR resource',
        '// (WORD version 1, width 16, height 15, button count, the command of each button, 0 separator).',
        '',
    ]
    for res_name, file_name, buttons in TOOLBARS:
        for b in buttons:
            if b is not None and b not in numbers:
                raise KeyError(b + ' is not in resource.h')
        pics = [glyphs.draw(b) for b in buttons if b is not None]
        write(os.path.join(RES, 'bitmaps', file_name + '.bmp'), imgformats.bmp(strip(pics), 4))
        ids = ['0' if b is None else b for b in buttons]
        lines.append('%s BITMAP "bitmaps/%s.bmp"' % (res_name, file_name))
        lines.append('%s RT_TOOLBAR_RES' % res_name)
        lines.append('BEGIN')
        lines.append('    1, 16, 15, %d,' % len(buttons))
        for i in range(0, len(ids), 4):
            chunk = ids[i:i + 4]
            last = i + 4 >= len(ids)
            lines.append('    ' + ', '.join(chunk) + ('' if last else ','))
        lines.append('END')
        lines.append('')
    with open(os.path.join(RES, 'toolbars.rc2'), 'w') as f:
        f.write('\n'.join(lines))


def write_dlginit(numbers):
    lines = [
        '// Generated by tools/make_resources.py from its DLGINIT table; change the script, not this file.',
        '// One RT_DLGINIT resource per dialog, named as the dialog: entries of',
        '// {WORD control id, WORD message (CB_ADDSTRING), DWORD byte length, bytes (text and NUL)},',
        '// ended by WORD 0. The dialog sends each message to its control when it is initialised.',
        '',
    ]
    for dialog, controls in DLGINIT:
        lines.append('%s RT_DLGINIT_RES' % dialog)
        lines.append('BEGIN')
        for control, entries in controls:
            if control not in numbers:
                raise KeyError(control + ' is not in resource.h')
            for text in entries:
                lines.append('    %s, 0x%04X, %dL, "%s\\0",' % (control, CB_ADDSTRING, len(text) + 1, text))
        lines.append('    0')
        lines.append('END')
        lines.append('')
    with open(os.path.join(RES, 'dlginit.rc2'), 'w') as f:
        f.write('\n'.join(lines))


def main():
    numbers = resource_numbers()
    write_toolbars(numbers)
    write_dlginit(numbers)
    write(os.path.join(RES, 'bitmaps', 'shelfitems.bmp'), imgformats.bmp(strip(pictures.shelf_items()), 4))
    write(os.path.join(RES, 'bitmaps', 'fonttypes.bmp'), imgformats.bmp(strip(pictures.font_types()), 4))
    write(os.path.join(RES, 'bitmaps', 'shelfcollapse.bmp'), imgformats.bmp(pictures.collapse_button(True).rows(), 4))
    write(os.path.join(RES, 'bitmaps', 'shelfexpand.bmp'), imgformats.bmp(pictures.collapse_button(False).rows(), 4))
    for name, make in pictures.CURSORS.items():
        rows, hotspot = make()
        write(os.path.join(RES, 'cursors', CURSOR_FILES[name]), imgformats.cur(rows, hotspot))
    write(os.path.join(RES, 'icons', 'document.ico'),
          imgformats.ico([(pictures.document_icon(16), 4), (pictures.document_icon(32), 4),
                          (pictures.document_icon(16, True), 8), (pictures.document_icon(32, True), 8)]))
    write(os.path.join(APP, 'pressapp.ico'),
          imgformats.ico([(pictures.app_icon(16), 4), (pictures.app_icon(32), 4),
                          (pictures.app_icon(16, True), 8), (pictures.app_icon(32, True), 8)]))


if __name__ == '__main__':
    main()
