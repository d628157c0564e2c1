// LMultiTwain: the main frame's TWAIN acquisition. Every page the source delivers opens as a
// new one-page document; the acquisition's progress goes to the main frame's progress display.
#pragma once
#include "ltwain.h"

class LMultiTwain : public LTwain {
public:
    // The page callback is on for the life of the object. Progress reports need the library's
    // process-wide status switch as well, which the caller turns on for the acquisition only
    // (ImagingProgressScope): left on, every other imaging operation would report too.
    LMultiTwain();
    // The main frame's DoProgress with cancelling allowed: LERR_USER_ABORT (-29) when the user
    // pressed Escape, else SUCCESS; 0 when reporting failed.
    int StatusCallBack(int percentComplete) override;
    ~LMultiTwain() override;
    // Opens the page in `bitmap` as a new document with the image at (0, 0) and frees the
    // bitmap for the next page: SUCCESS. A page without an image shows message 61462 and
    // stops the acquisition (-1); documents made before it stay. 0 after an exception.
    int AcquireCallBack(LBitmapBase* bitmap) override;
};
