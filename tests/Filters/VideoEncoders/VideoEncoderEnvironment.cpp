#include "Media/Filters/EncoderFilter.h"
#include "Platform/Com/ComApi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

// COM for the whole program, single-threaded encoders, and a registry of its own that nothing else reads.
class VideoEncoderEnvironment final : public testing::Environment {
public:
    void SetUp() override
    {
        const auto registry = std::filesystem::temp_directory_path() /
                              ("VideoEncoderTests-registry-" + std::to_string(::getpid()) + ".reg");
        registry_ = registry.string();
        setenv("RAVLO_REGISTRY_FILE", registry_.c_str(), 1);
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        // libavcodec's own worker threads are not what these tests look at,
        // and the thread checker cannot see their synchronisation.
        Media::EncoderFilter::SetThreadCount(1);
    }
    void TearDown() override
    {
        CoUninitialize();
        std::error_code ignored;
        std::filesystem::remove(registry_, ignored);
    }

private:
    std::string registry_;
};

const testing::Environment* const environment = testing::AddGlobalTestEnvironment(new VideoEncoderEnvironment);

} // namespace
