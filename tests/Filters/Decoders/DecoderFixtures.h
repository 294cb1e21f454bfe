#pragma once
// Small files made by the ffmpeg tool on first use, in one temporary folder
// per test run, and ffprobe's counts of them as the reference.

#include "tests/Support/CommandOutput.h"
#include "tests/Support/Ffprobe.h"

#include <string>

namespace DecoderTest {

enum class Fixture {
    AviMpeg4Mp3,
    AviMjpegPcm,
    AviDvPcm,
    AviMsmpeg4v3,
    Mp4H264Aac,
    MpegProgramMpeg2Ac3,
    MpegProgramMpeg1Lpcm,
    MpegProgramDts,
    ThreeGpH263Aac,
    FlvFlv1Mp3,
    AsfWmv2Wma2,
    InterlacedMpeg2,
    // Written by hand: Debian's ffmpeg has no AMR encoder.
    AmrNarrowBand,
};

std::string FixtureName(Fixture fixture);
using TestSupport::CommandOutput;
// Made on first use; empty when ffmpeg failed.
std::string FixturePath(Fixture fixture);
// The folder the fixtures are made in, removed when the test program ends;
// empty when it could not be made.
std::string FixtureFolder();

// ffprobe's counts of decoded video frames ("v:0") and audio samples per channel ("a:0").
using TestSupport::ProbeAudioSamples;
using TestSupport::ProbeFrameCount;

} // namespace DecoderTest
