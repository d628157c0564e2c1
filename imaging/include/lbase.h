// LBase: what every object of the imaging library shares: result texts, the progress
// (status) callback and the page callback switch.
#pragma once
#include <windows.h>
#include "lresult.h"

// Colour orders callers name when creating or loading: pixels are always held in B, G, R
// order (or as palette indexes); the order only documents what the caller expects.
enum : int { ORDER_RGB = 0, ORDER_BGR = 1, ORDER_GRAY = 2, ORDER_RGBORGRAY = 3, ORDER_BGRORGRAY = 4 };
// Memory kinds of Create: every bitmap lives in conventional memory.
enum : int { TYPE_CONV = 1 };
// View perspectives: where row 0 of the pixel data lies. Bitmaps are held bottom-up, as
// device-independent bitmaps are; rectangles given top-left are converted by RectToBitmap.
enum : int { TOP_LEFT = 1, BOTTOM_LEFT = 4 };

class LBase {
public:
    LBase();
    // Called with the percentage done during long operations while status callbacks are
    // enabled. Return SUCCESS to go on; any other value stops the operation, which then
    // fails with that value (LERR_USER_ABORT for a user's cancel).
    virtual int StatusCallBack(int percentComplete);
    virtual ~LBase();

    // Makes sure the system parts the library works over (the imaging codecs) can be used
    // in this process. The flags select nothing: every part is always available.
    static int LoadLibraries(unsigned flags);
    static int UnloadLibraries(unsigned flags);

    // The text for a result code; never null.
    static const char* GetErrorString(int code);

    // Process-wide switch: while on, long operations report to the object's StatusCallBack.
    static void EnableStatusCallBack(BOOL enable);
    static BOOL IsStatusCallBackEnabled();

    // Per-object switch of the object's own callbacks (the acquisition's page callback).
    void EnableCallBack(BOOL enable) { m_callBack = enable != FALSE; }
    BOOL IsCallBackEnabled() const { return m_callBack; }

    // Runs StatusCallBack when status callbacks are enabled; SUCCESS otherwise.
    int ReportStatus(int percentComplete);

private:
    bool m_callBack = false;
};
