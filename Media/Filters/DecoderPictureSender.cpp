#include "Media/Filters/DecoderPictureSender.h"

namespace Media {

DecoderPictureSender::DecoderPictureSender(OutputPin* pin, const PictureLayout& layout, REFERENCE_TIME timePerFrame,
                                           PictureOverlay* overlay)
    : m_pin(pin), m_layout(layout), m_timePerFrame(timePerFrame), m_overlay(overlay), m_converter(SWS_BILINEAR)
{
}

HRESULT DecoderPictureSender::Send(AVFrame& frame)
{
    // Decoders stamp frames in the packet time base, which is 100 ns here.
    REFERENCE_TIME start = frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : m_nextStart;
    // A picture stamped with a decode time (a splitter that had no
    // presentation time for it) would go back in time: it follows on instead.
    if (m_haveLast && start <= m_lastStart)
        start = m_nextStart;
    const REFERENCE_TIME duration = frame.pkt_duration > 0 ? frame.pkt_duration : m_timePerFrame;
    const REFERENCE_TIME stop = start + duration;
    m_nextStart = stop;
    m_lastStart = start;
    m_haveLast = true;
    if (start < 0 || PastSegmentEnd(start))
        return S_OK;
    HRESULT hr = m_overlay ? m_overlay->Apply(frame, start) : S_OK;
    if (FAILED(hr))
        return hr;

    ComPtr<IMediaSample> sample;
    hr = m_pin->GetDeliveryBuffer(&sample);
    if (FAILED(hr))
        return hr;
    BYTE* buffer = nullptr;
    hr = sample->GetPointer(&buffer);
    if (FAILED(hr))
        return hr;
    const LONG size = sample->GetSize();
    const DWORD imageSize = ImageSize(m_layout);
    if (size < 0 || static_cast<DWORD>(size) < imageSize)
        return E_UNEXPECTED; // smaller than the agreed buffers
    hr = m_converter.FrameToBuffer(frame, m_layout, buffer, imageSize);
    if (FAILED(hr))
        return hr;
    sample->SetActualDataLength(static_cast<LONG>(imageSize));
    REFERENCE_TIME times[2] = {start, stop};
    sample->SetTime(&times[0], duration > 0 ? &times[1] : nullptr);
    sample->SetSyncPoint(TRUE);
    sample->SetPreroll(FALSE);
    sample->SetDiscontinuity(m_discontinuity ? TRUE : FALSE);
    m_discontinuity = false;
    return m_pin->Deliver(sample);
}

void DecoderPictureSender::Reset()
{
    m_nextStart = 0;
    m_haveLast = false;
    m_discontinuity = true;
}

} // namespace Media
