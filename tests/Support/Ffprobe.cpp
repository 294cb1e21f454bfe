#include "tests/Support/Ffprobe.h"

#include "tests/Support/CommandOutput.h"

#include <cstdlib>
#include <sstream>

namespace TestSupport {

namespace {

std::string Run(const std::string& arguments, const std::string& path)
{
    return WithoutTrailingLineEnds(CommandOutput("ffprobe -v error " + arguments + " " + Quoted(path)));
}

std::string StreamSelection(const std::string& stream)
{
    return stream.empty() ? std::string() : "-select_streams " + stream + " ";
}

long long Count(const std::string& text)
{
    return text.empty() ? -1 : std::atoll(text.c_str());
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream input(text);
    for (std::string line; std::getline(input, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

} // namespace

std::string ProbeEntry(const std::string& path, const std::string& entry, const std::string& stream)
{
    return Run(StreamSelection(stream) + "-show_entries " + entry + " -of default=noprint_wrappers=1:nokey=1", path);
}

long long ProbeFrameCount(const std::string& path, const std::string& stream)
{
    return Count(Run("-count_frames " + StreamSelection(stream) + "-show_entries stream=nb_read_frames -of csv=p=0",
                     path));
}

long long ProbePacketCount(const std::string& path, const std::string& stream)
{
    return Count(Run("-count_packets " + StreamSelection(stream) +
                         "-show_entries stream=nb_read_packets -of csv=p=0",
                     path));
}

long long ProbeAudioSamples(const std::string& path, const std::string& stream)
{
    const std::vector<std::string> frames =
        Lines(Run(StreamSelection(stream) + "-show_entries frame=nb_samples -of csv=p=0", path));
    if (frames.empty())
        return -1;
    long long total = 0;
    for (const std::string& samples : frames)
        total += std::atoll(samples.c_str());
    return total;
}

std::vector<double> ProbeFrameTimes(const std::string& path, const std::string& stream)
{
    std::vector<double> times;
    for (const std::string& line :
         Lines(Run(StreamSelection(stream) + "-show_entries frame=best_effort_timestamp_time -of default=nw=1:nk=1",
                   path)))
        if (line != "N/A")
            times.push_back(std::atof(line.c_str()));
    return times;
}

std::string ProbeFlat(const std::string& path, const std::string& arguments)
{
    return Run(arguments + " -of flat", path);
}

} // namespace TestSupport
