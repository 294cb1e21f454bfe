#include "Platform/Win32/Thread.h"

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "Platform/Win32/KernelObject.h"
#include "Platform/Win32/LastError.h"

namespace {

// A thread waits at a start gate until its suspend count drops to zero.
class ThreadObject final : public Win32::KernelObject {
public:
    ThreadObject(_beginthreadex_proc_type procedure, void* argument, DWORD suspendCount)
        : procedure_(procedure), argument_(argument), suspendCount_(suspendCount)
    {
    }

    void Run()
    {
        {
            std::unique_lock guard(lock_);
            threadId_ = static_cast<DWORD>(gettid());
            idKnown_ = true;
            changed_.notify_all();
            changed_.wait(guard, [this] { return suspendCount_ == 0; });
        }
        const DWORD exitCode = procedure_(argument_);
        std::lock_guard guard(lock_);
        exitCode_ = exitCode;
        finished_ = true;
        changed_.notify_all();
    }

    DWORD WaitForId()
    {
        std::unique_lock guard(lock_);
        changed_.wait(guard, [this] { return idKnown_; });
        return threadId_;
    }

    DWORD Resume()
    {
        std::lock_guard guard(lock_);
        const DWORD previous = suspendCount_;
        if (suspendCount_ > 0 && --suspendCount_ == 0)
            changed_.notify_all();
        return previous;
    }

    DWORD ExitCode()
    {
        std::lock_guard guard(lock_);
        return finished_ ? exitCode_ : STILL_ACTIVE;
    }

    DWORD Wait(DWORD milliseconds) override
    {
        std::unique_lock guard(lock_);
        const auto hasFinished = [this] { return finished_; };
        if (milliseconds == INFINITE)
            changed_.wait(guard, hasFinished);
        else if (!changed_.wait_until(guard, Deadline(milliseconds), hasFinished))
            return WAIT_TIMEOUT;
        return WAIT_OBJECT_0;
    }

private:
    const _beginthreadex_proc_type procedure_;
    void* const argument_;
    std::mutex lock_;
    std::condition_variable changed_;
    DWORD suspendCount_;
    DWORD threadId_ = 0;
    bool idKnown_ = false;
    bool finished_ = false;
    DWORD exitCode_ = STILL_ACTIVE;
};

void* ThreadStart(void* context)
{
    auto* holder = static_cast<std::shared_ptr<ThreadObject>*>(context);
    const std::shared_ptr<ThreadObject> thread = std::move(*holder);
    delete holder;
    thread->Run();
    return nullptr;
}

bool StartThread(const std::shared_ptr<ThreadObject>& thread, unsigned stackSize)
{
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    if (stackSize != 0)
        pthread_attr_setstacksize(&attributes, stackSize < PTHREAD_STACK_MIN ? PTHREAD_STACK_MIN : stackSize);
    auto* holder = new std::shared_ptr<ThreadObject>(thread);
    pthread_t id;
    const int result = pthread_create(&id, &attributes, ThreadStart, holder);
    pthread_attr_destroy(&attributes);
    if (result != 0) {
        delete holder;
        errno = result;
        return false;
    }
    return true;
}

std::shared_ptr<ThreadObject> FindThread(HANDLE handle)
{
    auto thread = std::dynamic_pointer_cast<ThreadObject>(Win32::FindKernelObject(handle));
    if (!thread)
        SetLastError(ERROR_INVALID_HANDLE);
    return thread;
}

}  // namespace

extern "C" uintptr_t _beginthreadex(void*, unsigned stack_size, _beginthreadex_proc_type start_address,
                                    void* arglist, unsigned initflag, unsigned* thrdaddr)
{
    if (!start_address) {
        errno = EINVAL;
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto thread = std::make_shared<ThreadObject>(start_address, arglist, (initflag & CREATE_SUSPENDED) ? 1 : 0);
    if (!StartThread(thread, stack_size)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    const DWORD id = thread->WaitForId();
    if (thrdaddr)
        *thrdaddr = id;
    return reinterpret_cast<uintptr_t>(Win32::AddKernelObject(std::move(thread)));
}

extern "C" DWORD ResumeThread(HANDLE hThread)
{
    const auto thread = FindThread(hThread);
    return thread ? thread->Resume() : static_cast<DWORD>(-1);
}

extern "C" DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds)
{
    const auto object = Win32::FindKernelObject(hHandle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return object->Wait(dwMilliseconds);
}

extern "C" BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode)
{
    if (!lpExitCode) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto thread = FindThread(hThread);
    if (!thread)
        return FALSE;
    *lpExitCode = thread->ExitCode();
    return TRUE;
}

extern "C" BOOL CloseHandle(HANDLE hObject)
{
    if (!Win32::RemoveKernelObject(hObject)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

extern "C" DWORD GetCurrentThreadId()
{
    return static_cast<DWORD>(gettid());
}

extern "C" void Sleep(DWORD dwMilliseconds)
{
    if (dwMilliseconds == 0) {
        sched_yield();
        return;
    }
    if (dwMilliseconds == INFINITE) {
        for (;;)
            pause();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(dwMilliseconds));
}
