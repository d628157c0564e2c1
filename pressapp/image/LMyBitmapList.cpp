#include "LMyBitmapList.h"
#include "LMyBitmap.h"

LMyBitmapList::~LMyBitmapList() = default;

int LMyBitmapList::StatusCallBack(int percentComplete)
{
    return ReportImagingProgress(percentComplete);
}
