// The converter driven by a host written in C (c_host.c), which reaches the
// module only through dlopen, its exports and the platform's C entry points;
// the file it makes is read back with ffprobe.

#include "tests/Support/CommandOutput.h"
#include "tests/Support/Ffprobe.h"
#include "tests/Support/FixtureRecipes.h"
#include "tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

std::string BinaryFile(const std::string& name)
{
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

TEST(CHostTest, ConvertsAClipAndHearsTheBatchInOrder)
{
    const std::string input = TestSupport::FixturePath(TestSupport::Fixture::WriterAviMpeg4Mp3);
    ASSERT_FALSE(input.empty());
    const TestSupport::TemporaryFolder folder("c-host-");
    ASSERT_FALSE(folder.Path().empty());
    const std::string output = folder.File("from-c.flv");

    using TestSupport::Quoted;
    const std::string transcript =
        TestSupport::CommandOutput(Quoted(BinaryFile("MediaConverterCHost")) + " " +
                                   Quoted(BinaryFile("ZRV5MediaConverter.dll")) + " " + Quoted(input) + " " +
                                   Quoted(output) + " 2>&1; echo \"exit $?\"");
    EXPECT_NE(transcript.find("exit 0"), std::string::npos) << transcript;

    const TestSupport::ProbedFile probed = TestSupport::ProbeFile(output);
    ASSERT_TRUE(probed.ok) << transcript;
    EXPECT_EQ(probed.formatName, "flv");
    EXPECT_NE(probed.Stream("video"), nullptr);
    EXPECT_NE(probed.Stream("audio"), nullptr);
    EXPECT_NEAR(probed.duration, 1.0, 0.15);
}

} // namespace
