/*
 * Converts decoded audio frames to 16-bit PCM, collects the result in m_pending and delivers it in
 * output buffers stamped from a sample clock. Send fixes the clock's origin, has PrepareConverter
 * supply a fitting resampler and hands over to SendPending, which trims to the segment and empties
 * m_pending. Finish drains the resampler along the same path, and Reset starts over after a flush.
 */
#include "Media/Filters/DecoderPcmSender.h"

#include "Media/ReferenceTime.h"

#include <algorithm>
#include <cstring>

namespace Media {

DecoderPcmSender::DecoderPcmSender(OutputPin* pin, int rate, int channels)
    : m_pin(pin), m_rate(rate), m_channels(channels)
{
}

// Keeps the present resampler while the input format holds. The m_input fields change only after
// Create has succeeded, so they describe the resampler in use.
HRESULT DecoderPcmSender::PrepareConverter(const AVFrame& frame)
{
    const auto format = static_cast<AVSampleFormat>(frame.format);
    if (m_converter && format == m_inputFormat && frame.sample_rate == m_inputRate &&
        frame.ch_layout.nb_channels == m_inputChannels)
        return S_OK;
    // The stream changed its format: what the old resampler holds goes first.
    if (m_converter) {
        const HRESULT hr = m_converter->Drain(m_pending);
        if (FAILED(hr))
            return hr;
    }
    m_converter.reset();
    const HRESULT hr =
        AudioConverter::Create(frame.ch_layout, format, frame.sample_rate, m_rate, m_channels, &m_converter);
    if (FAILED(hr))
        return hr;
    m_inputFormat = format;
    m_inputRate = frame.sample_rate;
    m_inputChannels = frame.ch_layout.nb_channels;
    return S_OK;
}

HRESULT DecoderPcmSender::Send(AVFrame& frame)
{
    if (frame.nb_samples <= 0 || frame.sample_rate <= 0)
        return S_OK;
    // Only the first stamped frame after a Reset sets the origin; from then on time advances by
    // counting samples. Unstamped frames before it are timed from 0, and the count restarts here.
    if (!m_clockSet && frame.best_effort_timestamp != AV_NOPTS_VALUE) {
        m_origin = frame.best_effort_timestamp;
        m_samplesPassed = 0;
        m_clockSet = true;
    }
    HRESULT hr = PrepareConverter(frame);
    if (SUCCEEDED(hr))
        hr = m_converter->Convert(frame, m_pending);
    if (FAILED(hr))
        return hr;
    return SendPending();
}

HRESULT DecoderPcmSender::Finish()
{
    if (m_converter) {
        const HRESULT hr = m_converter->Drain(m_pending);
        if (FAILED(hr))
            return hr;
    }
    return SendPending();
}

// Held samples are dropped unsent. The segment length is kept.
void DecoderPcmSender::Reset()
{
    m_converter.reset();
    m_pending.clear();
    m_clockSet = false;
    m_origin = 0;
    m_samplesPassed = 0;
    m_discontinuity = true;
}

HRESULT DecoderPcmSender::SendPending()
{
    // Two bytes per channel: for stereo that is 4, so 4096 pending bytes are 1024 samples.
    const size_t blockAlign = static_cast<size_t>(m_channels) * 2;
    size_t available = m_pending.size() / blockAlign;
    size_t offset = 0;
    // Cut what lies before the segment start.
    const REFERENCE_TIME firstTime = m_origin + av_rescale(m_samplesPassed, UNITS_PER_SECOND, m_rate);
    if (firstTime < 0) {
        // Rounded up so that the first sample sent has no negative time. At 48000 Hz an origin of
        // -100000 (10 ms early) skips 480 samples; of 1024 stereo samples 544 remain, from byte
        // 1920.
        const int64_t before = av_rescale_rnd(-firstTime, m_rate, UNITS_PER_SECOND, AV_ROUND_UP);
        const size_t skipped = static_cast<size_t>(std::min<int64_t>(before, static_cast<int64_t>(available)));
        m_samplesPassed += static_cast<int64_t>(skipped);
        offset = skipped * blockAlign;
        available -= skipped;
    }
    // Nothing at or after the segment's end; the dropped tail still counts
    // towards the clock, but only after the kept part has been stamped.
    int64_t droppedTail = 0;
    if (SegmentLength() >= 0) {
        const REFERENCE_TIME from = m_origin + av_rescale(m_samplesPassed, UNITS_PER_SECOND, m_rate);
        // Rounded up, so a sample that begins before the end is still sent: with 50000 units (5
        // ms) left at 48000 Hz, room is 240.
        const int64_t room =
            from >= SegmentLength() ? 0 : av_rescale_rnd(SegmentLength() - from, m_rate, UNITS_PER_SECOND, AV_ROUND_UP);
        if (static_cast<int64_t>(available) > room) {
            droppedTail = static_cast<int64_t>(available) - room;
            available = static_cast<size_t>(room);
            m_pending.resize(offset + available * blockAlign);
        }
    }
    HRESULT hr = S_OK;
    while (available > 0) {
        ComPtr<IMediaSample> sample;
        hr = m_pin->GetDeliveryBuffer(&sample);
        if (FAILED(hr))
            break;
        BYTE* buffer = nullptr;
        hr = sample->GetPointer(&buffer);
        if (FAILED(hr))
            break;
        // Counts whole sample blocks; with a capacity of 0 the loop would never advance.
        const size_t capacity = static_cast<size_t>(std::max<LONG>(sample->GetSize(), 0)) / blockAlign;
        if (capacity == 0) {
            hr = E_UNEXPECTED;
            break;
        }
        const size_t count = std::min(capacity, available);
        std::memcpy(buffer, m_pending.data() + offset, count * blockAlign);
        sample->SetActualDataLength(static_cast<LONG>(count * blockAlign));
        // Both times come from the running count, so rounding errors do not add up and a stop
        // equals the next start. At 44100 Hz from origin 0, blocks of 1024 run to 232200, then to
        // 464399.
        REFERENCE_TIME start = m_origin + av_rescale(m_samplesPassed, UNITS_PER_SECOND, m_rate);
        REFERENCE_TIME stop =
            m_origin + av_rescale(m_samplesPassed + static_cast<int64_t>(count), UNITS_PER_SECOND, m_rate);
        sample->SetTime(&start, &stop);
        sample->SetSyncPoint(TRUE);
        sample->SetDiscontinuity(m_discontinuity ? TRUE : FALSE);
        m_discontinuity = false;
        m_samplesPassed += static_cast<int64_t>(count);
        offset += count * blockAlign;
        available -= count;
        hr = m_pin->Deliver(sample);
        if (FAILED(hr))
            break;
    }
    m_samplesPassed += droppedTail;
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(offset));
    // The unsent rest goes too, or it would be sent ahead of the next frame.
    if (FAILED(hr))
        m_pending.clear();
    return hr;
}

} // namespace Media
