/*
 * Builds and runs a graph of picture source, encoder and file sink, makes the raw input with
 * ffmpeg and measures the output with ffprobe. The calls depend on each other: Create supplies the
 * graph and encoder, AddSource the source that ConnectInput links, and ConnectOutput the sink,
 * before RunToEnd streams it all. ConnectOutput and RunToEnd may be repeated for another pass.
 * Pictures are cached for the life of the process and shared between graphs.
 */
#include "EncoderGraph.h"

#include "tests/Media/MediaFixtures.h"

#include "Platform/Com/ComApi.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>

namespace VideoEncoderTest {

namespace {

// The frames ffmpeg's lavfi input makes of graph, cached under name.
const RawPictures& MadePictures(const std::string& name, const std::string& inputs)
{
    static std::mutex lock;
    static std::map<std::string, RawPictures> made;
    // Held while ffmpeg runs, so two threads asking for the same name do not both write its file.
    // The returned reference outlives the lock because std::map never moves its elements on
    // insertion.
    std::lock_guard<std::mutex> guard(lock);
    RawPictures& pictures = made[name];
    // Empty data means not made yet or failed, so a failed run is tried again on the next call.
    // Callers see the failure as empty pictures, which AddSource turns into E_FAIL.
    if (!pictures.data.empty())
        return pictures;
    const std::string path = MediaTest::TemporaryPath(name + ".yuv");
    // inputs reaches the shell as it stands, so the caller quotes whatever the shell would
    // interpret. At 320x240 a yuv420p picture takes 115200 bytes, so one second at 25 pictures is
    // 2880000 bytes.
    const std::string command = "ffmpeg -hide_banner -loglevel error -nostdin -y " + inputs +
                                " -pix_fmt yuv420p -f rawvideo '" + path + "'";
    if (std::system(command.c_str()) != 0)
        return pictures;
    std::ifstream file(path, std::ios::binary);
    pictures.data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    pictures.width = PICTURE_WIDTH;
    pictures.height = PICTURE_HEIGHT;
    return pictures;
}

std::string Pattern(int seconds)
{
    return "testsrc2=size=" + std::to_string(PICTURE_WIDTH) + "x" + std::to_string(PICTURE_HEIGHT) +
           ":rate=25:duration=" + std::to_string(seconds);
}

} // namespace

const RawPictures& TestPictures(int seconds)
{
    return MadePictures("pattern" + std::to_string(seconds), "-f lavfi -i " + Pattern(seconds));
}

const RawPictures& ComplexityStepPictures()
{
    // The noise filter is chained to the second input only. The concat then gives 15 * 25 + 5 * 25
    // = 500 pictures.
    return MadePictures("step", "-f lavfi -i " + Pattern(15) + " -f lavfi -i " + Pattern(5) +
                                    ",noise=alls=40:allf=t -filter_complex '[0:v][1:v]concat=n=2:v=1[v]' -map '[v]'");
}

EncoderGraph::~EncoderGraph()
{
    // Streaming has to end before filters leave the graph. Each pointer is tested because setup
    // may have stopped halfway.
    if (control_)
        control_->Stop();
    if (graph_) {
        if (encoder_)
            graph_->RemoveFilter(encoder_.Get());
        if (source_)
            graph_->RemoveFilter(source_);
        if (sink_)
            graph_->RemoveFilter(sink_);
    }
    // source_ and sink_ are plain pointers, so the references taken with AddRef are given back by
    // hand, after the graph has let go of the filters.
    if (source_)
        source_->Release();
    if (sink_)
        sink_->Release();
}

HRESULT EncoderGraph::Create(REFCLSID encoder)
{
    HRESULT hr = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                  reinterpret_cast<void**>(&graph_));
    if (SUCCEEDED(hr))
        hr = graph_->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control_));
    if (SUCCEEDED(hr))
        hr = graph_->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&events_));
    if (SUCCEEDED(hr)) {
        ComPtr<IMediaFilter> clock;
        // Without a reference clock the graph runs as fast as the encoder can go, not in real
        // time. A failure here is ignored, as it would only cost time.
        if (SUCCEEDED(graph_->QueryInterface(IID_IMediaFilter, reinterpret_cast<void**>(&clock))))
            clock->SetSyncSource(nullptr);
    }
    if (SUCCEEDED(hr))
        hr = CoCreateInstance(encoder, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                              reinterpret_cast<void**>(&encoder_));
    if (SUCCEEDED(hr))
        hr = graph_->AddFilter(encoder_.Get(), u"Video Encoder");
    return hr;
}

HRESULT EncoderGraph::AddSource(const RawPictures& pictures, Media::PictureFormat format, bool videoInfo2)
{
    if (pictures.data.empty())
        return E_FAIL;
    source_ = new RawPictureSource(pictures, format, videoInfo2);
    source_->AddRef();
    return graph_->AddFilter(source_, u"Picture source");
}

IPin* EncoderGraph::EncoderPin(PIN_DIRECTION direction) const
{
    // Needs a successful Create. The first pin with the wanted direction wins, and null means
    // there is none.
    ComPtr<IEnumPins> pins;
    if (FAILED(encoder_->EnumPins(&pins)))
        return nullptr;
    IPin* pin = nullptr;
    while (pins->Next(1, &pin, nullptr) == S_OK) {
        PIN_DIRECTION found;
        pin->QueryDirection(&found);
        // The filter holds its pins; the caller borrows this one.
        pin->Release();
        if (found == direction)
            return pin;
    }
    return nullptr;
}

HRESULT EncoderGraph::ConnectInput()
{
    RawPicturePin* out = source_->Pin();
    return graph_->ConnectDirect(out, EncoderPin(PINDIR_INPUT), &out->OfferedType());
}

HRESULT EncoderGraph::ConnectOutput(const std::string& formatName, const std::string& path)
{
    // The encoder's output is still linked to the old sink, which must leave the graph before the
    // pin can take a new one. A pointer got from Sink() earlier loses this class's reference here.
    if (sink_) {
        graph_->RemoveFilter(sink_);
        sink_->Release();
    }
    sink_ = new EncodedFileSink(formatName, path);
    sink_->AddRef();
    HRESULT hr = graph_->AddFilter(sink_, u"File sink");
    if (SUCCEEDED(hr))
        hr = graph_->Connect(EncoderPin(PINDIR_OUTPUT), sink_->InputPin());
    return hr;
}

HRESULT EncoderGraph::RunToEnd(LONG* eventCode)
{
    HRESULT hr = control_->Run();
    if (FAILED(hr))
        return hr;
    constexpr LONG TIMEOUT_MS = 60000;
    // Success only says that the graph ended within the 60 seconds. An abort event also ends the
    // wait, so the caller must look at eventCode. The graph is stopped even after a timeout.
    hr = events_->WaitForCompletion(TIMEOUT_MS, eventCode);
    control_->Stop();
    return hr;
}

namespace {

double Rate(const std::string& text)
{
    // ffprobe gives rates as fractions: "25/1" becomes 25 and "30000/1001" about 29.97. A zero
    // denominator, as in "0/0", gives 0 instead of a division by zero.
    const size_t slash = text.find('/');
    if (slash == std::string::npos)
        return std::atof(text.c_str());
    const double den = std::atof(text.c_str() + slash + 1);
    return den > 0 ? std::atof(text.substr(0, slash).c_str()) / den : 0;
}

} // namespace

VideoProbe ProbeVideo(const std::string& path)
{
    VideoProbe probe;
    const std::string quoted = "'" + path + "'";
    // key=value lines of the first video stream and the format.
    std::istringstream fields(MediaTest::CommandOutput(
        "ffprobe -v error -select_streams v:0 -show_entries "
        "stream=codec_name,profile,level,width,height,codec_tag_string,avg_frame_rate:format=duration "
        "-of default=noprint_wrappers=1 " + quoted));
    std::map<std::string, std::string> values;
    for (std::string line; std::getline(fields, line);)
        if (const size_t equals = line.find('='); equals != std::string::npos)
            values[line.substr(0, equals)] = line.substr(equals + 1);
    probe.codec = values["codec_name"];
    probe.profile = values["profile"];
    probe.level = std::atoi(values["level"].c_str());
    probe.width = std::atoi(values["width"].c_str());
    probe.height = std::atoi(values["height"].c_str());
    probe.codecTag = values["codec_tag_string"];
    probe.frameRate = Rate(values["avg_frame_rate"]);
    probe.duration = std::atof(values["duration"].c_str());
    std::istringstream sizes(MediaTest::ProbeEntry(path, "packet=size", "v:0"));
    long long bytes = 0;
    for (long long size = 0; sizes >> size;)
        bytes += size;
    if (probe.duration > 0)
        probe.kilobitsPerSecond = static_cast<double>(bytes) * 8 / probe.duration / 1000;
    std::istringstream types(MediaTest::ProbeEntry(path, "frame=pict_type", "v:0"));
    for (std::string type; types >> type;)
        probe.pictureTypes += type;
    // Counts decoded pictures, not packets, and relies on each type being a single letter.
    probe.frames = static_cast<long long>(probe.pictureTypes.size());
    return probe;
}

} // namespace VideoEncoderTest
