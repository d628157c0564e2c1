// CPageImageAhead: a page image decoded on a thread of its own while the caller does other work
// (the PDF save decodes the next page's image while it writes the current page).
#pragma once
#include <functional>
#include <thread>
#include "lbitmap.h"

class CPageImageAhead {
public:
    // Starts `decode` into an image of the object's own; throws when no thread can be started.
    explicit CPageImageAhead(std::function<int(LBitmapBase&)> decode);
    // Waits for the decode; an image not taken is dropped.
    ~CPageImageAhead();
    CPageImageAhead(const CPageImageAhead&) = delete;
    CPageImageAhead& operator=(const CPageImageAhead&) = delete;

    // Waits for the decode and hands its image to `target` (left as it is when the decode
    // failed); the decode's result.
    int Take(LBitmapBase& target);

private:
    void Join();

    LBitmapBase m_Image;
    int m_nResult = FAILURE;
    std::thread m_thread;
};
