#include "AudioEncoderGraph.h"

#include "Media/FFmpegHandles.h"
#include "Media/MediaTypeMapping.h"
#include "Media/Muxer.h"
#include "Platform/Com/ComApi.h"
#include "Platform/DirectShow/Graph/PinQueries.h"
#include "Platform/DirectShow/Interfaces/ControlInterfaces.h"
#include "Platform/DirectShow/Interfaces/GraphInterfaces.h"

#include <cstring>

namespace audioenctest {

size_t EncodeResult::Bytes() const
{
    size_t total = 0;
    for (const EncodedSample& s : samples)
        total += s.data.size();
    return total;
}

ComPtr<IBaseFilter> CreateEncoder(REFCLSID encoder)
{
    ComPtr<IBaseFilter> filter;
    CoCreateInstance(encoder, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, filter.ReleaseAndGetVoidAddressOf());
    return filter;
}

EncodeResult Encode(REFCLSID encoderClass, const MediaType& input, std::vector<BYTE> pcm, const Configure& configure,
                    IBaseFilter* writer)
{
    EncodeResult result;
    ComPtr<IGraphBuilder> graph;
    result.hr = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                 graph.ReleaseAndGetVoidAddressOf());
    if (FAILED(result.hr))
        return result;
    ComPtr<IBaseFilter> encoder = CreateEncoder(encoderClass);
    if (!encoder) {
        result.hr = REGDB_E_CLASSNOTREG;
        return result;
    }
    ComPtr<IBaseFilter> source(new PcmSource(input, std::move(pcm)));
    EncodedSink* capture = new EncodedSink;
    ComPtr<IBaseFilter> sink(capture);
    graph->AddFilter(source, u"Source");
    graph->AddFilter(encoder, u"Audio Encoder");
    graph->AddFilter(writer ? writer : sink.Get(), u"Writer");
    result.hr = graph->ConnectDirect(FilterPins(source, PINDIR_OUTPUT).front(), FilterPins(encoder, PINDIR_INPUT).front(),
                                     &input);
    if (FAILED(result.hr))
        return result;
    result.configured = configure ? configure(encoder) : S_OK;
    if (FAILED(result.configured)) {
        result.hr = result.configured;
        return result;
    }
    const ComPtr<IPin> writerInput = writer ? FilterPins(writer, PINDIR_INPUT).front() : ComPtr<IPin>(capture->In());
    result.hr = graph->Connect(FilterPins(encoder, PINDIR_OUTPUT).front(), writerInput);
    if (FAILED(result.hr))
        return result;
    writerInput->ConnectionMediaType(&result.output);
    ComPtr<IMediaControl> control;
    ComPtr<IMediaEvent> events;
    graph.As(IID_IMediaControl, &control);
    graph.As(IID_IMediaEvent, &events);
    result.hr = control->Run();
    LONG code = 0;
    if (SUCCEEDED(result.hr))
        result.hr = events->WaitForCompletion(30'000, &code);
    if (SUCCEEDED(result.hr) && code != EC_COMPLETE)
        result.hr = E_FAIL;
    control->Stop();
    result.samples = capture->In()->Samples();
    return result;
}

HRESULT WriteStreamFile(const EncodeResult& result, const char* muxerName, const std::string& path)
{
    AVCodecParameters* parameters = avcodec_parameters_alloc();
    if (!parameters)
        return E_OUTOFMEMORY;
    AVRational frameRate = {0, 1};
    HRESULT hr = Media::CodecFromMediaType(result.output, parameters, &frameRate);
    std::unique_ptr<Media::Muxer> muxer;
    if (SUCCEEDED(hr))
        hr = Media::Muxer::Create(muxerName, path.c_str(), &muxer);
    int stream = -1;
    constexpr AVRational hundredNanoseconds = {1, 10'000'000};
    if (SUCCEEDED(hr))
        hr = muxer->AddStream(*parameters, hundredNanoseconds, &stream);
    avcodec_parameters_free(&parameters);
    for (size_t i = 0; SUCCEEDED(hr) && i < result.samples.size(); ++i) {
        const EncodedSample& s = result.samples[i];
        AVPacket* packet = av_packet_alloc();
        if (!packet || av_new_packet(packet, static_cast<int>(s.data.size())) < 0) {
            av_packet_free(&packet);
            return E_OUTOFMEMORY;
        }
        std::memcpy(packet->data, s.data.data(), s.data.size());
        packet->pts = packet->dts = s.start;
        packet->duration = s.stop - s.start;
        packet->flags |= AV_PKT_FLAG_KEY;
        hr = muxer->WritePacket(stream, *packet);
        av_packet_free(&packet);
    }
    if (SUCCEEDED(hr))
        hr = muxer->Finish();
    return hr;
}

} // namespace audioenctest
