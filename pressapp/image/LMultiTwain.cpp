#include "LMultiTwain.h"
#include "Leafmark.h"
#include "LMyBitmap.h"
#include "MyProcs.h"
#include "UtilFn.h"
#include "resource.h"

LMultiTwain::LMultiTwain()
{
    EnableCallBack(TRUE);
}

LMultiTwain::~LMultiTwain() = default;

int LMultiTwain::StatusCallBack(int percentComplete)
{
    return ReportImagingProgress(percentComplete);
}

int LMultiTwain::AcquireCallBack(LBitmapBase* bitmap)
{
    DEF_TRY("LMultiTwain::AcquireCallBack")
        if (!bitmap || !bitmap->IsAllocated()) {
            ErrorBox(IDP_IMAGE_FAILED);
            return -1;
        }
        GetLeafmarkApp()->CreateDocFromBitmap(bitmap, nullptr);
        bitmap->Free();
        return SUCCESS;
    DEF_CATCH(0)
}
