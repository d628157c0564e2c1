#include "PageImageAhead.h"
#include "UtilFn.h"

CPageImageAhead::CPageImageAhead(std::function<int(LBitmapBase&)> decode)
{
    DEF_TRY("CPageImageAhead::CPageImageAhead")
        m_thread = std::thread([this, decode] {
            // Nothing unwinds out of the thread: a decode that throws has failed.
            try {
                m_nResult = decode(m_Image);
            } catch (...) {
                m_nResult = FAILURE;
            }
        });
    DEF_CATCH_RETHROW
}

CPageImageAhead::~CPageImageAhead()
{
    DEF_TRY("CPageImageAhead::~CPageImageAhead")
        Join();
    DEF_CATCH_VOID
}

void CPageImageAhead::Join()
{
    DEF_TRY("CPageImageAhead::Join")
        if (m_thread.joinable())
            m_thread.join();
    DEF_CATCH_VOID
}

int CPageImageAhead::Take(LBitmapBase& target)
{
    DEF_TRY("CPageImageAhead::Take")
        Join();
        if (m_nResult == SUCCESS && m_Image.IsAllocated())
            return target.Take(m_Image);
        return m_nResult == SUCCESS ? FAILURE : m_nResult;
    DEF_CATCH(FAILURE)
}
