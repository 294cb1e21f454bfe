/*
 * Turns ffprobe's flat key=value output into packet counts and durations per stream, and reads and
 * writes whole files for the tests. ProbeFile probes twice: the first run gives the stream fields
 * and the container's duration, the second, in DecodedLengths, lists the decoded frames and needs
 * the start times and sample rates the first run found. A stream ends up with the longer of its
 * reported and decoded lengths. Scratch paths share one temporary folder.
 */
#include "MediaFixtures.h"

#include "tests/Support/Ffprobe.h"
#include "tests/Support/TemporaryFolder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// The folder is made on the first call and its object lives until static destruction, so paths
// built at different times in one process share a parent.
const std::filesystem::path& Folder()
{
    static const TestSupport::TemporaryFolder folder("splitter-tests-");
    return folder.Path();
}

// Strips one surrounding pair of quotes, so "video" in quotes compares equal to the bare word. The
// size check keeps a single quote character from counting as both ends.
std::string Unquote(const std::string& value)
{
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.substr(1, value.size() - 2);
    return value;
}

} // namespace

std::string ScratchPath(const std::string& name) { return (Folder() / name).string(); }

namespace {

// Where each stream's last decoded frame ends, from the stream's start:
// index-less files get a duration estimate from the last time stamps, which
// program streams leave out of most small pictures. A frame without a time
// follows on; sound frames last their samples.
std::map<int, double> DecodedLengths(const std::string& path, const std::map<int, double>& starts,
                                     const std::map<int, double>& sampleRates)
{
    struct Frame {
        int stream = -1;
        bool timed = false;
        double time = 0;
        double duration = 0;
        double samples = 0;
    };
    std::vector<Frame> frames;
    std::istringstream lines(TestSupport::ProbeFlat(
        path, "-show_entries frame=stream_index,best_effort_timestamp_time,pkt_duration_time,nb_samples"));
    int current = -1;
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find('=');
        int index = 0;
        char field[64] = {};
        // The key frames.frame.12.nb_samples gives index 12 and field nb_samples. The limit of 63
        // characters leaves room for the terminator in the 64-byte buffer.
        if (equals == std::string::npos ||
            std::sscanf(line.substr(0, equals).c_str(), "frames.frame.%d.%63s", &index, field) != 2)
            continue;
        // A change of index starts a new frame, so the lines of one frame must be adjacent.
        // Starting from -1 makes the first matching line add a frame, which keeps back() below
        // valid.
        if (index != current) {
            current = index;
            frames.emplace_back();
        }
        Frame& frame = frames.back();
        const std::string name = field;
        const std::string value = Unquote(line.substr(equals + 1));
        if (name == "stream_index")
            frame.stream = std::atoi(value.c_str());
        else if (name == "best_effort_timestamp_time" && value != "N/A") {
            frame.timed = true;
            frame.time = std::atof(value.c_str());
        } else if (name == "pkt_duration_time" && value != "N/A")
            frame.duration = std::atof(value.c_str());
        else if (name == "nb_samples")
            frame.samples = std::atof(value.c_str());
    }
    // next is where a frame without a time would start; ends is the furthest end seen so far. Both
    // begin at 0 for a new stream.
    std::map<int, double> next;
    std::map<int, double> ends;
    for (const Frame& frame : frames) {
        const auto rate = sampleRates.find(frame.stream);
        // 4800 samples at 48000 Hz last 0.1 s. Without samples or a usable rate the packet's
        // duration counts instead.
        const double length =
            frame.samples > 0 && rate != sampleRates.end() && rate->second > 0 ? frame.samples / rate->second
                                                                                : frame.duration;
        // A frame at 0.5 s lasting 0.1 s moves next to 0.6; an untimed one of the same length then
        // moves it to 0.7.
        next[frame.stream] = (frame.timed ? frame.time : next[frame.stream]) + length;
        ends[frame.stream] = std::max(ends[frame.stream], next[frame.stream]);
    }
    std::map<int, double> lengths;
    for (const auto& [stream, end] : ends) {
        const auto start = starts.find(stream);
        lengths[stream] = end - (start != starts.end() ? start->second : 0);
    }
    return lengths;
}

} // namespace

ProbedFile ProbeFile(const std::string& path)
{
    // Counting packets makes ffprobe read through the file; nb_read_packets is filled in only
    // then.
    const std::string output = TestSupport::ProbeFlat(
        path, "-count_packets -show_entries stream=codec_type,nb_read_packets,duration,start_time,sample_rate:"
              "format=duration");
    ProbedFile probed;
    std::istringstream lines(output);
    std::string line;
    std::map<int, ProbedStream> streams;
    std::map<int, double> starts;
    std::map<int, double> sampleRates;
    while (std::getline(lines, line)) {
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals);
        const std::string value = Unquote(line.substr(equals + 1));
        if (key == "format.duration") {
            probed.duration = std::atof(value.c_str());
            continue;
        }
        int index = 0;
        char field[64] = {};
        if (std::sscanf(key.c_str(), "streams.stream.%d.%63s", &index, field) != 2)
            continue;
        const std::string name = field;
        if (name == "codec_type")
            streams[index].codecType = value;
        else if (name == "nb_read_packets")
            streams[index].packets = std::atoi(value.c_str());
        else if (name == "duration")
            streams[index].duration = value == "N/A" ? 0 : std::atof(value.c_str());
        else if (name == "start_time" && value != "N/A")
            starts[index] = std::atof(value.c_str());
        else if (name == "sample_rate")
            sampleRates[index] = std::atof(value.c_str());
    }
    const std::map<int, double> decoded = DecodedLengths(path, starts, sampleRates);
    for (auto& [index, stream] : streams) {
        // N/A was stored as 0 above, so such a stream takes the container's duration here.
        if (stream.duration <= 0)
            stream.duration = probed.duration;
        // Decoding can only lengthen a stream: 1.9 s reported and 2.0 s decoded give 2.0 s.
        if (const auto length = decoded.find(index); length != decoded.end())
            stream.duration = std::max(stream.duration, length->second);
        // The map hands streams over in ascending ffprobe index, so the vector keeps that order
        // but closes any gaps in the numbering.
        probed.streams.push_back(stream);
    }
    probed.ok = !probed.streams.empty();
    return probed;
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty vector, which WriteTypeOneDvAvi relies on to report
// failure.
std::vector<unsigned char> ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
