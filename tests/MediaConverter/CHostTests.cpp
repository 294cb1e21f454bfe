// The converter driven by a host written in C (c_host.c), which reaches the
// module only through dlopen, its exports and the platform's C entry points;
// the file it makes is read back with ffprobe.

#include "tests/Support/CommandOutput.h"
#include "tests/Support/Ffprobe.h"
#include "tests/Support/FixtureRecipes.h"
#include "tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// The undefined-behaviour checker reads a C++ type record beside every
// object's method table; the C host's sink has none, so its checks at the
// module's calls into the sink would fail on a sound object.
constexpr char kForeignObjectChecksOff[] = "vptr:*/MediaConverter/CMCConnectionPoint.cpp\n"
                                           "vptr:*/MediaConverter/CMCCPEnumConnections.h\n"
                                           "vptr:*/MediaConverter/MCSinkDispatch.cpp\n"
                                           "vptr:*/Platform/Com/ComPtr.h\n";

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
    const std::string suppressions = folder.File("foreign-objects.supp");
    std::ofstream(suppressions) << kForeignObjectChecksOff;

    using TestSupport::Quoted;
    const std::string transcript =
        TestSupport::CommandOutput("UBSAN_OPTIONS=\"$UBSAN_OPTIONS:suppressions=\"" + Quoted(suppressions) + " " +
                                   Quoted(BinaryFile("MediaConverterCHost")) + " " +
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
