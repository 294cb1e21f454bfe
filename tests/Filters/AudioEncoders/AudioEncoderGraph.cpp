#include "AudioEncoderGraph.h"

#include "../../Media/MediaFixtures.h"
#include "Media/FFmpegHandles.h"
#include "Media/MediaTypeMapping.h"
#include "Media/Muxer.h"
#include "Platform/Com/ComApi.h"
#include "Platform/DirectShow/Graph/PinQueries.h"
#include "Platform/DirectShow/Interfaces/SeekingInterfaces.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace audioenctest {

size_t EncodeResult::Bytes() const
{
    size_t total = 0;
    for (const TestSupport::TimedSample& s : samples)
        total += s.data.size();
    return total;
}

ComPtr<IBaseFilter> CreateEncoder(REFCLSID encoder)
{
    ComPtr<IBaseFilter> filter;
    CoCreateInstance(encoder, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, filter.ReleaseAndGetVoidAddressOf());
    return filter;
}

HRESULT EncoderGraph::Build(IBaseFilter* encoder, const MediaType& input, std::vector<BYTE> pcm,
                            const Configure& configure, IBaseFilter* writer)
{
    HRESULT hr = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                  m_graph.ReleaseAndGetVoidAddressOf());
    if (FAILED(hr))
        return hr;
    m_graph.As(IID_IMediaControl, &m_control);
    m_graph.As(IID_IMediaEvent, &m_events);
    ComPtr<IBaseFilter> source(new PcmSource(input, std::move(pcm)));
    auto* sink = new TestSupport::RecordingSink(IsEncodedAudio);
    m_sink = sink;
    m_capture = sink->In();
    m_graph->AddFilter(source, u"Source");
    m_graph->AddFilter(encoder, u"Audio Encoder");
    m_graph->AddFilter(writer ? writer : m_sink.Get(), u"Writer");
    hr = m_graph->ConnectDirect(FilterPins(source, PINDIR_OUTPUT).front(), FilterPins(encoder, PINDIR_INPUT).front(),
                                &input);
    if (FAILED(hr))
        return hr;
    m_configured = configure ? configure(encoder) : S_OK;
    if (FAILED(m_configured))
        return m_configured;
    const ComPtr<IPin> output = FilterPins(encoder, PINDIR_OUTPUT).front();
    const std::vector<ComPtr<IPin>> inputs =
        writer ? FilterPins(writer, PINDIR_INPUT) : std::vector<ComPtr<IPin>>{ComPtr<IPin>(m_capture)};
    for (const ComPtr<IPin>& input : inputs) {
        hr = m_graph->Connect(output, input);
        if (SUCCEEDED(hr))
            return input->ConnectionMediaType(&m_output);
    }
    return hr;
}

HRESULT EncoderGraph::SetPositions(REFERENCE_TIME start, REFERENCE_TIME stop)
{
    ComPtr<IMediaSeeking> seeking;
    HRESULT hr = m_graph.As(IID_IMediaSeeking, &seeking);
    if (FAILED(hr))
        return hr;
    LONGLONG current = start;
    LONGLONG end = stop;
    return seeking->SetPositions(&current, AM_SEEKING_AbsolutePositioning, stop > 0 ? &end : nullptr,
                                 stop > 0 ? AM_SEEKING_AbsolutePositioning : AM_SEEKING_NoPositioning);
}

HRESULT EncoderGraph::WaitForCompletion(LONG* code)
{
    return m_events->WaitForCompletion(30'000, code);
}

EncodeResult Encode(REFCLSID encoderClass, const MediaType& input, std::vector<BYTE> pcm, const Configure& configure,
                    IBaseFilter* writer)
{
    EncodeResult result;
    ComPtr<IBaseFilter> encoder = CreateEncoder(encoderClass);
    if (!encoder) {
        result.hr = REGDB_E_CLASSNOTREG;
        return result;
    }
    EncoderGraph graph;
    result.hr = graph.Build(encoder, input, std::move(pcm), configure, writer);
    result.configured = graph.Configured();
    result.output = graph.Output();
    if (FAILED(result.hr))
        return result;
    result.hr = graph.Control()->Run();
    LONG code = 0;
    if (SUCCEEDED(result.hr))
        result.hr = graph.WaitForCompletion(&code);
    if (SUCCEEDED(result.hr) && code != EC_COMPLETE)
        result.hr = E_FAIL;
    graph.Control()->Stop();
    result.samples = graph.Capture()->Samples();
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
        const TestSupport::TimedSample& s = result.samples[i];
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

std::vector<int16_t> DecodeFile(const std::string& path)
{
    const std::string raw = path + ".s16";
    MediaTest::CommandOutput("ffmpeg -v error -y -i '" + path + "' -f s16le -c:a pcm_s16le '" + raw + "'");
    std::ifstream file(raw, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

} // namespace audioenctest
