/*
 * Makes sample media with the ffmpeg command line tool and measures files with ffprobe.
 * FixturePath joins the encoding arguments from Recipe with the name from FileName, and keeps the
 * result on disk for other processes and in a map for this one. The probes build a shell command,
 * run it through CommandOutput and parse the printed text. Both tools must be on the PATH.
 */
#include "MediaFixtures.h"

#include "tests/Support/CommandOutput.h"
#include "tests/Support/TemporaryFolder.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <mutex>

#include <unistd.h>

extern "C" {
#include <libavutil/log.h>
}

namespace MediaTest {

namespace {

// Broken-input tests make the libraries complain at length.
const bool QUIET_LIBRARIES = (av_log_set_level(AV_LOG_QUIET), true);

// Three seconds of picture and tone at 25 frames per second.
constexpr const char* VIDEO_INPUT = "-f lavfi -i testsrc=size=176x144:rate=25:duration=3 ";
// The trailing space matters, because encoder arguments are appended directly. The sine source
// gives one channel, which the audio type tests rely on.
constexpr const char* AUDIO_INPUT = "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=3 ";

// Arguments that go between the general ffmpeg options and the output path. FixturePath hashes
// this text, so an edit here leads to a new file.
std::string Recipe(Fixture fixture)
{
    const std::string both = std::string(VIDEO_INPUT) + AUDIO_INPUT;
    switch (fixture) {
    case Fixture::AviMpeg4Mp3:
        return both + "-c:v mpeg4 -g 12 -c:a libmp3lame -b:a 64k";
    case Fixture::Mp4H264Aac:
        return both + "-c:v libx264 -preset ultrafast -g 12 -c:a aac";
    case Fixture::MpegProgramMpeg2Mp2:
        // Two B pictures in a row make decoding order differ from display order, so a decoder has
        // to hold frames back.
        return both + "-c:v mpeg2video -g 12 -bf 2 -c:a mp2 -f vob";
    case Fixture::MpegSystemMpeg1Mp2:
        return both + "-c:v mpeg1video -g 12 -c:a mp2 -f mpeg";
    case Fixture::TransportMpeg2Mp2:
        return both + "-c:v mpeg2video -g 12 -bf 2 -c:a mp2 -f mpegts";
    case Fixture::WavePcm:
        return std::string(AUDIO_INPUT) + "-c:a pcm_s16le";
    case Fixture::FlvFlv1Mp3:
        return both + "-c:v flv -g 12 -c:a libmp3lame -b:a 64k";
    case Fixture::AsfWmv2Wma2:
        return both + "-c:v wmv2 -g 12 -c:a wmav2 -b:a 64k";
    case Fixture::AsfMpeg4Wma2:
        return both + "-c:v mpeg4 -g 12 -c:a wmav2 -b:a 64k -f asf";
    case Fixture::Mp3Audio:
        return std::string(AUDIO_INPUT) + "-c:a libmp3lame -b:a 64k";
    case Fixture::DvRaw:
        // DV allows only its own picture sizes and 48 kHz stereo.
        return "-f lavfi -i testsrc=size=720x576:rate=25:duration=3 "
               "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=3 "
               "-c:v dvvideo -pix_fmt yuv420p -c:a pcm_s16le -ac 2 -f dv";
    case Fixture::ShortMpegProgramVideo:
        // At 25 pictures a second, 0.4 seconds are 10 pictures, fewer than the encoder's default
        // distance of 12 between key pictures.
        return "-f lavfi -i testsrc=size=352x288:rate=25:duration=0.4 "
               "-c:v mpeg2video -flags +ilme+ildct -an -f vob";
    }
    return {};
}

// Recipes without -f leave the container to ffmpeg, which goes by this ending, so it must stay
// last in a path built from the name.
const char* FileName(Fixture fixture)
{
    switch (fixture) {
    case Fixture::AviMpeg4Mp3:
        return "mpeg4-mp3.avi";
    case Fixture::Mp4H264Aac:
        return "h264-aac.mp4";
    case Fixture::MpegProgramMpeg2Mp2:
        return "mpeg2-mp2.vob";
    case Fixture::MpegSystemMpeg1Mp2:
        return "mpeg1-mp2.mpg";
    case Fixture::TransportMpeg2Mp2:
        return "mpeg2-mp2.ts";
    case Fixture::WavePcm:
        return "pcm.wav";
    case Fixture::FlvFlv1Mp3:
        return "flv1-mp3.flv";
    case Fixture::AsfWmv2Wma2:
        return "wmv2-wma2.asf";
    case Fixture::AsfMpeg4Wma2:
        return "mpeg4-wma2.asf";
    case Fixture::Mp3Audio:
        return "tone.mp3";
    case Fixture::DvRaw:
        return "pal.dv";
    case Fixture::ShortMpegProgramVideo:
        return "short-mpeg2.vob";
    }
    return "unknown";
}


using TestSupport::Quoted;

const TestSupport::TemporaryFolder& Folder()
{
    static const TestSupport::TemporaryFolder folder("MediaTests.");
    return folder;
}

} // namespace

std::string TestName(const std::string& text)
{
    std::string name = text;
    // Googletest takes only letters, digits and underscores in a parameter name. The cast is
    // needed because isalnum is undefined for negative char values.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

std::string FixtureName(Fixture fixture)
{
    return TestName(FileName(fixture));
}

std::string TemporaryPath(const std::string& name)
{
    return Folder().File(name);
}

// Fixtures live beside the test program, so that the many test processes
// ctest starts share them; the recipe's hash in the name keeps them fresh.
std::string FixtureFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path folder = error ? Folder().Path() : program.parent_path() / "MediaTestFixtures";
    // A folder that exists already is no error. If it cannot be made, ffmpeg fails later and
    // FixturePath answers with an empty path.
    std::filesystem::create_directories(folder, error);
    return folder.string();
}

std::string FixturePath(Fixture fixture)
{
    static std::mutex lock;
    static std::map<Fixture, std::string> made;
    // Held while ffmpeg runs, so threads of one process do not make the same fixture twice.
    std::lock_guard guard(lock);
    if (auto found = made.find(fixture); found != made.end())
        return found->second;
    const std::string recipe = Recipe(fixture);
    const std::string name = std::to_string(std::hash<std::string>()(recipe) % 1000000007) + "-" + FileName(fixture);
    const std::string path = FixtureFolder() + "/" + name;
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        // Made under a private name and renamed, so no process sees half a file.
        const std::string partial = FixtureFolder() + "/partial-" + std::to_string(getpid()) + "-" + name;
        // -y overwrites a partial file left by an earlier process with the same id, and -nostdin
        // keeps ffmpeg off the test's input. The recipe is unquoted because the shell has to split
        // it into arguments.
        const std::string command =
            "ffmpeg -hide_banner -loglevel error -nostdin -y " + recipe + " " + Quoted(partial);
        if (std::system(command.c_str()) != 0) {
            std::filesystem::remove(partial, error);
            // The failure is remembered too, so later calls in this process get the empty path at
            // once instead of running ffmpeg again.
            return made[fixture] = std::string();
        }
        // Both names are in one folder, so the rename replaces the target in one step. If two
        // processes made the same fixture, the later one simply wins.
        std::filesystem::rename(partial, path, error);
        if (error)
            return made[fixture] = std::string();
    }
    return made[fixture] = path;
}

std::string CommandOutput(const std::string& command)
{
    return TestSupport::WithoutTrailingLineEnds(TestSupport::CommandOutput(command));
}

std::string ProbeEntry(const std::string& path, const std::string& entry, const std::string& stream)
{
    std::string command = "ffprobe -v error ";
    if (!stream.empty())
        command += "-select_streams " + stream + " ";
    command += "-show_entries " + entry + " -of default=noprint_wrappers=1:nokey=1 " + Quoted(path);
    return CommandOutput(command);
}

long long ProbeFrameCount(const std::string& path, const std::string& stream)
{
    // Counting frames makes ffprobe decode the stream. Nothing printed gives -1, text without a
    // leading number gives 0, and atoll stops after the first number if more lines follow.
    const std::string text = CommandOutput("ffprobe -v error -count_frames -select_streams " + stream +
                                           " -show_entries stream=nb_read_frames -of csv=p=0 " + Quoted(path));
    return text.empty() ? -1 : std::atoll(text.c_str());
}

std::vector<double> ProbeFrameTimes(const std::string& path, const std::string& stream)
{
    const std::string text =
        CommandOutput("ffprobe -v error -select_streams " + stream +
                      " -show_entries frame=best_effort_timestamp_time -of default=nw=1:nk=1 " + Quoted(path));
    std::vector<double> times;
    std::istringstream lines(text);
    std::string line;
    // Frames without a timestamp are left out, so the list can be shorter than ProbeFrameCount's
    // answer.
    while (std::getline(lines, line))
        if (!line.empty() && line != "N/A")
            times.push_back(std::atof(line.c_str()));
    return times;
}

long long ProbePacketCount(const std::string& path, const std::string& stream)
{
    const std::string text = CommandOutput("ffprobe -v error -count_packets -select_streams " + stream +
                                           " -show_entries stream=nb_read_packets -of csv=p=0 " + Quoted(path));
    return text.empty() ? -1 : std::atoll(text.c_str());
}

} // namespace MediaTest
