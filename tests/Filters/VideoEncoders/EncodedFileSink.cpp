/*
 * Muxes the samples that reach one video pin into a file and keeps an outcome that another thread
 * can read. The pin hands samples, the end of the stream and the end of a flush to the filter. The
 * first sample opens the muxer, later ones add packets, and the end of input finishes the file.
 * One mutex guards the muxer, the counters and the result, which stays S_FALSE until a failure or
 * a finished file settles it.
 */
#include "EncodedFileSink.h"

#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"

namespace VideoEncoderTest {

namespace {

constexpr CLSID CLSID_EncodedFileSink = {0x7D1F6A52, 0x3C8B, 0x4E07, {0x9A, 0x44, 0x51, 0x0C, 0x2E, 0x8B, 0x61, 0x3E}};

} // namespace

class EncodedFileSink::SinkInput final : public InputPin {
public:
    explicit SinkInput(EncodedFileSink* owner) : InputPin(owner, u"In"), m_owner(owner) {}

    HRESULT CheckMediaType(const MediaType& mt) override
    {
        return mt.majortype == MEDIATYPE_Video ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }

protected:
    HRESULT OnReceive(IMediaSample* sample) override { return m_owner->Receive(sample); }
    HRESULT OnEndOfStream() override { return m_owner->EndOfInput(); }
    HRESULT OnEndFlush() override
    {
        m_owner->Restart();
        return S_OK;
    }

private:
    EncodedFileSink* const m_owner;
};

EncodedFileSink::EncodedFileSink(std::string formatName, std::string path)
    : FilterBase(CLSID_EncodedFileSink, AM_FILTER_MISC_FLAGS_IS_RENDERER), m_formatName(std::move(formatName)),
      m_path(std::move(path))
{
    m_input = AddPin(std::make_unique<SinkInput>(this));
}

IPin* EncodedFileSink::InputPin() const
{
    return m_input;
}

HRESULT EncodedFileSink::Result()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_result;
}

bool EncodedFileSink::WaitForSamples(int count, std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_received.wait_for(lock, timeout, [&] { return m_samples >= count; });
}

int EncodedFileSink::Flushes()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_flushes;
}

void EncodedFileSink::Restart()
{
    std::lock_guard<std::mutex> lock(m_lock);
    // With both pointers empty, the next sample opens the same path anew, and clearing the result
    // lifts an earlier failure.
    m_muxer.reset();
    m_stream.reset();
    m_samples = 0;
    m_result = S_FALSE;
    ++m_flushes;
}

HRESULT EncodedFileSink::WriteAll(std::vector<Media::MuxPacket>& packets)
{
    for (Media::MuxPacket& packet : packets) {
        const HRESULT hr = m_muxer->WritePacket(m_index, *packet.packet);
        if (FAILED(hr))
            return hr;
    }
    packets.clear();
    return S_OK;
}

HRESULT EncodedFileSink::Receive(IMediaSample* sample)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // A failure sticks until the next flush. This also keeps later samples away from a null
    // m_muxer when the stream was created but the muxer was not.
    if (FAILED(m_result))
        return m_result;
    HRESULT hr = S_OK;
    if (!m_stream) {
        hr = Media::CreatePassThroughStream(m_input->CurrentMediaType(), &m_stream);
        if (SUCCEEDED(hr))
            hr = Media::Muxer::Create(m_formatName.c_str(), m_path.c_str(), &m_muxer);
        if (SUCCEEDED(hr))
            hr = m_muxer->AddStream(m_stream->Parameters(), m_stream->TimeBase(), &m_index);
    }
    std::vector<Media::MuxPacket> packets;
    if (SUCCEEDED(hr))
        hr = m_stream->Write(sample, 0, &packets);
    if (SUCCEEDED(hr))
        hr = WriteAll(packets);
    // Failed samples count too, so a waiting thread wakes instead of running into its timeout.
    ++m_samples;
    m_received.notify_all();
    if (FAILED(hr))
        m_result = hr;
    return hr;
}

HRESULT EncodedFileSink::EndOfInput()
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Without a muxer no sample came since the last flush, and the result stays S_FALSE.
    if (FAILED(m_result) || !m_muxer)
        return S_OK;
    std::vector<Media::MuxPacket> packets;
    // Packets the stream still holds must be written before Finish completes the file.
    HRESULT hr = m_stream->Flush(&packets);
    if (SUCCEEDED(hr))
        hr = WriteAll(packets);
    if (SUCCEEDED(hr))
        hr = m_muxer->Finish();
    m_result = hr;
    return S_OK;
}

} // namespace VideoEncoderTest
