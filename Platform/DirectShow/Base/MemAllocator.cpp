/*
 * Hands out a fixed set of reusable buffers, each wrapped in a reference-counted sample.
 * SetProperties must succeed before Commit can allocate; GetBuffer then takes a sample from the
 * free list, and the sample's last Release sends it back through ReleaseBuffer. Decommit fails
 * waiting callers but leaves the memory until the last sample returns. One mutex guards the
 * allocator's lists, counts and commit state; a sample's own properties are not locked, so its
 * users must not change them concurrently.
 */
#include "Platform/DirectShow/Base/MemAllocator.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"

#include <algorithm>
#include <new>

MediaSample::MediaSample(MemAllocator* owner, BYTE* buffer, LONG size)
    : m_owner(owner), m_buffer(buffer), m_size(size)
{
}

MediaSample::~MediaSample()
{
    DeleteMediaType(m_type);
}

STDMETHODIMP MediaSample::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IMediaSample) {
        *ppv = static_cast<IMediaSample*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) MediaSample::AddRef()
{
    return ++m_refs;
}

STDMETHODIMP_(ULONG) MediaSample::Release()
{
    // The last reference recycles the sample instead of deleting it. ReleaseBuffer may destroy
    // this sample if the allocator is decommitted, so only the local count is used afterwards.
    const ULONG left = --m_refs;
    if (left == 0)
        m_owner->ReleaseBuffer(this);
    return left;
}

void MediaSample::ResetProperties()
{
    m_actual = 0;
    m_hasStart = m_hasEnd = m_hasMediaTime = false;
    m_sync = m_preroll = m_discontinuity = false;
    DeleteMediaType(m_type);
    m_type = nullptr;
}

STDMETHODIMP MediaSample::GetPointer(BYTE** ppBuffer)
{
    if (!ppBuffer)
        return E_POINTER;
    *ppBuffer = m_buffer;
    return S_OK;
}

STDMETHODIMP_(LONG) MediaSample::GetSize()
{
    return m_size;
}

STDMETHODIMP MediaSample::GetTime(REFERENCE_TIME* pTimeStart, REFERENCE_TIME* pTimeEnd)
{
    if (!pTimeStart || !pTimeEnd)
        return E_POINTER;
    if (!m_hasStart)
        return VFW_E_SAMPLE_TIME_NOT_SET;
    *pTimeStart = m_start;
    // Without a stop time the end is reported as start + 1, so a start of 500 gives 501, and the
    // distinct success code tells the caller that no stop was set.
    if (!m_hasEnd) {
        *pTimeEnd = m_start + 1;
        return VFW_S_NO_STOP_TIME;
    }
    *pTimeEnd = m_end;
    return S_OK;
}

// A null start clears both times, and a stop without a start is ignored.
STDMETHODIMP MediaSample::SetTime(REFERENCE_TIME* pTimeStart, REFERENCE_TIME* pTimeEnd)
{
    m_hasStart = pTimeStart != nullptr;
    m_hasEnd = m_hasStart && pTimeEnd != nullptr;
    if (m_hasStart)
        m_start = *pTimeStart;
    if (m_hasEnd)
        m_end = *pTimeEnd;
    return S_OK;
}

STDMETHODIMP MediaSample::IsSyncPoint()
{
    return m_sync ? S_OK : S_FALSE;
}

STDMETHODIMP MediaSample::SetSyncPoint(BOOL bIsSyncPoint)
{
    m_sync = bIsSyncPoint != FALSE;
    return S_OK;
}

STDMETHODIMP MediaSample::IsPreroll()
{
    return m_preroll ? S_OK : S_FALSE;
}

STDMETHODIMP MediaSample::SetPreroll(BOOL bIsPreroll)
{
    m_preroll = bIsPreroll != FALSE;
    return S_OK;
}

STDMETHODIMP_(LONG) MediaSample::GetActualDataLength()
{
    return m_actual;
}

STDMETHODIMP MediaSample::SetActualDataLength(LONG length)
{
    if (length < 0 || length > m_size)
        return VFW_E_BUFFER_OVERFLOW;
    m_actual = length;
    return S_OK;
}

// The caller gets its own copy, to be freed with DeleteMediaType; S_FALSE with a null pointer
// means no type is attached.
STDMETHODIMP MediaSample::GetMediaType(AM_MEDIA_TYPE** ppMediaType)
{
    if (!ppMediaType)
        return E_POINTER;
    *ppMediaType = nullptr;
    if (!m_type)
        return S_FALSE;
    *ppMediaType = CreateMediaType(m_type);
    return *ppMediaType ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP MediaSample::SetMediaType(AM_MEDIA_TYPE* pMediaType)
{
    AM_MEDIA_TYPE* copy = nullptr;
    if (pMediaType) {
        copy = CreateMediaType(pMediaType);
        if (!copy)
            return E_OUTOFMEMORY;
    }
    // The copy exists by now, so running out of memory has kept the old type. A null argument just
    // removes it.
    DeleteMediaType(m_type);
    m_type = copy;
    return S_OK;
}

STDMETHODIMP MediaSample::IsDiscontinuity()
{
    return m_discontinuity ? S_OK : S_FALSE;
}

STDMETHODIMP MediaSample::SetDiscontinuity(BOOL bDiscontinuity)
{
    m_discontinuity = bDiscontinuity != FALSE;
    return S_OK;
}

STDMETHODIMP MediaSample::GetMediaTime(LONGLONG* pTimeStart, LONGLONG* pTimeEnd)
{
    if (!pTimeStart || !pTimeEnd)
        return E_POINTER;
    if (!m_hasMediaTime)
        return VFW_E_MEDIA_TIME_NOT_SET;
    *pTimeStart = m_mediaStart;
    *pTimeEnd = m_mediaEnd;
    return S_OK;
}

STDMETHODIMP MediaSample::SetMediaTime(LONGLONG* pTimeStart, LONGLONG* pTimeEnd)
{
    if (!pTimeStart || !pTimeEnd) {
        m_hasMediaTime = false;
        return S_OK;
    }
    m_mediaStart = *pTimeStart;
    m_mediaEnd = *pTimeEnd;
    m_hasMediaTime = true;
    return S_OK;
}

MemAllocator::~MemAllocator()
{
    std::lock_guard<std::mutex> lock(m_lock);
    FreeBuffers();
}

STDMETHODIMP MemAllocator::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IMemAllocator) {
        *ppv = static_cast<IMemAllocator*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) MemAllocator::AddRef()
{
    return ++m_refs;
}

STDMETHODIMP_(ULONG) MemAllocator::Release()
{
    const ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

STDMETHODIMP MemAllocator::SetProperties(ALLOCATOR_PROPERTIES* pRequest, ALLOCATOR_PROPERTIES* pActual)
{
    if (!pRequest || !pActual)
        return E_POINTER;
    if (pRequest->cBuffers < 0 || pRequest->cbBuffer < 0 || pRequest->cbPrefix < 0)
        return E_INVALIDARG;
    // Zero alignment means 1. A power of two shares no bits with itself minus one: 16 & 15 is 0,
    // while 12 & 11 is 8 and is refused.
    const LONG align = pRequest->cbAlign == 0 ? 1 : pRequest->cbAlign;
    if (align < 0 || (align & (align - 1)) != 0)
        return VFW_E_BADALIGN;
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_committed)
        return VFW_E_ALREADY_COMMITTED;
    // Samples can still be out after a Decommit, and they point into blocks of the old size.
    if (m_outstanding != 0)
        return VFW_E_BUFFERS_OUTSTANDING;
    FreeBuffers();
    // At least one buffer, so a count of zero in Commit can only mean that SetProperties has not
    // succeeded yet.
    m_props.cBuffers = std::max<LONG>(pRequest->cBuffers, 1);
    m_props.cbBuffer = pRequest->cbBuffer;
    m_props.cbAlign = align;
    m_props.cbPrefix = pRequest->cbPrefix;
    *pActual = m_props;
    return S_OK;
}

STDMETHODIMP MemAllocator::GetProperties(ALLOCATOR_PROPERTIES* pProps)
{
    if (!pProps)
        return E_POINTER;
    std::lock_guard<std::mutex> lock(m_lock);
    *pProps = m_props;
    return S_OK;
}

STDMETHODIMP MemAllocator::Commit()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_committed)
        return S_OK;
    if (m_props.cBuffers == 0)
        return VFW_E_SIZENOTSET;
    // Buffers still out from before a Decommit are simply reused.
    if (m_samples.empty()) {
        const std::size_t align = static_cast<std::size_t>(m_props.cbAlign);
        const std::size_t bytes = static_cast<std::size_t>(m_props.cbPrefix) + static_cast<std::size_t>(m_props.cbBuffer);
        // Rounds prefix plus data up to a multiple of the alignment: 4 + 100 bytes at 16 gives 119
        // / 16 = 7, so 112. The outer max turns an empty request into one alignment unit instead
        // of zero bytes.
        const std::size_t stride = std::max<std::size_t>((bytes + align - 1) / align * align, align);
        // Kept in a member because the aligned delete in FreeBuffers must be given the same value.
        m_blockAlign = std::max<std::size_t>(align, alignof(std::max_align_t));
        for (LONG i = 0; i < m_props.cBuffers; ++i) {
            auto* block = static_cast<BYTE*>(::operator new(stride, std::align_val_t(m_blockAlign), std::nothrow));
            if (!block) {
                FreeBuffers();
                return E_OUTOFMEMORY;
            }
            m_blocks.push_back(block);
            // The data starts after the prefix, so the alignment applies to the block's start, not
            // to the data pointer.
            m_samples.push_back(std::make_unique<MediaSample>(this, block + m_props.cbPrefix, m_props.cbBuffer));
            m_free.push_back(m_samples.back().get());
        }
    }
    m_committed = true;
    return S_OK;
}

STDMETHODIMP MemAllocator::Decommit()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_committed)
        return S_OK;
    m_committed = false;
    // With samples still out, the ReleaseBuffer that brings back the last one frees the buffers
    // instead.
    if (m_outstanding == 0)
        FreeBuffers();
    // Wakes all waiters, since a single wake-up would leave the others blocked on a decommitted
    // allocator.
    m_returned.notify_all();
    return S_OK;
}

STDMETHODIMP MemAllocator::GetBuffer(IMediaSample** ppBuffer, REFERENCE_TIME* pStartTime,
                                     REFERENCE_TIME* pEndTime, DWORD dwFlags)
{
    if (!ppBuffer)
        return E_POINTER;
    *ppBuffer = nullptr;
    MediaSample* sample = nullptr;
    {
        std::unique_lock<std::mutex> lock(m_lock);
        if (dwFlags & AM_GBF_NOWAIT) {
            if (m_committed && m_free.empty())
                return VFW_E_TIMEOUT;
        } else {
            // The lock is held from here until the wait gives it up, so WaitForWaiters counts only
            // callers that really had to block.
            ++m_waiters;
            m_waitersChanged.notify_all();
            m_returned.wait(lock, [this] { return !m_committed || !m_free.empty(); });
            --m_waiters;
        }
        // Also reached when Decommit ended the wait above.
        if (!m_committed)
            return VFW_E_NOT_COMMITTED;
        sample = m_free.back();
        m_free.pop_back();
        ++m_outstanding;
    }
    // The allocator outlives every sample it has handed out.
    AddRef();
    // The reset clears the time flags, so it has to come before SetTime.
    sample->ResetProperties();
    sample->SetTime(pStartTime, pEndTime);
    sample->m_refs = 1;
    *ppBuffer = sample;
    return S_OK;
}

STDMETHODIMP MemAllocator::ReleaseBuffer(IMediaSample* pBuffer)
{
    if (!pBuffer)
        return E_POINTER;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // The pointer is looked up, not cast, so a sample from another allocator is refused
        // without being touched.
        auto owned = std::find_if(m_samples.begin(), m_samples.end(),
                                  [pBuffer](const std::unique_ptr<MediaSample>& s) { return s.get() == pBuffer; });
        // Only a sample whose last reference just went may come back.
        if (owned == m_samples.end() || (*owned)->m_refs != 0)
            return E_INVALIDARG;
        m_free.push_back(owned->get());
        --m_outstanding;
        if (!m_committed && m_outstanding == 0)
            FreeBuffers();
        if (m_waiters > 0)
            m_returned.notify_one();
    }
    // Drops the reference GetBuffer took for this sample. This may delete the allocator, whose
    // destructor takes m_lock, so the lock has to be gone by now.
    Release();
    return S_OK;
}

LONG MemAllocator::Outstanding() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_outstanding;
}

bool MemAllocator::WaitForWaiters(int count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_waitersChanged.wait_for(lock, timeout, [&] { return m_waiters >= count; });
}

void MemAllocator::FreeBuffers()
{
    // m_free points at the samples and the samples point into the blocks, so they go in that
    // order.
    m_free.clear();
    m_samples.clear();
    for (BYTE* block : m_blocks)
        ::operator delete(block, std::align_val_t(m_blockAlign));
    m_blocks.clear();
}
