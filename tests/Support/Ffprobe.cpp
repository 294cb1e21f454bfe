/*
 * Runs ffprobe and turns its text output into counts, times and records. Each probe builds an
 * argument string, gets trimmed text from Run and parses it with the small helpers Count, Lines
 * and Fields. Numbers go through the atoi family, which yields 0 for text that is no number, so
 * only the places that test for empty output can report -1.
 */
#include "tests/Support/Ffprobe.h"

#include "tests/Support/CommandOutput.h"

#include <cstdlib>
#include <sstream>

namespace TestSupport {

namespace {

std::string Run(const std::string& arguments, const std::string& path)
{
    // Only standard output is captured, so ffprobe's error messages never mix with the values
    // parsed here.
    return WithoutTrailingLineEnds(CommandOutput("ffprobe -v error " + arguments + " " + Quoted(path)));
}

std::string StreamSelection(const std::string& stream)
{
    // The trailing space lets callers append the next option directly; an empty stream adds no
    // option at all.
    return stream.empty() ? std::string() : "-select_streams " + stream + " ";
}

long long Count(const std::string& text)
{
    // Empty output means nothing was read and gives -1, while text such as "N/A" gives 0. atoll
    // stops at the first character that is no digit, so later lines have no effect.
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

// "name=value" parts of one line of ffprobe's compact form, split at the separator.
std::map<std::string, std::string> Fields(const std::string& line, char separator)
{
    std::map<std::string, std::string> fields;
    std::istringstream parts(line);
    for (std::string part; std::getline(parts, part, separator);) {
        // The split is at the first equals sign, so a value may contain more of them. Parts
        // without one are dropped, and a repeated name keeps its last value.
        const size_t equals = part.find('=');
        if (equals != std::string::npos)
            fields[part.substr(0, equals)] = part.substr(equals + 1);
    }
    return fields;
}

} // namespace

std::string ProbeEntry(const std::string& path, const std::string& entry, const std::string& stream)
{
    // The wrapper and key options leave the bare value, one line for each match.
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
    // Each line holds the size of one frame: lines of 1152, 1152 and 576 add up to 2880.
    long long total = 0;
    for (const std::string& samples : frames)
        total += std::atoll(samples.c_str());
    return total;
}

std::vector<double> ProbeFrameTimes(const std::string& path, const std::string& stream)
{
    std::vector<double> times;
    // Frames without a time are left out, so the result can be shorter than the frame count.
    for (const std::string& line :
         Lines(Run(StreamSelection(stream) + "-show_entries frame=best_effort_timestamp_time -of default=nw=1:nk=1",
                   path)))
        if (line != "N/A")
            times.push_back(std::atof(line.c_str()));
    return times;
}

long long ProbePacketCountFrom(const std::string& path, const std::string& stream, double from)
{
    long long count = 0;
    for (const std::string& line :
         Lines(Run(StreamSelection(stream) + "-show_entries packet=pts_time,dts_time -of compact=p=0", path))) {
        const std::map<std::string, std::string> times = Fields(line, '|');
        const auto pts = times.find("pts_time");
        const auto dts = times.find("dts_time");
        // The presentation time wins unless it is missing or "N/A"; then the decoding time stands
        // in. With from at 0.4, "pts_time=N/A|dts_time=0.48" is counted, and a packet with neither
        // time is not.
        const std::string time = pts != times.end() && pts->second != "N/A" ? pts->second
                                 : dts != times.end()                       ? dts->second
                                                                            : std::string("N/A");
        if (time != "N/A" && std::atof(time.c_str()) >= from)
            ++count;
    }
    return count;
}

std::string ProbeFlat(const std::string& path, const std::string& arguments)
{
    return Run(arguments + " -of flat", path);
}

std::string ProbedStream::Field(const std::string& name) const
{
    const auto found = fields.find(name);
    return found == fields.end() ? std::string() : found->second;
}

int ProbedStream::IntField(const std::string& name) const
{
    return std::atoi(Field(name).c_str());
}

double ProbedStream::RateField(const std::string& name) const
{
    const std::string text = Field(name);
    const size_t slash = text.find('/');
    if (slash == std::string::npos)
        return std::atof(text.c_str());
    // atof stops at the slash, so "30000/1001" gives 30000 / 1001, about 29.97. A rate of "0/0"
    // gives 0 instead of a division by zero.
    const double den = std::atof(text.c_str() + slash + 1);
    return den > 0 ? std::atof(text.c_str()) / den : 0;
}

const ProbedStream* ProbedFile::Stream(const std::string& type) const
{
    // The pointer refers into streams, so it is valid only while this ProbedFile lives and the
    // vector is not changed.
    for (const ProbedStream& stream : streams)
        if (stream.Field("codec_type") == type)
            return &stream;
    return nullptr;
}

ProbedFile ProbeFile(const std::string& path)
{
    ProbedFile probe;
    // With p=1 each line starts with its section name, as in "stream|codec_type=video|width=176",
    // and that name decides where the fields go.
    for (const std::string& line :
         Lines(Run("-of compact=p=1 -show_entries format=format_name,duration:format_tags:"
                   "stream=codec_type,codec_name,width,height,sample_rate,channels,avg_frame_rate,r_frame_rate:"
                   "chapter=id",
                   path))) {
        const size_t bar = line.find('|');
        const std::string section = line.substr(0, bar);
        const auto fields = Fields(bar == std::string::npos ? std::string() : line.substr(bar + 1), '|');
        if (section == "stream") {
            probe.streams.push_back({fields});
        } else if (section == "chapter") {
            ++probe.chapters;
        } else if (section == "format") {
            // ok depends on a format line alone, so a file without streams or chapters can still
            // be ok.
            probe.ok = true;
            // Tags arrive as "tag:title=..." and are stored under "title". A duration of "N/A"
            // becomes 0.
            for (const auto& [name, value] : fields) {
                if (name == "format_name")
                    probe.formatName = value;
                else if (name == "duration")
                    probe.duration = std::atof(value.c_str());
                else if (name.rfind("tag:", 0) == 0)
                    probe.tags[name.substr(4)] = value;
            }
        }
    }
    return probe;
}

} // namespace TestSupport
