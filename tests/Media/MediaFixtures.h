#pragma once
// Small media files made by the ffmpeg tool when a test first asks for
// them, and ffprobe's view of them as the independent reference.

#include <string>
#include <vector>

namespace MediaTest {

enum class Fixture {
    AviMpeg4Mp3,
    Mp4H264Aac,
    MpegProgramMpeg2Mp2,
    MpegSystemMpeg1Mp2,
    TransportMpeg2Mp2,
    WavePcm,
    FlvFlv1Mp3,
    AsfWmv2Wma2,
    // Its key pictures are larger than an ASF data packet.
    AsfMpeg4Wma2,
    Mp3Audio,
    DvRaw,
    // A tenth as long, one interlaced GOP and no audio.
    ShortMpegProgramVideo,
};

// The fixture's name as a test name ("mpeg4_mp3_avi").
std::string FixtureName(Fixture fixture);
// Any text made fit for a test name.
std::string TestName(const std::string& text);

// Path of the fixture file, made on first use; empty when ffmpeg failed.
std::string FixturePath(Fixture fixture);
// A fresh path in the test's temporary folder.
std::string TemporaryPath(const std::string& name);

// What a shell command printed, without the trailing newline.
std::string CommandOutput(const std::string& command);
// ffprobe -count_frames / -count_packets for one stream ("v:0", "a:0").
long long ProbeFrameCount(const std::string& path, const std::string& stream);
long long ProbePacketCount(const std::string& path, const std::string& stream);
// Seconds of each decoded frame as ffprobe stamps it, in output order.
std::vector<double> ProbeFrameTimes(const std::string& path, const std::string& stream);
// One entry of ffprobe's -show_entries, e.g. ("format=format_name", "").
std::string ProbeEntry(const std::string& path, const std::string& entry, const std::string& stream);

} // namespace MediaTest
