// Decoding whole files through the graph (RenderFile into test renderers
// that take YV12 pictures and PCM) beside `ffmpeg -threads N -i FILE -f null -`
// decoding the same streams with the same number of decoding threads.
// Every ffmpeg time holds the tool's process start-up, which its startup_ms
// gives (`ffmpeg -version`): compare Graph/... with Ffmpeg/... and with
// Ffmpeg/... less startup_ms. cpu_ms is the CPU time of every thread of the
// graph, or of the ffmpeg process, per run; on a loaded machine it moves
// less than the wall time. build_ms is the graph's RenderFile part.

#include "Filters/VxTRnd/TestRendererTypes.h"
#include "Media/Filters/DecoderFilter.h"
#include "Platform/Com/ComApi.h"
#include "Platform/DirectShow/Base/MediaType.h"
#include "Platform/DirectShow/Interfaces/ControlInterfaces.h"
#include "Platform/DirectShow/Interfaces/GraphInterfaces.h"
#include "Platform/DirectShow/Interfaces/MediaGuids.h"
#include "Platform/DirectShow/Interfaces/PinInterfaces.h"
#include "tests/Media/SystemFilters/Splitters/TypeOneDvAvi.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

enum class Sound {
    None,
    Tone,
    // Hand-written AMR-NB frames: Debian's ffmpeg has no AMR encoder.
    Amr,
};

struct FixtureKind {
    const char* name;
    const char* file;
    // Picture size of the video stream; none for a sound-only file.
    const char* pictureSize;
    Sound sound;
    const char* arguments;
    // Made as raw DV, then rewrapped as one interleaved AVI stream, which
    // the ffmpeg tool cannot write.
    bool typeOneDv = false;
};

// Ten seconds at 25 frames a second. DV is PAL, H.263 needs one of its
// standard sizes (CIF here); everything else is 640x360.
const FixtureKind KINDS[] = {
    {"mpeg4_mp3_avi", "mpeg4_mp3.avi", "640x360", Sound::Tone,
     "-c:v mpeg4 -vtag XVID -q:v 4 -bf 2 -c:a libmp3lame -b:a 128k -ac 2"},
    {"mjpeg_pcm_avi", "mjpeg_pcm.avi", "640x360", Sound::Tone,
     "-c:v mjpeg -pix_fmt yuvj420p -q:v 4 -c:a pcm_s16le -ac 2"},
    {"dv_type1_avi", "dv_type1.avi", "720x576", Sound::Tone, "-c:v dvvideo -pix_fmt yuv420p -c:a pcm_s16le -ac 2 -f dv",
     true},
    {"dv_type2_avi", "dv_type2.avi", "720x576", Sound::Tone, "-c:v dvvideo -pix_fmt yuv420p -c:a pcm_s16le -ac 2"},
    {"dv_raw", "raw.dv", "720x576", Sound::Tone, "-c:v dvvideo -pix_fmt yuv420p -c:a pcm_s16le -ac 2 -f dv"},
    {"pcm_wav", "pcm.wav", nullptr, Sound::Tone, "-c:a pcm_s16le -ac 2"},
    {"ima_adpcm_wav", "ima_adpcm.wav", nullptr, Sound::Tone, "-c:a adpcm_ima_wav -ac 2"},
    {"g726_wav", "g726.wav", nullptr, Sound::Tone, "-c:a g726 -b:a 32k -ar 8000 -ac 1"},
    {"mpeg1_mp2_vcd", "mpeg1_mp2.mpg", "640x360", Sound::Tone,
     "-c:v mpeg1video -b:v 2M -c:a mp2 -b:a 224k -ar 44100 -ac 2 -f vcd"},
    {"mpeg2_mp2_ps", "mpeg2_mp2.mpg", "640x360", Sound::Tone,
     "-c:v mpeg2video -b:v 4M -bf 2 -c:a mp2 -b:a 192k -ac 2 -f svcd"},
    {"mpeg2_ac3_vob", "mpeg2_ac3.vob", "640x360", Sound::Tone,
     "-c:v mpeg2video -b:v 4M -bf 2 -c:a ac3 -b:a 192k -ac 2 -f vob"},
    {"mpeg2_lpcm_vob", "mpeg2_lpcm.vob", "640x360", Sound::Tone,
     "-c:v mpeg2video -b:v 4M -bf 2 -c:a pcm_dvd -ac 2 -f vob"},
    {"mpeg2_mp2_ts", "mpeg2_mp2.ts", "640x360", Sound::Tone,
     "-c:v mpeg2video -b:v 4M -bf 2 -c:a mp2 -b:a 192k -ac 2 -f mpegts"},
    {"h264_aac_mp4", "h264_aac.mp4", "640x360", Sound::Tone,
     "-c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac -b:a 128k -ac 2"},
    {"mpeg4_aac_mp4", "mpeg4_aac.mp4", "640x360", Sound::Tone, "-c:v mpeg4 -q:v 4 -bf 2 -c:a aac -b:a 128k -ac 2"},
    {"h263_amr_3gp", "h263_amr.3gp", "352x288", Sound::Amr, "-c:v h263 -q:v 4 -c:a copy"},
    {"flv1_mp3_flv", "flv1_mp3.flv", "640x360", Sound::Tone,
     "-c:v flv -q:v 4 -c:a libmp3lame -b:a 128k -ar 44100 -ac 2"},
    {"wmv2_wma2_asf", "wmv2_wma2.asf", "640x360", Sound::Tone, "-c:v wmv2 -q:v 4 -c:a wmav2 -b:a 128k -ac 2"},
    {"mp3", "sound.mp3", nullptr, Sound::Tone, "-c:a libmp3lame -b:a 128k -ac 2"},
};

// Ten seconds of 20 ms frames.
constexpr int AMR_FRAMES = 500;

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
    // Made on first use; empty when it could not be made.
    std::string Path(const FixtureKind& kind)
    {
        const std::string path = (m_folder / kind.file).string();
        if (!std::filesystem::exists(path) && !Make(kind, path)) {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
            return {};
        }
        return path;
    }

private:
    bool Make(const FixtureKind& kind, const std::string& path)
    {
        std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y ";
        if (kind.pictureSize)
            command += std::string("-f lavfi -i testsrc2=size=") + kind.pictureSize + ":rate=25:duration=10 ";
        if (kind.sound == Sound::Tone)
            command += "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=10 ";
        if (kind.sound == Sound::Amr) {
            const std::string speech = (m_folder / "speech.amr").string();
            if (!WriteAmrFile(speech))
                return false;
            command += "-i '" + speech + "' ";
        }
        const std::string made = kind.typeOneDv ? path + ".dv" : path;
        command += std::string(kind.arguments) + " '" + made + "'";
        if (std::system(command.c_str()) != 0)
            return false;
        if (!kind.typeOneDv)
            return true;
        const bool rewrapped = WriteTypeOneDvAvi(made, path);
        std::error_code ignored;
        std::filesystem::remove(made, ignored);
        return rewrapped;
    }

    // AMR-NB storage format: the magic line, then 12.2 kbit/s frames of a
    // header byte and 31 bytes of speech bits, all zero; the decoder does
    // the same work per frame whatever the bits say.
    static bool WriteAmrFile(const std::string& path)
    {
        std::ofstream file(path, std::ios::binary);
        file << "#!AMR\n";
        const std::array<char, 32> frame = {0x3C};
        for (int i = 0; i < AMR_FRAMES; ++i)
            file.write(frame.data(), frame.size());
        return static_cast<bool>(file);
    }

    std::filesystem::path m_folder;
};

// User and system time of this process's threads (RUSAGE_SELF) or of its
// finished children (RUSAGE_CHILDREN).
double CpuMilliseconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    const auto milliseconds = [](const timeval& time) { return time.tv_sec * 1e3 + time.tv_usec / 1e3; };
    return milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
}

Fixtures& SharedFixtures()
{
    static Fixtures fixtures;
    return fixtures;
}

HRESULT AddRenderer(IGraphBuilder* graph, const MediaType& accepted, const char16_t* name, IBaseFilter** added)
{
    ComPtr<IBaseFilter> renderer;
    HRESULT hr = CoCreateInstance(CLSID_VxTestRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                  renderer.ReleaseAndGetVoidAddressOf());
    ComPtr<TestRendererTypes> types;
    if (SUCCEEDED(hr))
        hr = renderer.As(IID_TestRendererTypes, &types);
    if (SUCCEEDED(hr))
        hr = types->AddAcceptedType(&accepted);
    if (SUCCEEDED(hr))
        hr = graph->AddFilter(renderer, name);
    if (SUCCEEDED(hr))
        *added = renderer.Detach();
    return hr;
}

// S_OK when the renderer's input pin is connected: RenderFile may succeed
// with a stream left out, which would make the comparison unfair.
HRESULT CheckConnected(IBaseFilter* renderer)
{
    ComPtr<IEnumPins> pins;
    HRESULT hr = renderer->EnumPins(&pins);
    ComPtr<IPin> input;
    if (SUCCEEDED(hr))
        hr = pins->Next(1, &input, nullptr);
    ComPtr<IPin> peer;
    if (hr == S_OK)
        hr = input->ConnectedTo(&peer);
    return hr == S_OK ? S_OK : E_FAIL;
}

HRESULT DecodeThroughGraph(const FixtureKind& kind, const std::string& path, double* buildMilliseconds)
{
    ComPtr<IGraphBuilder> graph;
    HRESULT hr = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                  graph.ReleaseAndGetVoidAddressOf());
    std::vector<ComPtr<IBaseFilter>> renderers;
    if (SUCCEEDED(hr) && kind.pictureSize)
        hr = AddRenderer(graph, {MEDIATYPE_Video, MEDIASUBTYPE_YV12, FORMAT_VideoInfo}, u"TRND00000000",
                         &renderers.emplace_back());
    if (SUCCEEDED(hr) && kind.sound != Sound::None)
        hr = AddRenderer(graph, {MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx}, u"TRND00000001",
                         &renderers.emplace_back());
    const std::u16string wide(path.begin(), path.end());
    const auto building = std::chrono::steady_clock::now();
    if (SUCCEEDED(hr))
        hr = graph->RenderFile(wide.c_str(), nullptr);
    const std::chrono::duration<double, std::milli> built = std::chrono::steady_clock::now() - building;
    *buildMilliseconds += built.count();
    for (const ComPtr<IBaseFilter>& renderer : renderers)
        if (hr == S_OK)
            hr = CheckConnected(renderer);
    ComPtr<IMediaControl> control;
    ComPtr<IMediaEvent> events;
    if (hr == S_OK)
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
    if (hr == S_FALSE || (SUCCEEDED(hr) && code != EC_COMPLETE))
        return E_FAIL;
    return hr;
}

void Graph(benchmark::State& state, const FixtureKind* kind)
{
    const std::string path = SharedFixtures().Path(*kind);
    if (path.empty()) {
        state.SkipWithError("ffmpeg could not make the file");
        return;
    }
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    Media::DecoderFilter::SetThreadCount(static_cast<int>(state.range(0)));
    const double cpu = CpuMilliseconds(RUSAGE_SELF);
    double building = 0;
    for (auto _ : state) {
        if (FAILED(DecodeThroughGraph(*kind, path, &building))) {
            state.SkipWithError("the graph did not decode every stream of the file");
            break;
        }
    }
    const double used = CpuMilliseconds(RUSAGE_SELF) - cpu;
    state.counters["cpu_ms"] = benchmark::Counter(used, benchmark::Counter::kAvgIterations);
    state.counters["build_ms"] = benchmark::Counter(building, benchmark::Counter::kAvgIterations);
    Media::DecoderFilter::SetThreadCount(0);
    CoUninitialize();
}

// Runs the command through the shell and adds its wall and CPU time.
bool RunTimed(const std::string& command, double* wallMilliseconds, double* cpuMilliseconds)
{
    const double cpu = CpuMilliseconds(RUSAGE_CHILDREN);
    const auto start = std::chrono::steady_clock::now();
    const bool ran = std::system(command.c_str()) == 0;
    const std::chrono::duration<double, std::milli> wall = std::chrono::steady_clock::now() - start;
    *wallMilliseconds += wall.count();
    *cpuMilliseconds += CpuMilliseconds(RUSAGE_CHILDREN) - cpu;
    return ran;
}

// The time is the decoding command's; the tool's bare start-up, run just
// before it each time so that both see the same load, goes in startup_ms.
void Ffmpeg(benchmark::State& state, const FixtureKind* kind)
{
    const std::string path = SharedFixtures().Path(*kind);
    if (path.empty()) {
        state.SkipWithError("ffmpeg could not make the file");
        return;
    }
    // The streams the graph renders, and only those.
    std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -threads " + std::to_string(state.range(0)) +
                          " -i '" + path + "'";
    if (kind->pictureSize)
        command += " -map 0:v:0";
    if (kind->sound != Sound::None)
        command += " -map 0:a:0";
    command += " -f null -";
    double startup = 0;
    double startupCpu = 0;
    double decodingCpu = 0;
    for (auto _ : state) {
        double decoding = 0;
        if (!RunTimed("ffmpeg -hide_banner -version > /dev/null", &startup, &startupCpu) ||
            !RunTimed(command, &decoding, &decodingCpu)) {
            state.SkipWithError("ffmpeg failed");
            break;
        }
        state.SetIterationTime(decoding / 1e3);
    }
    state.counters["cpu_ms"] = benchmark::Counter(decodingCpu, benchmark::Counter::kAvgIterations);
    state.counters["startup_ms"] = benchmark::Counter(startup, benchmark::Counter::kAvgIterations);
    state.counters["startup_cpu_ms"] = benchmark::Counter(startupCpu, benchmark::Counter::kAvgIterations);
}

const bool registered = [] {
    for (const FixtureKind& kind : KINDS) {
        auto* graph = benchmark::RegisterBenchmark((std::string("Graph/") + kind.name).c_str(), &Graph, &kind);
        graph->UseRealTime();
        auto* ffmpeg = benchmark::RegisterBenchmark((std::string("Ffmpeg/") + kind.name).c_str(), &Ffmpeg, &kind);
        ffmpeg->UseManualTime();
        for (auto* benchmark : {graph, ffmpeg})
            benchmark->ArgName("threads")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
