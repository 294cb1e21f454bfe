#pragma once
// Every media fixture the test programs share, in one table: what each file
// holds and how it is made (by the ffmpeg tool, or by hand where Debian's
// ffmpeg has no encoder for it).

#include <string>

namespace TestSupport {

enum class Fixture {
    // Three seconds of 176x144 pictures at 25 frames/s and a 440 Hz tone.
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
    // A second or less each, with what one decoder needs and little else.
    AviXvidMp3,
    AviMjpegPcm,
    AviDvPcm,
    AviMsmpeg4v3,
    Mp4H264AacShort,
    MpegProgramMpeg2Ac3,
    MpegProgramMpeg1Lpcm,
    MpegProgramDts,
    ThreeGpH263Aac,
    FlvFlv1Mp3Short,
    AsfWmv2Wma2Short,
    InterlacedMpeg2,
    // Written by hand: Debian's ffmpeg has no AMR encoder.
    AmrNarrowBand,
};

// The fixture's name as a test name ("mpeg4_mp3_avi").
std::string FixtureName(Fixture fixture);
// Path of the fixture file, made on first use; empty when it could not be made.
std::string FixturePath(Fixture fixture);

} // namespace TestSupport
