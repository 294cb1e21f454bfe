/*
 * Replaces the global allocation functions with malloc and free plus one shared countdown, which a
 * FailingAllocation object arms on construction and disarms on destruction.
 */
#include "FailingAllocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Allocations still allowed before the one that fails; negative: none fails.
std::atomic<long> g_allocationsBeforeFailure{-1};

} // namespace

FailingAllocation::FailingAllocation(long allowed)
{
    g_allocationsBeforeFailure = allowed;
}

FailingAllocation::~FailingAllocation()
{
    g_allocationsBeforeFailure = -1;
}

bool FailingAllocation::Fired() const
{
    return g_allocationsBeforeFailure.load() < 0;
}

// Every plain form is replaced, so that blocks never mix with the library's.
void* operator new(std::size_t size)
{
    // With 2 allowed, the calls see 2, 1 and 0; the third throws and leaves -1, so later
    // allocations succeed again. Testing the sign first keeps a disarmed counter from being
    // decremented.
    if (g_allocationsBeforeFailure.load() >= 0 && g_allocationsBeforeFailure.fetch_sub(1) == 0)
        throw std::bad_alloc();
    // malloc may return null for size zero, which would look like a failure here, so one byte is
    // asked for.
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        // Going through the throwing form makes this call count in the same countdown.
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return operator new(size, std::nothrow);
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete[](void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}
