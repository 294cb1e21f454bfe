/*
 * Builds the settings for a test's job and judges the file the job left behind. WhatIsLeft runs
 * ffprobe and picks values out of its flat output with FlatValue, then sets the pictures the
 * header claims against the packets really read. The checks go from a missing file to an
 * unreadable one and only then compare the counts, so each verdict rests on the earlier ones
 * having passed.
 */
#include "BatchFaultTestSupport.h"

#include "WriterTestSupport.h"

#include "Ravlo2/Settings/CPropContainerFormat.h"
#include "tests/Support/Ffprobe.h"

#include <cstdlib>
#include <filesystem>

namespace faulttest {

namespace {

// The value of one key of ffprobe's flat output, without its quotes; empty when absent.
std::string FlatValue(const std::string& flat, const std::string& key)
{
    // With the "=" included, a key that is only the beginning of a longer one does not match. The
    // line streams.stream.0.nb_frames="50" gives 50.
    const std::string prefix = key + "=";
    size_t line = 0;
    while (line < flat.size()) {
        size_t end = flat.find('\n', line);
        // The last line may lack a newline.
        if (end == std::string::npos)
            end = flat.size();
        if (flat.compare(line, prefix.size(), prefix) == 0) {
            std::string value = flat.substr(line + prefix.size(), end - line - prefix.size());
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            return value;
        }
        line = end + 1;
    }
    return {};
}

} // namespace

std::unique_ptr<CRavloBECmFileFormatSettings> ContainerSettings(LONG container)
{
    const bool mp4 = container == CONTAINERFORMAT_MP4;
    auto settings = writertest::MakeSettings(container, "CRavloBECmVideoSettingZRV5",
                                             mp4 ? "CRavloBECmAudioSettingsAACEncoder"
                                                 : "CRavloBECmAudioSettingsLameEncoder");
    settings->sFileExt.value = mp4 ? "mp4" : "avi";
    return settings;
}

// GoogleTest finds this overload through the enum's namespace and prints the name in a failed
// comparison.
void PrintTo(FileLeft left, std::ostream* out)
{
    switch (left) {
    case FileLeft::Gone:
        *out << "Gone";
        return;
    case FileLeft::Unreadable:
        *out << "Unreadable";
        return;
    case FileLeft::Broken:
        *out << "Broken";
        return;
    case FileLeft::Sound:
        *out << "Sound";
        return;
    }
}

LeftFile WhatIsLeft(const std::string& path)
{
    LeftFile left;
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return left;
    left.bytes = static_cast<long long>(std::filesystem::file_size(path, error));
    // Counting packets makes ffprobe read the stream through, while nb_frames is what the
    // container declares.
    const std::string flat = TestSupport::ProbeFlat(
        path, "-count_packets -select_streams v:0 -show_entries format=duration:stream=nb_frames,nb_read_packets");
    if (flat.empty()) {
        left.state = FileLeft::Unreadable;
        return left;
    }
    // An absent value is an empty string, which converts to 0 and so ends as Broken below.
    left.seconds = std::atof(FlatValue(flat, "format.duration").c_str());
    const long long read = std::atoll(FlatValue(flat, "streams.stream.0.nb_read_packets").c_str());
    const std::string counted = FlatValue(flat, "streams.stream.0.nb_frames");
    // An AVI header also counts the pictures the encoder skipped, which hold no packet.
    const long long header = std::atoll(counted.c_str());
    // For a header of 50 the allowance is 2 + 50 / 20 = 4, so 46 packets agree and 25, as after a
    // cut in the middle, do not. A container that declares no count cannot disagree.
    const bool agrees = counted.empty() || counted == "N/A" || std::llabs(header - read) <= 2 + header / 20;
    left.state = read > 0 && left.seconds > 0 && agrees ? FileLeft::Sound : FileLeft::Broken;
    return left;
}

} // namespace faulttest
