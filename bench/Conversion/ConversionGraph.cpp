// Converts one AVI file for a benchmark target through our modules:
//   ConversionGraph INPUT dvd|mp4|avi|flv OUTPUT THREADS
// or prints the ffmpeg tool's output options for the same conversion, or
// what ffprobe must find in the output (video and audio codec, width, height):
//   ConversionGraph --ffmpeg-options|--describe dvd|mp4|avi|flv
// A failure exits with 1 after printing its HRESULT.

#include "ConversionChain.h"

#include "bench/ConversionCommon/ConversionProcess.h"

#include <cstdio>
#include <string>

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
    if (argc == 3 && argv[1][0] == '-')
        return conversionbench::AnswerTargetQuestion(argv[1], argv[2]) ? 0 : Usage();
    if (argc != 5)
        return Usage();
    const conversionbench::ConversionTarget* target = conversionbench::FindTarget(argv[2]);
    long threads = 0;
    if (!target || !conversionbench::ParseCount(argv[4], conversionbench::MAX_THREADS, &threads))
        return Usage();

    conversionbench::ConversionProcess process("ConversionGraph", static_cast<int>(threads));
    HRESULT hr = process.ComResult();
    if (SUCCEEDED(hr))
        hr = Convert(*target, argv[1], argv[3]);
    return SUCCEEDED(hr) ? 0 : 1;
}
