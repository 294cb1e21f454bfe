#pragma once
// Runs PCM through one encoder module the way the audio chain wires it
// (source connected directly with the PCM type, the encoder configured,
// then its output connected on), and writes what came out into a file
// with libavformat for ffprobe to judge.

#include "AudioEncoderTestFilters.h"

#include "Platform/Com/ComPtr.h"

#include <functional>
#include <string>

namespace audioenctest {

// Called between the two connections, as the chain's ConfigureEncoder is.
using Configure = std::function<HRESULT(IBaseFilter* encoder)>;

struct EncodeResult {
    // The first failure of connecting, configuring or running.
    HRESULT hr = E_FAIL;
    HRESULT configured = E_FAIL;
    MediaType output;
    std::vector<EncodedSample> samples;

    size_t Bytes() const;
};

// writer, when given, takes the encoder's output at its first input instead
// of the sink that keeps the samples.
EncodeResult Encode(REFCLSID encoder, const MediaType& input, std::vector<BYTE> pcm, const Configure& configure,
                    IBaseFilter* writer = nullptr);

// The samples as a stream of the output type in a file of libavformat's
// format muxerName; S_OK when the file was finished.
HRESULT WriteStreamFile(const EncodeResult& result, const char* muxerName, const std::string& path);

ComPtr<IBaseFilter> CreateEncoder(REFCLSID encoder);

} // namespace audioenctest
