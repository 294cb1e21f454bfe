/*
 * Keeps the process-wide table that turns handles into shared kernel objects. Adding, finding and
 * removing each take the table's lock for the lookup only.
 */
#include "Platform/Win32/KernelObject.h"

#include <mutex>
#include <unordered_map>

namespace Win32 {
namespace {

struct HandleTable {
    std::mutex lock;
    std::unordered_map<ULONG_PTR, std::shared_ptr<KernelObject>> objects;
    // Starts above zero, so no early handle equals a null HANDLE.
    ULONG_PTR next = 0x1000;
};

HandleTable& Table()
{
    static HandleTable* table = new HandleTable;  // outlives threads still running at exit
    return *table;
}

}  // namespace

// Uses the steady clock, so setting the system time does not stretch or shorten a wait.
std::chrono::steady_clock::time_point KernelObject::Deadline(DWORD milliseconds)
{
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
}

HANDLE AddKernelObject(std::shared_ptr<KernelObject> object)
{
    HandleTable& table = Table();
    std::lock_guard guard(table.lock);
    const ULONG_PTR value = table.next;
    // Handles go 0x1000, 0x1004 and so on; removed values are not handed out again, so a stale
    // handle finds nothing.
    table.next += 4;
    table.objects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

// The returned pointer shares ownership, so the object stays alive even if another thread removes
// the handle meanwhile.
std::shared_ptr<KernelObject> FindKernelObject(HANDLE handle)
{
    HandleTable& table = Table();
    std::lock_guard guard(table.lock);
    const auto found = table.objects.find(reinterpret_cast<ULONG_PTR>(handle));
    return found == table.objects.end() ? nullptr : found->second;
}

bool RemoveKernelObject(HANDLE handle)
{
    // Declared before the guard and so destroyed after it: if this was the last reference, the
    // object's destructor runs with the table unlocked.
    std::shared_ptr<KernelObject> removed;
    HandleTable& table = Table();
    std::lock_guard guard(table.lock);
    const auto found = table.objects.find(reinterpret_cast<ULONG_PTR>(handle));
    if (found == table.objects.end())
        return false;
    removed = std::move(found->second);
    table.objects.erase(found);
    return true;
}

}  // namespace Win32
