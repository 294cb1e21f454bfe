#pragma once
// Sizing an output pin's allocator: what the input asked for, raised to at
// least minBuffers buffers of minBytes bytes, aligned to at least 1. S_OK
// when the allocator's buffers are as large as that, E_FAIL when they are
// smaller, or the allocator's error.

#include "Platform/DirectShow/Interfaces/PinInterfaces.h"

HRESULT RequestBuffers(IMemAllocator* allocator, const ALLOCATOR_PROPERTIES& request, LONG minBuffers,
                       LONG minBytes);
