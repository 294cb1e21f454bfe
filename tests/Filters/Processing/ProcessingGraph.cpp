/*
 * Runs processing modules inside a real filter graph and writes their output to files that can be
 * probed. RunChain links source, modules and sink one after another, lets each module be
 * configured between its two links, and optionally plays the graph to its end. The result keeps
 * the graph and modules, so tests can go on calling them. WriteRawVideo and WriteWave describe the
 * stream and leave the packets to WriteAll.
 */
#include "ProcessingGraph.h"

#include "Media/Muxer.h"
#include "Platform/Com/ComApi.h"
#include "Platform/DirectShow/Graph/PinQueries.h"
#include "Platform/DirectShow/Interfaces/ControlInterfaces.h"
#include "Platform/DirectShow/Interfaces/GraphInterfaces.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <cstring>

namespace processingtest {

namespace {

// The stream is added with a time base of 100 ns, so sample times serve as timestamps unchanged. A
// failed write is caught at the top of the next round, or by the final return after the last
// sample, and Finish is called only if all went well.
HRESULT WriteAll(const char* format, const std::string& path, const AVCodecParameters& parameters,
                 const std::vector<TimedSample>& samples)
{
    std::unique_ptr<Media::Muxer> muxer;
    HRESULT hr = Media::Muxer::Create(format, path.c_str(), &muxer);
    int index = 0;
    if (SUCCEEDED(hr))
        hr = muxer->AddStream(parameters, {1, 10'000'000}, &index);
    for (const TimedSample& sample : samples) {
        if (FAILED(hr))
            return hr;
        Media::PacketPtr packet = Media::MakePacket();
        if (!packet || av_new_packet(packet.get(), static_cast<int>(sample.data.size())) < 0)
            return E_OUTOFMEMORY;
        std::memcpy(packet->data, sample.data.data(), sample.data.size());
        packet->pts = sample.start;
        // Each packet is a key frame in display order, so decoding and presentation times are the
        // same.
        packet->dts = sample.start;
        packet->duration = sample.stop - sample.start;
        packet->flags |= AV_PKT_FLAG_KEY;
        hr = muxer->WritePacket(index, *packet);
    }
    return SUCCEEDED(hr) ? muxer->Finish() : hr;
}

} // namespace

std::vector<BYTE> ChainResult::Bytes() const
{
    std::vector<BYTE> all;
    for (const TimedSample& s : samples)
        all.insert(all.end(), s.data.begin(), s.data.end());
    return all;
}

// A failed creation shows only as a null pointer, so callers must test it; RunChain reports it as
// REGDB_E_CLASSNOTREG.
ComPtr<IBaseFilter> CreateModule(REFCLSID clsid)
{
    ComPtr<IBaseFilter> filter;
    CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, filter.ReleaseAndGetVoidAddressOf());
    return filter;
}

ChainResult RunChain(const MediaType& sourceType, std::vector<TimedSample> samples, std::vector<ChainStep> steps,
                     bool run)
{
    ChainResult result;
    ComPtr<IGraphBuilder>& graph = result.graph;
    result.hr = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                 graph.ReleaseAndGetVoidAddressOf());
    if (FAILED(result.hr))
        return result;
    ComPtr<IBaseFilter> source(new TestSupport::PushSource(sourceType, std::move(samples)));
    // Anything uncompressed the modules make.
    auto* sinkFilter = new TestSupport::RecordingSink(
        [](const MediaType& type) { return type.majortype == MEDIATYPE_Audio || type.majortype == MEDIATYPE_Video; });
    ComPtr<IBaseFilter> sink(sinkFilter);
    graph->AddFilter(source, u"Source");
    graph->AddFilter(sink, u"Sink");

    ComPtr<IPin> upstream = FilterPins(source, PINDIR_OUTPUT).front();
    // The type asked for on the next link, null when the pins may agree on one themselves. It is
    // null for the first link, where the source offers its own.
    const AM_MEDIA_TYPE* linkType = nullptr;
    // Taken by reference because linkType points into the step's outputType after the round ends;
    // a copy would leave it dangling.
    for (ChainStep& step : steps) {
        ComPtr<IBaseFilter> module = CreateModule(step.clsid);
        if (!module) {
            result.hr = REGDB_E_CLASSNOTREG;
            return result;
        }
        result.modules.push_back(module);
        graph->AddFilter(module, nullptr);
        // The order matters: the input is linked first, then the module is configured, and its
        // output is linked in the next round or to the sink. Settings that are fixed by the output
        // link can therefore still be made.
        result.hr = graph->ConnectDirect(upstream, FilterPins(module, PINDIR_INPUT).front(), linkType);
        if (SUCCEEDED(result.hr) && step.configure)
            result.hr = step.configure(module);
        if (FAILED(result.hr))
            return result;
        upstream = FilterPins(module, PINDIR_OUTPUT).front();
        linkType = step.outputType.IsValid() ? &step.outputType : nullptr;
    }
    result.hr = graph->ConnectDirect(upstream, sinkFilter->In(), linkType);
    if (FAILED(result.hr))
        return result;
    // Read before the early return, so a chain that is only linked reports its final type too.
    sinkFilter->In()->ConnectionMediaType(&result.outputType);
    if (!run)
        return result;

    ComPtr<IMediaControl> control;
    ComPtr<IMediaEvent> events;
    graph.As(IID_IMediaControl, &control);
    graph.As(IID_IMediaEvent, &events);
    // Playback gets 20 seconds; running out of time makes the wait fail. An end for another reason
    // than EC_COMPLETE, such as an error, is turned into E_FAIL.
    result.hr = control->Run();
    LONG code = 0;
    if (SUCCEEDED(result.hr))
        result.hr = events->WaitForCompletion(20'000, &code);
    if (SUCCEEDED(result.hr) && code != EC_COMPLETE)
        result.hr = E_FAIL;
    // Stopped even after a failure, and before the list is read, so what was received up to then
    // is still returned beside the error.
    control->Stop();
    result.samples = sinkFilter->In()->Samples();
    return result;
}

HRESULT WriteRawVideo(const std::string& path, Media::PictureFormat format, int width, int height,
                      const std::vector<TimedSample>& frames)
{
    AVCodecParameters parameters = {};
    parameters.codec_type = AVMEDIA_TYPE_VIDEO;
    parameters.codec_id = AV_CODEC_ID_RAWVIDEO;
    parameters.width = width;
    parameters.height = height;
    parameters.format = Media::PixelFormatOf(format);
    // NUT names the picture layout by its tag.
    parameters.codec_tag = avcodec_pix_fmt_to_codec_tag(static_cast<AVPixelFormat>(parameters.format));
    parameters.sample_aspect_ratio = {1, 1};
    return WriteAll("nut", path, parameters, frames);
}

HRESULT WriteWave(const std::string& path, int rate, int channels, const std::vector<BYTE>& pcm)
{
    AVCodecParameters parameters = {};
    parameters.codec_type = AVMEDIA_TYPE_AUDIO;
    parameters.codec_id = AV_CODEC_ID_PCM_S16LE;
    parameters.sample_rate = rate;
    parameters.format = AV_SAMPLE_FMT_S16;
    av_channel_layout_default(&parameters.ch_layout, channels);
    parameters.bits_per_coded_sample = 16;
    parameters.block_align = 2 * channels;
    // The whole sound goes out as one packet whose length follows from its size: 44100 bytes of
    // mono are 22050 frames, and at 22050 Hz that is 10'000'000, one second. Multiplying before
    // dividing keeps the fraction.
    const LONGLONG frames = static_cast<LONGLONG>(pcm.size()) / (2 * channels);
    TimedSample all{pcm, 0, frames * 10'000'000 / rate};
    return WriteAll("wav", path, parameters, {all});
}

} // namespace processingtest
