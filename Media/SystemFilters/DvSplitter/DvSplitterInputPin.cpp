/*
 * Accepts either a byte stream or interleaved DV frames and tells the splitter which of the two it
 * got. The media type is checked first; on connection, a stream is opened through the upstream
 * pin's reader interface, and interleaved input through its DVINFO. Samples, end of stream,
 * flushes and segments that arrive later are passed straight to the splitter.
 */
#include "Media/SystemFilters/DvSplitter/DvSplitterInputPin.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"
#include "Media/SystemFilters/DvSplitter/DvSplitter.h"

DvSplitterInputPin::DvSplitterInputPin(DvSplitter* filter) : InputPin(filter, u"Input"), m_splitter(filter) {}

HRESULT DvSplitterInputPin::CheckMediaType(const MediaType& mt)
{
    // A reader's subtype may be anything: the content decides once connected.
    if (IsEqualGUID(mt.majortype, MEDIATYPE_Stream))
        return S_OK;
    // FormatAs must yield a DVINFO here, because CompleteConnect dereferences its result without
    // another check.
    if (IsEqualGUID(mt.majortype, MEDIATYPE_Interleaved) && IsEqualGUID(mt.formattype, FORMAT_DvInfo) &&
        mt.FormatAs<DVINFO>())
        return S_OK;
    return VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT DvSplitterInputPin::CompleteConnect(IPin* pin)
{
    HRESULT hr = InputPin::CompleteConnect(pin);
    if (FAILED(hr))
        return hr;
    if (IsEqualGUID(CurrentMediaType().majortype, MEDIATYPE_Interleaved))
        return m_splitter->OpenInterleaved(*CurrentMediaType().FormatAs<DVINFO>(), pin);
    ComPtr<IAsyncReader> reader;
    // A byte stream is only read, never pushed.
    hr = pin->QueryInterface(IID_IAsyncReader, reader.ReleaseAndGetVoidAddressOf());
    // An upstream pin without IAsyncReader fails the connection.
    if (FAILED(hr))
        return hr;
    return m_splitter->OpenReader(reader);
}

void DvSplitterInputPin::BreakConnect()
{
    // The splitter lets go of its source while the pin is still connected; the base class breaks
    // the connection afterwards.
    m_splitter->CloseSource();
    InputPin::BreakConnect();
}

HRESULT DvSplitterInputPin::OnReceive(IMediaSample* sample) { return m_splitter->ReceiveFrame(sample); }

HRESULT DvSplitterInputPin::OnEndOfStream() { return m_splitter->ForwardEndOfStream(); }

HRESULT DvSplitterInputPin::OnBeginFlush() { return m_splitter->ForwardFlush(true); }

HRESULT DvSplitterInputPin::OnEndFlush() { return m_splitter->ForwardFlush(false); }

HRESULT DvSplitterInputPin::OnNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    return m_splitter->ForwardNewSegment(start, stop, rate);
}
