/*
 * Runs one worker thread: StartThread creates it suspended, stores its handle and lets it go,
 * RunThread calls the virtual steps in order, and StopThread joins it. m_thread is swapped
 * atomically and is null when no thread is left to join, while m_running drops to false once the
 * worker's steps are done. IsThreadRunning reads both and joins a worker that has ended.
 */
#include "Ravlo2/Engine/CRavloBaseThread.h"

#include "Platform/Com/ComApi.h"
#include "Platform/Win32/Sync.h"
#include "Platform/Win32/Thread.h"

#include <new>

namespace {

constexpr DWORD kResumeFailed = static_cast<DWORD>(-1);

}  // namespace

CRavloBaseThread::~CRavloBaseThread()
{
    StopThread();
    m_starterApartment.reset();
}

int CRavloBaseThread::OnThreadExit(int)
{
    return 1;
}

HRESULT CRavloBaseThread::OnThreadStart()
{
    return 1;
}

HRESULT CRavloBaseThread::Resume()
{
    const HANDLE thread = CurrentHandle();
    if (!thread)
        return E_FAIL;
    ResumeThread(thread);
    return S_OK;
}

HRESULT CRavloBaseThread::SetCallback(Callback callback, void* context)
{
    if (!callback)
        return E_POINTER;
    m_callback = callback;
    m_callbackContext = context;
    return S_OK;
}

DWORD CRavloBaseThread::Wait(DWORD)
{
    return 1;
}

HANDLE CRavloBaseThread::CurrentHandle()
{
    // Comparing with null and storing null never changes the field, so this is purely an atomic
    // read.
    return InterlockedCompareExchangePointer(&m_thread, nullptr, nullptr);
}

HRESULT CRavloBaseThread::StartThread()
{
    CPSAutoLock guard(m_lock);
    if (IsThreadRunning())
        return 0;
    // Only a start with no remembered model enters an apartment here; later starts reuse
    // m_comModel for their workers.
    if (m_comModel == -1) {
        m_starterApartment.reset();
        m_starterApartment.reset(new (std::nothrow) ComApartment(COINIT_APARTMENTTHREADED));
        if (!m_starterApartment)
            return E_OUTOFMEMORY;
        m_comModel = m_starterApartment->GetModel();
    }
    // Set before the thread exists: set later, it could overwrite the false of a worker that had
    // already finished.
    m_running = true;
    unsigned threadId = 0;
    const uintptr_t created =
        _beginthreadex(nullptr, 0, &CRavloBaseThread::ThreadStart, this, CREATE_SUSPENDED, &threadId);
    if (!created) {
        m_running = false;
        return 0;
    }
    const HANDLE thread = reinterpret_cast<HANDLE>(created);
    m_threadId = threadId;
    InterlockedExchangePointer(&m_thread, thread);
    if (ResumeThread(thread) == kResumeFailed) {
        InterlockedExchangePointer(&m_thread, nullptr);
        CloseHandle(thread);
        m_running = false;
        return 0;
    }
    return 1;
}

void CRavloBaseThread::StopThread()
{
    // The exchange hands the handle to one caller only, so two callers cannot both close it.
    const HANDLE thread = InterlockedExchangePointer(&m_thread, nullptr);
    if (!thread)
        return;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}

bool CRavloBaseThread::IsThreadRunning()
{
    if (!CurrentHandle())
        return false;
    if (m_running)
        return true;
    StopThread();
    return false;
}

unsigned CRavloBaseThread::ThreadStart(void* self)
{
    return static_cast<unsigned>(static_cast<CRavloBaseThread*>(self)->RunThread());
}

int CRavloBaseThread::RunThread()
{
    ComApartment apartment(m_comModel);
    int result = OnThreadStart();
    if (result >= 0)
        result = OnThreadExit(ThreadProc());
    m_running = false;
    return result;
}
