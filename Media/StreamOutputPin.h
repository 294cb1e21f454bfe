#pragma once
// A source filter's output pin: the pull model's IAsyncReader over the byte
// stream its filter offers as MEDIATYPE_Stream. Requests queue until
// WaitForNext, which does the reading; sample times carry byte positions
// scaled like 100 ns units.

#include "Media/ByteSource.h"
#include "Platform/DirectShow/Base/PinBase.h"
#include "Platform/DirectShow/Interfaces/PinInterfaces.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>

namespace Media {

// The bytes a filter offers through its StreamOutputPin, and their kind.
class OfferedStream : public ByteSource {
public:
    // False while the filter has no stream: the pin then takes no type and has no length.
    virtual bool HasStream() const = 0;
    // GUID_NULL for content of unknown kind, which a parser may take as any subtype.
    virtual GUID StreamSubtype() const = 0;

protected:
    ~OfferedStream() = default;
};

class StreamOutputPin final : public PinBase, public IAsyncReader {
public:
    // The stream belongs to the filter, which changes it only while the pin is unconnected.
    StreamOutputPin(FilterBase* filter, OfferedStream* stream);
    ~StreamOutputPin() override;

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

    // IFileSourceFilter::GetCurFile's answer for a loaded filter: a task-memory
    // copy of the name and, when pmt is given, the type the pin offers.
    HRESULT CopyCurFile(const std::u16string& fileName, LPOLESTR* ppszFileName, AM_MEDIA_TYPE* pmt);

private:
    struct PendingRead {
        IMediaSample* sample;
        DWORD_PTR user;
    };

    // Reads the range the sample's times give into it.
    HRESULT ReadInto(IMediaSample* sample);

    OfferedStream* const m_stream;
    std::mutex m_lock;
    std::condition_variable m_queued;
    std::deque<PendingRead> m_pending;
    bool m_flushing = false;
};

} // namespace Media
