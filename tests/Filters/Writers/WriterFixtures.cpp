#include "WriterFixtures.h"

#include "tests/Support/CommandOutput.h"
#include "tests/Support/TemporaryFolder.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <unistd.h>

namespace WriterTest {

namespace {

const char* const VIDEO_INPUT = "-f lavfi -i testsrc=d=1:s=176x144:r=25";
const char* const AUDIO_INPUT = "-f lavfi -i sine=f=440:d=1:sample_rate=44100";

struct Recipe {
    const char* name;
    std::string arguments;
};

Recipe RecipeOf(Fixture fixture)
{
    const std::string both = std::string(VIDEO_INPUT) + " " + AUDIO_INPUT + " ";
    const std::string audio = std::string(AUDIO_INPUT) + " ";
    switch (fixture) {
    case Fixture::AviMpeg4Mp3:
        return {"mpeg4-mp3.avi", both + "-c:v mpeg4 -c:a libmp3lame -ac 2"};
    case Fixture::Mp4H264Aac:
        return {"h264-aac.mp4", both + "-c:v libx264 -pix_fmt yuv420p -c:a aac -ac 2"};
    case Fixture::FlvFlv1Mp3:
        return {"flv1-mp3.flv", both + "-c:v flv -c:a libmp3lame"};
    case Fixture::MpegMpeg1Mp2:
        return {"mpeg1-mp2.mpg", both + "-c:v mpeg1video -c:a mp2 -f mpeg"};
    case Fixture::MpegMpeg2Mp2:
        return {"mpeg2-mp2.mpg", both + "-c:v mpeg2video -bf 2 -c:a mp2 -ar 48000 -f vob"};
    case Fixture::AsfWmv2Wma2:
        return {"wmv2-wma2.asf", both + "-c:v wmv2 -c:a wmav2"};
    case Fixture::AviRawPcm:
        return {"raw-pcm.avi", both + "-c:v rawvideo -pix_fmt yuyv422 -c:a pcm_s16le -ac 2"};
    case Fixture::Mp3:
        return {"tone.mp3", audio + "-c:a libmp3lame"};
    case Fixture::Mp2:
        return {"tone.mp2", audio + "-c:a mp2 -f mp2"};
    case Fixture::OggVorbis:
        return {"tone.ogg", audio + "-c:a libvorbis"};
    case Fixture::WavePcm:
        return {"tone.wav", audio + "-c:a pcm_s16le"};
    }
    return {"unknown", ""};
}


using TestSupport::CommandOutput;
using TestSupport::Quoted;

const TestSupport::TemporaryFolder& Folder()
{
    static const TestSupport::TemporaryFolder folder("WriterTests.");
    return folder;
}

std::map<std::string, std::string> Fields(const std::string& line)
{
    std::map<std::string, std::string> fields;
    std::stringstream parts(line);
    std::string part;
    while (std::getline(parts, part, '|')) {
        const size_t equals = part.find('=');
        if (equals != std::string::npos)
            fields[part.substr(0, equals)] = part.substr(equals + 1);
    }
    return fields;
}

} // namespace

std::string FixturePath(Fixture fixture)
{
    static std::mutex lock;
    static std::map<Fixture, std::string> made;
    std::lock_guard guard(lock);
    if (auto found = made.find(fixture); found != made.end())
        return found->second;
    const Recipe recipe = RecipeOf(fixture);
    const std::string path = OutputPath(std::string("fixture-") + recipe.name);
    const std::string command =
        "ffmpeg -hide_banner -loglevel error -nostdin -y " + recipe.arguments + " " + Quoted(path);
    return made[fixture] = std::system(command.c_str()) == 0 ? path : std::string();
}

std::string OutputPath(const std::string& name)
{
    return Folder().File(name);
}

bool FileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

long long FileSize(const std::string& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? -1 : static_cast<long long>(size);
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
    const double den = std::atof(text.c_str() + slash + 1);
    return den > 0 ? std::atof(text.c_str()) / den : 0;
}

const ProbedStream* Probe::Stream(const std::string& type) const
{
    for (const ProbedStream& stream : streams)
        if (stream.Field("codec_type") == type)
            return &stream;
    return nullptr;
}

Probe ProbeFile(const std::string& path)
{
    Probe probe;
    std::stringstream lines(CommandOutput(
        "ffprobe -v error -of compact=p=1 -show_entries format=format_name,duration:format_tags:"
        "stream=codec_type,codec_name,width,height,sample_rate,channels,avg_frame_rate,r_frame_rate:chapter=id " +
        Quoted(path) + " 2>/dev/null"));
    std::string line;
    while (std::getline(lines, line)) {
        const size_t bar = line.find('|');
        const std::string section = line.substr(0, bar);
        const auto fields = Fields(bar == std::string::npos ? std::string() : line.substr(bar + 1));
        if (section == "stream") {
            probe.streams.push_back({fields});
        } else if (section == "chapter") {
            ++probe.chapters;
        } else if (section == "format") {
            probe.ok = true;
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

int CountPackets(const std::string& path, const std::string& stream, double from)
{
    std::stringstream times(CommandOutput("ffprobe -v error -select_streams " + stream +
                                          " -show_entries packet=pts_time,dts_time -of csv=p=0 " + Quoted(path) +
                                          " 2>/dev/null"));
    int count = 0;
    std::string line;
    while (std::getline(times, line))
        if (!line.empty() && std::atof(line.c_str()) >= from)
            ++count;
    return count;
}

} // namespace WriterTest
