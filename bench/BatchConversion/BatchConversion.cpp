// Converts one source for a benchmark target as a job of the batch encoder:
//   BatchConversion SOURCE dvd|mp4|avi|flv OUTPUT THREADS [TITLE]
// where SOURCE is a media file, or with TITLE the root of a DVD-Video disc.
// It prints how long AddJob and the batch took. Or it prints the ffmpeg
// tool's output options for the same conversion, or what ffprobe must find:
//   BatchConversion --ffmpeg-options|--describe dvd|mp4|avi|flv
// A failure exits with 1 after printing its HRESULT.

#include "bench/BatchConversion/BatchConversionJob.h"

#include "bench/ConversionCommon/ConversionProcess.h"

#include <cstdio>
#include <string>

namespace {

// A disc holds at most 99 titles.
constexpr long LAST_DVD_TITLE = 98;

int Usage()
{
    std::fprintf(stderr, "usage: BatchConversion SOURCE dvd|mp4|avi|flv OUTPUT THREADS [TITLE]\n"
                         "       BatchConversion --ffmpeg-options|--describe dvd|mp4|avi|flv\n");
    return 2;
}

HRESULT Convert(const conversionbench::ConversionTarget& target, const std::string& source, LONG title,
                const std::string& output)
{
    conversionbench::BatchConversionJob job;
    HRESULT hr = job.Queue(target, source, title, output);
    if (SUCCEEDED(hr))
        hr = job.Run();
    if (FAILED(hr)) {
        std::fprintf(stderr, "%s: 0x%08X\n", job.Failure().c_str(), static_cast<unsigned>(hr));
        return hr;
    }
    std::printf("AddJob %.3f s, batch %.3f s, %zu progress reports\n", job.QueueSeconds(), job.RunSeconds(),
                job.ProgressReports());
    return S_OK;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && argv[1][0] == '-')
        return conversionbench::AnswerTargetQuestion(argv[1], argv[2]) ? 0 : Usage();
    if (argc != 5 && argc != 6)
        return Usage();
    const conversionbench::ConversionTarget* target = conversionbench::FindTarget(argv[2]);
    long threads = 0;
    long title = -1;
    if (!target || !conversionbench::ParseCount(argv[4], conversionbench::MAX_THREADS, &threads) ||
        (argc == 6 && !conversionbench::ParseCount(argv[5], LAST_DVD_TITLE, &title)))
        return Usage();

    conversionbench::ConversionProcess process("BatchConversion", static_cast<int>(threads));
    HRESULT hr = process.ComResult();
    if (SUCCEEDED(hr))
        hr = Convert(*target, argv[1], static_cast<LONG>(title), argv[3]);
    return SUCCEEDED(hr) ? 0 : 1;
}
