// Whole conversions through the writers and their stream chains, one row per
// container and codec choice: a fixture file opened by a small source, the
// writer connected for each pass, the graph run to the end, and ffprobe's
// reading of the result compared with what the settings ask for.

#include "ConversionCases.h"
#include "WriterTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace writertest {
namespace {

constexpr double SOURCE_SECONDS = 2.0;

class ConversionTableTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConversionTableTest, FileHoldsWhatTheSettingsAskFor)
{
    const ConversionCase& row = GetParam();
    const bool audioOnly = row.container >= CONTAINERFORMAT_AUDIO_MP3;
    const std::string input = audioOnly ? WaveFixture() : AviFixture();
    ASSERT_FALSE(input.empty());
    auto settings = MakeSettings(row.container, row.video, row.audio);
    SetPicture(*settings, row);
    SetSound(*settings, row);
    const std::string output = OutputPath(std::string(row.name) + ".out");
    const ConversionResult result = Convert(*settings, input, output);
    ASSERT_EQ(S_OK, result.connect);
    ASSERT_EQ(S_OK, result.run);
    const std::string file = result.fileName;
    ASSERT_TRUE(std::filesystem::exists(file)) << file;

    ExpectFileHoldsCase(row, file, SOURCE_SECONDS);
    std::filesystem::remove(file);
}

INSTANTIATE_TEST_SUITE_P(Rows, ConversionTableTest, ::testing::ValuesIn(ConversionCases()),
                         [](const ::testing::TestParamInfo<ConversionCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace writertest
