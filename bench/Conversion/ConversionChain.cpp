#include "ConversionChain.h"

#include "Filters/VXWmfFrRtCr/FrameRateCorrectorConfig.h"
#include "Filters/VxAudioTransform/AudioTransformConfig.h"
#include "Filters/ZRV5VideoResizer/VideoResizerConfig.h"
#include "Media/DecodedTypes.h"
#include "Media/Filters/VideoEncoderFilter.h"
#include "Platform/Com/ComApi.h"
#include "Platform/DirectShow/Base/MediaType.h"
#include "Platform/DirectShow/Graph/PinQueries.h"
#include "Platform/DirectShow/Interfaces/DirectShowErrors.h"
#include "Media/SystemFilters/AviSplitter/AviSplitter.h"
#include "Ravlo2/Engine/GraphUtilities.h"

#include <cmath>
#include <initializer_list>

namespace conversionbench {

namespace {

// A conversion that takes longer than this has hung.
constexpr LONG COMPLETION_TIMEOUT_MS = 600000;
constexpr double SAME_RATE = 0.01;

ComPtr<IPin> FirstPin(IBaseFilter* filter, PIN_DIRECTION direction, bool unconnectedOnly = false)
{
    const std::vector<ComPtr<IPin>> pins = FilterPins(filter, direction, unconnectedOnly);
    return pins.empty() ? ComPtr<IPin>() : pins.front();
}

// The first type the pin offers with one of the subtypes, in the order
// given; the pin's first type when none matches.
MediaType PreferredType(IPin* pin, std::initializer_list<GUID> subtypes)
{
    const OfferedMediaTypes offered(pin);
    for (const GUID& subtype : subtypes)
        for (const AM_MEDIA_TYPE* type : offered.Types())
            if (type->subtype == subtype && type->formattype == FORMAT_VideoInfo)
                return MediaType(*type);
    return offered.Types().empty() ? MediaType() : MediaType(*offered.Types().front());
}

bool IsMajorType(IPin* pin, REFGUID major)
{
    const OfferedMediaTypes offered(pin);
    return !offered.Types().empty() && offered.Types().front()->majortype == major;
}

HRESULT DescribeLinkedPicture(IPin* encoderInput, Media::VideoInput* picture)
{
    AM_MEDIA_TYPE type = {};
    HRESULT hr = encoderInput->ConnectionMediaType(&type);
    if (FAILED(hr))
        return hr;
    hr = Media::DescribeVideoInput(type, picture);
    FreeMediaType(type);
    return hr;
}

} // namespace

ConversionChain::~ConversionChain()
{
    if (!m_graph)
        return;
    ComPtr<IMediaControl> control;
    if (SUCCEEDED(m_graph.As(IID_IMediaControl, &control)))
        control->Stop();
    if (m_writer)
        m_graph->RemoveFilter(m_writer);
}

HRESULT ConversionChain::AddModule(REFCLSID clsid, LPCWSTR name, ComPtr<IBaseFilter>& module)
{
    HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                  module.ReleaseAndGetVoidAddressOf());
    return SUCCEEDED(hr) ? m_graph->AddFilter(module, name) : hr;
}

HRESULT ConversionChain::Build(const std::u16string& input, const std::u16string& output)
{
    HRESULT hr = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                  m_graph.ReleaseAndGetVoidAddressOf());
    if (FAILED(hr))
        return hr;
    // No clock: samples flow as fast as the modules take them.
    ComPtr<IMediaFilter> timing;
    if (SUCCEEDED(m_graph.As(IID_IMediaFilter, &timing)))
        timing->SetSyncSource(nullptr);

    ComPtr<IBaseFilter> reader;
    hr = m_graph->AddSourceFilter(input.c_str(), u"Source", &reader);
    ComPtr<IBaseFilter> splitter;
    if (SUCCEEDED(hr))
        hr = AddModule(CLSID_AviSplitter, u"AVI Splitter", splitter);
    if (SUCCEEDED(hr))
        hr = m_graph->Connect(FirstPin(reader, PINDIR_OUTPUT), FirstPin(splitter, PINDIR_INPUT));

    if (SUCCEEDED(hr))
        hr = AddModule(m_target.writer, u"Writer", m_writer);
    if (SUCCEEDED(hr))
        hr = ConfigureWriter(m_target, m_writer);
    ComPtr<IFileSinkFilter> sink;
    if (SUCCEEDED(hr))
        hr = m_writer.As(IID_IFileSinkFilter, &sink);
    if (SUCCEEDED(hr))
        hr = sink->SetFileName(output.c_str(), nullptr);
    if (FAILED(hr))
        return hr;

    // Video first: it is the writer's input 0.
    ComPtr<IPin> video;
    ComPtr<IPin> audio;
    for (const ComPtr<IPin>& pin : FilterPins(splitter, PINDIR_OUTPUT)) {
        if (!video && IsMajorType(pin, MEDIATYPE_Video))
            video = pin;
        else if (!audio && IsMajorType(pin, MEDIATYPE_Audio))
            audio = pin;
    }
    if (!video || !audio)
        return VFW_E_UNSUPPORTED_STREAM;
    hr = BuildVideo(video);
    return SUCCEEDED(hr) ? BuildAudio(audio) : hr;
}

HRESULT ConversionChain::DecodedPin(IPin* splitterPin, bool video, ComPtr<IPin>& decoded)
{
    ComPtr<IBaseFilter> decoder;
    HRESULT hr = video ? FindVideoDecoder(m_graph, splitterPin, &decoder)
                       : FindAudioDecoder(m_graph, splitterPin, &decoder);
    if (FAILED(hr))
        return hr;
    if (!decoder) {
        // Uncompressed already.
        decoded = splitterPin;
        return S_OK;
    }
    hr = m_graph->AddFilter(decoder, video ? u"Video Decoder" : u"Audio Decoder");
    if (SUCCEEDED(hr))
        hr = m_graph->Connect(splitterPin, FirstPin(decoder, PINDIR_INPUT));
    if (SUCCEEDED(hr))
        decoded = FirstPin(decoder, PINDIR_OUTPUT);
    return FAILED(hr) ? hr : decoded ? S_OK : VFW_E_NOT_FOUND;
}

HRESULT ConversionChain::InsertBeforeEncoder(IBaseFilter* encoder, REFCLSID clsid, LPCWSTR name,
                                             const std::function<HRESULT(IBaseFilter*)>& configure)
{
    const ComPtr<IPin> encoderInput = FirstPin(encoder, PINDIR_INPUT);
    const ComPtr<IPin> upstream = ConnectedPeer(encoderInput);
    if (!upstream)
        return VFW_E_NOT_CONNECTED;
    HRESULT hr = m_graph->Disconnect(upstream);
    if (SUCCEEDED(hr))
        hr = m_graph->Disconnect(encoderInput);
    ComPtr<IBaseFilter> module;
    if (SUCCEEDED(hr))
        hr = AddModule(clsid, name, module);
    if (FAILED(hr))
        return hr;
    // The chain links uncompressed video as YV12 where it can.
    const MediaType link = PreferredType(upstream, {MEDIASUBTYPE_YV12, MEDIASUBTYPE_YUY2});
    hr = m_graph->ConnectDirect(upstream, FirstPin(module, PINDIR_INPUT), &link);
    if (SUCCEEDED(hr))
        hr = configure(module);
    if (SUCCEEDED(hr))
        hr = m_graph->Connect(FirstPin(module, PINDIR_OUTPUT), encoderInput);
    return hr;
}

HRESULT ConversionChain::BuildVideo(IPin* splitterPin)
{
    ComPtr<IPin> source;
    HRESULT hr = DecodedPin(splitterPin, true, source);
    ComPtr<IBaseFilter> encoder;
    if (SUCCEEDED(hr))
        hr = AddModule(m_target.videoEncoder, u"Video Encoder", encoder);
    if (FAILED(hr))
        return hr;
    // The engine's source pins present YUY2 before YV12; the corrector and
    // the resizer, when they come in, relink as YV12.
    const MediaType sourceType = PreferredType(source, {MEDIASUBTYPE_YUY2, MEDIASUBTYPE_YV12});
    const ComPtr<IPin> encoderInput = FirstPin(encoder, PINDIR_INPUT);
    if (FAILED(m_graph->ConnectDirect(source, encoderInput, &sourceType))) {
        hr = m_graph->Connect(source, encoderInput);
        if (FAILED(hr))
            return hr;
    }

    Media::VideoInput picture;
    hr = DescribeLinkedPicture(encoderInput, &picture);
    if (FAILED(hr))
        return hr;
    if (std::fabs(av_q2d(picture.frameRate) - m_target.frameRate) >= SAME_RATE) {
        hr = InsertBeforeEncoder(encoder, CLSID_VxFrameRateCorrector, u"VXFrameRateCorrector",
                                 [this](IBaseFilter* corrector) {
                                     ComPtr<IFrameRateCorrector> config;
                                     HRESULT result = ComPtr<IBaseFilter>(corrector).As(IID_IFrameRateCorrector, &config);
                                     return SUCCEEDED(result) ? config->SetOutputFrameRate(m_target.frameRate) : result;
                                 });
        if (FAILED(hr))
            return hr;
    }
    if (picture.width != m_target.width || picture.height != m_target.height) {
        hr = InsertBeforeEncoder(encoder, CLSID_VxVideoResizer, u"Video Resizer", [this](IBaseFilter* resizer) {
            ComPtr<IVideoResizer> config;
            HRESULT result = ComPtr<IBaseFilter>(resizer).As(IID_IVideoResizer, &config);
            if (SUCCEEDED(result))
                result = config->SetEnhanceMode(RESIZER_ENHANCE_BICUBIC);
            if (SUCCEEDED(result))
                result = config->SetOutputSize(m_target.width, m_target.height);
            if (SUCCEEDED(result))
                result = config->SetResizeMode(RESIZER_MODE_STRETCH);
            return SUCCEEDED(result) ? config->SetResizing(1) : result;
        });
        if (FAILED(hr))
            return hr;
    }
    hr = ConfigureVideoEncoder(m_target, encoder);
    return SUCCEEDED(hr) ? ConnectToWriter(encoder) : hr;
}

HRESULT ConversionChain::BuildAudio(IPin* splitterPin)
{
    ComPtr<IPin> source;
    HRESULT hr = DecodedPin(splitterPin, false, source);
    ComPtr<IBaseFilter> transform;
    if (SUCCEEDED(hr))
        hr = AddModule(CLSID_VxAudioTransform, u"Audio Transform", transform);
    if (SUCCEEDED(hr))
        hr = m_graph->Connect(source, FirstPin(transform, PINDIR_INPUT));
    MediaType pcm;
    if (SUCCEEDED(hr))
        hr = Media::MakePcmType(m_target.sampleRate, m_target.channels, &pcm);
    ComPtr<IAudioTransformOutput> output;
    if (SUCCEEDED(hr))
        hr = transform.As(IID_IAudioTransformOutput, &output);
    if (SUCCEEDED(hr))
        hr = output->SetOutputType(&pcm);
    ComPtr<IBaseFilter> encoder;
    if (SUCCEEDED(hr))
        hr = AddModule(m_target.audioEncoder, u"Audio Encoder", encoder);
    if (SUCCEEDED(hr))
        hr = m_graph->ConnectDirect(FirstPin(transform, PINDIR_OUTPUT), FirstPin(encoder, PINDIR_INPUT), &pcm);
    if (SUCCEEDED(hr))
        hr = ConfigureAudioEncoder(m_target, encoder);
    return SUCCEEDED(hr) ? ConnectToWriter(encoder) : hr;
}

HRESULT ConversionChain::ConnectToWriter(IBaseFilter* encoder)
{
    const ComPtr<IPin> input = FirstPin(m_writer, PINDIR_INPUT, true);
    if (!input)
        return VFW_E_NO_ACCEPTABLE_TYPES;
    return m_graph->Connect(FirstPin(encoder, PINDIR_OUTPUT), input);
}

HRESULT ConversionChain::Run()
{
    ComPtr<IMediaControl> control;
    ComPtr<IMediaEvent> events;
    HRESULT hr = m_graph.As(IID_IMediaControl, &control);
    if (SUCCEEDED(hr))
        hr = m_graph.As(IID_IMediaEvent, &events);
    if (SUCCEEDED(hr))
        hr = control->Run();
    if (FAILED(hr))
        return hr;
    LONG code = 0;
    hr = events->WaitForCompletion(COMPLETION_TIMEOUT_MS, &code);
    const HRESULT stopped = control->Stop();
    if (SUCCEEDED(hr) && code != EC_COMPLETE)
        hr = E_FAIL;
    if (SUCCEEDED(hr))
        hr = stopped;
    const HRESULT removed = m_graph->RemoveFilter(m_writer);
    m_writer.Reset();
    return SUCCEEDED(hr) ? removed : hr;
}

} // namespace conversionbench
