#pragma once
// Small media files made by the ffmpeg tool when a test first asks for
// them, and ffprobe's view of them as the independent reference.

#include "tests/Support/Ffprobe.h"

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
// ffprobe's view of a file.
using TestSupport::ProbeEntry;
using TestSupport::ProbeFrameCount;
using TestSupport::ProbeFrameTimes;
using TestSupport::ProbePacketCount;

} // namespace MediaTest
