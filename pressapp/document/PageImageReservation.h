// CPageImageReservation: counts one decoded image (a dialog's preview, a working copy) against
// the page-image store's budget for its lifetime.
#pragma once
#include "PageImageStore.h"

class CPageImageReservation {
public:
    CPageImageReservation() { CPageImageStore::Instance().Reserve(); }
    ~CPageImageReservation() { CPageImageStore::Instance().Unreserve(); }
    CPageImageReservation(const CPageImageReservation&) = delete;
    CPageImageReservation& operator=(const CPageImageReservation&) = delete;
};
