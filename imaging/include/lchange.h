// LChange: hand-over of images as packed device-independent bitmaps.
#pragma once
#include "lbitmap.h"

class LChange : public LBase {
public:
    // Moves the bitmap's image into a new packed DIB in movable global memory (the
    // bitmap is left empty); null on failure, the bitmap then unchanged.
    static HGLOBAL ChangeToDIB(LBitmapBase* bitmap);
    // Fills the bitmap from the packed DIB, checked against the block's size, and frees
    // the block on success.
    static int ChangeFromDIB(LBitmapBase* bitmap, HGLOBAL dib);
};
