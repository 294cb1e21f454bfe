#pragma once
// The CD source's output pin: the pull model's IAsyncReader over the WAVE
// stream of the selected tracks, offered as MEDIATYPE_Stream / WAVE for the
// WAVE parser. Requests queue until WaitForNext, which does the reading;
// sample times carry byte positions scaled like 100-ns units.

#include "Filters/VxCDASource/CdWaveStream.h"
#include "Platform/DirectShow/Base/PinBase.h"
#include "Platform/DirectShow/Interfaces/PinInterfaces.h"

#include <condition_variable>
#include <deque>
#include <mutex>

class CdWavePin final : public PinBase, public IAsyncReader {
public:
    // The stream belongs to the filter, which changes it only while the pin is unconnected.
    CdWavePin(FilterBase* filter, const CdWaveStream* stream);
    ~CdWavePin() override;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    HRESULT CheckMediaType(const MediaType& mt) override;
    HRESULT GetMediaType(int position, MediaType* mt) override;

    STDMETHODIMP RequestAllocator(IMemAllocator* pPreferred, ALLOCATOR_PROPERTIES* pProps,
                                  IMemAllocator** ppActual) override;
    STDMETHODIMP Request(IMediaSample* pSample, DWORD_PTR dwUser) override;
    STDMETHODIMP WaitForNext(DWORD dwTimeout, IMediaSample** ppSample, DWORD_PTR* pdwUser) override;
    STDMETHODIMP SyncReadAligned(IMediaSample* pSample) override;
    STDMETHODIMP SyncRead(LONGLONG llPosition, LONG lLength, BYTE* pBuffer) override;
    STDMETHODIMP Length(LONGLONG* pTotal, LONGLONG* pAvailable) override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;

private:
    struct PendingRead {
        IMediaSample* sample;
        DWORD_PTR user;
    };

    HRESULT ReadInto(IMediaSample* sample);

    const CdWaveStream* const m_stream;
    std::mutex m_lock;
    std::condition_variable m_queued;
    std::deque<PendingRead> m_pending;
    bool m_flushing = false;
};
