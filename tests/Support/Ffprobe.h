#pragma once
// ffprobe, the independent reader the media tests check their results with.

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
// What ffprobe prints for arguments (after "-v error", before the file) in
// its flat form: "streams.stream.0.codec_type=\"video\"" lines.
std::string ProbeFlat(const std::string& path, const std::string& arguments);

} // namespace TestSupport
