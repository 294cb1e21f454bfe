/*
 * Reads a byte range from the connected peer's IAsyncReader and passes it on in chunks.
 * CheckConnect obtains the reader, Active settles on an allocator and starts the thread, and
 * Inactive unblocks and joins it. The stop flag is shared by both sides and separates a deliberate
 * stop from a real read error. The range is read without a lock, so it has to be set while the
 * filter is stopped.
 */
#include "Platform/DirectShow/Base/PullPin.h"

#include "Platform/DirectShow/Base/FilterBase.h"
#include "Platform/DirectShow/Base/MemAllocator.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

#include <algorithm>

namespace {

// IAsyncReader carries byte positions in sample times, scaled like 100 ns units.
constexpr LONGLONG kBytePositionScale = 10000000;

} // namespace

PullPin::PullPin(FilterBase* filter, std::u16string name, bool pullThread, LONG chunkSize)
    : PinBase(filter, PINDIR_INPUT, std::move(name)), m_pullThread(pullThread), m_chunkSize(std::max<LONG>(chunkSize, 1))
{
}

PullPin::~PullPin()
{
    m_stopRequested = true;
    if (m_thread.joinable())
        m_thread.join();
}

HRESULT PullPin::CheckConnect(IPin* pin)
{
    const HRESULT hr = PinBase::CheckConnect(pin);
    if (FAILED(hr))
        return hr;
    ComPtr<IPin> peer(pin);
    // Keeps the reader for the whole connection. A peer without IAsyncReader fails here, before
    // any media type is tried.
    return peer.As(IID_IAsyncReader, &m_reader);
}

void PullPin::BreakConnect()
{
    m_reader = nullptr;
    // The allocator was agreed with this reader, so it goes too, and the next Active negotiates
    // afresh.
    m_allocator = nullptr;
}

HRESULT PullPin::SetRange(LONGLONG start, LONGLONG stop)
{
    // A negative stop skips the order check: (100, -1) is valid, (100, 50) is not, and (100, 100)
    // is an empty range.
    if (start < 0 || (stop >= 0 && stop < start))
        return E_INVALIDARG;
    if (Filter()->State() != State_Stopped)
        return VFW_E_NOT_STOPPED;
    m_start = start;
    m_stop = stop;
    return S_OK;
}

HRESULT PullPin::Active()
{
    if (!m_reader || !m_pullThread)
        return S_OK;
    // An allocator from an earlier run is reused. Otherwise the reader is offered one with two
    // buffers of the chunk size and decides which allocator comes back.
    if (!m_allocator) {
        ComPtr<IMemAllocator> preferred(new MemAllocator());
        ALLOCATOR_PROPERTIES wanted{2, m_chunkSize, 1, 0};
        const HRESULT hr = m_reader->RequestAllocator(preferred, &wanted, &m_allocator);
        if (FAILED(hr))
            return hr;
    }
    HRESULT hr = m_allocator->Commit();
    if (FAILED(hr))
        return hr;
    // Inactive leaves the flag set, so it must be cleared before the thread starts or the loop
    // would end at once.
    m_stopRequested = false;
    m_thread = std::thread([this] { ThreadMain(); });
    return S_OK;
}

HRESULT PullPin::Inactive()
{
    // The order matters. The flag goes first so that calls broken off below aren't reported as
    // errors; the flush and Decommit then release a blocked read or buffer wait, so that join can
    // return. EndFlush waits until the thread is gone.
    m_stopRequested = true;
    if (m_reader)
        m_reader->BeginFlush();
    if (m_allocator)
        m_allocator->Decommit();
    if (m_thread.joinable())
        m_thread.join();
    if (m_reader)
        m_reader->EndFlush();
    return S_OK;
}

void PullPin::ThreadMain()
{
    LONGLONG total = 0;
    LONGLONG available = 0;
    HRESULT hr = m_reader->Length(&total, &available);
    if (SUCCEEDED(hr)) {
        // The range never runs past the data: a stop of 500000 with a total of 300000 becomes
        // 300000, and -1 becomes the total.
        const LONGLONG stop = m_stop >= 0 ? std::min(m_stop, total) : total;
        hr = PullChunks(m_allocator, stop);
    }
    if (m_stopRequested)
        return;
    // A failure is reported and still followed by OnEndOfData, so the data ends for the derived
    // pin too. A requested stop triggers neither.
    if (FAILED(hr))
        Filter()->ReportStreamingError(hr);
    OnEndOfData();
}

HRESULT PullPin::PullChunks(IMemAllocator* allocator, LONGLONG stop)
{
    ALLOCATOR_PROPERTIES props{};
    allocator->GetProperties(&props);
    // The step follows the agreed allocator's real buffer size, which may differ from m_chunkSize.
    // With 65536 bytes and a stop of 150000, chunks begin at 0, 65536 and 131072, and the last
    // holds 18928 bytes.
    const LONGLONG chunk = std::max<LONG>(props.cbBuffer, 1);
    for (LONGLONG position = m_start; position < stop && !m_stopRequested; position += chunk) {
        ComPtr<IMediaSample> sample;
        HRESULT hr = allocator->GetBuffer(&sample, nullptr, nullptr, 0);
        if (FAILED(hr))
            return m_stopRequested ? S_OK : hr;
        const LONGLONG end = std::min(position + chunk, stop);
        REFERENCE_TIME from = position * kBytePositionScale;
        REFERENCE_TIME to = end * kBytePositionScale;
        sample->SetTime(&from, &to);
        hr = m_reader->SyncReadAligned(sample);
        if (FAILED(hr))
            return m_stopRequested ? S_OK : hr;
        hr = OnPulledData(sample, position);
        if (FAILED(hr))
            return hr;
        // Another success code, such as S_FALSE, ends the reading early but normally, so
        // OnEndOfData still follows.
        if (hr != S_OK)
            break;
    }
    return S_OK;
}
