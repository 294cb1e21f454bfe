#pragma once
// A folder of its own under the system's temporary folder, removed with
// everything in it when the object goes.

#include <filesystem>
#include <string>

namespace TestSupport {

class TemporaryFolder {
public:
    // The folder is named prefix plus six random characters; an empty path
    // when it cannot be made.
    explicit TemporaryFolder(const std::string& prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The path of a file in the folder.
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

} // namespace TestSupport
