#pragma once
// The output pin of a one-in, one-out filter: Owner, its filter, which
// befriends the pin, decides its types and buffers (CheckOutputType,
// OutputType, DecideBufferSize), and IMediaSeeking passes upstream through
// the input pin.

#include "Platform/DirectShow/Base/OutputPin.h"
#include "Platform/DirectShow/Base/SeekingPassThrough.h"

template <class Owner>
class ForwardingOutputPin final : public OutputPin {
public:
    ForwardingOutputPin(Owner* filter, IPin* input, std::u16string name = u"Out")
        : OutputPin(filter, std::move(name)), m_filter(filter), m_seeking(static_cast<IPin*>(this), input)
    {
    }

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv && riid == IID_IMediaSeeking) {
            *ppv = static_cast<IMediaSeeking*>(&m_seeking);
            AddRef();
            return S_OK;
        }
        return OutputPin::QueryInterface(riid, ppv);
    }

    HRESULT CheckMediaType(const MediaType& mt) override { return m_filter->CheckOutputType(mt); }
    HRESULT GetMediaType(int position, MediaType* mt) override { return m_filter->OutputType(position, mt); }

protected:
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override
    {
        return m_filter->DecideBufferSize(allocator, request);
    }

private:
    Owner* const m_filter;
    SeekingPassThrough m_seeking;
};
