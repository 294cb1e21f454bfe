/*
 * Feeds damaged, empty and misnamed files to the splitters and checks that each run comes to an
 * end. Fixtures are cut short or overwritten with random bytes, written to the scratch folder and
 * handed to ExpectFailureOrEnd, which opens and plays them. A refusal to open is as good a result
 * there as a stream that ends early. The remaining tests demand a definite outcome: noise and
 * empty files must not open, and a wrong extension must not matter.
 */
#include "SplitterFixtures.h"
#include "SplitterGraph.h"

#include "Platform/DirectShow/Interfaces/EventInterfaces.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The limit for one file is 30 seconds, after which the wait gives up with E_ABORT.
constexpr LONG kPlayTimeoutMs = 30000;

// Opens the file as RenderFile would and plays what opened: a hang shows as
// E_ABORT from the wait, a crash or leak under the sanitizers.
void ExpectFailureOrEnd(const std::string& path, REFCLSID splitter, const std::string& label)
{
    SplitterGraph graph;
    if (FAILED(graph.Open(path, splitter)))
        return;
    LONG code = 0;
    const HRESULT hr = graph.Play(kPlayTimeoutMs, &code);
    EXPECT_NE(E_ABORT, hr) << label;
    // The event code means something only when the wait succeeded. Other failures of Play are
    // accepted, as the file is damaged.
    if (SUCCEEDED(hr)) {
        EXPECT_TRUE(code == EC_COMPLETE || code == EC_ERRORABORT) << label << " ended with " << code;
    }
}

// The parameter is an index into kSplitterCases, so each fixture is a test of its own.
class TruncationTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(TruncationTest, ACutFileFailsOrGivesAShorterStream)
{
    const SplitterCase& test = kSplitterCases[GetParam()];
    const std::string path = FixturePath(test.fixture);
    ASSERT_FALSE(path.empty());
    const std::vector<unsigned char> whole = ReadBytes(path);
    // The small cuts fall in or near the headers, the others inside the stream. A file of
    // 1,000,000 bytes is also cut at 100,000, 333,333, 500,000, 900,000 and 999,999.
    const std::vector<std::size_t> cuts = {1, 8, 64, 512, whole.size() / 10, whole.size() / 3, whole.size() / 2,
                                           whole.size() * 9 / 10, whole.size() - 1};
    for (std::size_t cut : cuts) {
        // A fixed cut can reach the end of a small file, and then nothing would be missing from
        // it.
        if (cut >= whole.size())
            continue;
        // The cut size keeps the copies apart, and the fixture's own name stays at the end so that
        // the extension is unchanged.
        const std::string cutPath = ScratchPath("cut-" + std::to_string(cut) + "-" + FixtureFileName(test.fixture));
        WriteBytes(cutPath, std::vector<unsigned char>(whole.begin(), whole.begin() + static_cast<long>(cut)));
        ExpectFailureOrEnd(cutPath, test.splitter, FixtureFileName(test.fixture) + " cut at " + std::to_string(cut));
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, TruncationTest, ::testing::Range<std::size_t>(0, kSplitterCaseCount));

TEST(BrokenInputTest, ZeroLengthAndRandomBytesFailToOpen)
{
    const std::string empty = ScratchPath("empty.avi");
    WriteBytes(empty, {});
    SplitterGraph emptyGraph;
    EXPECT_TRUE(FAILED(emptyGraph.Open(empty, CLSID_TestAviSplitter)));

    // The fixed seed yields the same noise on every run, so a failure can be repeated.
    std::mt19937 random(1234);
    std::vector<unsigned char> noise(64 * 1024);
    for (unsigned char& byte : noise)
        byte = static_cast<unsigned char>(random());
    const std::string noisy = ScratchPath("noise.mpg");
    WriteBytes(noisy, noise);
    SplitterGraph noiseGraph;
    EXPECT_TRUE(FAILED(noiseGraph.Open(noisy, CLSID_TestMpegDemuxer)));
}

TEST(BrokenInputTest, TheContentWinsOverALyingExtension)
{
    // An AVI file named like an MPEG-4 file still goes to the file reader and the AVI splitter.
    const std::string path = FixturePath(kSplitterCases[0].fixture);
    ASSERT_FALSE(path.empty());
    const std::string lying = ScratchPath("lying.mp4");
    WriteBytes(lying, ReadBytes(path));
    SplitterGraph graph;
    ASSERT_EQ(S_OK, graph.Open(lying, CLSID_TestAviSplitter));
    LONG code = 0;
    // Opening alone would not show that the right splitter is at work, so the file is played to
    // its end.
    ASSERT_EQ(S_OK, graph.Play(kPlayTimeoutMs, &code));
    EXPECT_EQ(EC_COMPLETE, code);
    // The wrong splitter refuses the stream when it is connected.
    SplitterGraph wrong;
    // Same file as above; only the splitter differs, so the failure comes from that choice.
    EXPECT_TRUE(FAILED(wrong.Open(lying, CLSID_TestWaveParser)));
}

TEST(BrokenInputTest, ADemuxFuzzLoopNeverHangsOrCrashes)
{
    // One generator serves all fixtures and rounds. Adding a fixture or a round changes the damage
    // in everything after it.
    std::mt19937 random(20261231);
    for (std::size_t i = 0; i < kSplitterCaseCount; ++i) {
        const SplitterCase& test = kSplitterCases[i];
        const std::string path = FixturePath(test.fixture);
        ASSERT_FALSE(path.empty());
        const std::vector<unsigned char> whole = ReadBytes(path);
        for (int round = 0; round < 4; ++round) {
            std::vector<unsigned char> damaged = whole;
            // Spare the first bytes now and then, so the container opens and the damage reaches the packets.
            const std::size_t spared = round % 2 == 0 ? 0 : std::min<std::size_t>(whole.size() / 4, 4096);
            // Rounds 0 and 2 may hit any byte. Rounds 1 and 3 spare a quarter of the file, at most
            // 4096 bytes: 2,500 of 10,000, but 4,096 of 100,000. Each round makes 1 to 64 writes,
            // and positions may repeat.
            const int flips = 1 + static_cast<int>(random() % 64);
            // The size check keeps the modulo below from dividing by zero when there is nothing
            // left to damage.
            for (int flip = 0; flip < flips && damaged.size() > spared; ++flip)
                damaged[spared + random() % (damaged.size() - spared)] = static_cast<unsigned char>(random());
            const std::string file = FixtureFileName(test.fixture);
            const std::string fuzzPath = ScratchPath("fuzz-" + std::to_string(round) + "-" + file);
            WriteBytes(fuzzPath, damaged);
            ExpectFailureOrEnd(fuzzPath, test.splitter, file + " round " + std::to_string(round));
        }
    }
}

} // namespace
