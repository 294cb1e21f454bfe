#pragma once
// The codec work behind the filter, without any pins: ADPCM bytes to 16-bit
// PCM, or 16-bit PCM to ADPCM packets, on FFmpeg's adpcm_g726 and
// adpcm_ima_wav codecs.

#include "Media/AudioConverter.h"
#include "Media/Decoder.h"
#include "Media/Encoder.h"
#include "Media/PcmFrameQueue.h"
#include "Platform/DirectShow/Interfaces/MediaTypes.h"

#include <functional>
#include <memory>
#include <vector>

namespace Adpcm {

// One piece of output: its bytes, its first sample counted from the start of
// the stream and how many samples it holds. A failure stops the coder.
using OutputSink = std::function<HRESULT(const BYTE* data, size_t size, LONGLONG firstSample, LONGLONG samples)>;

class Coder {
public:
    virtual ~Coder() = default;
    // Any number of bytes; whole codec units are coded as soon as they are complete.
    virtual HRESULT Write(const BYTE* data, size_t size, const OutputSink& sink) = 0;
    // End of stream: codes what is held. An incomplete IMA ADPCM block is dropped.
    virtual HRESULT Finish(const OutputSink& sink) = 0;
};

// input: a type that DecoderParameters takes. Output: interleaved 16-bit PCM
// at the stream's rate and channel count.
HRESULT CreateDecoder(const AM_MEDIA_TYPE& input, std::unique_ptr<Coder>* coder);
// G.726 needs 8000 Hz mono and 2 to 5 bits; IMA ADPCM one or two channels.
HRESULT CreateEncoder(WORD tag, int bits, int sampleRate, int channels, std::unique_ptr<Coder>* coder);

} // namespace Adpcm
