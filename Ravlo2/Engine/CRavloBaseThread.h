#pragma once
// The base of an object with one worker thread. The thread starts suspended
// and is resumed once its handle is stored; it enters the same kind of COM
// apartment as the thread that first started it, runs OnThreadStart, the body
// and OnThreadExit, and is joined by StopThread and by destruction.

#include "Ravlo2/Engine/ComApartment.h"
#include "Ravlo2/PropertySystem/CPSLock.h"

#include "Platform/Win32/HResult.h"

#include <atomic>
#include <memory>

class CRavloBaseThread {
public:
    using Callback = HRESULT (*)(void* context);

    CRavloBaseThread() = default;
    CRavloBaseThread(const CRavloBaseThread&) = delete;
    CRavloBaseThread& operator=(const CRavloBaseThread&) = delete;

    // The body, run on the worker; its result goes to OnThreadExit.
    virtual int ThreadProc() = 0;
    virtual int OnThreadExit(int result);
    // A negative result skips the body and OnThreadExit and is the exit code.
    virtual HRESULT OnThreadStart();
    virtual HRESULT Resume();
    // Joins the worker. A derived class asks its body to end and calls
    // StopThread in its own destructor, before its part of the object goes.
    virtual ~CRavloBaseThread();
    virtual HRESULT SetCallback(Callback callback, void* context);
    // Returns 1 at once: StopThread is the join.
    virtual DWORD Wait(DWORD milliseconds);

    // 1 when a thread was started; 0 when one runs already or it could not
    // be started; E_OUTOFMEMORY when the apartment record cannot be made.
    HRESULT StartThread();
    // Waits for the worker without limit; returns at once when there is none.
    void StopThread();
    // A thread that has ended is joined here and counts as not running.
    bool IsThreadRunning();

    // The apartment model remembered from the first start: 2, 0, or -1.
    int GetComModel() const { return m_comModel; }

private:
    static unsigned ThreadStart(void* self);
    int RunThread();
    HANDLE CurrentHandle();

    std::atomic<bool> m_running{false};
    HANDLE volatile m_thread = nullptr;
    unsigned m_threadId = 0;
    int m_comModel = -1;
    std::unique_ptr<ComApartment> m_starterApartment;
    CPSCriticalSection m_lock;
    Callback m_callback = nullptr;
    void* m_callbackContext = nullptr;
};
