/*
 * Lets a downstream parser pull byte ranges from the filter's stream, either at once or through a
 * queue. Request only stores a sample; WaitForNext takes the oldest one and reads it on the
 * caller's thread. ReadInto serves both WaitForNext and SyncReadAligned, and SyncRead goes
 * straight to the stream. m_lock guards the queue and the flushing flag, but is released before
 * reading, so a slow read does not hold up Request or BeginFlush.
 */
#include "Media/StreamOutputPin.h"

#include "Platform/Com/ComApi.h"
#include "Platform/DirectShow/Base/MemAllocator.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"
#include "Platform/DirectShow/Interfaces/MediaTypes.h"

#include <chrono>
#include <cstring>
#include <new>

namespace Media {

namespace {

// Sample times are byte positions times this factor: byte 512 is time 5120000000.
constexpr LONGLONG kBytePositionScale = 10000000;
constexpr DWORD kInfinite = 0xFFFFFFFF;

} // namespace

StreamOutputPin::StreamOutputPin(FilterBase* filter, OfferedStream* stream)
    : PinBase(filter, PINDIR_OUTPUT, u"Output"), m_stream(stream)
{
}

// Requests that were never collected still hold the reference taken in Request.
StreamOutputPin::~StreamOutputPin()
{
    for (const PendingRead& read : m_pending)
        read.sample->Release();
}

STDMETHODIMP StreamOutputPin::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    // PinBase doesn't answer for this interface, so it is handled here; the cast selects the right
    // base subobject.
    if (riid == IID_IAsyncReader) {
        *ppv = static_cast<IAsyncReader*>(this);
        AddRef();
        return S_OK;
    }
    return PinBase::QueryInterface(riid, ppv);
}

// Both base classes declare the IUnknown methods. Forwarding them to PinBase keeps a single
// reference count whichever interface is used.
STDMETHODIMP_(ULONG) StreamOutputPin::AddRef() { return PinBase::AddRef(); }
STDMETHODIMP_(ULONG) StreamOutputPin::Release() { return PinBase::Release(); }

HRESULT StreamOutputPin::CheckMediaType(const MediaType& mt)
{
    if (!m_stream->HasStream())
        return VFW_E_NOT_CONNECTED;
    if (!IsEqualGUID(mt.majortype, MEDIATYPE_Stream))
        return VFW_E_TYPE_NOT_ACCEPTED;
    // A stream of unknown kind may be taken as any subtype a parser asks for.
    const GUID subtype = m_stream->StreamSubtype();
    if (!IsEqualGUID(mt.subtype, subtype) && !IsEqualGUID(subtype, GUID_NULL))
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

HRESULT StreamOutputPin::GetMediaType(int position, MediaType* mt)
{
    if (!mt)
        return E_POINTER;
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0 || !m_stream->HasStream())
        return VFW_S_NO_MORE_ITEMS;
    *mt = MediaType(MEDIATYPE_Stream, m_stream->StreamSubtype(), FORMAT_None);
    // One-byte samples of fixed size describe a plain byte stream, in which a read may start and
    // end at any byte.
    mt->bFixedSizeSamples = TRUE;
    mt->lSampleSize = 1;
    return S_OK;
}

// Tries the caller's allocator first and makes one only if there is none or it refuses the
// properties. On success the caller owns a reference to the allocator returned.
STDMETHODIMP StreamOutputPin::RequestAllocator(IMemAllocator* pPreferred, ALLOCATOR_PROPERTIES* pProps,
                                               IMemAllocator** ppActual)
{
    if (!pProps || !ppActual)
        return E_POINTER;
    *ppActual = nullptr;
    ALLOCATOR_PROPERTIES wanted = *pProps;
    // Callers may leave the alignment at 0; 1 means no constraint.
    if (wanted.cbAlign <= 0)
        wanted.cbAlign = 1;
    ALLOCATOR_PROPERTIES actual = {};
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

STDMETHODIMP StreamOutputPin::Request(IMediaSample* pSample, DWORD_PTR dwUser)
{
    if (!pSample)
        return E_POINTER;
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    if (FAILED(pSample->GetTime(&start, &stop)))
        return VFW_E_SAMPLE_TIME_NOT_SET;
    // The same checks as in ReadInto, made early so that a bad range fails here and not when the
    // sample is collected.
    if (start < 0 || stop < start || (stop - start) / kBytePositionScale > pSample->GetSize())
        return E_INVALIDARG;
    std::lock_guard lock(m_lock);
    if (m_flushing)
        return VFW_E_WRONG_STATE;
    // The queue's own reference keeps the sample alive until WaitForNext passes it on or the
    // destructor releases it.
    pSample->AddRef();
    m_pending.push_back({pSample, dwUser});
    m_queued.notify_one();
    return S_OK;
}

// During a flush, queued samples are handed back one per call, unread and with VFW_E_WRONG_STATE,
// so the caller can recover them. Once the queue is empty the same code comes with a null sample.
STDMETHODIMP StreamOutputPin::WaitForNext(DWORD dwTimeout, IMediaSample** ppSample, DWORD_PTR* pdwUser)
{
    if (!ppSample || !pdwUser)
        return E_POINTER;
    *ppSample = nullptr;
    *pdwUser = 0;
    PendingRead next = {};
    bool flushing = false;
    {
        std::unique_lock lock(m_lock);
        // Testing the state, not just the wake-up, covers spurious wake-ups and requests queued
        // before the wait began.
        const auto ready = [this] { return !m_pending.empty() || m_flushing; };
        if (dwTimeout == kInfinite)
            m_queued.wait(lock, ready);
        else if (!m_queued.wait_for(lock, std::chrono::milliseconds(dwTimeout), ready))
            return VFW_E_TIMEOUT;
        // Copied under the lock, because the flag may change once the lock is released.
        flushing = m_flushing;
        if (m_pending.empty())
            return VFW_E_WRONG_STATE;
        next = m_pending.front();
        m_pending.pop_front();
    }
    // The caller owns the reference the queue held.
    *ppSample = next.sample;
    *pdwUser = next.user;
    return flushing ? VFW_E_WRONG_STATE : ReadInto(next.sample);
}

// Neither this nor SyncRead looks at the queue or the flushing flag.
STDMETHODIMP StreamOutputPin::SyncReadAligned(IMediaSample* pSample)
{
    if (!pSample)
        return E_POINTER;
    return ReadInto(pSample);
}

STDMETHODIMP StreamOutputPin::SyncRead(LONGLONG llPosition, LONG lLength, BYTE* pBuffer)
{
    if (!pBuffer && lLength > 0)
        return E_POINTER;
    LONG got = 0;
    return m_stream->Read(llPosition, lLength, pBuffer, &got);
}

STDMETHODIMP StreamOutputPin::Length(LONGLONG* pTotal, LONGLONG* pAvailable)
{
    if (!pTotal || !pAvailable)
        return E_POINTER;
    if (!m_stream->HasStream())
        return VFW_E_NOT_CONNECTED;
    const HRESULT hr = m_stream->Length(pTotal);
    if (FAILED(hr))
        return hr;
    *pAvailable = *pTotal;
    return S_OK;
}

// Wakes all waiters, since each must notice the flush. The queue is left as it is for WaitForNext
// to hand back.
STDMETHODIMP StreamOutputPin::BeginFlush()
{
    std::lock_guard lock(m_lock);
    m_flushing = true;
    m_queued.notify_all();
    return S_OK;
}

STDMETHODIMP StreamOutputPin::EndFlush()
{
    std::lock_guard lock(m_lock);
    m_flushing = false;
    return S_OK;
}

HRESULT StreamOutputPin::CopyCurFile(const std::u16string& fileName, LPOLESTR* ppszFileName, AM_MEDIA_TYPE* pmt)
{
    // Counts the terminating zero, which memcpy copies along with the name.
    const std::size_t bytes = (fileName.size() + 1) * sizeof(char16_t);
    auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
    if (!copy)
        return E_OUTOFMEMORY;
    std::memcpy(copy, fileName.c_str(), bytes);
    if (pmt) {
        MediaType type;
        GetMediaType(0, &type);
        const HRESULT hr = CopyMediaType(pmt, &type);
        if (FAILED(hr)) {
            // The output pointer is set only at the very end, so on failure the copy must be freed
            // here.
            CoTaskMemFree(copy);
            return hr;
        }
    }
    *ppszFileName = copy;
    return S_OK;
}

// Times from 5120000000 to 10240000000 ask for 512 bytes at position 512. The sample leaves with
// its length and stop time adjusted to what was really read.
HRESULT StreamOutputPin::ReadInto(IMediaSample* sample)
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
    // Besides protecting the buffer, this keeps the count within LONG, so the cast below loses
    // nothing.
    if (wanted > sample->GetSize())
        return E_INVALIDARG;
    LONG got = 0;
    hr = m_stream->Read(position, static_cast<LONG>(wanted), buffer, &got);
    // Done even when the read failed, so the sample doesn't claim bytes that never arrived.
    sample->SetActualDataLength(got);
    // If only 100 of those 512 bytes come, the stop time becomes 6120000000.
    REFERENCE_TIME end = (position + got) * kBytePositionScale;
    sample->SetTime(&start, &end);
    return hr;
}

} // namespace Media
