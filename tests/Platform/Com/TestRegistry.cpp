/*
 * Points the registry at a fresh temporary folder through a global object's constructor, and finds
 * the running program's folder through Linux's /proc, whatever the working directory is.
 */
#include "tests/Platform/Com/TestRegistry.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

class TemporaryRegistry {
public:
    TemporaryRegistry()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ravlo-comtest-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_folder = pattern;
        setenv("RAVLO_REGISTRY_FILE", (m_folder / "registry").c_str(), 1);
    }
    ~TemporaryRegistry()
    {
        // The overload with an error code keeps remove_all from throwing out of the destructor.
        std::error_code ignored;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, ignored);
    }

private:
    std::filesystem::path m_folder;
};

const TemporaryRegistry g_registry;

} // namespace

std::string TestBinaryFolder()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}
