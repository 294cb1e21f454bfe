// Converts one AVI file for a benchmark target through our modules:
//   ConversionGraph INPUT dvd|mp4|avi|flv OUTPUT THREADS
// or prints the ffmpeg tool's output options for the same conversion, or
// what ffprobe must find in the output (video and audio codec, width, height):
//   ConversionGraph --ffmpeg-options|--describe dvd|mp4|avi|flv
// A failure exits with 1 after printing its HRESULT.

#include "ConversionChain.h"

#include "Media/Filters/DecoderFilter.h"
#include "Media/Filters/EncoderFilter.h"
#include "Platform/Com/ComApi.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: ConversionGraph INPUT dvd|mp4|avi|flv OUTPUT THREADS\n"
                         "       ConversionGraph --ffmpeg-options|--describe dvd|mp4|avi|flv\n");
    return 2;
}

HRESULT Convert(const conversionbench::ConversionTarget& target, const std::string& input, const std::string& output)
{
    conversionbench::ConversionChain chain(target);
    const HRESULT hr = chain.Build(input, output);
    if (FAILED(hr)) {
        std::fprintf(stderr, "building the graph failed: 0x%08X\n", static_cast<unsigned>(hr));
        return hr;
    }
    const HRESULT ran = chain.Run();
    if (FAILED(ran))
        std::fprintf(stderr, "running the graph failed: 0x%08X\n", static_cast<unsigned>(ran));
    return ran;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && argv[1][0] == '-') {
        const std::string option = argv[1];
        const conversionbench::ConversionTarget* target = conversionbench::FindTarget(argv[2]);
        if (!target)
            return Usage();
        if (option == "--ffmpeg-options")
            std::printf("%s\n", conversionbench::FfmpegOutputOptions(*target).c_str());
        else if (option == "--describe")
            std::printf("%s %s %d %d\n", target->videoCodec, target->audioCodec, target->width, target->height);
        else
            return Usage();
        return 0;
    }
    if (argc != 5)
        return Usage();
    const conversionbench::ConversionTarget* target = conversionbench::FindTarget(argv[2]);
    char* end = nullptr;
    const long threads = std::strtol(argv[4], &end, 10);
    if (!target || *end != '\0' || threads < 0 || threads > 64)
        return Usage();

    // Nothing of this run belongs in the user's registry.
    const std::filesystem::path registry =
        std::filesystem::temp_directory_path() / ("ConversionGraph-" + std::to_string(::getpid()) + ".reg");
    setenv("RAVLO_REGISTRY_FILE", registry.c_str(), 1);
    // The same count the ffmpeg tool gets with -threads.
    Media::EncoderFilter::SetThreadCount(static_cast<int>(threads));
    Media::DecoderFilter::SetThreadCount(static_cast<int>(threads));

    HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (SUCCEEDED(hr)) {
        hr = Convert(*target, argv[1], argv[3]);
        CoUninitialize();
    }
    std::error_code ignored;
    std::filesystem::remove(registry, ignored);
    return SUCCEEDED(hr) ? 0 : 1;
}
