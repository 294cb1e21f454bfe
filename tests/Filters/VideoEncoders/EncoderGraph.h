#pragma once
// The graph the video chain builds around one encoder module: a source of
// uncompressed pictures connected directly to the encoder's input, the
// encoder's output connected to a file-writing renderer; and ffprobe's
// view of the file written.

#include "EncodedFileSink.h"
#include "RawPictureSource.h"

#include "Platform/Com/ComPtr.h"
#include "Platform/DirectShow/Interfaces/DirectShowInterfaces.h"

#include <string>

namespace VideoEncoderTest {

constexpr int PICTURE_WIDTH = 320;
constexpr int PICTURE_HEIGHT = 240;
constexpr double FRAME_RATE = 25.0;

// A moving test pattern with detail, made by the ffmpeg tool once per length.
const RawPictures& TestPictures(int seconds);
// 20 seconds: 15 of the pattern, then 5 of it under heavy noise. A single
// pass spends its bits before it sees the expensive end.
const RawPictures& ComplexityStepPictures();

class EncoderGraph {
public:
    ~EncoderGraph();

    // The encoder comes from its module through CoCreateInstance.
    HRESULT Create(REFCLSID encoder);
    HRESULT AddSource(const RawPictures& pictures, Media::PictureFormat format, bool videoInfo2 = false);
    // ConnectDirect with the source's type, as the chain links them.
    HRESULT ConnectInput();
    // Replaces the sink of an earlier run (a first pass) with a new one.
    HRESULT ConnectOutput(const std::string& formatName, const std::string& path);
    // Runs until EC_COMPLETE or a failure event, then stops.
    HRESULT RunToEnd(LONG* eventCode);

    IBaseFilter* Encoder() const { return encoder_.Get(); }
    IGraphBuilder* Graph() const { return graph_.Get(); }
    IMediaControl* Control() const { return control_.Get(); }
    EncodedFileSink* Sink() const { return sink_; }
    IPin* EncoderPin(PIN_DIRECTION direction) const;

    template <class T>
    ComPtr<T> Query(REFIID iid) const
    {
        ComPtr<T> result;
        encoder_->QueryInterface(iid, reinterpret_cast<void**>(&result));
        return result;
    }

private:
    ComPtr<IGraphBuilder> graph_;
    ComPtr<IMediaControl> control_;
    ComPtr<IMediaEvent> events_;
    ComPtr<IBaseFilter> encoder_;
    RawPictureSource* source_ = nullptr;
    EncodedFileSink* sink_ = nullptr;
};

struct VideoProbe {
    std::string codec;
    std::string profile;
    int level = 0;
    int width = 0;
    int height = 0;
    std::string codecTag;
    double frameRate = 0;
    double duration = 0;
    // From the sizes of the stream's packets over its duration.
    double kilobitsPerSecond = 0;
    long long frames = 0;
    // One letter per decoded picture in display order: I, P or B.
    std::string pictureTypes;
};

VideoProbe ProbeVideo(const std::string& path);

} // namespace VideoEncoderTest
