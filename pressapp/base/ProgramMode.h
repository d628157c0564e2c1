// ProgramMode: the tool the mouse drives in the page view. The main frame holds the mode as one
// int (the view keeps a pointer to it and reads it on every mouse event); these are its values.
// The numbers are fixed: tests and the tool tables of the bars name them.
#pragma once

enum ProgramMode : int {
    MODE_TEXT_BOX = 1,
    MODE_CHECK_MARK = 2,
    MODE_ZOOM_IN = 3,
    MODE_ZOOM_OUT = 4,  // zoom in while Alt is held down
    MODE_CROP = 5,
    MODE_REF_POINTS = 6,
    MODE_BASE_POINT = 7,
    MODE_RECTANGLE = 8,
    MODE_CIRCLE = 9,
    MODE_ELLIPSE = 10,
    MODE_POLYGON = 11,
    MODE_LINE = 12,
    MODE_FREEHAND = 13,
    MODE_SELECT = 14,
    MODE_RIGHT_BASE_POINT = 15,
    MODE_ERASER = 16,
    MODE_UNERASER = 17,
    MODE_TEXT_FIELD = 18,
    MODE_COLOR_CORRECTION_A = 19,
    MODE_COLOR_CORRECTION_B = 20,
};
