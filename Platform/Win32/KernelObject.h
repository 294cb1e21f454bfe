#pragma once
// Waitable objects behind HANDLE values (threads and events). Handle values
// are never reused, so a closed or made-up handle is reported, not followed.

#include <chrono>
#include <memory>

#include "Platform/Win32/WinTypes.h"

namespace Win32 {

class KernelObject {
public:
    virtual ~KernelObject() = default;
    // WAIT_OBJECT_0 once signalled, WAIT_TIMEOUT when the deadline passes first.
    virtual DWORD Wait(DWORD milliseconds) = 0;

protected:
    // The point in time a wait of this many milliseconds gives up at.
    static std::chrono::steady_clock::time_point Deadline(DWORD milliseconds);
};

HANDLE AddKernelObject(std::shared_ptr<KernelObject> object);
// NULL for a handle that is not open.
std::shared_ptr<KernelObject> FindKernelObject(HANDLE handle);
bool RemoveKernelObject(HANDLE handle);

}  // namespace Win32
