#pragma once
// A source of generated 16-bit PCM and a renderer that keeps the encoded
// samples, for driving the audio encoders through graphs.

#include "Platform/DirectShow/Base/FilterBase.h"
#include "Platform/DirectShow/Base/InputPin.h"
#include "Platform/DirectShow/Base/SourceStreamPin.h"

#include <condition_variable>
#include <mutex>
#include <vector>

namespace audioenctest {

inline constexpr CLSID CLSID_PcmSource = {0x5E0C3B61, 0x7A42, 0x4D19, {0x9B, 0x1E, 0x33, 0x80, 0x2C, 0x6D, 0x71, 0x01}};
inline constexpr CLSID CLSID_EncodedSink = {0x5E0C3B61, 0x7A42, 0x4D19, {0x9B, 0x1E, 0x33, 0x80, 0x2C, 0x6D, 0x71, 0x02}};

// 16-bit PCM of this rate and channel count.
MediaType PcmType(int rate, int channels, int bits = 16);

// Tones over a little noise, so that encoders have something to spend bits on.
std::vector<BYTE> MusicLikePcm(int rate, int channels, double seconds);
// A 1 kHz tone on the left channel, silence on the right.
std::vector<BYTE> LeftToneStereoPcm(int rate, double seconds);

// Pushes the PCM in pieces of about a tenth of a second that split sample
// frames, times from the byte count. A seek continues at the first sample
// frame at or after the new start.
class PcmPin final : public SourceStreamPin {
public:
    PcmPin(FilterBase* filter, const MediaType& type, std::vector<BYTE> pcm);

    HRESULT CheckMediaType(const MediaType& mt) override;
    HRESULT GetMediaType(int position, MediaType* mt) override;

protected:
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT FillBuffer(IMediaSample* sample) override;
    HRESULT OnSeek(REFERENCE_TIME start) override;

private:
    REFERENCE_TIME TimeAt(size_t bytes) const;

    const MediaType m_type;
    const std::vector<BYTE> m_pcm;
    const size_t m_piece;
    size_t m_sent = 0;
};

class PcmSource final : public FilterBase {
public:
    PcmSource(const MediaType& type, std::vector<BYTE> pcm);
};

struct EncodedSample {
    std::vector<BYTE> data;
    REFERENCE_TIME start;
    REFERENCE_TIME stop;
};

// Keeps what arrives since the last flush.
class EncodedPin final : public InputPin {
public:
    explicit EncodedPin(FilterBase* filter) : InputPin(filter, u"In") {}

    // Compressed audio only.
    HRESULT CheckMediaType(const MediaType& mt) override;

    std::vector<EncodedSample> Samples();
    int Flushes();
    // Receive blocks once it has kept count samples, until a flush begins
    // (or a while has passed), so that a seek surely lands mid-stream.
    void HoldAt(size_t count);
    // True once a held Receive waits.
    bool WaitUntilHeld();

protected:
    HRESULT OnReceive(IMediaSample* sample) override;
    HRESULT OnBeginFlush() override;
    HRESULT OnEndFlush() override;

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<EncodedSample> m_samples;
    int m_flushes = 0;
    size_t m_holdAt = 0;
    bool m_holding = false;
};

class EncodedSink final : public FilterBase {
public:
    EncodedSink();
    EncodedPin* In() const { return m_in; }

private:
    EncodedPin* m_in;
};

} // namespace audioenctest
