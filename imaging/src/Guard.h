// Every public operation returns a result code: allocation failures become LERR_NO_MEMORY
// and nothing unwinds into the caller.
#pragma once
#include "lresult.h"
#include <new>

namespace imaging {

template <class F> int Guarded(F&& body)
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return LERR_NO_MEMORY;
    } catch (...) {
        return FAILURE;
    }
}

} // namespace imaging
