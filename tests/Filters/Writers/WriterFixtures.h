#pragma once
// Fixtures for the writer tests, made once per test program by the ffmpeg
// tool, and ffprobe's view of a written file.

#include <map>
#include <string>
#include <vector>

namespace WriterTest {

enum class Fixture {
    AviMpeg4Mp3,
    Mp4H264Aac,
    FlvFlv1Mp3,
    MpegMpeg1Mp2,
    MpegMpeg2Mp2,
    AsfWmv2Wma2,
    AviRawPcm,
    Mp3,
    Mp2,
    OggVorbis,
    WavePcm,
};

// Pictures are 176x144 at 25 frames/s; every fixture lasts one second.
constexpr int FIXTURE_WIDTH = 176;
constexpr int FIXTURE_HEIGHT = 144;
constexpr double FIXTURE_SECONDS = 1.0;

// Empty when ffmpeg failed.
std::string FixturePath(Fixture fixture);
// A fresh path in the tests' temporary folder.
std::string OutputPath(const std::string& name);
bool FileExists(const std::string& path);
long long FileSize(const std::string& path);

struct ProbedStream {
    std::map<std::string, std::string> fields;
    std::string Field(const std::string& name) const;
    int IntField(const std::string& name) const;
    // "num/den" fields as a number.
    double RateField(const std::string& name) const;
};

struct Probe {
    bool ok = false;
    std::string formatName;
    double duration = 0;
    std::vector<ProbedStream> streams;
    std::map<std::string, std::string> tags;
    int chapters = 0;
    // The first stream of that codec_type, or nullptr.
    const ProbedStream* Stream(const std::string& type) const;
};

Probe ProbeFile(const std::string& path);
// ffprobe's count of the packets of one stream ("v", "a") from a time on.
int CountPackets(const std::string& path, const std::string& stream, double from = -1);

} // namespace WriterTest
