#pragma once
// What the decoder tests share: one stream of one fixture through one
// decoder class, and the checks against ffprobe's counts.

#include "DecoderChain.h"
#include "DecoderFixtures.h"

#include "Media/Filters/DecoderFilter.h"
#include "Platform/Com/ComApi.h"

#include <gtest/gtest.h>

namespace DecoderTest {

struct DecodeCase {
    const char* name;
    Fixture fixture;
    AVMediaType kind;
    CLSID decoder;
};

// Frames (video) or samples per channel (audio) the recorder got.
long long DeliveredUnits(DecoderChain& chain, AVMediaType kind);
// ffprobe's count for the same stream.
long long ProbedUnits(const std::string& path, AVMediaType kind);
// How far our count may be from ffprobe's: one frame, or one audio frame.
long long Tolerance(AVMediaType kind);

// Decodes the whole stream and compares the counts with ffprobe's.
void ExpectWholeStreamDecoded(const DecodeCase& decodeCase);

// Decoders run on one thread of libavcodec's: its workers are not what these
// tests look at, and the thread checker cannot see their synchronisation.
class ComTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        Media::DecoderFilter::SetThreadCount(1);
    }
    void TearDown() override
    {
        Media::DecoderFilter::SetThreadCount(0);
        CoUninitialize();
    }
};

} // namespace DecoderTest
