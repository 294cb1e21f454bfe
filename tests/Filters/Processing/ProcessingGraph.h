#pragma once
// Chains of processing modules as the engine's stream chains build them:
// each link made with ConnectDirect, each module configured through its
// private interface once its input is linked. What comes out is kept, and
// can be written to a file (through FFmpeg's muxers) for ffprobe.

#include "tests/Support/RecordingSink.h"

#include "Media/PictureLayout.h"
#include "Platform/Com/ComPtr.h"
#include "Platform/DirectShow/Base/MediaType.h"
#include "Platform/DirectShow/Interfaces/GraphInterfaces.h"

#include <functional>
#include <string>
#include <vector>

namespace processingtest {

using TestSupport::TimedSample;

struct ChainStep {
    CLSID clsid;
    // Called once the module's input is linked; its result must succeed.
    std::function<HRESULT(IBaseFilter*)> configure;
    // The type the module's output is linked with; invalid for any.
    MediaType outputType;
};

struct ChainResult {
    // The first failure of building or running the chain.
    HRESULT hr = E_FAIL;
    // Kept, so that the links stay made.
    ComPtr<IGraphBuilder> graph;
    std::vector<ComPtr<IBaseFilter>> modules;
    MediaType outputType;
    std::vector<TimedSample> samples;

    std::vector<BYTE> Bytes() const;
};

ComPtr<IBaseFilter> CreateModule(REFCLSID clsid);
// Builds source -> steps -> sink; runs the graph to completion when run is set.
ChainResult RunChain(const MediaType& sourceType, std::vector<TimedSample> samples, std::vector<ChainStep> steps,
                     bool run = true);

// Pictures or 16-bit PCM in a file: NUT with rawvideo, or WAVE.
HRESULT WriteRawVideo(const std::string& path, Media::PictureFormat format, int width, int height,
                      const std::vector<TimedSample>& frames);
HRESULT WriteWave(const std::string& path, int rate, int channels, const std::vector<BYTE>& pcm);

} // namespace processingtest
