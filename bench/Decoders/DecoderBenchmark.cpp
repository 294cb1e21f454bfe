// Decoding whole files through the graph (RenderFile into test renderers
// that take YV12 pictures and PCM) beside `ffmpeg -threads N -i FILE -f null -`
// with the same number of decoding threads. Compare the Graph/... and
// Ffmpeg/... times of one file and thread count for the ratio.

#include "Filters/VxTRnd/TestRendererTypes.h"
#include "Media/Filters/DecoderFilter.h"
#include "Platform/Com/ComApi.h"
#include "Platform/DirectShow/Interfaces/ControlInterfaces.h"
#include "Platform/DirectShow/Interfaces/GraphInterfaces.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"
#include "Platform/DirectShow/Base/MediaType.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Source {
    const char* name;
    const char* file;
    const char* arguments;
};

// Ten seconds of 640x360 at 25 frames a second with stereo sound.
const Source SOURCES[] = {
    {"h264_aac_mp4", "h264_aac.mp4", "-c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac -b:a 128k"},
    {"mpeg4_mp3_avi", "mpeg4_mp3.avi", "-c:v mpeg4 -vtag XVID -q:v 4 -bf 2 -c:a libmp3lame -b:a 128k"},
    {"mpeg2_ac3_vob", "mpeg2_ac3.mpg", "-c:v mpeg2video -b:v 4M -bf 2 -c:a ac3 -b:a 192k -f vob"},
    {"flv1_mp3_flv", "flv1_mp3.flv", "-c:v flv -q:v 4 -c:a libmp3lame -b:a 128k -ar 44100"},
};

class Fixtures {
public:
    Fixtures()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ravlo-decoder-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_folder = pattern;
    }
    ~Fixtures()
    {
        std::error_code ignored;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, ignored);
    }
    std::string Path(const Source& source)
    {
        const std::string path = (m_folder / source.file).string();
        if (!std::filesystem::exists(path)) {
            const std::string command = std::string("ffmpeg -nostdin -hide_banner -loglevel error -y ") +
                                        "-f lavfi -i testsrc2=size=640x360:rate=25:duration=10 " +
                                        "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=10 -ac 2 " +
                                        source.arguments + " '" + path + "'";
            if (std::system(command.c_str()) != 0)
                return {};
        }
        return path;
    }

private:
    std::filesystem::path m_folder;
};

Fixtures& SharedFixtures()
{
    static Fixtures fixtures;
    return fixtures;
}

HRESULT AddRenderer(IGraphBuilder* graph, const std::vector<MediaType>& accepted, const char16_t* name)
{
    ComPtr<IBaseFilter> renderer;
    HRESULT hr = CoCreateInstance(CLSID_VxTestRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                  renderer.ReleaseAndGetVoidAddressOf());
    ComPtr<TestRendererTypes> types;
    if (SUCCEEDED(hr))
        hr = renderer.As(IID_TestRendererTypes, &types);
    for (const MediaType& type : accepted)
        if (SUCCEEDED(hr))
            hr = types->AddAcceptedType(&type);
    return SUCCEEDED(hr) ? graph->AddFilter(renderer, name) : hr;
}

HRESULT DecodeThroughGraph(const std::string& path)
{
    ComPtr<IGraphBuilder> graph;
    HRESULT hr = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                  graph.ReleaseAndGetVoidAddressOf());
    if (SUCCEEDED(hr))
        hr = AddRenderer(graph, {{MEDIATYPE_Video, MEDIASUBTYPE_YV12, FORMAT_VideoInfo}}, u"TRND00000000");
    if (SUCCEEDED(hr))
        hr = AddRenderer(graph, {{MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx}}, u"TRND00000001");
    const std::u16string wide(path.begin(), path.end());
    if (SUCCEEDED(hr))
        hr = graph->RenderFile(wide.c_str(), nullptr);
    ComPtr<IMediaControl> control;
    ComPtr<IMediaEvent> events;
    if (SUCCEEDED(hr))
        hr = graph.As(IID_IMediaControl, &control);
    if (SUCCEEDED(hr))
        hr = graph.As(IID_IMediaEvent, &events);
    if (SUCCEEDED(hr))
        hr = control->Run();
    LONG code = 0;
    if (SUCCEEDED(hr))
        hr = events->WaitForCompletion(120000, &code);
    if (control)
        control->Stop();
    return SUCCEEDED(hr) && code != EC_COMPLETE ? E_FAIL : hr;
}

void Graph(benchmark::State& state, const Source* source)
{
    const std::string path = SharedFixtures().Path(*source);
    if (path.empty()) {
        state.SkipWithError("ffmpeg could not make the file");
        return;
    }
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    Media::DecoderFilter::SetThreadCount(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (FAILED(DecodeThroughGraph(path))) {
            state.SkipWithError("the graph did not decode the file");
            break;
        }
    }
    Media::DecoderFilter::SetThreadCount(0);
    CoUninitialize();
}

void Ffmpeg(benchmark::State& state, const Source* source)
{
    const std::string path = SharedFixtures().Path(*source);
    if (path.empty()) {
        state.SkipWithError("ffmpeg could not make the file");
        return;
    }
    const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -threads " +
                                std::to_string(state.range(0)) + " -i '" + path + "' -f null -";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("ffmpeg failed");
            break;
        }
    }
}

const bool registered = [] {
    for (const Source& source : SOURCES) {
        for (const char* kind : {"Graph", "Ffmpeg"}) {
            const std::string name = std::string(kind) + "/" + source.name;
            auto* benchmark = benchmark::RegisterBenchmark(name.c_str(), kind[0] == 'G' ? &Graph : &Ffmpeg, &source);
            benchmark->ArgName("threads")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
        }
    }
    return true;
}();

} // namespace
