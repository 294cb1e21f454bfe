#pragma once
// The body of a COM method, run so that no exception leaves the module: an
// allocation failure becomes E_OUTOFMEMORY, anything else E_FAIL.

#include "Platform/Win32/HResult.h"

#include <new>

template <class Body>
HRESULT MCGuardedCall(Body&& body) noexcept
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}
