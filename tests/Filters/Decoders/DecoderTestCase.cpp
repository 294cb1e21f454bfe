/*
 * Decodes one stream of a fixture through a DecoderChain and holds the result against ffprobe's
 * count. ExpectWholeStreamDecoded runs the chain, pushes the whole stream, waits for its end and
 * stops before it reads the recording. DeliveredUnits and ProbedUnits then count in the same unit,
 * and Tolerance bounds the difference.
 */
#include "DecoderTestCase.h"

#include "Platform/DirectShow/Interfaces/FormatBlocks.h"

namespace DecoderTest {

long long DeliveredUnits(DecoderChain& chain, AVMediaType kind)
{
    const Recording record = chain.Recorder().Record();
    if (kind == AVMEDIA_TYPE_VIDEO)
        return static_cast<long long>(record.samples.size());
    const MediaType type = chain.Recorder().ConnectedType();
    const auto* wave = type.FormatAs<WAVEFORMATEX>();
    // Bytes over block size gives samples per channel: 4096 bytes at a block of 4 are 1024. The
    // test on nBlockAlign keeps a zero from dividing.
    return wave && wave->nBlockAlign ? record.bytes / wave->nBlockAlign : -1;
}

long long ProbedUnits(const std::string& path, AVMediaType kind)
{
    return kind == AVMEDIA_TYPE_VIDEO ? ProbeFrameCount(path, "v:0") : ProbeAudioSamples(path, "a:0");
}

long long Tolerance(AVMediaType kind)
{
    return kind == AVMEDIA_TYPE_VIDEO ? 1 : 2048;
}

void ExpectWholeStreamDecoded(const DecodeCase& decodeCase)
{
    const std::string path = FixturePath(decodeCase.fixture);
    ASSERT_FALSE(path.empty()) << "ffmpeg could not make " << FixtureName(decodeCase.fixture);
    DecoderChain chain(path, decodeCase.kind, decodeCase.decoder);
    ASSERT_EQ(S_OK, chain.Status());
    ASSERT_EQ(S_OK, chain.Run());
    ASSERT_EQ(S_OK, chain.Pusher().Push());
    ASSERT_TRUE(chain.Recorder().WaitForEndOfStream());
    ASSERT_EQ(S_OK, chain.Stop());

    const Recording record = chain.Recorder().Record();
    EXPECT_EQ(1, record.endOfStream);
    ASSERT_FALSE(record.samples.empty());
    EXPECT_TRUE(record.samples.front().discontinuity);
    // Equal start times pass; only a step backwards fails.
    for (size_t i = 1; i < record.samples.size(); ++i) {
        EXPECT_TRUE(record.samples[i].timed);
        EXPECT_GE(record.samples[i].start, record.samples[i - 1].start) << "sample " << i;
    }
    const long long expected = ProbedUnits(path, decodeCase.kind);
    // A missing reference must stop here, before the tolerance could let it match.
    ASSERT_GT(expected, 0);
    EXPECT_NEAR(static_cast<double>(expected), static_cast<double>(DeliveredUnits(chain, decodeCase.kind)),
                static_cast<double>(Tolerance(decodeCase.kind)));
}

} // namespace DecoderTest
