#pragma once
// What one input of a multiplexer filter makes of its samples: packets for
// the file's stream, either the samples themselves (encoded input) or what
// an encoder makes of uncompressed pictures or PCM.

#include "Media/FFmpegHandles.h"
#include "Platform/DirectShow/Base/MediaType.h"
#include "Platform/DirectShow/Interfaces/SampleInterfaces.h"

extern "C" {
#include <libavcodec/codec_par.h>
}

#include <memory>
#include <string>
#include <vector>

namespace Media {

struct ParametersDeleter {
    void operator()(AVCodecParameters* parameters) const { avcodec_parameters_free(&parameters); }
};
using ParametersPtr = std::unique_ptr<AVCodecParameters, ParametersDeleter>;

// A packet in the stream's time base and its start in the file (100 ns),
// by which the inputs are interleaved.
struct MuxPacket {
    PacketPtr packet;
    REFERENCE_TIME start = 0;
    REFERENCE_TIME end = 0;
};

class MuxStream {
public:
    virtual ~MuxStream() = default;

    const AVCodecParameters& Parameters() const { return *m_parameters; }
    AVRational TimeBase() const { return m_timeBase; }

    // offset moves the sample's times to the file's time line.
    virtual HRESULT Write(IMediaSample* sample, REFERENCE_TIME offset, std::vector<MuxPacket>* packets) = 0;
    // What the stream holds back at the end of an input's data; it goes on
    // taking samples afterwards.
    virtual HRESULT Flush(std::vector<MuxPacket>* packets) = 0;
    // What an encoder still holds at the end of the file.
    virtual HRESULT Drain(std::vector<MuxPacket>* packets) = 0;

protected:
    MuxStream() = default;

    ParametersPtr m_parameters;
    AVRational m_timeBase = {1, 10'000'000};
};

// The samples are the stream: encoded input for the file as it is.
HRESULT CreatePassThroughStream(const AM_MEDIA_TYPE& type, std::unique_ptr<MuxStream>* stream);

// What an encoding input makes: zero fields take the input's own values.
struct MuxEncoding {
    std::string codecName;
    int64_t bitRate = 0;
    int width = 0;
    int height = 0;
    double frameRate = 0;
    int keyFrameInterval = -1;
    int sampleRate = 0;
    int channels = 0;
};

// Uncompressed pictures (YV12, YUY2, RGB32, RGB24) or 16-bit PCM in,
// packets of encoding.codecName out.
HRESULT CreateEncodingStream(const AM_MEDIA_TYPE& type, const MuxEncoding& encoding,
                             std::unique_ptr<MuxStream>* stream);

// True for the types CreateEncodingStream takes.
bool IsUncompressedType(const AM_MEDIA_TYPE& type);

} // namespace Media
