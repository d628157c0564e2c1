// CPageImageReservation: counts one decoded image (a dialog's preview, a working copy) of the
// size of `like` against the page-image store's budget for its lifetime.
#pragma once
#include "lbitmap.h"
#include "PageImageStore.h"

class CPageImageReservation {
public:
    explicit CPageImageReservation(const LBitmapBase& like)
        : m_nBytes(like.IsAllocated() ? (size_t)like.GetBytesPerLine() * (size_t)like.GetHeight() : 0)
    {
        CPageImageStore::Instance().Reserve(m_nBytes);
    }
    ~CPageImageReservation() { CPageImageStore::Instance().Unreserve(m_nBytes); }
    CPageImageReservation(const CPageImageReservation&) = delete;
    CPageImageReservation& operator=(const CPageImageReservation&) = delete;

private:
    size_t m_nBytes;
};
