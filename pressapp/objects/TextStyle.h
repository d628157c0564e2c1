// TEXTSTYLE: the text style of text boxes and text fields, shared by the text tools, the
// text-style bar and the main frame's current style. 84 bytes, stored whole in transfer blocks.
#pragma once
#include "fw.h"

#pragma pack(push, 4)
struct TEXTSTYLE {
    LOGFONTA logFont;        // lfHeight holds -10 x the point size
    int32_t pointSize;       // whole points
    COLORREF color;
    int32_t stepped;         // non-zero: characters advance by charStep
    int32_t charStep;        // text units between the starts of neighbouring characters
    int32_t alignment;       // 0 left, 1 centre, 2 right
    int32_t orientation;     // 0 horizontal, 1 bottom to top, 2 top to bottom
};
#pragma pack(pop)
static_assert(sizeof(TEXTSTYLE) == 84, "TEXTSTYLE is 84 bytes");
