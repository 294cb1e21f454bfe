/*
 * Builds media files on demand with the ffmpeg tool and measures them with ffprobe, so that tests
 * have independent figures to compare with. FixturePath makes each named file once per process and
 * remembers the outcome, and ProbeFile turns the text ffprobe prints into one record per stream.
 * Everything made here lives in one temporary folder, which is created at first use and removed
 * when the process ends.
 */
#include "MediaFixtures.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <unistd.h>

namespace {

// Held for the whole ffmpeg run, not just the map lookup, so two threads asking for one recipe
// cannot write the same file at once.
std::mutex g_lock;

const std::filesystem::path& Folder()
{
    // mkdtemp replaces the XXXXXX in place, so it needs the writable buffer of a string rather
    // than a literal.
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "splitter-tests-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        return std::filesystem::path(made ? made : pattern);
    }();
    // Declared after the folder, so it is destroyed first and the path it asks Folder() for still
    // exists. The error_code overload keeps a failed removal from throwing out of a destructor.
    static const struct Cleanup {
        ~Cleanup()
        {
            std::error_code error;
            std::filesystem::remove_all(Folder(), error);
        }
    } cleanup;
    return folder;
}

// Collects standard output only and drops the exit status. If the pipe cannot be opened the result
// is empty, which ProbeFile takes as a file with no streams.
std::string Run(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        std::size_t count = 0;
        while ((count = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
            output.append(buffer, count);
        pclose(pipe);
    }
    return output;
}

// The flat format of ffprobe puts strings in quotes: "video" with its quotes becomes video. The
// size check keeps a lone quote from counting as both ends.
std::string Unquote(const std::string& value)
{
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.substr(1, value.size() - 2);
    return value;
}

} // namespace

// The recipe's name is both the cache key and the file name, so two recipes must not share one:
// the second would get the first one's file.
std::string FixturePath(const FixtureRecipe& recipe)
{
    std::lock_guard lock(g_lock);
    static std::map<std::string, std::string> made;
    const auto found = made.find(recipe.name);
    if (found != made.end())
        return found->second;
    const std::string path = (Folder() / recipe.name).string();
    const std::string command = std::string("ffmpeg -hide_banner -loglevel error -nostdin -y ") + recipe.inputs + " " +
                                recipe.outputOptions + " '" + path + "' 2>&1";
    const int status = std::system(command.c_str());
    std::error_code error;
    const std::string result = status == 0 && std::filesystem::file_size(path, error) > 0 ? path : std::string();
    // A failure is stored too, as an empty path, so a recipe that cannot be built is tried only
    // once.
    made[recipe.name] = result;
    return result;
}

std::string ScratchPath(const std::string& name) { return (Folder() / name).string(); }

ProbedFile ProbeFile(const std::string& path)
{
    // With -count_packets ffprobe reads the whole file to fill nb_read_packets. Lines come out as
    // streams.stream.0.codec_type="video".
    const std::string output = Run("ffprobe -v error -count_packets -show_entries "
                                   "stream=codec_type,nb_read_packets,duration:format=duration -of flat '" +
                                   path + "'");
    ProbedFile probed;
    std::istringstream lines(output);
    std::string line;
    std::map<int, ProbedStream> streams;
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
        // Both conversions must succeed, so keys of another shape are skipped. The width 63 leaves
        // room for the terminator in field.
        if (std::sscanf(key.c_str(), "streams.stream.%d.%63s", &index, field) != 2)
            continue;
        const std::string name = field;
        if (name == "codec_type")
            streams[index].codecType = value;
        else if (name == "nb_read_packets")
            streams[index].packets = std::atoi(value.c_str());
        else if (name == "duration")
            streams[index].duration = value == "N/A" ? 0 : std::atof(value.c_str());
    }
    // This waits until all lines are read, because the container's duration may come after the
    // streams. A stream with none of its own, or with N/A, takes that value. The map is sorted, so
    // records are added in index order.
    for (auto& [index, stream] : streams) {
        if (stream.duration <= 0)
            stream.duration = probed.duration;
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

std::vector<unsigned char> ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // Stream buffer iterators take the bytes raw, with no whitespace skipped. A file that cannot
    // be opened gives an empty vector.
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
