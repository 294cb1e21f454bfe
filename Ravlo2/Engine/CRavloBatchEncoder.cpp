/*
 * Accepts conversion jobs, runs them as one batch on the inherited worker thread and clears up
 * afterwards. AddJob checks a job and queues a copy, Start totals the durations and launches the
 * worker, and OnThreadStart and OnThreadExit frame its run, the latter rebuilding the graph and
 * emptying the queue. Where the main and queue locks are both held, the main lock is taken first.
 * OnThreadExit itself does without the main lock, because Stop and the destructor hold it while
 * they join the worker.
 */
#include "Ravlo2/Engine/CRavloBatchEncoder.h"

#include "Ravlo2/Settings/CPropContainerFormat.h"
#include "Ravlo2/Settings/CRavloBECmFileFormatSettings.h"

#include "Platform/DirectShow/Interfaces/FilterInterfaces.h"
#include "Platform/Win32/Thread.h"

#include <limits>
#include <cstring>
#include <new>

namespace {

constexpr LONG kMillisecondsPerInterval = 100;

} // namespace

CRavloBatchEncoder::CRavloBatchEncoder(HRESULT* phr) : m_graph(phr)
{
    std::memset(&m_progress, 0, sizeof(m_progress));
}

CRavloBatchEncoder::~CRavloBatchEncoder()
{
    {
        // The worker calls this class's virtual methods and uses its members, so it is joined
        // here, before either is gone. The abort requests come first because StopThread waits
        // without limit.
        CPSAutoLock guard(m_mainLock);
        AbortWriter();
        m_abort = true;
        StopThread();
    }
    ResetGraph();
}

HRESULT CRavloBatchEncoder::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CPSAutoLock guard(m_mainLock);
    if (!ppv)
        return E_POINTER;
    // Each interface is a separate base subobject, so the cast has to name the right one before
    // the pointer becomes void*.
    if (riid == IID_IBEDestFormatsEnumerator)
        *ppv = static_cast<IBEDestFormatsEnumerator*>(this);
    else if (riid == IID_IBEVideoEncodersEnumerator)
        *ppv = static_cast<IBEVideoEncodersEnumerator*>(this);
    else if (riid == IID_IBEAudioEncodersEnumerator)
        *ppv = static_cast<IBEAudioEncodersEnumerator*>(this);
    else
        return CRavloBaseObject::NonDelegatingQueryInterface(riid, ppv);
    NonDelegatingAddRef();
    return S_OK;
}

STDMETHODIMP CRavloBatchEncoder::QueryInterface(REFIID riid, void** ppv)
{
    return GetOwner()->QueryInterface(riid, ppv);
}

STDMETHODIMP_(ULONG) CRavloBatchEncoder::AddRef() { return GetOwner()->AddRef(); }
STDMETHODIMP_(ULONG) CRavloBatchEncoder::Release() { return GetOwner()->Release(); }

HRESULT CRavloBatchEncoder::SetOnStartCallback(BEStartCallback callback, void* context)
{
    CPSAutoLock guard(m_callbackLock);
    m_onStart = callback;
    m_onStartContext = context;
    return S_OK;
}

HRESULT CRavloBatchEncoder::SetOnStopCallback(BEStopCallback callback, void* context)
{
    CPSAutoLock guard(m_callbackLock);
    m_onStop = callback;
    m_onStopContext = context;
    return S_OK;
}

HRESULT CRavloBatchEncoder::SetOnProgressCallback(BEProgressCallback callback, void* context)
{
    CPSAutoLock guard(m_callbackLock);
    m_onProgress = callback;
    m_onProgressContext = context;
    return S_OK;
}

HRESULT CRavloBatchEncoder::SetOnErrorCallback(BEErrorCallback callback, void* context)
{
    CPSAutoLock guard(m_callbackLock);
    m_onError = callback;
    m_onErrorContext = context;
    return S_OK;
}

HRESULT CRavloBatchEncoder::SetProgressInterval(LONG intervals)
{
    // A negative time-out would make the completion wait endless.
    if (intervals < 0 || intervals > std::numeric_limits<LONG>::max() / kMillisecondsPerInterval)
        return E_INVALIDARG;
    CPSAutoLock guard(m_callbackLock);
    // 5 intervals give 500 ms. The largest count accepted, 2147483647 / 100 = 21474836, gives
    // 2147483600, still within a LONG.
    m_waitTimeout = static_cast<DWORD>(intervals * kMillisecondsPerInterval);
    return S_OK;
}

bool CRavloBatchEncoder::IsBatchRunning()
{
    // The state alone misses a worker that has started but not yet marked it, and one that is
    // still cleaning up after marking it stopped.
    return m_state == kStateRunning || IsThreadRunning();
}

HRESULT CRavloBatchEncoder::AddJob(CRavloBEJobEntry* job)
{
    CPSAutoLock guard(m_mainLock);
    if (IsBatchRunning())
        return E_ACCESSDENIED;
    if (!job)
        return E_POINTER;
    const ULONG sources = job->GetSourceCount();
    if (sources == 0)
        return E_INVALIDARG;
    const char* destination = job->GetFileName();
    if (!destination || !*destination)
        return E_INVALIDARG;
    if (sources > 1)
        return E_INVALIDARG;
    CRavloBEOneFileSource* source = job->GetSource(0);
    if (!source)
        return E_POINTER;
    if (source->GetSegmentCount() > 1)
        return E_INVALIDARG;
    // A negative duration marks a job not yet measured; measuring works on the caller's job,
    // before the copy is made.
    if (job->GetTotalDuration() < 0) {
        const HRESULT hr = MeasureSources(*job);
        if (FAILED(hr))
            return hr;
    }

    std::unique_ptr<JobSlot> slot(new (std::nothrow) JobSlot);
    if (!slot || FAILED(slot->SetJob(*job)))
        return E_OUTOFMEMORY;
    CRavloBEJobEntry* copy = slot->GetJob();
    if (copy->GetTotalDuration() <= 0)
        return E_INVALIDARG;
    CPSDOM* settings = copy->GetFormatSettings();
    if (!settings)
        return E_FAIL;
    auto* formatSettings = dynamic_cast<CRavloBECmFileFormatSettings*>(settings);
    // Both tests must pass: a derived settings class would survive the cast but is refused if it
    // reports another class name.
    if (settings->GetClassName() != CRavloBECmFileFormatSettings::kClassName || !formatSettings)
        return E_INVALIDARG;
    // The Windows Media writer encodes inside its writer filter, in one
    // pass; asked for two, it would connect no pictures in either.
    if (formatSettings->bTwoPassEncoding.GetValue() &&
        formatSettings->eContainerFormat.GetSelectedValue(nullptr) != CONTAINERFORMAT_WMV)
        slot->SetTwoPass(true, 1);

    CPSAutoLock queueGuard(m_queueLock);
    try {
        m_queue.push_back(std::move(slot));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT CRavloBatchEncoder::ClearJobs()
{
    CPSAutoLock guard(m_mainLock);
    if (IsBatchRunning())
        return E_ACCESSDENIED;
    EmptyQueue();
    return S_OK;
}

HRESULT CRavloBatchEncoder::Start()
{
    CPSAutoLock guard(m_mainLock);
    if (IsBatchRunning())
        return E_ACCESSDENIED;
    {
        CPSAutoLock queueGuard(m_queueLock);
        if (m_queue.empty())
            return E_INVALIDARG;
        m_batchTotal = 0;
        for (const auto& slot : m_queue)
            m_batchTotal += slot->GetJob()->GetTotalDuration();
        std::memset(&m_progress, 0, sizeof(m_progress));
        m_progress.lJobCount = static_cast<LONG>(m_queue.size());
    }
    // A true left by an earlier Stop would carry over into the new batch, so it is cleared before
    // the worker can read it.
    m_abort = false;
    const HRESULT started = StartThread();
    if (started == E_OUTOFMEMORY)
        return E_OUTOFMEMORY;
    // StartThread reports a thread it could not start as 0, which equals S_OK, so the result is
    // compared with 1 exactly.
    return started == 1 ? S_OK : E_FAIL;
}

HRESULT CRavloBatchEncoder::Stop()
{
    // A callback cannot wait for its own thread, nor take the main lock that
    // a Stop on another thread may hold while it waits for this one.
    if (m_workerThreadId != 0 && m_workerThreadId == GetCurrentThreadId()) {
        m_abort = true;
        return S_OK;
    }
    CPSAutoLock guard(m_mainLock);
    AbortWriter();
    // A worker that has not yet marked the batch as running is stopped too,
    // or the request would be lost.
    if (!IsThreadRunning())
        return S_FALSE;
    m_abort = true;
    StopThread();
    m_state = kStateStopped;
    return S_OK;
}

LONG CRavloBatchEncoder::GetJobCount()
{
    CPSAutoLock queueGuard(m_queueLock);
    return static_cast<LONG>(m_queue.size());
}

JobSlot* CRavloBatchEncoder::GetJobSlot(size_t index)
{
    CPSAutoLock queueGuard(m_queueLock);
    // The pointer is borrowed from the queue. AddJob and ClearJobs are refused during a batch, so
    // it stays good for the worker until EmptyQueue.
    return index < m_queue.size() ? m_queue[index].get() : nullptr;
}

void CRavloBatchEncoder::EmptyQueue()
{
    CPSAutoLock queueGuard(m_queueLock);
    m_queue.clear();
}

HRESULT CRavloBatchEncoder::OnThreadStart()
{
    m_workerThreadId = GetCurrentThreadId();
    m_state = kStateRunning;
    if (!m_onStart)
        return 1;
    const LONG result = m_onStart(0, m_onStartContext);
    // RunThread skips OnThreadExit after a negative answer, so state, queue and thread id are put
    // back here.
    if (result < 0) {
        // The batch never ran: leave the engine ready for new jobs.
        m_state = kStateStopped;
        EmptyQueue();
        m_workerThreadId = 0;
    }
    return result;
}

int CRavloBatchEncoder::OnThreadExit(int result)
{
    m_state = kStateStopped;
    const HRESULT reset = ResetGraph();
    EmptyQueue();
    // The callback sees the stopped state and an empty queue. The thread id is cleared only
    // afterwards, so a Stop called from the callback still returns at once.
    const int answer = m_onStop ? m_onStop(result, m_onStopContext) : reset;
    m_workerThreadId = 0;
    return answer;
}

HRESULT CRavloBatchEncoder::ResetGraph()
{
    if (IMediaControl* control = m_graph.GetMediaControl())
        control->Stop();
    m_source.reset();
    DeleteWriter();
    m_selection.clear();
    m_graph.RemoveAllFilters();
    return m_graph.RecreateGraph();
}

void CRavloBatchEncoder::AbortWriter()
{
    CPSAutoLock guard(m_writerLock);
    if (m_writer)
        m_writer->Abort();
}

void CRavloBatchEncoder::DeleteWriter()
{
    // Declared outside the block so that the writer is destroyed after the lock is released;
    // AbortWriter then finds null and need not wait for the destructor.
    std::unique_ptr<CRavloBEBaseWriter> writer;
    {
        CPSAutoLock guard(m_writerLock);
        writer = std::move(m_writer);
    }
}
