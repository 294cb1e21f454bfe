/*
 * Makes media fixtures on demand and shares them between processes as files on disk. Both entry
 * points pass a file name and a maker to MadeOnce, which looks in a per-process map, then in the
 * fixture folder, and only then calls the maker. A failure is stored as an empty path, so the same
 * process does not try again.
 */
#include "tests/Support/FfmpegFixture.h"

#include "tests/Support/CommandOutput.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>

#include <unistd.h>

namespace TestSupport {

namespace {

std::filesystem::path FixtureFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path folder =
        (error ? std::filesystem::temp_directory_path() : program.parent_path()) / "MediaTestFixtures";
    std::filesystem::create_directories(folder, error);
    return folder;
}

// Made under a private name and renamed, so that no process sees half a file.
std::string MadeOnce(const std::string& name, const std::function<bool(const std::string&)>& make)
{
    static std::mutex lock;
    static std::map<std::string, std::string> made;
    // Held while make runs, because the partial name is unique per process but not per thread.
    std::lock_guard guard(lock);
    if (const auto found = made.find(name); found != made.end())
        return found->second;
    const std::filesystem::path folder = FixtureFolder();
    const std::string path = (folder / name).string();
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        // The real name stays at the end so that ffmpeg can still choose the container from the
        // extension.
        const std::string partial = (folder / ("partial-" + std::to_string(getpid()) + "-" + name)).string();
        if (!make(partial) || std::filesystem::file_size(partial, error) == 0) {
            std::filesystem::remove(partial, error);
            return made[name] = std::string();
        }
        std::filesystem::rename(partial, path, error);
        if (error)
            return made[name] = std::string();
    }
    return made[name] = path;
}

} // namespace

std::string FfmpegFixture(const std::string& fileName, const std::string& arguments)
{
    // The hash covers the arguments alone, so two recipes may share a file name without colliding.
    const std::string name = std::to_string(std::hash<std::string>()(arguments) % 1000000007) + "-" + fileName;
    return MadeOnce(name, [&](const std::string& path) {
        const std::string command =
            "ffmpeg -hide_banner -loglevel error -nostdin -y " + arguments + " " + Quoted(path) + " 2>&1";
        return std::system(command.c_str()) == 0;
    });
}

std::string HandMadeFixture(const std::string& fileName, bool (*write)(const std::string& path))
{
    return write ? MadeOnce("hand-" + fileName, write) : std::string();
}

} // namespace TestSupport
