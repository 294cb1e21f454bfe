/*
 * Serves byte ranges of the WAVE stream to a downstream reader. Request only checks and queues a
 * sample; WaitForNext takes the oldest one and fills it on the calling thread. SyncReadAligned and
 * SyncRead bypass the queue and read at once. The lock covers the queue and the flushing flag, but
 * not the reading itself.
 */
#include "Filters/VxCDASource/CdWavePin.h"

#include "Platform/DirectShow/Base/MemAllocator.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

#include <chrono>
#include <new>

namespace {

// Sample times are byte positions times this factor: byte 44 is time 440000000.
constexpr LONGLONG kBytePositionScale = 10000000;
constexpr DWORD kInfinite = 0xFFFFFFFF;

} // namespace

CdWavePin::CdWavePin(FilterBase* filter, const CdWaveStream* stream)
    : PinBase(filter, PINDIR_OUTPUT, u"Output"), m_stream(stream)
{
}

CdWavePin::~CdWavePin()
{
    // Requests nobody collected still hold the reference taken in Request.
    for (const PendingRead& read : m_pending)
        read.sample->Release();
}

STDMETHODIMP CdWavePin::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IAsyncReader) {
        *ppv = static_cast<IAsyncReader*>(this);
        AddRef();
        return S_OK;
    }
    return PinBase::QueryInterface(riid, ppv);
}

// Both base classes declare the reference counting methods, so these forward to the one count
// PinBase keeps.
STDMETHODIMP_(ULONG) CdWavePin::AddRef() { return PinBase::AddRef(); }
STDMETHODIMP_(ULONG) CdWavePin::Release() { return PinBase::Release(); }

HRESULT CdWavePin::CheckMediaType(const MediaType& mt)
{
    if (m_stream->IsEmpty())
        return VFW_E_NOT_CONNECTED;
    if (!IsEqualGUID(mt.majortype, MEDIATYPE_Stream) || !IsEqualGUID(mt.subtype, MEDIASUBTYPE_WAVE))
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

HRESULT CdWavePin::GetMediaType(int position, MediaType* mt)
{
    if (!mt)
        return E_POINTER;
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0 || m_stream->IsEmpty())
        return VFW_S_NO_MORE_ITEMS;
    *mt = MediaType(MEDIATYPE_Stream, MEDIASUBTYPE_WAVE, FORMAT_None);
    mt->bFixedSizeSamples = TRUE;
    // One-byte samples make a block of any length a whole number of samples.
    mt->lSampleSize = 1;
    return S_OK;
}

STDMETHODIMP CdWavePin::RequestAllocator(IMemAllocator* pPreferred, ALLOCATOR_PROPERTIES* pProps,
                                         IMemAllocator** ppActual)
{
    if (!pProps || !ppActual)
        return E_POINTER;
    *ppActual = nullptr;
    // Adjusting a copy leaves the caller's properties untouched.
    ALLOCATOR_PROPERTIES wanted = *pProps;
    if (wanted.cbAlign <= 0)
        wanted.cbAlign = 1;
    ALLOCATOR_PROPERTIES actual = {};
    // The preferred allocator is used if it accepts the properties; otherwise the pin supplies its
    // own. Either way the caller receives a reference to release.
    if (pPreferred && SUCCEEDED(pPreferred->SetProperties(&wanted, &actual))) {
        pPreferred->AddRef();
        *ppActual = pPreferred;
        return S_OK;
    }
    ComPtr<IMemAllocator> own(new (std::nothrow) MemAllocator);
    if (!own)
        return E_OUTOFMEMORY;
    const HRESULT hr = own->SetProperties(&wanted, &actual);
    if (FAILED(hr))
        return hr;
    *ppActual = own.Detach();
    return S_OK;
}

STDMETHODIMP CdWavePin::Request(IMediaSample* pSample, DWORD_PTR dwUser)
{
    if (!pSample)
        return E_POINTER;
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    if (FAILED(pSample->GetTime(&start, &stop)))
        return VFW_E_SAMPLE_TIME_NOT_SET;
    // The range must fit the sample's buffer: 4096 bytes from byte 44 run from 440000000 to
    // 41400000000 and need a size of at least 4096.
    if (start < 0 || stop < start || (stop - start) / kBytePositionScale > pSample->GetSize())
        return E_INVALIDARG;
    std::lock_guard lock(m_lock);
    if (m_flushing)
        return VFW_E_WRONG_STATE;
    // The queue keeps the sample alive until WaitForNext passes this reference on.
    pSample->AddRef();
    m_pending.push_back({pSample, dwUser});
    m_queued.notify_one();
    return S_OK;
}

STDMETHODIMP CdWavePin::WaitForNext(DWORD dwTimeout, IMediaSample** ppSample, DWORD_PTR* pdwUser)
{
    if (!ppSample || !pdwUser)
        return E_POINTER;
    *ppSample = nullptr;
    *pdwUser = 0;
    PendingRead next = {};
    bool flushing = false;
    {
        std::unique_lock lock(m_lock);
        // A flush also ends the wait, so that a thread waiting on an empty queue is let go.
        const auto ready = [this] { return !m_pending.empty() || m_flushing; };
        if (dwTimeout == kInfinite)
            m_queued.wait(lock, ready);
        else if (!m_queued.wait_for(lock, std::chrono::milliseconds(dwTimeout), ready))
            return VFW_E_TIMEOUT;
        // During a flush queued samples are still handed back, one per call, but unread and with
        // VFW_E_WRONG_STATE. Once the queue is empty, the same code comes with a null sample.
        flushing = m_flushing;
        if (m_pending.empty())
            return VFW_E_WRONG_STATE;
        next = m_pending.front();
        m_pending.pop_front();
    }
    // The caller owns the reference the queue held.
    *ppSample = next.sample;
    *pdwUser = next.user;
    // The lock is already released here, so a slow disc read does not hold up Request or
    // BeginFlush.
    return flushing ? VFW_E_WRONG_STATE : ReadInto(next.sample);
}

STDMETHODIMP CdWavePin::SyncReadAligned(IMediaSample* pSample)
{
    if (!pSample)
        return E_POINTER;
    return ReadInto(pSample);
}

STDMETHODIMP CdWavePin::SyncRead(LONGLONG llPosition, LONG lLength, BYTE* pBuffer)
{
    if (!pBuffer && lLength > 0)
        return E_POINTER;
    LONG got = 0;
    // The count is dropped; a read cut short by the end of the stream shows only as S_FALSE.
    return m_stream->Read(llPosition, lLength, pBuffer, &got);
}

STDMETHODIMP CdWavePin::Length(LONGLONG* pTotal, LONGLONG* pAvailable)
{
    if (!pTotal || !pAvailable)
        return E_POINTER;
    if (m_stream->IsEmpty())
        return VFW_E_NOT_CONNECTED;
    *pTotal = m_stream->Length();
    *pAvailable = *pTotal;
    return S_OK;
}

STDMETHODIMP CdWavePin::BeginFlush()
{
    std::lock_guard lock(m_lock);
    m_flushing = true;
    m_queued.notify_all();
    return S_OK;
}

STDMETHODIMP CdWavePin::EndFlush()
{
    std::lock_guard lock(m_lock);
    // Requests not collected during the flush stay queued and are read normally from now on.
    m_flushing = false;
    return S_OK;
}

HRESULT CdWavePin::ReadInto(IMediaSample* sample)
{
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    if (FAILED(sample->GetTime(&start, &stop)))
        return VFW_E_SAMPLE_TIME_NOT_SET;
    if (start < 0 || stop < start)
        return E_INVALIDARG;
    BYTE* buffer = nullptr;
    HRESULT hr = sample->GetPointer(&buffer);
    if (FAILED(hr))
        return hr;
    const LONGLONG position = start / kBytePositionScale;
    const LONGLONG wanted = (stop - start) / kBytePositionScale;
    // Samples from SyncReadAligned never passed the check in Request, so the size is tested here
    // before the buffer is written.
    if (wanted > sample->GetSize())
        return E_INVALIDARG;
    LONG got = 0;
    hr = m_stream->Read(position, static_cast<LONG>(wanted), buffer, &got);
    sample->SetActualDataLength(got);
    // The stop time is moved to the bytes really read: if 4096 are wanted at byte 100 and 50
    // remain, it becomes 150 times the scale.
    REFERENCE_TIME end = (position + got) * kBytePositionScale;
    sample->SetTime(&start, &end);
    return hr;
}
