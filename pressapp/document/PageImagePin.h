// CPageImagePin: keeps a page's decoded image from being dropped for the life of the object.
#pragma once
#include "PageInfo.h"

class CPageImagePin {
public:
    explicit CPageImagePin(PAGEINFO& page) : m_page(page) { m_page.PinImage(TRUE); }
    ~CPageImagePin() { m_page.PinImage(FALSE); }
    CPageImagePin(const CPageImagePin&) = delete;
    CPageImagePin& operator=(const CPageImagePin&) = delete;

private:
    PAGEINFO& m_page;
};
