#pragma once
// The memory allocator and its samples. A sample goes back to its allocator
// when its last reference is released; the allocator stays alive while any
// of its samples is out, and frees its buffers only once all are back after
// Decommit. Sample data is never copied by the allocator or the samples.

#include "Platform/DirectShow/Interfaces/SampleInterfaces.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

class MemAllocator;

class MediaSample final : public IMediaSample {
public:
    MediaSample(MemAllocator* owner, BYTE* buffer, LONG size);
    ~MediaSample();
    MediaSample(const MediaSample&) = delete;
    MediaSample& operator=(const MediaSample&) = delete;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP GetPointer(BYTE** ppBuffer) override;
    STDMETHODIMP_(LONG) GetSize() override;
    STDMETHODIMP GetTime(REFERENCE_TIME* pTimeStart, REFERENCE_TIME* pTimeEnd) override;
    STDMETHODIMP SetTime(REFERENCE_TIME* pTimeStart, REFERENCE_TIME* pTimeEnd) override;
    STDMETHODIMP IsSyncPoint() override;
    STDMETHODIMP SetSyncPoint(BOOL bIsSyncPoint) override;
    STDMETHODIMP IsPreroll() override;
    STDMETHODIMP SetPreroll(BOOL bIsPreroll) override;
    STDMETHODIMP_(LONG) GetActualDataLength() override;
    STDMETHODIMP SetActualDataLength(LONG length) override;
    STDMETHODIMP GetMediaType(AM_MEDIA_TYPE** ppMediaType) override;
    STDMETHODIMP SetMediaType(AM_MEDIA_TYPE* pMediaType) override;
    STDMETHODIMP IsDiscontinuity() override;
    STDMETHODIMP SetDiscontinuity(BOOL bDiscontinuity) override;
    STDMETHODIMP GetMediaTime(LONGLONG* pTimeStart, LONGLONG* pTimeEnd) override;
    STDMETHODIMP SetMediaTime(LONGLONG* pTimeStart, LONGLONG* pTimeEnd) override;

private:
    friend class MemAllocator;
    // Back to a fresh state when the allocator hands the sample out again.
    void ResetProperties();

    MemAllocator* const m_owner;
    BYTE* const m_buffer;
    const LONG m_size;
    std::atomic<ULONG> m_refs{0};
    LONG m_actual = 0;
    REFERENCE_TIME m_start = 0;
    REFERENCE_TIME m_end = 0;
    bool m_hasStart = false;
    bool m_hasEnd = false;
    LONGLONG m_mediaStart = 0;
    LONGLONG m_mediaEnd = 0;
    bool m_hasMediaTime = false;
    bool m_sync = false;
    bool m_preroll = false;
    bool m_discontinuity = false;
    AM_MEDIA_TYPE* m_type = nullptr;
};

class MemAllocator final : public IMemAllocator {
public:
    MemAllocator() = default;
    MemAllocator(const MemAllocator&) = delete;
    MemAllocator& operator=(const MemAllocator&) = delete;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP SetProperties(ALLOCATOR_PROPERTIES* pRequest, ALLOCATOR_PROPERTIES* pActual) override;
    STDMETHODIMP GetProperties(ALLOCATOR_PROPERTIES* pProps) override;
    STDMETHODIMP Commit() override;
    STDMETHODIMP Decommit() override;
    STDMETHODIMP GetBuffer(IMediaSample** ppBuffer, REFERENCE_TIME* pStartTime, REFERENCE_TIME* pEndTime,
                           DWORD dwFlags) override;
    STDMETHODIMP ReleaseBuffer(IMediaSample* pBuffer) override;

    // Samples currently handed out (for tests and diagnostics).
    LONG Outstanding() const;
    // Blocks until count threads wait in GetBuffer; false when timeout passes first (for tests).
    bool WaitForWaiters(int count, std::chrono::milliseconds timeout) const;

private:
    ~MemAllocator();
    // Called with m_lock held once no sample is out.
    void FreeBuffers();

    mutable std::mutex m_lock;
    std::condition_variable m_returned;
    std::atomic<ULONG> m_refs{0};
    ALLOCATOR_PROPERTIES m_props{};
    bool m_committed = false;
    std::vector<std::unique_ptr<MediaSample>> m_samples;
    std::vector<MediaSample*> m_free;
    std::vector<BYTE*> m_blocks;
    std::size_t m_blockAlign = 1;
    LONG m_outstanding = 0;
    // Threads blocked in GetBuffer; a returned sample only wakes one when there is one.
    int m_waiters = 0;
    mutable std::condition_variable m_waitersChanged;
};
