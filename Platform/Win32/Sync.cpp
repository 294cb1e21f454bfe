#include "Platform/Win32/Sync.h"

#include <pthread.h>

#include <condition_variable>
#include <mutex>
#include <new>

#include "Platform/Win32/KernelObject.h"
#include "Platform/Win32/LastError.h"
#include "Platform/Win32/Thread.h"

static_assert(sizeof(pthread_mutex_t) <= sizeof(CRITICAL_SECTION::Storage));
static_assert(alignof(pthread_mutex_t) <= alignof(CRITICAL_SECTION));

namespace {

pthread_mutex_t* MutexOf(LPCRITICAL_SECTION section)
{
    return std::launder(reinterpret_cast<pthread_mutex_t*>(section->Storage));
}

class Event final : public Win32::KernelObject {
public:
    Event(bool manualReset, bool signalled) : manualReset_(manualReset), signalled_(signalled) {}

    DWORD Wait(DWORD milliseconds) override
    {
        std::unique_lock guard(lock_);
        const auto isSignalled = [this] { return signalled_; };
        if (milliseconds == INFINITE)
            changed_.wait(guard, isSignalled);
        else if (!changed_.wait_until(guard, Deadline(milliseconds), isSignalled))
            return WAIT_TIMEOUT;
        if (!manualReset_)
            signalled_ = false;
        return WAIT_OBJECT_0;
    }

    void Set()
    {
        std::lock_guard guard(lock_);
        signalled_ = true;
        if (manualReset_)
            changed_.notify_all();
        else
            changed_.notify_one();
    }

    void Reset()
    {
        std::lock_guard guard(lock_);
        signalled_ = false;
    }

private:
    const bool manualReset_;
    bool signalled_;
    std::mutex lock_;
    std::condition_variable changed_;
};

std::shared_ptr<Event> FindEvent(HANDLE handle)
{
    auto event = std::dynamic_pointer_cast<Event>(Win32::FindKernelObject(handle));
    if (!event)
        SetLastError(ERROR_INVALID_HANDLE);
    return event;
}

}  // namespace

extern "C" void InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    if (!lpCriticalSection)
        return;
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(new (lpCriticalSection->Storage) pthread_mutex_t, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

extern "C" void EnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    if (lpCriticalSection)
        pthread_mutex_lock(MutexOf(lpCriticalSection));
}

extern "C" BOOL TryEnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    return lpCriticalSection && pthread_mutex_trylock(MutexOf(lpCriticalSection)) == 0 ? TRUE : FALSE;
}

extern "C" void LeaveCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    if (lpCriticalSection)
        pthread_mutex_unlock(MutexOf(lpCriticalSection));
}

extern "C" void DeleteCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    if (lpCriticalSection)
        pthread_mutex_destroy(MutexOf(lpCriticalSection));
}

extern "C" LONG InterlockedIncrement(LONG volatile* Addend)
{
    return Addend ? __atomic_add_fetch(Addend, 1, __ATOMIC_SEQ_CST) : 0;
}

extern "C" LONG InterlockedDecrement(LONG volatile* Addend)
{
    return Addend ? __atomic_sub_fetch(Addend, 1, __ATOMIC_SEQ_CST) : 0;
}

extern "C" LONG InterlockedExchange(LONG volatile* Target, LONG Value)
{
    return Target ? __atomic_exchange_n(Target, Value, __ATOMIC_SEQ_CST) : 0;
}

extern "C" LONG InterlockedCompareExchange(LONG volatile* Destination, LONG Exchange, LONG Comparand)
{
    if (!Destination)
        return 0;
    __atomic_compare_exchange_n(Destination, &Comparand, Exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return Comparand;
}

extern "C" PVOID InterlockedExchangePointer(PVOID volatile* Target, PVOID Value)
{
    return Target ? __atomic_exchange_n(Target, Value, __ATOMIC_SEQ_CST) : nullptr;
}

extern "C" PVOID InterlockedCompareExchangePointer(PVOID volatile* Destination, PVOID Exchange, PVOID Comparand)
{
    if (!Destination)
        return nullptr;
    __atomic_compare_exchange_n(Destination, &Comparand, Exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return Comparand;
}

extern "C" HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState, LPCSTR lpName)
{
    if (lpName) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    return Win32::AddKernelObject(std::make_shared<Event>(bManualReset != FALSE, bInitialState != FALSE));
}

extern "C" BOOL SetEvent(HANDLE hEvent)
{
    const auto event = FindEvent(hEvent);
    if (!event)
        return FALSE;
    event->Set();
    return TRUE;
}

extern "C" BOOL ResetEvent(HANDLE hEvent)
{
    const auto event = FindEvent(hEvent);
    if (!event)
        return FALSE;
    event->Reset();
    return TRUE;
}
