#pragma once
// ffprobe, the independent reader the media tests check their results with.

#include <map>
#include <string>
#include <vector>

namespace TestSupport {

// One entry of -show_entries ("format=format_name", "stream=codec_name") for
// one stream ("a:0") or, with an empty stream, for the file.
std::string ProbeEntry(const std::string& path, const std::string& entry, const std::string& stream);
// Decoded frames and demuxed packets of one stream ("v:0"); -1 when ffprobe reads none.
long long ProbeFrameCount(const std::string& path, const std::string& stream);
long long ProbePacketCount(const std::string& path, const std::string& stream);
// Decoded audio samples per channel of one stream ("a:0"); -1 when ffprobe reads none.
long long ProbeAudioSamples(const std::string& path, const std::string& stream);
// Seconds of each decoded frame as ffprobe stamps it, in output order.
std::vector<double> ProbeFrameTimes(const std::string& path, const std::string& stream);
// Demuxed packets of one stream ("v") whose time, the presentation time or
// else the decoding time, is at or after from seconds.
long long ProbePacketCountFrom(const std::string& path, const std::string& stream, double from);
// What ffprobe prints for arguments (after "-v error", before the file) in
// its flat form: "streams.stream.0.codec_type=\"video\"" lines.
std::string ProbeFlat(const std::string& path, const std::string& arguments);

struct ProbedStream {
    std::map<std::string, std::string> fields;
    // Empty or 0 when ffprobe gave no such field.
    std::string Field(const std::string& name) const;
    int IntField(const std::string& name) const;
    // "num/den" fields as a number.
    double RateField(const std::string& name) const;
};

// A file's container, length, streams, tags and chapters as ffprobe reads them.
struct ProbedFile {
    bool ok = false;
    std::string formatName;
    double duration = 0;
    std::vector<ProbedStream> streams;
    std::map<std::string, std::string> tags;
    int chapters = 0;
    // The first stream of that codec_type ("video"), or nullptr.
    const ProbedStream* Stream(const std::string& type) const;
};

ProbedFile ProbeFile(const std::string& path);

} // namespace TestSupport
