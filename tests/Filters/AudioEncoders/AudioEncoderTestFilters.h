#pragma once
// A source of generated 16-bit PCM, for driving the audio encoders through
// graphs, and the types the shared recording sink takes from the encoders.

#include "Platform/DirectShow/Base/FilterBase.h"
#include "Platform/DirectShow/Base/SourceStreamPin.h"

#include <vector>

namespace audioenctest {

inline constexpr CLSID CLSID_PcmSource = {0x5E0C3B61, 0x7A42, 0x4D19, {0x9B, 0x1E, 0x33, 0x80, 0x2C, 0x6D, 0x71, 0x01}};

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

// Compressed audio only.
bool IsEncodedAudio(const MediaType& type);

} // namespace audioenctest
