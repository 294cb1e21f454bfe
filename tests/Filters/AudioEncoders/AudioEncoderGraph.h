#pragma once
// Runs PCM through one encoder module the way the audio chain wires it
// (source connected directly with the PCM type, the encoder configured,
// then its output connected on), and writes what came out into a file
// with libavformat for ffprobe to judge.

#include "AudioEncoderTestFilters.h"

#include "Platform/Com/ComPtr.h"
#include "Platform/DirectShow/Interfaces/ControlInterfaces.h"
#include "Platform/DirectShow/Interfaces/GraphInterfaces.h"
#include "tests/Support/RecordingSink.h"

#include <cstdint>
#include <functional>
#include <string>

namespace audioenctest {

// Called between the two connections, as the chain's ConfigureEncoder is.
using Configure = std::function<HRESULT(IBaseFilter* encoder)>;

// The PCM source, the encoder, and a writer or a sink that keeps the
// encoded samples, connected in a graph.
class EncoderGraph {
public:
    // writer, when given, takes the encoder's output at the first of its
    // inputs that accepts it, instead of the sink. The first failure of
    // connecting or configuring.
    HRESULT Build(IBaseFilter* encoder, const MediaType& input, std::vector<BYTE> pcm, const Configure& configure,
                  IBaseFilter* writer = nullptr);

    // What configure answered.
    HRESULT Configured() const { return m_configured; }
    IGraphBuilder* Graph() const { return m_graph.Get(); }
    IMediaControl* Control() const { return m_control.Get(); }
    TestSupport::RecordingPin* Capture() const { return m_capture; }
    const MediaType& Output() const { return m_output; }

    // Through the graph's IMediaSeeking; stop 0 plays to the end.
    HRESULT SetPositions(REFERENCE_TIME start, REFERENCE_TIME stop);
    // S_OK once the graph completes or aborts; *code says which.
    HRESULT WaitForCompletion(LONG* code);

private:
    ComPtr<IGraphBuilder> m_graph;
    ComPtr<IMediaControl> m_control;
    ComPtr<IMediaEvent> m_events;
    ComPtr<IBaseFilter> m_sink;
    TestSupport::RecordingPin* m_capture = nullptr;
    HRESULT m_configured = E_FAIL;
    MediaType m_output;
};

struct EncodeResult {
    // The first failure of connecting, configuring or running.
    HRESULT hr = E_FAIL;
    HRESULT configured = E_FAIL;
    MediaType output;
    std::vector<TestSupport::TimedSample> samples;

    size_t Bytes() const;
};

// writer, as in EncoderGraph::Build.
EncodeResult Encode(REFCLSID encoder, const MediaType& input, std::vector<BYTE> pcm, const Configure& configure,
                    IBaseFilter* writer = nullptr);

// The samples as a stream of the output type in a file of libavformat's
// format muxerName; S_OK when the file was finished.
HRESULT WriteStreamFile(const EncodeResult& result, const char* muxerName, const std::string& path);

// The file decoded by the ffmpeg tool, as interleaved 16-bit samples.
std::vector<int16_t> DecodeFile(const std::string& path);

ComPtr<IBaseFilter> CreateEncoder(REFCLSID encoder);

} // namespace audioenctest
