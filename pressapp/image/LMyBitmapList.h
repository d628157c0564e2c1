// LMyBitmapList: the imaging library's bitmap list (multi-page files) with the program's
// progress display.
#pragma once
#include "lbitmaplist.h"

class LMyBitmapList : public LBitmapList {
public:
    LMyBitmapList() = default;
    ~LMyBitmapList() override;

    // As LMyBitmap::StatusCallBack.
    int StatusCallBack(int percentComplete) override;
};
