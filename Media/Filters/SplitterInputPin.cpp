#include "Media/Filters/SplitterInputPin.h"

#include "Media/Filters/SplitterFilter.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

namespace Media {

SplitterInputPin::SplitterInputPin(SplitterFilter* filter)
    : PullPin(filter, u"Input", false), m_splitter(filter)
{
}

HRESULT SplitterInputPin::CheckMediaType(const MediaType& mt)
{
    // The content decides, once connected: a reader's subtype may be anything.
    return IsEqualGUID(mt.majortype, MEDIATYPE_Stream) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT SplitterInputPin::OnPulledData(IMediaSample* /*sample*/, LONGLONG /*position*/)
{
    // libavformat reads through Reader() itself; no pull thread runs.
    return E_UNEXPECTED;
}

HRESULT SplitterInputPin::CompleteConnect(IPin* pin)
{
    const HRESULT hr = PullPin::CompleteConnect(pin);
    if (FAILED(hr))
        return hr;
    return m_splitter->OpenReader(Reader());
}

void SplitterInputPin::BreakConnect()
{
    m_splitter->CloseSource();
    PullPin::BreakConnect();
}

} // namespace Media
